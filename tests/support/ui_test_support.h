// Helpers for tests that need a message loop, real files in a fresh folder, or windows of other threads.
#pragma once

#include "folder_names.h"
#include "winui/Application.h"
#include "winui/Utf8.h"

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

// Runs the calling thread's message loop until done() holds or the deadline passes; true when done() held. As in
// the program's own loop, the active form has the first look at each message (its dialog keys).
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!winui::Application::Instance().PreTranslate(msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Lets every message already posted be handled; with minimumMs, painting and queued input get that long too.
inline void Settle(int minimumMs = 0) {
    int rounds = 0;
    auto start = std::chrono::steady_clock::now();
    PumpUntil(
        [&] {
            return ++rounds > 3 && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(minimumMs);
        },
        minimumMs + 1000);
}

// Polls without a message loop (for helper threads) until done() holds or the deadline passes.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        Sleep(5);
    }
    return true;
}

// The text of a window of any thread or process, in UTF-8.
inline std::string WindowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return winui::Narrow(text);
}

// The name of a window's class.
inline std::string ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return winui::Narrow(name);
}

// The message of a box of any process (its longest static text), in UTF-8; empty when the box has gone.
inline std::string BoxText(HWND box) {
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassName(child) == "Static" && WindowText(child).size() > text.size())
            text = WindowText(child);
    return text;
}

// The first visible window of the dialog class (the file-open dialog, the folder browser, a message box) that the
// given thread shows, or that any thread of this process shows when thread is 0.
inline HWND FindDialog(DWORD thread = 0) {
    struct Search {
        DWORD thread;
        HWND found;
    } search{thread, nullptr};
    const WNDENUMPROC check = [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD process = 0;
        const DWORD owner = GetWindowThreadProcessId(window, &process);
        const bool ours = s->thread ? owner == s->thread : process == GetCurrentProcessId();
        if (ours && IsWindowVisible(window) && ClassName(window) == "#32770") {
            s->found = window;
            return FALSE;
        }
        return TRUE;
    };
    if (thread)
        EnumThreadWindows(thread, check, reinterpret_cast<LPARAM>(&search));
    else
        EnumWindows(check, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The texts of a window's labels (the static controls among its descendants, shown or not), in window order.
inline std::vector<std::string> LabelTexts(HWND window) {
    std::vector<std::string> texts;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            if (ClassName(child) == "Static")
                reinterpret_cast<std::vector<std::string>*>(param)->push_back(WindowText(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// The text of the item selected in a folder browser's tree; empty when it has none.
inline std::string BrowserSelection(HWND browser) {
    HWND tree = FindWindowExW(browser, nullptr, L"SysTreeView32", nullptr);
    if (!tree)
        return std::string();
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item)
        return std::string();
    wchar_t text[MAX_PATH] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    return winui::Narrow(text);
}

inline void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(winui::SystemPath(folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = winui::Narrow(found.cFileName);
            if (name == "." || name == "..")
                continue;
            std::string path = folder + "\\" + name;
            SetFileAttributesW(winui::SystemPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileW(winui::SystemPath(path).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(winui::SystemPath(folder).c_str());
}

// A fresh, empty folder under the temporary folder, removed with everything in it at the end.
class TempDir {
public:
    // In the system's temporary folder, or in base (a folder, with or without its final backslash).
    explicit TempDir(std::string base = std::string()) {
        if (base.empty()) {
            wchar_t temp[MAX_PATH];
            GetTempPathW(MAX_PATH, temp);
            base = winui::Narrow(temp);
        } else if (base.back() != '\\') {
            base += '\\';
        }
        static int counter = 0;
        for (;;) {
            path_ = base + "fragmo_test_" + std::to_string(GetCurrentProcessId()) + "_" +
                    std::to_string(GetTickCount()) + "_" + std::to_string(++counter);
            if (CreateDirectoryW(winui::SystemPath(path_).c_str(), nullptr))
                break;
        }
    }
    ~TempDir() { RemoveTree(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The folder with its final backslash.
    std::string folder() const { return path_ + "\\"; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }
    // The names it holds (UTF-8), in the order the system lists them.
    std::vector<std::string> Names() const { return FolderNames(path_); }

private:
    std::string path_;
};

// Deterministic bytes that differ from part to part and from file to file.
inline std::vector<char> Pattern(size_t size, unsigned seed = 1) {
    std::vector<char> bytes(size);
    unsigned x = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(x >> 16);
    }
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(std::filesystem::path(winui::SystemPath(path)), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(std::filesystem::path(winui::SystemPath(path)), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) {
    return GetFileAttributesW(winui::SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace test_support
