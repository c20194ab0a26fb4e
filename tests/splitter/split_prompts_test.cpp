// The worker's real prompts: the shell's folder browser and the question box, shown on the UI thread and
// answered by a helper thread the way a user would, with the application's windows disabled meanwhile.
#include <gtest/gtest.h>

#include "restorer_driver.h"
#include "split_fixture.h"
#include "splitter/Messages.h"
#include "winui/Application.h"

#include <commctrl.h>
#include <shlobj.h>

#include <thread>

namespace {

using split_test::PartsMatch;
using split_test::SplitFixture;
using test_support::Exists;
using test_support::Pattern;
using test_support::TempDir;
using test_support::WindowText;
using test_support::WriteBytes;

struct Found {
    HWND dialog = nullptr;
    std::string title;
    std::vector<std::string> texts; // texts of its static children
};

// The first dialog this process shows, with the texts of its labels.
Found DialogShown() {
    Found found;
    found.dialog = test_support::FindDialog();
    if (found.dialog) {
        found.title = WindowText(found.dialog);
        found.texts = test_support::LabelTexts(found.dialog);
    }
    return found;
}

std::string SelectedText(HWND dialog) {
    return test_support::BrowserSelection(dialog);
}

bool HasText(const Found& found, const std::string& text) {
    return std::find(found.texts.begin(), found.texts.end(), text) != found.texts.end();
}

// One thing the user does: pick a folder in the browser (empty: cancel it), or press a button of the box.
struct Step {
    bool browser;
    std::string folder;
    int button;
};

struct Seen {
    std::vector<Found> dialogs;
    std::vector<bool> formEnabled; // whether the application's form took input while each dialog was up
    bool timedOut = false;
};

void Answer(const std::vector<Step>& steps, HWND form, Seen& seen) {
    for (const Step& step : steps) {
        Found found;
        bool up = test_support::WaitUntil(
            [&] {
                found = DialogShown();
                return found.dialog && !found.texts.empty() &&
                       GetDlgItem(found.dialog, step.browser ? IDOK : step.button);
            },
            20000);
        if (!up) {
            seen.timedOut = true;
            return;
        }
        seen.dialogs.push_back(found);
        seen.formEnabled.push_back(IsWindowEnabled(form) != FALSE);
        int button = step.button;
        if (step.browser && !step.folder.empty()) {
            // The browser fills its tree and makes its own first choice after it shows; select until it holds.
            std::string last = step.folder.back() == '\\' ? step.folder.substr(0, step.folder.size() - 1)
                                                          : step.folder.substr(step.folder.rfind('\\') + 1);
            test_support::WaitUntil(
                [&] {
                    std::wstring folder = winui::Widen(step.folder);
                    SendMessageW(found.dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
                    return SelectedText(found.dialog).find(last) != std::string::npos;
                },
                20000);
            button = IDOK;
        } else if (step.browser) {
            button = IDCANCEL;
        }
        PostMessageW(found.dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(found.dialog, button)));
        test_support::WaitUntil([&] { return !IsWindow(found.dialog) || !IsWindowVisible(found.dialog); }, 20000);
    }
}

TEST(SplitPrompts, TheRealBrowserAndQuestionBoxDecideWhereEachRowGoes) {
    winui::Application::Instance().Initialize();
    SplitFixture fx;
    HWND form = CreateWindowExW(0, L"STATIC", L"form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 100, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    TempDir source, out;
    const std::string rootName = "fragmo_prompt_root_" + std::to_string(GetCurrentProcessId());
    auto a = Pattern(2500, 31), b = Pattern(1500, 32), c = Pattern(999, 33);
    WriteBytes(source / "a.bin", a);
    WriteBytes(source / rootName, b);
    WriteBytes(source / "c.bin", c);
    WriteBytes(source / "d.bin", c);
    WriteBytes(source / "e.bin", c);
    fx.AddEntry(source / "a.bin", 1000);
    fx.AddEntry(source / rootName, 1000);
    fx.AddEntry(source / "c.bin", 1000);
    fx.AddEntry(source / "d.bin", 1000);
    fx.AddEntry(source / "e.bin", 1000);
    fx.AddEntry(source / "a.bin", 1000); // never reached: the run is cancelled before it

    std::vector<Step> steps = {
        {true, out.path(), 0}, {true, "C:\\", 0}, {true, "", 0}, {false, "", IDYES},
        {true, "", 0},         {false, "", IDNO}, {true, "", 0}, {false, "", IDCANCEL},
    };
    Seen seen;
    std::thread user([&] { Answer(steps, form, seen); });
    SplitWorkerOptions options = fx.Options();
    options.prompts = nullptr; // the real ones
    bool ended = fx.Run(std::move(options));
    user.join();
    DestroyWindow(form);
    for (int n = 0; n < 3; ++n)
        DeleteFileW(winui::SystemPath("C:\\" + rootName + "." + std::to_string(n)).c_str());

    ASSERT_TRUE(ended);
    ASSERT_FALSE(seen.timedOut);
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Cancelled);
    ASSERT_EQ(seen.dialogs.size(), steps.size());
    EXPECT_TRUE(HasText(seen.dialogs[0], "Seleccione el directorio de destino de los trozos de: a.bin"));
    EXPECT_EQ(seen.dialogs[3].title, BoxCaption());
    EXPECT_TRUE(HasText(seen.dialogs[3], MessageText(Message::NoFolderChosen)));
    for (size_t i = 0; i < seen.formEnabled.size(); ++i)
        EXPECT_FALSE(seen.formEnabled[i]) << "dialog " << i << " must be modal to the application";

    ASSERT_EQ(fx.report.entries.size(), 5u);
    EXPECT_TRUE(PartsMatch(out / "a.bin", a, 1000, 3));
    EXPECT_EQ(fx.report.entries[1].folder, "C:\\");
    EXPECT_EQ(fx.report.entries[1].outcome, EntryOutcome::Split);
    EXPECT_EQ(fx.report.entries[2].folder, source.folder()); // Yes: beside the source
    EXPECT_TRUE(PartsMatch(source / "c.bin", c, 1000, 1));
    EXPECT_EQ(fx.report.entries[3].outcome, EntryOutcome::SkippedNoFolder); // No
    EXPECT_FALSE(Exists(source / "d.bin.0"));
    EXPECT_FALSE(Exists(source / "e.bin.0")); // Cancel
    auto restorers = fx.Restorers();
    ASSERT_EQ(restorers.size(), 3u);
    EXPECT_EQ(restorers[0].folder, out.folder());
    EXPECT_EQ(restorers[1].folder, "C:\\");
}

} // namespace
