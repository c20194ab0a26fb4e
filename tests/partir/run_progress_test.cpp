// What a run shows outside its dialog, read while a slowed run goes on and after it: the status bar's third panel,
// the titles of the application's window (the task bar button's and Alt+Tab's) and of the main window, and the
// task bar button's progress and flash, seen through a button of the test's own (wine's task bar list takes the
// calls and shows nothing). A split of the batch list, and a join of a set of parts. Real windows, real files, real
// clicks.
#include <gtest/gtest.h>

#include "mouse_input.h"
#include "split_fixture.h"
#include "ui_test_support.h"
#include "common/Sha256.h"
#include "splitter/Messages.h"
#include "splitter/Partir/Partir.h"
#include "splitter/Thread/JoinSet.h"
#include "winui/Application.h"
#include "winui/Form.h"
#include "winui/ListView.h"
#include "winui/UiDispatcher.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using split_test::ScriptedPrompts;
using test_input::Delivery;
using test_input::MessageClick;
using test_support::Pattern;
using test_support::PumpUntil;
using test_support::TempDir;
using test_support::WriteBytes;

namespace {

constexpr int kMiB = 1024 * 1024;

std::string TitleOf(HWND window) {
    return test_support::WindowText(window);
}

// Records what the run asks of the task bar button, in order, on the UI thread.
class RecordingButton : public winui::TaskbarButton {
public:
    void SetState(HWND window, State state) override {
        static const char* const kNames[] = {"none", "normal", "paused", "error"};
        Note(window, kNames[static_cast<int>(state)]);
    }
    void SetValue(HWND window, uint64_t done, uint64_t total) override {
        values.push_back({done, total});
        Note(window, "value");
    }
    void Flash(HWND window) override { Note(window, "flash"); }

    // The calls but the values, with consecutive repeats of a value call made one.
    std::vector<std::string> calls;
    std::vector<std::pair<uint64_t, uint64_t>> values;
    HWND expected = nullptr;
    bool otherWindow = false;

private:
    void Note(HWND window, const std::string& what) {
        otherWindow = otherWindow || window != expected;
        if (what == "value" && !calls.empty() && calls.back() == "value")
            return;
        calls.push_back(what);
    }
};

// One write of the status bar's third panel and what the titles said then.
struct PanelWrite {
    ULONGLONG at;
    std::string text, applicationTitle, mainTitle;
};

class MainWindow : public winui::Form {
public:
    MainWindow() {
        CreateForm("runprogress.TestMain", "Ventana principal", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 640, 300);
        list.Create(hwnd(), 0, 0, 620, 250);
        list.AddColumn("Archivo a Partir", 250, winui::ListView::Align::Left);
        list.AddColumn("Tamaño de las partes", 130, winui::ListView::Align::Center);
        list.AddColumn("Tamaño total", 100, winui::ListView::Align::Center);
        list.AddColumn("Nº de Partes a Generar", 130, winui::ListView::Align::Center);
    }
    // As the Add command leaves a row: the part size and the file's size in plain digits.
    void AddEntry(const std::string& path, const std::string& partSize, int64_t size) {
        int row = list.AddRow(path);
        list.SetSubItem(row, 0, partSize);
        list.SetSubItem(row, 1, std::to_string(size));
    }
    winui::ListView list;
};

// Answers the box the run ends with, noting what the button had been told by then and what the box says; from its
// making to its end.
class BoxAnswerer {
public:
    explicit BoxAnswerer(const RecordingButton& button)
        : watcher_([this, &button] {
              while (!stop_) {
                  HWND box = FindWindowW(L"#32770", winui::Widen(BoxCaption()).c_str());
                  if (box && IsWindowVisible(box)) {
                      // The record is read on the UI thread that owns it.
                      winui::UiDispatcher::Main().Synchronize([&] {
                          callsAtTheBox = button.calls;
                          text = test_support::WindowText(GetDlgItem(box, 0xFFFF));
                      });
                      PostMessageW(box, WM_COMMAND, IDOK, 0);
                      return;
                  }
                  Sleep(10);
              }
          }) {}
    ~BoxAnswerer() { Stop(); }
    void Stop() {
        stop_ = true;
        if (watcher_.joinable())
            watcher_.join();
    }

    std::vector<std::string> callsAtTheBox;
    std::string text;

private:
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};

// Fragmo XL's own numbering ("datos.bin.0", "datos.bin.1", ...): parts of partSize, beside them a sha256sum line for
// the joined file, made wrong when damaged; the set as the "Unir" page finds it from its first part.
JoinSet MakeJoinSet(TempDir& dir, int parts, size_t partSize, bool damaged) {
    Sha256 hash;
    for (int i = 0; i < parts; ++i) {
        const std::vector<char> bytes = Pattern(partSize, i + 3);
        WriteBytes(dir / ("datos.bin." + std::to_string(i)), bytes);
        hash.Update(bytes.data(), bytes.size());
    }
    Sha256Digest digest = hash.Final();
    if (damaged)
        digest.bytes[0] ^= 1;
    std::string line;
    for (unsigned char byte : digest.bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        line += hex;
    }
    line += "  datos.bin\n";
    WriteBytes(dir / "datos.bin.sha256", std::vector<char>(line.begin(), line.end()));
    std::optional<JoinSet> set = FindJoinSet(dir / "datos.bin.0");
    EXPECT_TRUE(set && set->Whole() && set->check.source == JoinCheckSource::Sha256File);
    return set ? *set : JoinSet{};
}

class RunProgressTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        winui::Application::Instance().Initialize();
        winui::Application::Instance().SetTitle("Fragmo XL");
        winui::UiDispatcher::Main();
    }

    void SetUp() override {
        main.Show();
        dialog = std::make_unique<TPartirFrm>(main, main.list, [this](int panel, const std::string& text) {
            if (panel == 2)
                writes.push_back({GetTickCount64(), text, TitleOf(Application()), TitleOf(main.hwnd())});
        });
        button.expected = Application();
        RunProgress::Seams seams;
        seams.taskbar = &button;
        seams.highContrast = [this] { return highContrast; };
        seams.inForeground = [this] { return inForeground; };
        dialog->Progress().SetSeams(seams);
        PumpUntil([] { return false; }, 50);
    }

    static HWND Application() { return winui::Application::Instance().Handle(); }

    // Worker options: scripted prompts, a small restorer, and each block slowed by blockMs.
    SplitWorkerOptions Options(DWORD blockMs, std::function<void(const SplitProbe&)> more = {}) {
        SplitWorkerOptions options;
        options.prompts = &prompts;
        options.probe = [blockMs, more](const SplitProbe& probe) {
            if (probe.point == SplitProbe::Point::BlockDone || probe.point == SplitProbe::Point::PartDone)
                Sleep(blockMs);
            if (more)
                more(probe);
        };
        options.emitRestorer = [](const std::string& folder, const std::string& fileName, int,
                                  const FileCheck&) -> std::optional<SplitFailure> {
            WriteBytes(folder + "Restaurador de " + fileName + ".exe", Pattern(100, 9));
            return std::nullopt;
        };
        options.writeSidecars = [](const std::string&, const std::string&, int,
                                   const FileCheck&) -> std::optional<SplitFailure> { return std::nullopt; };
        return options;
    }

    // Three files of 8 MiB in parts of 4 MiB.
    void AddThreeFiles(TempDir& source, TempDir& out) {
        for (int i = 0; i < 3; ++i) {
            std::string name = "f";
            name += std::to_string(i);
            name += ".bin";
            const std::string path = source / name;
            WriteBytes(path, Pattern(8 * kMiB, i + 1));
            main.AddEntry(path, std::to_string(4 * kMiB), 8 * kMiB);
            prompts.folders.push_back(out.path());
        }
    }

    MainWindow main;
    ScriptedPrompts prompts;
    std::unique_ptr<TPartirFrm> dialog;
    RecordingButton button;
    std::vector<PanelWrite> writes;
    bool highContrast = false;
    bool inForeground = true;
};

TEST_F(RunProgressTest, ASlowedRunSaysWhereItStandsAndTakesItAllBackAtItsEnd) {
    TempDir source, out;
    AddThreeFiles(source, out);
    const std::string applicationTitle = TitleOf(Application()), mainTitle = TitleOf(main.hwnd());
    ASSERT_EQ(applicationTitle, "Fragmo XL");
    // 24 blocks of 1 MiB at about 150 ms each: some 3.6 s, of which the last second and more tells a rate.
    dialog->SetWorkerOptions(Options(150));
    const ULONGLONG started = GetTickCount64();
    dialog->ShowModal();
    const ULONGLONG ended = GetTickCount64();

    ASSERT_GE(writes.size(), 3u);
    // The last write empties the panel; the titles are back as they were.
    EXPECT_EQ(writes.back().text, "");
    EXPECT_EQ(TitleOf(Application()), applicationTitle);
    EXPECT_EQ(TitleOf(main.hwnd()), mainTitle);

    const std::regex line("Archivo ([1-3]) de 3 · ([0-9]+([.,][0-9])? (bytes|KB|MB)) de 24[.,]0 MB"
                          "( · [0-9]+([.,][0-9])? MB/s · quedan [0-9]+ s)?");
    const std::regex title("([0-9]+) % · (.*)");
    int file = 1, percent = 0, withRate = 0;
    for (size_t i = 0; i + 1 < writes.size(); ++i) {
        const PanelWrite& w = writes[i];
        SCOPED_TRACE(w.text);
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(w.text, parts, line));
        EXPECT_GE(std::stoi(parts[1]), file) << "the file counts up";
        file = std::stoi(parts[1]);
        withRate += parts[5].matched;
        std::smatch t;
        ASSERT_TRUE(std::regex_match(w.applicationTitle, t, title)) << w.applicationTitle;
        EXPECT_EQ(t[2].str(), applicationTitle);
        EXPECT_GE(std::stoi(t[1]), percent) << "the percentage counts up";
        percent = std::stoi(t[1]);
        EXPECT_EQ(w.mainTitle, t[0].str().substr(0, t[0].length() - applicationTitle.size()) + mainTitle);
        if (i > 0) {
            EXPECT_GE(w.at - writes[i - 1].at, RunProgress::kShowIntervalMs - 20) << "at most twice a second";
        }
    }
    EXPECT_EQ(file, 3);
    EXPECT_GE(percent, 60);
    EXPECT_GE(withRate, 1) << "a rate and a time left once the run is steady";
    EXPECT_LE(writes.size(), (ended - started) / RunProgress::kShowIntervalMs + 2);

    // The button: progress by bytes of the whole run on the application's button, then nothing.
    EXPECT_FALSE(button.otherWindow);
    EXPECT_EQ(button.calls, (std::vector<std::string>{"normal", "value", "none"}));
    ASSERT_FALSE(button.values.empty());
    for (size_t i = 0; i < button.values.size(); ++i) {
        EXPECT_EQ(button.values[i].second, 24u * kMiB);
        if (i > 0) {
            EXPECT_GE(button.values[i].first, button.values[i - 1].first);
        }
    }
}

TEST_F(RunProgressTest, APauseIsYellowOnTheButtonAndTellsNoRateOrTimeLeft) {
    TempDir source, out;
    AddThreeFiles(source, out);
    std::atomic<bool> paused{false}, resumed{false};
    std::atomic<int> blocks{0};
    std::thread clicks;
    dialog->SetWorkerOptions(Options(150, [&](const SplitProbe& probe) {
        if (probe.point != SplitProbe::Point::BlockDone)
            return;
        // In the second file (each has six blocks that a check point follows), a pause of a second, then on.
        if (++blocks == 9 && !paused.exchange(true)) {
            clicks = std::thread([&] {
                MessageClick(dialog->StopThreadBtn.hwnd(), Delivery::Posted);
                Sleep(1200);
                MessageClick(dialog->ResumeThreadBtn.hwnd(), Delivery::Posted);
                resumed = true;
            });
        }
    }));
    dialog->ShowModal();
    if (clicks.joinable())
        clicks.join();
    ASSERT_TRUE(resumed.load());
    EXPECT_EQ(button.calls,
              (std::vector<std::string>{"normal", "value", "paused", "value", "normal", "value", "none"}));
    // While paused the panel tells where the run stands and nothing more.
    bool pausedLine = false;
    for (const PanelWrite& w : writes)
        pausedLine = pausedLine || (!w.text.empty() && w.text.find("/s") == std::string::npos && w.at > 0 &&
                                    w.text.find("Archivo 2 de 3") != std::string::npos);
    EXPECT_TRUE(pausedLine);
}

TEST_F(RunProgressTest, AFailedRunIsRedUntilItsBoxHasGoneAndFlashesWhenTheUserIsElsewhere) {
    TempDir source, out;
    const std::string path = source / "a.bin";
    WriteBytes(path, Pattern(3 * kMiB, 1));
    main.AddEntry(path, "mucho", 3 * kMiB); // a part size the worker cannot read: the run fails
    prompts.folders.push_back(out.path());
    inForeground = false;
    BoxAnswerer box(button);
    dialog->SetWorkerOptions(Options(0));
    dialog->ShowModal();
    box.Stop();
    EXPECT_EQ(box.callsAtTheBox, (std::vector<std::string>{"normal", "value", "error", "value", "flash"}));
    EXPECT_EQ(button.calls.back(), "none");
    EXPECT_EQ(writes.back().text, "");
}

TEST_F(RunProgressTest, ARunThatEndsWhileTheUserIsHereDoesNotFlash) {
    TempDir source, out;
    const std::string path = source / "a.bin";
    WriteBytes(path, Pattern(kMiB, 1));
    main.AddEntry(path, std::to_string(kMiB), kMiB);
    prompts.folders.push_back(out.path());
    dialog->SetWorkerOptions(Options(0));
    dialog->ShowModal();
    EXPECT_EQ(std::count(button.calls.begin(), button.calls.end(), "flash"), 0);
    // The same again, into a folder of its own, with the user in another program at its end.
    inForeground = false;
    TempDir again;
    main.AddEntry(path, std::to_string(kMiB), kMiB);
    prompts.folders.push_back(again.path());
    dialog->ShowModal();
    EXPECT_EQ(std::count(button.calls.begin(), button.calls.end(), "flash"), 1);
}

TEST_F(RunProgressTest, HighContrastShowsNoProgressOnTheButton) {
    TempDir source, out;
    AddThreeFiles(source, out);
    highContrast = true;
    dialog->SetWorkerOptions(Options(20));
    dialog->ShowModal();
    EXPECT_TRUE(button.calls.empty());
    EXPECT_GE(writes.size(), 2u) << "the panel still tells";
}

TEST_F(RunProgressTest, ASlowedJoinSaysWhereItStandsByBytesAndTakesItAllBackAtItsEnd) {
    TempDir source, out;
    // 24 blocks of 1 MiB at about 150 ms each, in four parts: some 3.6 s, of which the last second and more tells a
    // rate.
    const JoinSet set = MakeJoinSet(source, 4, 6 * kMiB, false);
    const std::string applicationTitle = TitleOf(Application()), mainTitle = TitleOf(main.hwnd());
    JoinWorkerOptions options;
    options.probe = [](uint64_t done, uint64_t) {
        if (done > 0)
            Sleep(150);
    };
    dialog->SetJoinOptions(options);
    BoxAnswerer box(button);
    dialog->ShowJoinModal(set, out.folder());
    box.Stop();
    EXPECT_EQ(box.text.rfind("Se han unido las partes", 0), 0u) << box.text;

    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes.back().text, "");
    EXPECT_EQ(TitleOf(Application()), applicationTitle);
    EXPECT_EQ(TitleOf(main.hwnd()), mainTitle);
    // One file is made: the panel counts bytes of the whole set, and no files.
    const std::regex line(
        "([0-9]+([.,][0-9])? (bytes|KB|MB)) de 24[.,]0 MB( · [0-9]+([.,][0-9])? MB/s · quedan [0-9]+ s)?");
    const std::regex title("([0-9]+) % · (.*)");
    int percent = 0, withRate = 0;
    for (size_t i = 0; i + 1 < writes.size(); ++i) {
        const PanelWrite& w = writes[i];
        SCOPED_TRACE(w.text);
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(w.text, parts, line));
        withRate += parts[4].matched;
        std::smatch t;
        ASSERT_TRUE(std::regex_match(w.applicationTitle, t, title)) << w.applicationTitle;
        EXPECT_EQ(t[2].str(), applicationTitle);
        EXPECT_GE(std::stoi(t[1]), percent) << "the percentage counts up";
        percent = std::stoi(t[1]);
        EXPECT_EQ(w.mainTitle, t[0].str().substr(0, t[0].length() - applicationTitle.size()) + mainTitle);
    }
    EXPECT_GE(percent, 50);
    EXPECT_GE(withRate, 1) << "a rate and a time left once the join is steady";

    EXPECT_FALSE(button.otherWindow);
    EXPECT_EQ(button.calls, (std::vector<std::string>{"normal", "value", "none"}));
    ASSERT_GE(button.values.size(), 3u) << "the button follows the bytes as they are written";
    for (size_t i = 0; i < button.values.size(); ++i) {
        EXPECT_EQ(button.values[i].second, 24u * kMiB);
        if (i > 0) {
            EXPECT_GT(button.values[i].first, button.values[i - 1].first);
        }
    }
}

TEST_F(RunProgressTest, ADamagedJoinIsRedUntilItsBoxHasGoneAndFlashesWhenTheUserIsElsewhere) {
    TempDir source, out;
    const JoinSet set = MakeJoinSet(source, 3, kMiB, true);
    inForeground = false;
    BoxAnswerer box(button);
    dialog->ShowJoinModal(set, out.folder());
    box.Stop();
    EXPECT_EQ(box.text.rfind("El archivo unido no coincide con el original", 0), 0u) << box.text;
    EXPECT_EQ(box.callsAtTheBox, (std::vector<std::string>{"normal", "value", "error", "value", "flash"}));
    ASSERT_FALSE(button.values.empty());
    EXPECT_EQ(button.values.back(), std::make_pair(uint64_t{3u * kMiB}, uint64_t{3u * kMiB}))
        << "red over all that was joined";
    EXPECT_EQ(button.calls.back(), "none");
    EXPECT_EQ(writes.back().text, "");
    EXPECT_TRUE(out.Names().empty()) << "nothing kept";
}

} // namespace
