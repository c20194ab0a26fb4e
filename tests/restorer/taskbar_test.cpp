// What the restorer tells its task bar button during a restore, seen through a table of the test's own: wine's
// task bar list takes the calls and shows nothing.
#include <gtest/gtest.h>

#include "restorer/taskbar.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;
bool gHighContrast;
bool gInForeground = true;
// A made-up handle that is only compared, never used as a window; calls naming any other handle
// are recorded with a prefix, so a wrong window shows up in the expected lists.
const HWND kWindow = reinterpret_cast<HWND>(0x1234);

const char* StateName(TaskbarCalls::State state) {
    return state == TaskbarCalls::Normal ? "normal" : state == TaskbarCalls::Error ? "error" : "none";
}

std::string WindowName(HWND window) {
    return window == kWindow ? "" : "(another window) ";
}

// The five entries go by position: set the state, set the progress (done out of total), flash, ask
// for high contrast and ask for the foreground; each recorder appends one string to gCalls.
const TaskbarCalls kRecorder = {
    [](HWND window, TaskbarCalls::State state) { gCalls.push_back(WindowName(window) + StateName(state)); },
    [](HWND window, uint64_t done, uint64_t total) {
        gCalls.push_back(WindowName(window) + std::to_string(done) + "/" + std::to_string(total));
    },
    [](HWND window) { gCalls.push_back(WindowName(window) + "flash"); },
    [] { return gHighContrast; },
    [] { return gInForeground; },
};

class RestorerTaskbarTest : public ::testing::Test {
protected:
    // The globals outlive each test, so they are reset here before the table is installed;
    // TearDown removes it so that later tests record nothing.
    void SetUp() override {
        gCalls.clear();
        gHighContrast = false;
        gInForeground = true;
        UseTaskbarCalls(&kRecorder);
    }
    void TearDown() override { UseTaskbarCalls(nullptr); }
    using Calls = std::vector<std::string>;
};

// The first progress call brings "normal" before it, and percentages go out as n/100; after a
// success, closing the box adds nothing more.
TEST_F(RestorerTaskbarTest, ARestoreShowsItsPercentageAndLeavesNothingWhenItSucceeds) {
    TaskbarRestoreProgress(kWindow, 0);
    TaskbarRestoreProgress(kWindow, 37);
    TaskbarRestoreProgress(kWindow, 99);
    TaskbarRestoreEnded(kWindow, false);
    TaskbarRestoreClosed(kWindow);
    EXPECT_EQ(gCalls, (Calls{"normal", "0/100", "37/100", "99/100", "none"}));
}

TEST_F(RestorerTaskbarTest, AFailedRestoreStaysRedUntilItsBoxHasGone) {
    TaskbarRestoreProgress(kWindow, 40);
    TaskbarRestoreEnded(kWindow, true);
    EXPECT_EQ(gCalls, (Calls{"normal", "40/100", "error"}));
    TaskbarRestoreClosed(kWindow);
    EXPECT_EQ(gCalls.back(), "none");
}

// With no progress shown yet, a failure still fills the bar: "error" followed by 1/1.
TEST_F(RestorerTaskbarTest, AFailureBeforeAnyProgressShowsAFullRedBar) {
    TaskbarRestoreEnded(kWindow, true);
    TaskbarRestoreClosed(kWindow);
    EXPECT_EQ(gCalls, (Calls{"error", "1/1", "none"}));
}

TEST_F(RestorerTaskbarTest, TheButtonFlashesWhenTheRestoreEndsWhileTheUserIsElsewhere) {
    TaskbarRestoreProgress(kWindow, 50);
    gInForeground = false;
    TaskbarRestoreEnded(kWindow, false);
    EXPECT_EQ(gCalls, (Calls{"normal", "50/100", "none", "flash"}));
}

// Under high contrast, neither state nor progress is told, but the flash still is.
TEST_F(RestorerTaskbarTest, HighContrastShowsNoProgressButStillFlashes) {
    gHighContrast = true;
    gInForeground = false;
    TaskbarRestoreProgress(kWindow, 50);
    TaskbarRestoreEnded(kWindow, true);
    TaskbarRestoreClosed(kWindow);
    EXPECT_EQ(gCalls, (Calls{"flash"}));
}

// Turning high contrast on clears the bar once with "none"; later progress and the end then tell
// nothing.
TEST_F(RestorerTaskbarTest, HighContrastTurnedOnDuringARestoreTakesTheProgressOff) {
    TaskbarRestoreProgress(kWindow, 10);
    gHighContrast = true;
    TaskbarRestoreProgress(kWindow, 20);
    TaskbarRestoreProgress(kWindow, 30);
    TaskbarRestoreEnded(kWindow, false);
    EXPECT_EQ(gCalls, (Calls{"normal", "10/100", "none"}));
}

TEST_F(RestorerTaskbarTest, WithoutATableNothingIsTold) {
    UseTaskbarCalls(nullptr);
    gInForeground = false;
    TaskbarRestoreProgress(kWindow, 10);
    TaskbarRestoreEnded(kWindow, true);
    TaskbarRestoreClosed(kWindow);
    EXPECT_TRUE(gCalls.empty());
}

} // namespace
