// The session ends (log-off, shut-down) while Fragmo XL waits for the user's answer to where a file's parts go:
// Windows sends WM_QUERYENDSESSION and then WM_ENDSESSION to every top-level window of the process and ends it
// once they have returned. Each must return at once, and nothing may be left half written; a program that lives
// on after the messages ends its run without writing anything for that file, whatever the prompt answers.
#include <gtest/gtest.h>

#include "program_driver.h"

#include <chrono>

namespace {

using namespace e2e_test;

// Every top-level window of the process, visible or not, as Windows reaches them at the session's end.
std::vector<HWND> TopLevelWindows(DWORD process) {
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->process)
                s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class SessionEnd : public ProgramTest {
protected:
    // Sends msg to every top-level window of the program; true when each answered within 2 s.
    bool SendToEveryWindow(UINT msg, WPARAM wParam, const char* name) {
        bool inTime = true;
        for (HWND window : TopLevelWindows(program_->Id())) {
            if (!IsWindow(window))
                continue;
            auto start = std::chrono::steady_clock::now();
            DWORD_PTR result = 0;
            LRESULT answered = SendMessageTimeoutA(window, msg, wParam, ENDSESSION_LOGOFF, SMTO_NORMAL, 2000, &result);
            auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            char cls[64] = {};
            GetClassNameA(window, cls, sizeof cls);
            if (!answered && IsWindow(window)) {
                ADD_FAILURE() << name << " to a window of class " << cls << " did not return within 2 s";
                inTime = false;
            } else {
                EXPECT_LT(took.count(), 2000) << name << " to " << cls;
            }
        }
        return inTime;
    }
};

TEST_F(SessionEnd, EndingTheSessionDuringAPromptReturnsAtOnceAndLeavesNothing) {
    enum class Prompt { Question, FolderBrowser };
    enum class Then { Killed, AnsweredYes };
    struct Case {
        const char* title;
        Prompt prompt;
        Then then;
    };
    const Case cases[] = {
        {"the question, then the process ended", Prompt::Question, Then::Killed},
        {"the question, answered Yes afterwards", Prompt::Question, Then::AnsweredYes},
        {"the folder browser, then the process ended", Prompt::FolderBrowser, Then::Killed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir source;
        const std::string file = source / "sesión.bin";
        const Bytes original = Pattern(5000, 4);
        WriteBytes(file, original);
        ASSERT_NO_FATAL_FAILURE(Start({file}));
        HWND combo = Control(MainControl::ComboBox1);
        ASSERT_TRUE(Await([&] { return ControlText(Control(MainControl::FileEdt)) == file; }, "the file picked"));
        ASSERT_TRUE(FocusBox(combo));
        for (char digit : std::string("1000"))
            PressKey(static_cast<WORD>(digit));
        ASSERT_TRUE(Await([&] { return ControlText(combo) == "1000"; }, "the typed part size"));
        ASSERT_TRUE(ClickOn(Control(MainControl::AddBtn)));
        ASSERT_TRUE(Await([&] { return ListRows() == 1; }, "the new row of the list"));
        ASSERT_TRUE(ClickOn(Control(MainControl::SplitBtn)));

        Dialog browser;
        ASSERT_TRUE(Await(
            [&] {
                browser = ShownDialog(program_->Id());
                return browser.window && browser.kind == DialogKind::FolderBrowser && IsWindowEnabled(browser.window);
            },
            "the folder browser"));
        HWND prompt = browser.window;
        if (c.prompt == Prompt::Question) {
            PostMessageA(browser.window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            Dialog question;
            ASSERT_TRUE(WaitUntil(
                [&] {
                    question = ShownDialog(program_->Id());
                    return question.window && question.kind == DialogKind::MessageBox &&
                           !ReadBox(question.window).text.empty();
                },
                kStep))
                << "no question after the browser was cancelled";
            ASSERT_EQ(ReadBox(question.window).text,
                      "No ha elegido ninguna ruta donde colocar las partes, ¿ desea usar la ruta donde esta el "
                      "archivo original ?");
            prompt = question.window;
        }

        EXPECT_TRUE(SendToEveryWindow(WM_QUERYENDSESSION, 0, "WM_QUERYENDSESSION"));
        EXPECT_TRUE(SendToEveryWindow(WM_ENDSESSION, TRUE, "WM_ENDSESSION"));

        if (c.then == Then::Killed) {
            // What Windows does once every window has returned.
            TerminateProcess(program_->Handle(), 0);
            DWORD code = 0;
            EXPECT_TRUE(program_->WaitForExit(code, kStep));
        } else {
            // The program lives on: the prompt's answer comes, and the run ends without taking the file.
            ASSERT_TRUE(IsWindow(prompt));
            PostMessageA(prompt, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(prompt); }, kStep)) << "the question stayed up";
            ASSERT_TRUE(Await(
                [&] {
                    return FindProcessWindow(program_->Id(), "Fragmo.PartirFrm") == nullptr && IsWindowEnabled(main_);
                },
                "the run to end"));
            EXPECT_EQ(ListRows(), 0);
            ASSERT_TRUE(ClickOn(Control(MainControl::CloseBtn)));
            DWORD code = 1;
            EXPECT_TRUE(program_->WaitForExit(code, kStep)) << "Fragmo XL did not close";
        }
        program_.reset();
        EXPECT_EQ(source.Names(), std::vector<std::string>{"sesión.bin"}) << "a part was written";
        EXPECT_TRUE(work_.Names().empty());
        EXPECT_EQ(ReadBytes(file), original);
    }
}

} // namespace
