// Drives the real main window in the test's own process: the application's message loop with its dialog
// keys, clicks and characters as messages, and a helper thread that answers the file-open dialog and the
// message boxes the way a user would.
#pragma once

#include "../winui/ui_test_support.h"
#include "splitter/Main/Main.h"
#include "winui/Application.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace main_test {

// Runs the application's loop (dialog keys first, as in the program) until done() or the deadline.
inline bool Pump(const std::function<bool()>& done, int timeoutMs = 10000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!winui::Application::Instance().PreTranslate(msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Lets every message already posted be handled.
inline void Settle() {
    int rounds = 0;
    Pump([&] { return ++rounds > 3; }, 1000);
}

// A left click on a control, as the mouse sends it.
inline void Click(HWND control) {
    RECT rect;
    GetClientRect(control, &rect);
    LPARAM at = MAKELPARAM(rect.right / 2, rect.bottom / 2);
    SendMessageA(control, WM_MOUSEMOVE, 0, at);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(control, WM_LBUTTONUP, 0, at);
}

// Characters typed into a box: posted and handled by the loop like keyboard input.
inline void Type(HWND box, const std::string& text) {
    for (char c : text)
        PostMessageA(box, WM_CHAR, static_cast<unsigned char>(c), 1);
    Settle();
}

// The windows of the dialog class that this thread shows: the file-open dialog and the message boxes.
inline HWND FindDialog(DWORD thread) {
    struct Search {
        DWORD thread;
        HWND found;
    } search{thread, nullptr};
    EnumThreadWindows(
        thread,
        [](HWND hwnd, LPARAM data) -> BOOL {
            char cls[32] = {};
            GetClassNameA(hwnd, cls, sizeof cls);
            if (std::string(cls) == "#32770" && IsWindowVisible(hwnd)) {
                reinterpret_cast<Search*>(data)->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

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
                char text[1024] = {};
                GetDlgItemTextA(dialog, 0xFFFF, text, sizeof text);
                std::lock_guard<std::mutex> lock(mutex_);
                boxTexts_.push_back(std::string("unexpected: ") + text);
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                PostMessageA(dialog, WM_CLOSE, 0, 0);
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
        if (step.path.empty()) {
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // The file name box of the explorer-style dialog (a combo box), or of the old style (an edit).
        HWND name = GetDlgItem(dialog, 0x47C);
        if (!name)
            name = GetDlgItem(dialog, 0x480);
        SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(step.path.c_str()));
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }

    void AnswerBox(HWND dialog, const Step& step) {
        char text[1024] = {};
        GetDlgItemTextA(dialog, 0xFFFF, text, sizeof text);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            boxTexts_.push_back(text);
        }
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(step.answer, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, step.answer)));
    }

    DWORD uiThread_;
    std::mutex mutex_;
    std::deque<Step> steps_;
    std::vector<std::string> boxTexts_;
    std::atomic<bool> busy_{false};
    int unexpectedTicks_ = 0;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

// A file of the given size in a folder; large sizes are made sparse so they cost no disk.
inline std::string MakeFile(const test_support::TempDir& dir, const std::string& name, long long size) {
    std::string path = dir / name;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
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
