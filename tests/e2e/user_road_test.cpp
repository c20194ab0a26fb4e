// The whole road of a user through the real programs: Fragmo XL started as its own process, two files picked
// through its file-open dialog, sizes typed and units chosen, both added and split into the folders chosen in
// the folder browser; then each set of parts rebuilt by the restorer written beside it. Every step is real
// pointer or keyboard input on the real windows; a message box nobody asked for fails the test.
#include <gtest/gtest.h>

#include "../restorer/restorer_driver.h"
#include "../winui/mouse_input.h"
#include "splitter/Main/MainLayout.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>

namespace {

using restorer_test::Box;
using restorer_test::Bytes;
using restorer_test::FindProcessWindow;
using restorer_test::kRestaurar;
using restorer_test::Pattern;
using restorer_test::ReadAll;
using restorer_test::ReadBox;
using restorer_test::RestorerProcess;
using restorer_test::WaitFor;
using restorer_test::WindowText;
using restorer_test::WriteAll;
// The shell's headers have a Folder of their own.
using TestFolder = restorer_test::Folder;

constexpr int kFileNameCombo = 0x47C; // the open dialog's file name box, explorer style
constexpr int kFileNameEdit = 0x480;  // the same box, old style
constexpr int kStep = 20000;          // the longest any single step may take, in ms

// A program started as a user starts it, ended on every way out: by the guard, or with the test process
// through a job that kills what it holds when its last handle closes.
class ProgramProcess {
public:
    ProgramProcess(const std::string& exe, const std::string& folder) {
        job_ = CreateJobObjectA(nullptr, nullptr);
        if (job_) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        }
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string commandLine = "\"" + exe + "\"";
        started_ = CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                                  folder.c_str(), &startup, &info_) != FALSE;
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
LRESULT Send(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, msg, wParam, lParam, SMTO_NORMAL, kStep, &result))
        ADD_FAILURE() << "the program did not answer message " << msg;
    return static_cast<LRESULT>(result);
}

// The text of a control of the program, asked of the control itself (edit boxes keep it in their own store).
std::string ControlText(HWND control) {
    char text[1024] = {};
    Send(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// Real keys, as the keyboard gives them to the window that has the focus.
void SendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

void PressKey(WORD key) {
    SendKey(key, false);
    SendKey(key, true);
}

// Characters typed one by one, whatever the keyboard layout (the text is in the Windows ANSI code page).
void TypeCharacters(const std::string& ansi) {
    std::wstring wide(ansi.size(), L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(1252, 0, ansi.data(), static_cast<int>(ansi.size()),
                                                        wide.data(), static_cast<int>(wide.size()))));
    for (wchar_t c : wide) {
        INPUT input[2] = {};
        for (INPUT& key : input) {
            key.type = INPUT_KEYBOARD;
            key.ki.wScan = static_cast<WORD>(c);
            key.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof input[0]);
    }
}

// The window that has the keyboard focus in the thread that owns window.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

bool HasFocus(HWND control) {
    HWND focus = FocusOf(control);
    return focus && (focus == control || IsChild(control, focus));
}

// A real click in the middle of a control: its window in front and the control under the pointer first.
bool ClickOn(HWND control) {
    HWND root = GetAncestor(control, GA_ROOT);
    RECT client;
    GetClientRect(control, &client);
    POINT centre{client.right / 2, client.bottom / 2};
    ClientToScreen(control, &centre);
    bool ready = WaitFor(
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
Dialog ShownDialog(DWORD process) {
    Dialog dialog;
    dialog.window = FindProcessWindow(process, "#32770");
    if (!dialog.window)
        return dialog;
    if (GetDlgItem(dialog.window, kFileNameCombo) || GetDlgItem(dialog.window, kFileNameEdit))
        dialog.kind = DialogKind::OpenDialog;
    else if (FindWindowExA(dialog.window, nullptr, "SysTreeView32", nullptr))
        dialog.kind = DialogKind::FolderBrowser;
    return dialog;
}

// Every text the dialog shows in its labels, one after the other.
std::string LabelTexts(HWND dialog) {
    std::string texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (std::string(name) == "Static" && IsWindowVisible(child)) {
            texts += '[';
            texts += WindowText(child);
            texts += ']';
        }
    }
    return texts;
}

// One file of the road: its name, its size, and the part size the user types and the unit they choose.
struct UserFile {
    std::string name;
    size_t size;
    std::string typed;
    MainControl unit;
    size_t partBytes; // the part size that typed text in that unit makes
    size_t parts;
};

class UserRoad : public ::testing::Test {
protected:
    void TearDown() override {
        // Whatever is left up is closed with its text told, then the program is ended by its guard.
        if (program_) {
            EXPECT_TRUE(NoBoxShown()) << "at the end of the test";
        }
    }

    // Starts Fragmo XL in a folder of its own and waits for its main window.
    void Start() {
        std::string exe = std::string(FRAGMO_DIST_DIR) + "\\FragmoXL.exe";
        std::replace(exe.begin(), exe.end(), '/', '\\');
        program_ = std::make_unique<ProgramProcess>(exe, work_.Path());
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
            PostMessageA(dialog.window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        WaitFor([&] { return !IsWindow(dialog.window); }, 5000);
        return false;
    }

    // Polls until done() holds; a message box that comes up meanwhile ends the wait as a failure.
    bool Await(const std::function<bool()>& done, const std::string& what, int timeoutMs = kStep) {
        bool boxSeen = false;
        bool held = WaitFor(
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
        RemoteMemory text(program_->Handle(), 512);
        LRESULT length = LOWORD(Send(Control(MainControl::StatusBar1), SB_GETTEXTA, static_cast<WPARAM>(panel),
                                     reinterpret_cast<LPARAM>(text.At())));
        std::string read(std::min<size_t>(static_cast<size_t>(length), 511), '\0');
        text.Read(read.data(), read.size());
        size_t start = read.find_first_not_of('\t');
        return start == std::string::npos ? std::string() : read.substr(start);
    }

    LRESULT ListRows() { return Send(Control(MainControl::ArchivosList), LVM_GETITEMCOUNT, 0, 0); }

    // Clicks into a box and waits until the keyboard's input goes there.
    bool FocusBox(HWND box) {
        if (HasFocus(box))
            return true;
        return ClickOn(box) && Await([&] { return HasFocus(box); }, "the keyboard focus in a box");
    }

    // The folder icon opens the file-open dialog; the path is typed over its file name box and Enter opens it.
    void PickThroughOpenDialog(const std::string& path) {
        ASSERT_TRUE(ClickOn(Control(MainControl::FindFileBtn))) << "the folder button was not reachable";
        Dialog open;
        ASSERT_TRUE(Await(
            [&] {
                open = ShownDialog(program_->Id());
                return open.window && open.kind == DialogKind::OpenDialog && IsWindowEnabled(open.window);
            },
            "the file-open dialog"));
        HWND name = GetDlgItem(open.window, kFileNameCombo);
        if (!name)
            name = GetDlgItem(open.window, kFileNameEdit);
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

    // Types the part size into the size box, chooses the unit and adds the file to the list.
    void SizeAndAdd(const UserFile& file, LRESULT rowsAfter) {
        HWND combo = Control(MainControl::ComboBox1);
        ASSERT_TRUE(IsWindowEnabled(combo)) << "the size box is off after picking " << file.name;
        ASSERT_TRUE(FocusBox(combo));
        for (char digit : file.typed)
            PressKey(static_cast<WORD>(digit));
        ASSERT_TRUE(Await([&] { return ControlText(combo) == file.typed; }, "the typed part size"))
            << "the size box holds \"" << ControlText(combo) << "\"";
        HWND unit = Control(file.unit);
        ASSERT_TRUE(ClickOn(unit));
        ASSERT_TRUE(Await([&] { return Send(unit, BM_GETCHECK, 0, 0) == BST_CHECKED; }, "the unit button"));
        ASSERT_TRUE(ClickOn(Control(MainControl::AddBtn)));
        ASSERT_TRUE(Await([&] { return ListRows() == rowsAfter; }, "the new row of the list"));
        EXPECT_EQ(ControlText(Control(MainControl::FileEdt)), "");
    }

    // Answers the folder browser that asks where the parts of file go: the folder is selected in its tree
    // through the browser's own selection message, then its OK button is clicked.
    void AnswerBrowser(const std::string& fileName, const std::string& folder) {
        Dialog browser;
        ASSERT_TRUE(Await(
            [&] {
                browser = ShownDialog(program_->Id());
                return browser.window && browser.kind == DialogKind::FolderBrowser && IsWindowEnabled(browser.window);
            },
            "the folder browser for " + fileName));
        EXPECT_NE(FindProcessWindow(program_->Id(), "Fragmo.PartirFrm"), nullptr) << "no progress dialog behind it";
        EXPECT_NE(LabelTexts(browser.window).find("Seleccione el directorio de destino de los trozos de: " + fileName),
                  std::string::npos)
            << LabelTexts(browser.window);
        HWND tree = FindWindowExA(browser.window, nullptr, "SysTreeView32", nullptr);
        RemoteMemory path(program_->Handle(), folder.size() + 1);
        path.Write(folder.c_str(), folder.size() + 1);
        const std::string last = folder.substr(folder.rfind('\\') + 1);
        // The browser fills its tree and makes its own first choice after it shows; select until ours holds.
        ASSERT_TRUE(Await(
            [&] {
                Send(browser.window, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path.At()));
                return SelectedInTree(tree) == last;
            },
            "the folder " + folder + " selected in the browser"))
            << "selected: \"" << SelectedInTree(tree) << "\"";
        ASSERT_TRUE(ClickOn(GetDlgItem(browser.window, IDOK)));
        ASSERT_TRUE(Await([&] { return !IsWindow(browser.window) || !IsWindowVisible(browser.window); },
                          "the folder browser to close"));
    }

    // The text of the item selected in the browser's tree, read through memory of the program's process.
    std::string SelectedInTree(HWND tree) {
        auto item = reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        if (!item)
            return std::string();
        RemoteMemory remote(program_->Handle(), sizeof(TVITEMA) + MAX_PATH);
        TVITEMA asked{};
        asked.mask = TVIF_TEXT;
        asked.hItem = item;
        asked.pszText = remote.At(sizeof(TVITEMA));
        asked.cchTextMax = MAX_PATH;
        char text[MAX_PATH] = {};
        if (!remote.Write(&asked, sizeof asked) || !remote.Write(text, sizeof text, sizeof(TVITEMA)))
            return std::string();
        Send(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote.At()));
        remote.Read(text, sizeof text - 1, sizeof(TVITEMA));
        return text;
    }

    TestFolder work_;
    std::unique_ptr<ProgramProcess> program_;
    HWND main_ = nullptr;
};

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(UserRoad, TwoFilesPickedSizedAddedSplitIntoChosenFoldersAndRebuiltByTheirRestorers) {
    // 300,000 bytes in parts of 100 Kb (102,400 bytes): 3 parts; 250,001 bytes in parts of 60,000 bytes: 5.
    const std::vector<UserFile> files = {
        {"año ñandú.bin", 300000, "100", MainControl::RadioButton2, 102400, 3},
        {"informe final.dat", 250001, "60000", MainControl::RadioButton1, 60000, 5},
    };
    TestFolder source, out0, out1;
    const TestFolder* outs[] = {&out0, &out1};
    std::vector<Bytes> originals;
    for (size_t i = 0; i < files.size(); ++i) {
        originals.push_back(Pattern(files[i].size, static_cast<std::uint32_t>(i + 7)));
        WriteAll(source / files[i].name, originals[i]);
        ASSERT_EQ(ReadAll(source / files[i].name).size(), files[i].size) << files[i].name;
    }

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(StatusText(0), "Archivos a partir \"0\".");

    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        ASSERT_NO_FATAL_FAILURE(PickThroughOpenDialog(source / files[i].name));
        ASSERT_NO_FATAL_FAILURE(SizeAndAdd(files[i], static_cast<LRESULT>(i + 1)));
    }
    EXPECT_EQ(StatusText(0), "Archivos a partir: \"2\"");
    EXPECT_EQ(StatusText(1), "Se harán un total de \"8\" partes");

    ASSERT_TRUE(ClickOn(Control(MainControl::SplitBtn)));
    for (size_t i = 0; i < files.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(AnswerBrowser(files[i].name, outs[i]->Path()));
    // The run ends when the progress dialog has gone and the main window takes input again.
    ASSERT_TRUE(Await(
        [&] {
            HWND dialog = FindProcessWindow(program_->Id(), "Fragmo.PartirFrm");
            return dialog == nullptr && IsWindowEnabled(main_);
        },
        "the progress dialog to close"));

    EXPECT_EQ(ListRows(), 0);
    EXPECT_EQ(StatusText(0), "Archivos a partir: \"0\"");
    EXPECT_EQ(StatusText(1), "Se haran un total de \"0\" partes.");
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        std::vector<std::string> expected = {"Restaurador de " + files[i].name + ".exe"};
        for (size_t part = 0; part < files[i].parts; ++part)
            expected.push_back(files[i].name + "." + std::to_string(part));
        EXPECT_EQ(Sorted(outs[i]->Names()), Sorted(expected));
        for (size_t part = 0; part < files[i].parts; ++part) {
            size_t length = std::min(files[i].partBytes, files[i].size - part * files[i].partBytes);
            EXPECT_EQ(ReadAll(*outs[i] / (files[i].name + "." + std::to_string(part))).size(), length) << part;
        }
        EXPECT_EQ(ReadAll(source / files[i].name), originals[i]) << "the source file changed";
    }

    // Each restorer, run in a fresh folder holding only its parts, rebuilds its file byte for byte. Fragmo XL
    // stays open meanwhile, as it would for a user: wine ends its desktop about a second after the last window
    // of the session has gone, and a program that starts during that end fails to make its window.
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        TestFolder restore;
        for (const std::string& name : outs[i]->Names())
            ASSERT_TRUE(CopyFileA((*outs[i] / name).c_str(), (restore / name).c_str(), TRUE)) << name;
        RestorerProcess restorer(restore / ("Restaurador de " + files[i].name + ".exe"), restore.Path());
        ASSERT_NE(restorer.Window(), nullptr) << "no restorer window";
        ASSERT_TRUE(restorer.Click(kRestaurar)) << "the pointer did not reach \"Restaurar\"";
        Box box = restorer.WaitForBox();
        ASSERT_NE(box.window, nullptr) << "no message box after the click on \"Restaurar\"";
        EXPECT_EQ(box.text, "Archivo Restaurado");
        EXPECT_TRUE(restorer.CloseBox(box));
        EXPECT_EQ(ReadAll(restore / files[i].name), originals[i]) << "the rebuilt file differs from the original";
    }

    // The program closes by its own button, which it could not with a box still up.
    ASSERT_TRUE(ClickOn(Control(MainControl::CloseBtn)));
    DWORD code = 1;
    ASSERT_TRUE(program_->WaitForExit(code, kStep)) << "Fragmo XL did not close";
    EXPECT_EQ(code, 0u);
    program_.reset();
}

} // namespace
