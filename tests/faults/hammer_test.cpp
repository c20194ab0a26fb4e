// The pause, resume and stop buttons hammered while a thousand small parts are written: hundreds of clicks
// queued while the worker runs. However they fall, the worker ends once, the end of the run comes once, the
// list is empty, and every part on disk is a whole part of the source with no gap and no stray bytes.
#include <gtest/gtest.h>

#include "common/RestorerImage.h"
#include "mouse_input.h"
#include "whole_program.h"

#include <atomic>
#include <cstring>
#include <thread>

using faults::WholeProgram;
using test_input::Delivery;
using test_input::MessageClick;
using test_support::Exists;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

namespace {

constexpr int kPartSize = 64;
constexpr int kBigParts = 1000;

// The whole parts of the source that lie in folder, counted from 0; false when anything else is there.
::testing::AssertionResult WholePartsOnly(const std::string& baseName, const std::vector<char>& source, int& count) {
    count = 0;
    while (Exists(baseName + "." + std::to_string(count)))
        ++count;
    return split_test::PartsMatch(baseName, source, kPartSize, count);
}

// A window of the UI thread that notes a message posted to it: posted behind the clicks, it tells that the UI
// thread has handled every click queued before it.
class QueueMark {
public:
    QueueMark() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (msg == WM_APP)
                reinterpret_cast<QueueMark*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA))->reached_ = true;
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        };
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "faults.QueueMark";
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~QueueMark() { DestroyWindow(hwnd_); }
    QueueMark(const QueueMark&) = delete;
    QueueMark& operator=(const QueueMark&) = delete;

    // From another thread: posts the mark and waits until the UI thread has taken it.
    bool PostAndWait() {
        PostMessageA(hwnd_, WM_APP, 0, 0);
        return test_support::WaitUntil([this] { return reached_.load(); }, 30000);
    }

private:
    HWND hwnd_ = nullptr;
    std::atomic<bool> reached_{false};
};

int RestorerPartCount(const std::string& exe) {
    std::vector<char> image = ReadBytes(exe);
    int32_t count = -2;
    if (image.size() >= restorer_image::kBlockEnd)
        std::memcpy(&count, image.data() + restorer_image::kPartCountOffset, sizeof count);
    return count;
}

class Hammer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WholeProgram::Start(); }

    // Adds the thousand-part file and a small one, then splits them while a helper thread queues `clicks` once
    // the worker is a hundred parts in. The worker waits before part 900 until the UI thread has handled every
    // click, so the clicks always meet a running entry.
    void Run(const std::function<std::vector<HWND>()>& clicks) {
        WriteBytes(big, bigBytes);
        WriteBytes(small, smallBytes);
        program = std::make_unique<WholeProgram>();
        HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE posted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        program->SetProbe([started, posted](const SplitProbe& probe) {
            if (probe.point != SplitProbe::Point::PartStart || probe.row != 0)
                return;
            if (probe.part == 100)
                SetEvent(started);
            if (probe.part == 900)
                WaitForSingleObject(posted, 30000);
        });
        ASSERT_TRUE(program->Add(big, std::to_string(kPartSize)));
        ASSERT_TRUE(program->Add(small, std::to_string(kPartSize)));
        program->prompts.folders = {out.path(), out.path()};
        const std::vector<HWND> sequence = clicks();
        QueueMark mark;
        std::atomic<bool> handled{false};
        std::thread hammer([&] {
            if (WaitForSingleObject(started, 60000) == WAIT_OBJECT_0) {
                for (HWND button : sequence)
                    MessageClick(button, Delivery::Posted);
                handled = mark.PostAndWait();
            }
            SetEvent(posted);
        });
        bool ended = program->Split({}, 120000);
        hammer.join();
        CloseHandle(started);
        CloseHandle(posted);
        ASSERT_TRUE(ended);
        EXPECT_TRUE(handled) << "the clicks were not all handled while the worker ran";
        // Clicks still queued when the run ended find no worker; let them all be handled.
        main_test::Settle();
        EXPECT_EQ(program->ends, 1);
        EXPECT_EQ(program->form.ArchivosList.RowCount(), 0);
        EXPECT_EQ(program->partir.Worker(), nullptr);
        EXPECT_FALSE(program->partir.Visible());
        for (const std::string& box : program->Boxes())
            ADD_FAILURE() << "a box after the run: " << box;
        EXPECT_EQ(ReadBytes(big), bigBytes);
        EXPECT_EQ(ReadBytes(small), smallBytes);
    }

    TempDir source, out;
    const std::string big = source / "mil.bin", small = source / "poco.bin";
    const std::vector<char> bigBytes = Pattern(kPartSize * kBigParts, 21), smallBytes = Pattern(150, 22);
    std::unique_ptr<WholeProgram> program;
};

TEST_F(Hammer, HundredsOfPausesAndResumesLoseNothingAndTheRunFinishes) {
    Run([this] {
        std::vector<HWND> clicks;
        for (int i = 0; i < 300; ++i) {
            clicks.push_back(program->partir.StopThreadBtn.hwnd());
            clicks.push_back(program->partir.ResumeThreadBtn.hwnd());
        }
        return clicks;
    });
    int count = 0;
    EXPECT_TRUE(WholePartsOnly(out / "mil.bin", bigBytes, count));
    EXPECT_EQ(count, kBigParts);
    EXPECT_EQ(RestorerPartCount(out / "Restaurador de mil.bin.exe"), kBigParts);
    EXPECT_TRUE(split_test::PartsMatch(out / "poco.bin", smallBytes, kPartSize, 3));
    EXPECT_EQ(RestorerPartCount(out / "Restaurador de poco.bin.exe"), 3);
    EXPECT_TRUE(program->partir.StopThreadBtn.Visible()) << "the last click was a resume";
}

TEST_F(Hammer, StopsAmongHundredsOfPausesEndTheRunOnceWithWholePartsOnly) {
    Run([this] {
        std::vector<HWND> clicks;
        for (int i = 0; i < 200; ++i) {
            clicks.push_back(program->partir.StopThreadBtn.hwnd());
            if (i % 40 == 39)
                clicks.push_back(program->partir.TerminateThreadBtn.hwnd()); // stop while paused
            clicks.push_back(program->partir.ResumeThreadBtn.hwnd());
            if (i % 50 == 49)
                clicks.push_back(program->partir.TerminateThreadBtn.hwnd()); // stop while running
        }
        return clicks;
    });
    int count = 0;
    EXPECT_TRUE(WholePartsOnly(out / "mil.bin", bigBytes, count));
    // The first stop was handled after part 100 and before the worker passed part 900.
    EXPECT_GE(count, 100);
    EXPECT_LE(count, 900);
    EXPECT_FALSE(Exists(out / "Restaurador de mil.bin.exe")) << "a restorer for an entry that was stopped";
    EXPECT_FALSE(Exists(out / "poco.bin.0")) << "the entry after the stop was begun";
    EXPECT_FALSE(Exists(out / "Restaurador de poco.bin.exe"));
}

} // namespace
