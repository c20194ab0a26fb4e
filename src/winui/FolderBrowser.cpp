#include "winui/FolderBrowser.h"

#include "winui/Application.h"
#include "winui/ModalScope.h"
#include "winui/Utf8.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

namespace winui {

namespace {

// The browser needs COM on the calling thread; balanced only when this call was the one to start it.
class ComScope {
public:
    ComScope() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (ok_)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool ok_;
};

class ItemIdList {
public:
    explicit ItemIdList(PIDLIST_ABSOLUTE pidl) : pidl_(pidl) {}
    ~ItemIdList() {
        if (pidl_)
            CoTaskMemFree(pidl_);
    }
    ItemIdList(const ItemIdList&) = delete;
    ItemIdList& operator=(const ItemIdList&) = delete;
    PIDLIST_ABSOLUTE get() const { return pidl_; }

private:
    PIDLIST_ABSOLUTE pidl_;
};

} // namespace

std::optional<std::string> BrowseForFolder(const std::string& caption) {
    ComScope com;
    HWND owner = Application::Instance().Handle();
    if (!owner)
        owner = GetActiveWindow();
    ModalScope scope; // modal to the whole application, not only to its owner
    wchar_t display[MAX_PATH] = {};
    std::wstring title = Widen(caption);
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr; // the desktop
    info.pszDisplayName = display;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    ItemIdList chosen(SHBrowseForFolderW(&info));
    scope.Release();
    if (!chosen.get())
        return std::nullopt;
    // The path by name, allocated to its length: a folder deeper than the classic limit comes back whole.
    PWSTR path = nullptr;
    if (FAILED(SHGetNameFromIDList(chosen.get(), SIGDN_FILESYSPATH, &path)) || !path)
        return std::nullopt;
    std::string folder = Narrow(path);
    CoTaskMemFree(path);
    if (folder.empty())
        return std::nullopt;
    return folder;
}

} // namespace winui
