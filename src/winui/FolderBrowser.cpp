#include "winui/FolderBrowser.h"

#include "winui/Application.h"
#include "winui/ModalScope.h"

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
    char display[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr; // the desktop
    info.pszDisplayName = display;
    info.lpszTitle = caption.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    ItemIdList chosen(SHBrowseForFolderA(&info));
    scope.Release();
    if (!chosen.get())
        return std::nullopt;
    char path[MAX_PATH] = {};
    if (!SHGetPathFromIDListA(chosen.get(), path) || path[0] == '\0')
        return std::nullopt;
    return std::string(path);
}

} // namespace winui
