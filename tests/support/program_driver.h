// Drives Fragmo XL started as its own process, as a user does: real pointer and keyboard input, its windows and
// boxes found and read from outside, and the program ended on every way out of a test.
#pragma once

#include <gtest/gtest.h>

#include "key_input.h"
#include "mouse_input.h"
#include "restorer_driver.h"
#include "splitter/Main/MainLayout.h"
#include "ui_test_support.h"
#include "winui/Utf8.h"

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace e2e_test {

using restorer_test::Box;
using restorer_test::Bytes;
using restorer_test::FindProcessWindow;
using restorer_test::kRestaurar;
using restorer_test::ReadBox;
using restorer_test::RestorerProcess;
using restorer_test::WindowText;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WaitUntil;
using test_support::WriteBytes;

inline constexpr int kFileNameCombo = 0x47C; // the open dialog's file name box, explorer style
inline constexpr int kFileNameEdit = 0x480;  // the same box, old style
inline constexpr int kStep = 20000;          // the longest any single step may take, in ms

// A program started as a user starts it, ended on every way out: by the guard, or with the test process
// through a job that kills what it holds when its last handle closes.
class ProgramProcess {
public:
    ProgramProcess(const std::string& exe, const std::string& folder, const std::vector<std::string>& arguments = {}) {
        job_ = CreateJobObjectW(nullptr, nullptr);
        if (job_) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::string commandLine = "\"" + exe + "\"";
        for (const std::string& argument : arguments)
            commandLine += " \"" + argument + "\"";
        std::wstring wideLine = winui::Widen(commandLine);
        started_ = CreateProcessW(winui::Widen(exe).c_str(), wideLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                  nullptr, winui::Widen(folder).c_str(), &startup, &info_) != FALSE;
        if (started_) {
            if (job_)
                AssignProcessToJobObject(job_, info_.hProcess);
            ResumeThread(info_.hThread);
        }
    }
    ~ProgramProcess() {
        if (started_) {
            if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(info_.hProcess, 1);
                WaitForSingleObject(info_.hProcess, 5000);
            }
            CloseHandle(info_.hThread);
            CloseHandle(info_.hProcess);
        }
        if (job_)
            CloseHandle(job_);
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return started_; }
    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }

    bool WaitForExit(DWORD& code, int timeoutMs) const {
        if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
            return false;
        return GetExitCodeProcess(info_.hProcess, &code) != FALSE;
    }

private:
    HANDLE job_ = nullptr;
    PROCESS_INFORMATION info_{};
    bool started_ = false;
};

// Memory inside the program's process, for the messages whose argument points at data there.
class RemoteMemory {
public:
    RemoteMemory(HANDLE process, size_t size)
        : process_(process),
          at_(static_cast<char*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))) {}
    ~RemoteMemory() {
        if (at_)
            VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    char* At(size_t offset = 0) const { return at_ + offset; }
    bool Write(const void* data, size_t size, size_t offset = 0) const {
        return at_ && WriteProcessMemory(process_, at_ + offset, data, size, nullptr);
    }
    bool Read(void* data, size_t size, size_t offset = 0) const {
        return at_ && ReadProcessMemory(process_, at_ + offset, data, size, nullptr);
    }

private:
    HANDLE process_;
    char* at_;
};

// A message to a window of the program that gives up rather than hang the test when the program hangs.
inline LRESULT Send(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, msg, wParam, lParam, SMTO_NORMAL, kStep, &result))
        ADD_FAILURE() << "the program did not answer message " << msg;
    return static_cast<LRESULT>(result);
}

// The text of a control of the program, asked of the control itself (edit boxes keep it in their own store).
inline std::string ControlText(HWND control) {
    wchar_t text[1024] = {};
    Send(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return winui::Narrow(text);
}

// Real keys, as the keyboard gives them to the window that has the focus.
inline void SendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

inline void PressKey(WORD key) {
    SendKey(key, false);
    SendKey(key, true);
}

// Characters typed one by one, whatever the keyboard layout (UTF-8; a character beyond 16 bits goes as the two
// halves of its surrogate pair, as the system's own input does).
inline void TypeCharacters(const std::string& text) {
    test_keys::TypeCharacters(winui::Widen(text));
}

using test_keys::FocusOf;

inline bool HasFocus(HWND control) {
    HWND focus = FocusOf(control);
    return focus && (focus == control || IsChild(control, focus));
}

// A real click in the middle of a control: its window in front and the control under the pointer first.
inline bool ClickOn(HWND control) {
    HWND root = GetAncestor(control, GA_ROOT);
    RECT client;
    GetClientRect(control, &client);
    POINT centre{client.right / 2, client.bottom / 2};
    ClientToScreen(control, &centre);
    bool ready = WaitUntil(
        [&] {
            if (GetForegroundWindow() != root)
                SetForegroundWindow(root);
            HWND hit = WindowFromPoint(centre);
            return GetForegroundWindow() == root && (hit == control || IsChild(control, hit));
        },
        kStep);
    if (!ready)
        return false;
    test_input::ClickCentre(control);
    return true;
}

enum class DialogKind { OpenDialog, FolderBrowser, MessageBox };

struct Dialog {
    HWND window = nullptr;
    DialogKind kind = DialogKind::MessageBox;
};

// The dialog the program shows, if any, and what it is.
inline Dialog ShownDialog(DWORD process) {
    Dialog dialog;
    dialog.window = FindProcessWindow(process, "#32770");
    if (!dialog.window)
        return dialog;
    if (GetDlgItem(dialog.window, kFileNameCombo) || GetDlgItem(dialog.window, kFileNameEdit))
        dialog.kind = DialogKind::OpenDialog;
    else if (FindWindowExW(dialog.window, nullptr, L"SysTreeView32", nullptr))
        dialog.kind = DialogKind::FolderBrowser;
    return dialog;
}

// Every text the dialog shows in its labels, one after the other.
inline std::string LabelTexts(HWND dialog) {
    std::string texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (std::wstring(name) == L"Static" && IsWindowVisible(child)) {
            texts += '[';
            texts += WindowText(child);
            texts += ']';
        }
    }
    return texts;
}

class ProgramTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Whatever is left up is closed with its text told, then the program is ended by its guard.
        if (program_) {
            EXPECT_TRUE(NoBoxShown()) << "at the end of the test";
        }
    }

    // Starts Fragmo XL in a folder of its own, with the given command-line arguments, and waits for its main
    // window.
    void Start(const std::vector<std::string>& arguments = {}) {
        std::string exe = std::string(FRAGMO_DIST_DIR) + "\\FragmoXL.exe";
        std::replace(exe.begin(), exe.end(), '/', '\\');
        program_ = std::make_unique<ProgramProcess>(exe, work_.path(), arguments);
        ASSERT_TRUE(program_->Started()) << "cannot start " << exe << ", error " << GetLastError();
        ASSERT_TRUE(Await([&] { return (main_ = FindProcessWindow(program_->Id(), "Fragmo.TMainForm")) != nullptr; },
                          "the main window"));
    }

    // True when no message box is up; one that is up is closed and its text recorded as a failure.
    bool NoBoxShown() {
        Dialog dialog = ShownDialog(program_->Id());
        if (!dialog.window || dialog.kind != DialogKind::MessageBox)
            return true;
        Box box = ReadBox(dialog.window);
        ADD_FAILURE() << "a box nobody expected: \"" << box.caption << "\": \"" << box.text << "\"";
        for (int button : {IDCANCEL, IDNO, IDOK})
            PostMessageW(dialog.window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        WaitUntil([&] { return !IsWindow(dialog.window); }, 5000);
        return false;
    }

    // Polls until done() holds; a message box that comes up meanwhile ends the wait as a failure.
    bool Await(const std::function<bool()>& done, const std::string& what, int timeoutMs = kStep) {
        bool boxSeen = false;
        bool held = WaitUntil(
            [&] {
                if (!NoBoxShown()) {
                    boxSeen = true;
                    return true;
                }
                return done();
            },
            timeoutMs);
        if (!held)
            ADD_FAILURE() << "waited in vain for " << what;
        return held && !boxSeen;
    }

    // A control of the main window, found where the window's layout puts it.
    HWND Control(MainControl control) {
        const MainLayoutRow& row = MainLayout(control);
        if (control == MainControl::MainForm)
            return main_;
        HWND parent = Control(row.parent);
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT rect;
            GetWindowRect(child, &rect);
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
            if (IsWindowVisible(child) && rect.left == row.left && rect.top == row.top &&
                rect.right - rect.left == row.width)
                return child;
        }
        ADD_FAILURE() << "no control at " << row.left << ", " << row.top << " of its parent";
        return nullptr;
    }

    // The text of a panel of the status bar, without the tabs that place it.
    std::string StatusText(int panel) {
        RemoteMemory text(program_->Handle(), 512 * sizeof(wchar_t));
        LRESULT length = LOWORD(Send(Control(MainControl::StatusBar1), SB_GETTEXTW, static_cast<WPARAM>(panel),
                                     reinterpret_cast<LPARAM>(text.At())));
        std::wstring wide(std::min<size_t>(static_cast<size_t>(length), 511), L'\0');
        text.Read(wide.data(), wide.size() * sizeof(wchar_t));
        std::string read = winui::Narrow(wide);
        size_t start = read.find_first_not_of('\t');
        return start == std::string::npos ? std::string() : read.substr(start);
    }

    LRESULT ListRows() { return Send(Control(MainControl::ArchivosList), LVM_GETITEMCOUNT, 0, 0); }

    // The text of a row of the batch list (column 0 is the path), read through memory of the program's process.
    std::string ListText(int row, int column = 0) {
        constexpr size_t kUnits = 1024;
        RemoteMemory remote(program_->Handle(), sizeof(LVITEMW) + kUnits * sizeof(wchar_t));
        LVITEMW asked{};
        asked.iSubItem = column;
        asked.pszText = reinterpret_cast<wchar_t*>(remote.At(sizeof(LVITEMW)));
        asked.cchTextMax = kUnits;
        if (!remote.Write(&asked, sizeof asked))
            return std::string();
        auto length = static_cast<size_t>(Send(Control(MainControl::ArchivosList), LVM_GETITEMTEXTW,
                                               static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.At())));
        std::wstring text(std::min(length, kUnits - 1), L'\0');
        remote.Read(text.data(), text.size() * sizeof(wchar_t), sizeof(LVITEMW));
        return winui::Narrow(text);
    }

    // Waits until the program shows its file-open dialog, ready for input; false when it does not.
    bool AwaitOpenDialog(Dialog& open, const std::string& what) {
        return Await(
            [&] {
                open = ShownDialog(program_->Id());
                return open.window && open.kind == DialogKind::OpenDialog && IsWindowEnabled(open.window);
            },
            what);
    }

    // The file name box of a file-open dialog, in either style.
    static HWND FileNameBox(const Dialog& open) {
        HWND name = GetDlgItem(open.window, kFileNameCombo);
        return name ? name : GetDlgItem(open.window, kFileNameEdit);
    }

    // The folder icon opens the file-open dialog; the path is typed over its file name box and Enter opens it.
    void PickThroughOpenDialog(const std::string& path) {
        ASSERT_TRUE(ClickOn(Control(MainControl::FindFileBtn))) << "the folder button was not reachable";
        Dialog open;
        ASSERT_TRUE(AwaitOpenDialog(open, "the file-open dialog"));
        HWND name = FileNameBox(open);
        ASSERT_TRUE(FocusBox(name));
        // Whatever the box proposes is selected and typed over.
        PressKey(VK_END);
        SendKey(VK_SHIFT, false);
        PressKey(VK_HOME);
        SendKey(VK_SHIFT, true);
        TypeCharacters(path);
        ASSERT_TRUE(Await([&] { return ControlText(name) == path; }, "the path typed into the file name box"))
            << "the box holds \"" << ControlText(name) << "\"";
        PressKey(VK_RETURN);
        ASSERT_TRUE(Await([&] { return !IsWindow(open.window) || !IsWindowVisible(open.window); },
                          "the file-open dialog to close"));
        ASSERT_TRUE(Await([&] { return ControlText(Control(MainControl::FileEdt)) == path; }, "the file box"))
            << "the file box holds \"" << ControlText(Control(MainControl::FileEdt)) << "\"";
    }

    // Clicks into a box and waits until the keyboard's input goes there.
    bool FocusBox(HWND box) {
        if (HasFocus(box))
            return true;
        return ClickOn(box) && Await([&] { return HasFocus(box); }, "the keyboard focus in a box");
    }

    TempDir work_;
    std::unique_ptr<ProgramProcess> program_;
    HWND main_ = nullptr;
};

} // namespace e2e_test
