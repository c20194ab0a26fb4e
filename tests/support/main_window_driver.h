// Drives the real main window in the test's own process: the application's message loop with its dialog
// keys (PumpUntil), clicks and characters as messages, and a helper thread that answers the file-open dialog and
// the message boxes the way a user would.
#pragma once

#include "mouse_input.h"
#include "ui_test_support.h"
#include "splitter/Main/Main.h"
#include "winui/Application.h"
#include "winui/Text.h"
#include "winui/Utf8.h"

#include <windows.h>

#include <shlobj.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace main_test {

using test_support::FindDialog;
using test_support::Settle;

// A number text written with the locale's decimal separator in place of each point.
inline std::string Local(std::string text) {
    for (char& c : text)
        if (c == '.')
            c = winui::DecimalSeparator();
    return text;
}

// A "#,##0.00" text written with a comma for thousands and a point for decimals, in the locale's separators.
inline std::string Grouped(std::string text) {
    for (char& c : text)
        c = c == ',' ? '\x01' : c;
    for (char& c : text)
        c = c == '.' ? winui::DecimalSeparator() : c == '\x01' ? winui::ThousandSeparator() : c;
    return text;
}

// Characters typed into a box (UTF-8): posted and handled by the loop like keyboard input, one UTF-16 unit each.
inline void Type(HWND box, const std::string& text) {
    for (wchar_t c : winui::Widen(text))
        PostMessageW(box, WM_CHAR, static_cast<WPARAM>(c), 1);
    Settle();
}

// The MB_* flags a message box was shown with, read from its window: the buttons it has and its icon.
inline UINT BoxFlags(HWND box) {
    auto has = [box](int id) {
        HWND button = GetDlgItem(box, id);
        return button && IsWindowVisible(button);
    };
    UINT flags = 0;
    if (has(IDYES) && has(IDNO))
        flags = has(IDCANCEL) ? MB_YESNOCANCEL : MB_YESNO;
    else if (has(IDOK))
        flags = has(IDCANCEL) ? MB_OKCANCEL : MB_OK;
    else
        flags = 0xF; // buttons no test expects
    const struct {
        LPCWSTR icon;
        UINT flag;
    } icons[] = {{reinterpret_cast<LPCWSTR>(IDI_QUESTION), MB_ICONQUESTION},
                 {reinterpret_cast<LPCWSTR>(IDI_EXCLAMATION), MB_ICONEXCLAMATION},
                 {reinterpret_cast<LPCWSTR>(IDI_ASTERISK), MB_ICONINFORMATION},
                 {reinterpret_cast<LPCWSTR>(IDI_HAND), MB_ICONHAND}};
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON || !IsWindowVisible(child))
            continue;
        auto shown = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        for (const auto& icon : icons)
            if (shown && shown == LoadIconW(nullptr, icon.icon))
                flags |= icon.flag;
    }
    return flags;
}

// A message box as the user saw it: its text and its MB_* flags.
struct SeenBox {
    std::string text;
    UINT flags = 0;
};

// Answers the dialogs of the UI thread in order, from a helper thread. Each step waits for the next dialog.
class DialogScript {
public:
    struct Step {
        bool open;        // the file-open dialog (true) or a message box
        std::string path; // open: the name typed into the dialog; empty cancels it
        int answer;       // box: IDOK, IDYES, IDNO
        std::string seen; // box: its text, filled in
        bool done = false;
    };

    // Watches the UI thread's dialogs from the start, also when no answer is expected.
    explicit DialogScript(DWORD uiThread) : uiThread_(uiThread) {
        worker_ = std::thread([this] { Run(); });
    }
    ~DialogScript() { Stop(); }

    void Open(const std::string& path) { Add(Step{true, path, 0, "", false}); }
    void Cancel() { Add(Step{true, "", IDCANCEL, "", false}); }
    void Box(int answer) { Add(Step{false, "", answer, "", false}); }

    // Texts of the boxes answered so far, in order.
    std::vector<std::string> BoxTexts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return boxTexts_;
    }
    // The boxes answered so far with their flags, in order.
    std::vector<SeenBox> Boxes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return boxes_;
    }
    // The file-type box of each file-open dialog answered so far: the filter it offered.
    std::vector<std::string> OpenFilters() {
        std::lock_guard<std::mutex> lock(mutex_);
        return openFilters_;
    }
    bool AllDone() {
        std::lock_guard<std::mutex> lock(mutex_);
        return steps_.empty() && !busy_;
    }
    void Stop() {
        stop_ = true;
        if (worker_.joinable())
            worker_.join();
    }

private:
    void Add(Step step) {
        if (!worker_.joinable())
            worker_ = std::thread([this] { Run(); });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            steps_.push_back(step);
        }
    }

    void Run() {
        while (!stop_) {
            Step step;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (steps_.empty()) {
                    busy_ = false;
                } else {
                    step = steps_.front();
                    busy_ = true;
                }
            }
            HWND dialog = FindDialog(uiThread_);
            if (dialog && !busy_) {
                // A dialog nobody expected: note it and close it after a while, so the test fails, not hangs.
                if (++unexpectedTicks_ < 200) {
                    Sleep(10);
                    continue;
                }
                unexpectedTicks_ = 0;
                std::string text = DialogText(dialog, 0xFFFF);
                std::lock_guard<std::mutex> lock(mutex_);
                boxTexts_.push_back("unexpected: " + text);
                boxes_.push_back({boxTexts_.back(), BoxFlags(dialog)});
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                PostMessageW(dialog, WM_CLOSE, 0, 0);
                continue;
            }
            unexpectedTicks_ = 0;
            if (!dialog || !IsWindowEnabled(dialog)) {
                Sleep(10);
                continue;
            }
            Sleep(50); // let the dialog finish its start-up
            if (step.open)
                AnswerOpen(dialog, step);
            else
                AnswerBox(dialog, step);
            // Wait until this dialog is gone before looking for the next one.
            test_support::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10000);
            std::lock_guard<std::mutex> lock(mutex_);
            steps_.pop_front();
        }
    }

    void AnswerOpen(HWND dialog, const Step& step) {
        {
            // The file-type box of the explorer-style dialog.
            std::string filter = DialogText(dialog, 0x470);
            std::lock_guard<std::mutex> lock(mutex_);
            openFilters_.push_back(filter);
        }
        if (step.path.empty()) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // The file name box of the explorer-style dialog (a combo box), or of the old style (an edit).
        HWND name = GetDlgItem(dialog, 0x47C);
        if (!name)
            name = GetDlgItem(dialog, 0x480);
        std::wstring typed = winui::Widen(step.path);
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }

    void AnswerBox(HWND dialog, const Step& step) {
        std::string text = DialogText(dialog, 0xFFFF);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            boxTexts_.push_back(text);
            boxes_.push_back({text, BoxFlags(dialog)});
        }
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(step.answer, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, step.answer)));
    }

    // The text of a dialog's control, in UTF-8.
    static std::string DialogText(HWND dialog, int id) {
        wchar_t text[1024] = {};
        GetDlgItemTextW(dialog, id, text, 1024);
        return winui::Narrow(text);
    }

    DWORD uiThread_;
    std::mutex mutex_;
    std::deque<Step> steps_;
    std::vector<std::string> boxTexts_;
    std::vector<SeenBox> boxes_;
    std::vector<std::string> openFilters_;
    std::atomic<bool> busy_{false};
    int unexpectedTicks_ = 0;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

// Drops files on a window as the shell does: a DROPFILES block with the names in UTF-16 in movable global
// memory, posted with WM_DROPFILES. The receiver frees it.
inline void PostDrop(HWND window, const std::vector<std::string>& paths) {
    std::wstring names;
    for (const std::string& path : paths) {
        names += winui::Widen(path);
        names.push_back(L'\0');
    }
    names.push_back(L'\0');
    const size_t bytes = names.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = POINT{40, 40};
    drop->fNC = FALSE;
    drop->fWide = TRUE;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), bytes);
    GlobalUnlock(memory);
    PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

// A file of the given size in a folder; large sizes are made sparse so they cost no disk.
inline std::string MakeFile(const test_support::TempDir& dir, const std::string& name, long long size) {
    std::string path = dir / name;
    HANDLE file = CreateFileW(winui::SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    if (size > (1 << 20)) {
        SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
    } else {
        std::vector<char> bytes = test_support::Pattern(static_cast<size_t>(size), static_cast<unsigned>(size));
        DWORD written = 0;
        if (size > 0)
            WriteFile(file, bytes.data(), static_cast<DWORD>(size), &written, nullptr);
    }
    CloseHandle(file);
    return path;
}

} // namespace main_test
