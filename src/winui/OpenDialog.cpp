#include "winui/OpenDialog.h"

#include "winui/Utf8.h"

#include <commdlg.h>

#include <vector>

namespace winui {

bool OpenDialog::Execute(HWND owner) {
    std::wstring filter = Widen(Filter);
    for (wchar_t& c : filter)
        if (c == L'|')
            c = L'\0';
    filter.append(2, L'\0');
    // Room for the longest path the system allows.
    std::vector<wchar_t> file(32768, L'\0');
    // The dialog starts from a file or a folder of the classic length only (some versions of it overrun their own
    // buffers with a longer one); a longer path can still be typed or chosen.
    std::wstring proposed = Widen(FileName);
    if (proposed.size() < MAX_PATH)
        proposed.copy(file.data(), file.size() - 1);
    std::wstring initialDir = Widen(InitialDir);
    if (initialDir.size() >= MAX_PATH)
        initialDir.clear();
    std::wstring title = Widen(Title);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&ofn))
        return false;
    FileName = Narrow(file.data());
    return true;
}

} // namespace winui
