// The progress dialog over a main window: one worker per showing, the pause/resume place, the stop button,
// the keyboard's close command, the end of every run and the message after a failed one. Real windows, real
// clicks and keys, real files.
#include <gtest/gtest.h>

#include "folder_names.h"
#include "key_input.h"
#include "mouse_input.h"
#include "split_fixture.h"
#include "ui_test_support.h"
#include "splitter/Messages.h"
#include "splitter/Partir/Partir.h"
#include "splitter/Partir/RunFailureText.h"
#include "winui/Application.h"
#include "winui/Form.h"
#include "winui/ListView.h"
#include "winui/UiDispatcher.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using split_test::Gate;
using split_test::PartsMatch;
using split_test::ScriptedPrompts;
using test_input::Delivery;
using test_input::MessageClick;
using test_support::Exists;
using test_support::Pattern;
using test_support::PumpUntil;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WaitUntil;
using test_support::WriteBytes;

namespace {

// Panel 0 and panel 1 are expected to hold these texts after every run, so a run's end shows as
// zero files and zero parts.
constexpr char kNoFilesText[] = "Archivos a partir: \"0\"";
constexpr char kNoPartsText[] = "Se haran un total de \"0\" partes.";
// Panel 2 starts with this text so that ExpectRunTidiedUp can see the run clear it to the empty
// string.
constexpr char kPanel2Text[] = "panel dos";

// Texts of the static controls of a box.
std::string BoxText(HWND box) {
    // Only "Static" children are joined, in the order GetWindow walks them and with no separator,
    // so the buttons' captions never enter the recorded text.
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (test_support::ClassName(child) == "Static")
            text += test_support::WindowText(child);
    }
    return text;
}

// Closes every box with the given caption while it lives, recording the text of each.
class BoxWatcher {
public:
    // The thread starts in the constructor body, after every member exists, so Watch can use
    // stop_, lock_ and texts_ even though they are declared after thread_.
    explicit BoxWatcher(std::string caption) : caption_(std::move(caption)) {
        thread_ = std::thread([this] { Watch(); });
    }
    // Setting stop_ ends Watch after its current 10 ms sleep, or after up to 5 s if it is waiting
    // for a dismissed box to go; join then makes the texts final.
    ~BoxWatcher() {
        stop_ = true;
        thread_.join();
    }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;
    // Returns a copy taken under the lock, because the watching thread may still be appending
    // while a test reads.
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> guard(lock_);
        return texts_;
    }

private:
    // Polls about every 10 ms. Each visible box with the caption is recorded, sent OK, and then
    // awaited until it is destroyed, so one showing of a box is recorded once.
    void Watch() {
        while (!stop_) {
            // "#32770" is the standard dialog class that message boxes use; the caption must match
            // exactly, so other boxes are ignored.
            HWND box = FindWindowW(L"#32770", winui::Widen(caption_).c_str());
            if (box && IsWindowVisible(box)) {
                {
                    std::lock_guard<std::mutex> guard(lock_);
                    texts_.push_back(BoxText(box));
                }
                // Posted rather than sent, so this thread never blocks on the UI thread, which may
                // be busy in a modal loop.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                WaitUntil([box] { return !IsWindow(box); }, 5000);
            }
            Sleep(10);
        }
    }
    std::string caption_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex lock_;
    std::vector<std::string> texts_;
};

// A script played on a thread of its own while the UI thread sits in the dialog's modal loop; joined on
// every way out.
class Driver {
public:
    // The script starts at once on its own thread. Each test creates the Driver before calling
    // ShowModal, so the script runs while the UI thread is inside the modal loop.
    explicit Driver(std::function<void()> script) : thread_([script = std::move(script)] { script(); }) {}
    // Joining here means leaving the scope waits for the script. Scripts return early when a gate
    // is never reached, so a failed run cannot hang the test here.
    ~Driver() {
        if (thread_.joinable())
            thread_.join();
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

private:
    std::thread thread_;
};

// The window's own visibility (a hidden dialog's buttons keep theirs).
bool Visible(const winui::Window& window) {
    return window.Visible();
}

// What the main window gives the dialog: a list in report view on a form, and three status texts.
class MainWindow : public winui::Form {
public:
    // Creates a 640 x 300 form at (60, 40) without activating it, and a 620 x 250 list whose four
    // columns are the ones the dialog reads.
    MainWindow() {
        CreateForm("partir.TestMain", "main", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 640, 300);
        SetWindowPos(hwnd(), nullptr, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        list.Create(hwnd(), 0, 0, 620, 250);
        list.AddColumn("Archivo a Partir", 250, winui::ListView::Align::Left);
        list.AddColumn("Tamaño de las partes", 130, winui::ListView::Align::Center);
        list.AddColumn("Tamaño total", 100, winui::ListView::Align::Center);
        list.AddColumn("Nº de Partes a Generar", 130, winui::ListView::Align::Center);
    }
    // The path becomes the row's first column, and the part-size text is set as sub-item 0 of that
    // row. Nothing fills the other columns.
    void AddEntry(const std::string& path, const std::string& partSizeText) {
        int row = list.AddRow(path);
        list.SetSubItem(row, 0, partSizeText);
    }
    winui::ListView list;
    // Each panel starts with a text of its own, so a test can tell which panels the dialog
    // rewrote; panelWrites counts every write.
    std::array<std::string, 3> panels{"panel cero", "panel uno", kPanel2Text};
    int panelWrites = 0;
};

class PartirTest : public ::testing::Test {
protected:
    // Initialises the application and touches the main dispatcher once, on the test thread. That
    // thread then serves as the UI thread for every test in the suite.
    static void SetUpTestSuite() {
        winui::Application::Instance().Initialize();
        winui::UiDispatcher::Main();
    }

    // Each test gets a shown main window and a new dialog. The dialog's panel callback stores into
    // main.panels, where at() rejects a bad index, and each write to panel 0 counts as one end of
    // a run.
    void SetUp() override {
        main.Show();
        dialog = std::make_unique<TPartirFrm>(main, main.list, [this](int panel, const std::string& text) {
            main.panels.at(static_cast<size_t>(panel)) = text;
            ++main.panelWrites;
            if (panel == 0)
                ++ends;
        });
        // A predicate that is always false makes PumpUntil simply pump messages for 50 ms, so the
        // new windows settle before the test acts.
        PumpUntil([] { return false; }, 50);
    }

    // Worker options: scripted prompts, a restorer step that writes a small file (and may wait at a gate),
    // and the given probe.
    SplitWorkerOptions Options(std::function<void(const SplitProbe&)> probe = {}, Gate* restorerGate = nullptr) {
        SplitWorkerOptions options;
        options.prompts = &prompts;
        options.probe = std::move(probe);
        // The restorer step ignores its int and FileCheck arguments. It first stops at
        // restorerGate when one is given, then writes a 100-byte file named after the entry, with
        // the folder string used as a direct prefix. It always reports no failure.
        options.emitRestorer = [restorerGate](const std::string& folder, const std::string& fileName, int,
                                              const FileCheck&) -> std::optional<SplitFailure> {
            if (restorerGate)
                restorerGate->Arrive();
            WriteBytes(folder + "Restaurador de " + fileName + ".exe", Pattern(100, 9));
            return std::nullopt;
        };
        return options;
    }

    // The gate is captured by reference, so it must outlive the worker. For example, GateAt(gate,
    // BlockDone, 0, 1) holds the worker only after a block of part 1 of row 0, and every other
    // probe passes through.
    static std::function<void(const SplitProbe&)> GateAt(Gate& gate, SplitProbe::Point point, int row, int part) {
        return [&gate, point, row, part](const SplitProbe& probe) {
            if (probe.point == point && probe.row == row && probe.part == part)
                gate.Arrive();
        };
    }

    // Brings the pause button back to the shared place, as a click on resume between runs does.
    void ResumeAtTheSharedPlace() {
        // Hides resume and shows pause, so each run or loop iteration starts with the pause button
        // in the shared place.
        dialog->ResumeThreadBtn.SetVisible(false);
        dialog->StopThreadBtn.SetVisible(true);
    }

    // The state every end of a run must leave: an empty list, panels 0 and 1 at zero, panel 2
    // cleared, the dialog hidden, the main window enabled again and no worker left.
    void ExpectRunTidiedUp() {
        EXPECT_EQ(main.list.RowCount(), 0);
        EXPECT_EQ(main.panels[0], kNoFilesText);
        EXPECT_EQ(main.panels[1], kNoPartsText);
        EXPECT_EQ(main.panels[2], "") << "the run's standing is taken back";
        EXPECT_FALSE(Visible(*dialog));
        EXPECT_TRUE(IsWindowEnabled(main.hwnd()));
        EXPECT_EQ(dialog->Worker(), nullptr);
    }

    MainWindow main;
    ScriptedPrompts prompts;
    std::unique_ptr<TPartirFrm> dialog;
    int ends = 0;
};

TEST_F(PartirTest, LayoutLooksAsDesignedAndTheFirstShowingIsCentredOnTheMainWindow) {
    // The caption text is set even though the style below shows that no caption bar is drawn.
    EXPECT_EQ(dialog->Text(), "PartirFrm");
    LONG style = GetWindowLongW(dialog->hwnd(), GWL_STYLE);
    // The dialog has no caption, system menu, sizing frame or border, so its client area is the
    // whole window.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER), 0);
    RECT client;
    GetClientRect(dialog->hwnd(), &client);
    // A client area of 388 x 53 matches the bevel rectangle checked in the layout table.
    EXPECT_EQ(client.right, 388);
    EXPECT_EQ(client.bottom, 53);

    struct Expected {
        const winui::Window* control;
        int left, top, width, height;
    };
    const Expected layout[] = {
        {&dialog->Bevel1, 0, 0, 388, 53},
        {&dialog->Label1, 9, 10, 27, 13},
        {&dialog->PB1, 48, 8, 330, 16},
        {&dialog->ResumeThreadBtn, 157, 29, 36, 20},
        {&dialog->StopThreadBtn, 157, 29, 36, 20},
        {&dialog->TerminateThreadBtn, 197, 29, 36, 20},
    };
    for (const Expected& e : layout) {
        RECT rect;
        GetWindowRect(e.control->hwnd(), &rect);
        // Converts both corners of the screen rectangle into dialog client coordinates, since the
        // expected positions are relative to the dialog.
        MapWindowPoints(nullptr, dialog->hwnd(), reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, e.left);
        EXPECT_EQ(rect.top, e.top);
        if (e.control == &dialog->Label1)
            continue; // sized to its text, which depends on the font the system gives
        EXPECT_EQ(rect.right - rect.left, e.width);
        EXPECT_EQ(rect.bottom - rect.top, e.height);
    }
    // The caption is not cut: the label is as wide as its text and ends before the bar.
    {
        HDC dc = GetDC(dialog->Label1.hwnd());
        HGDIOBJ old = SelectObject(dc, dialog->Label1.CurrentFont());
        SIZE extent{};
        // Measures "Total:" (six characters) in the label's own font, so the check follows the
        // font the system actually gives.
        GetTextExtentPoint32W(dc, L"Total:", 6, &extent);
        SelectObject(dc, old);
        ReleaseDC(dialog->Label1.hwnd(), dc);
        RECT label;
        GetClientRect(dialog->Label1.hwnd(), &label);
        EXPECT_GE(label.right, extent.cx);
        // 9 is the label's left edge and 48 the bar's left edge, so the label's width plus 9 must
        // not pass 48.
        EXPECT_LE(9 + label.right, 48);
    }
    EXPECT_EQ(dialog->Label1.Text(), "Total:");
    EXPECT_EQ(dialog->PB1.Minimum(), 0);
    EXPECT_EQ(dialog->PB1.Maximum(), 100);
    EXPECT_EQ(dialog->PB1.Position(), 0);
    // Pictures without captions; each action is the tool tip, and only the covered resume button is out of the
    // Tab order.
    const struct {
        const winui::FlatButton* button;
        const char* hint;
        bool tabStop;
    } buttons[] = {{&dialog->StopThreadBtn, "Pausa", true},
                   {&dialog->ResumeThreadBtn, "Continuar", false},
                   {&dialog->TerminateThreadBtn, "Detener", true}};
    for (const auto& b : buttons) {
        EXPECT_TRUE(b.button->HasGlyph());
        EXPECT_EQ(b.button->Text(), "");
        EXPECT_EQ(b.button->HintText(), b.hint);
        // Compares only the WS_TABSTOP bit with the expected flag; the hint is streamed so a
        // failure names the button.
        EXPECT_EQ((GetWindowLongW(b.button->hwnd(), GWL_STYLE) & WS_TABSTOP) != 0, b.tabStop) << b.hint;
    }

    // An empty list: the worker ends at once and the dialog closes by itself. Looked at while it is up.
    RECT mainRect, dialogRect{};
    GetWindowRect(main.hwnd(), &mainRect);
    // These values are filled on the driver thread while the dialog is up, and checked only after
    // ShowModal returns.
    bool stopOnTop = false;
    COLORREF face = 0, pauseBar = 0, stopCentre = 0;
    Gate gate;
    // The gate holds the worker at the start of row 0, before it does anything, so the driver can
    // look at a painted dialog.
    dialog->SetWorkerOptions(Options(GateAt(gate, SplitProbe::Point::RowStart, 0, 0)));
    main.AddEntry("C:\\no\\existe.bin", "1000");
    // With no folder and the answer IDNO, the entry is passed over; there is no later entry, so
    // the run ends without touching the path.
    prompts.folders = {std::nullopt};
    prompts.answers = {IDNO};
    Driver driver([&] {
        if (!gate.WaitArrived())
            return;
        WaitUntil([] { return false; }, 200); // let the dialog paint
        GetWindowRect(dialog->hwnd(), &dialogRect);
        // (175, 39) is the centre of the shared button rectangle: 157 + 36 / 2 = 175 and 29 + 20 /
        // 2 = 39. Whatever window lies there is the one on top.
        POINT shared{175, 39};
        ClientToScreen(dialog->hwnd(), &shared);
        stopOnTop = WindowFromPoint(shared) == dialog->StopThreadBtn.hwnd();
        // (300, 40) lies right of the stop button, which ends at 197 + 36 = 233, and below the
        // bar, which ends at 8 + 16 = 24, so it shows bare face colour.
        face = test_input::PixelAt(dialog->hwnd(), 300, 40);
        // Pause picture: an orange bar at (4, 8) of 16 x 16 centred in 36 x 20, so (14, 10).
        pauseBar = test_input::PixelAt(dialog->StopThreadBtn.hwnd(), 14, 10);
        // (18, 10) is the centre of a 36 x 20 button.
        stopCentre = test_input::PixelAt(dialog->TerminateThreadBtn.hwnd(), 18, 10);
        gate.Open();
    });
    dialog->ShowModal();
    EXPECT_TRUE(stopOnTop) << "the pause button covers the resume button";
    EXPECT_EQ(face, GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(pauseBar, RGB(255, 150, 20));
    EXPECT_EQ(stopCentre, RGB(220, 30, 30));
    // The centres are compared within 1 pixel, because halving odd widths and heights rounds down.
    EXPECT_NEAR((dialogRect.left + dialogRect.right) / 2, (mainRect.left + mainRect.right) / 2, 1);
    EXPECT_NEAR((dialogRect.top + dialogRect.bottom) / 2, (mainRect.top + mainRect.bottom) / 2, 1);

    // Later showings keep the place even when the main window has moved.
    SetWindowPos(main.hwnd(), nullptr, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog->SetWorkerOptions(Options());
    dialog->ShowModal();
    RECT again;
    GetWindowRect(dialog->hwnd(), &again);
    EXPECT_EQ(again.left, dialogRect.left);
    EXPECT_EQ(again.top, dialogRect.top);
    ExpectRunTidiedUp();
}

// The folder prompt of each entry is a real application-modal box on the UI thread before the folder is
// given; in the middle of the run the focus goes to a window of another thread and comes back.
class BoxedPrompts : public SplitPrompts {
public:
    // ChooseFolder runs on the worker thread. Synchronize shows the box on the UI thread, and the
    // folder is returned only after that call comes back, which happens once BoxWatcher has closed
    // the box.
    std::string folder;
    std::optional<std::string> ChooseFolder(const std::string&) override {
        winui::UiDispatcher::Main().Synchronize(
            [] { winui::Application::Instance().ShowMessageBox("Carpeta", "prueba-carpeta", MB_OK); });
        return folder;
    }
    int AskNoFolder() override { return IDCANCEL; }
};

TEST_F(PartirTest, OneShowingStartsOneWorkerAlsoAfterPromptsAndAFocusChange) {
    TempDir source, out;
    // 2500 bytes in parts of 1000 make three parts each: 1000, 1000 and 500.
    std::vector<char> a = Pattern(2500, 1), b = Pattern(2500, 2);
    WriteBytes(source / "a.bin", a);
    WriteBytes(source / "b.bin", b);
    main.AddEntry(source / "a.bin", "1000");
    main.AddEntry(source / "b.bin", "1000");

    BoxedPrompts boxed;
    boxed.folder = out.path();
    std::atomic<int> starts{0};
    Gate focusGate;
    // starts counts how many times row 0 begins, which must stay one through the prompts and the
    // focus change. The gate at part 0 of row 1 lies after both folder prompts, so the focus
    // change comes in the middle of the run.
    SplitWorkerOptions options = Options([&](const SplitProbe& probe) {
        if (probe.point == SplitProbe::Point::RowStart && probe.row == 0)
            ++starts;
        if (probe.point == SplitProbe::Point::PartStart && probe.row == 1 && probe.part == 0)
            focusGate.Arrive();
    });
    options.prompts = &boxed;
    dialog->SetWorkerOptions(std::move(options));
    int activations = 0;
    // The form's own handler is copied before it is replaced, so the wrapper can count activations
    // and still call it.
    auto formActivate = dialog->OnActivate;
    dialog->OnActivate = [&] {
        ++activations;
        formActivate();
    };

    BoxWatcher folderBoxes("prueba-carpeta");
    // BoxCaption() is the failure box's caption; this run must show none.
    BoxWatcher failures(BoxCaption());
    bool otherWasForeground = false;
    Driver driver([&] {
        if (!focusGate.WaitArrived())
            return;
        // Another program's window takes the focus, then the dialog gets it back.
        HWND other = CreateWindowExW(0, L"STATIC", L"otra", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(other);
        otherWasForeground = WaitUntil([other] { return GetForegroundWindow() == other; }, 3000);
        MSG msg;
        // The driver thread owns the new window, so it pumps its own queue for about 200 ms while
        // that window takes the foreground.
        for (int i = 0; i < 20; ++i) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            Sleep(10);
        }
        SetForegroundWindow(dialog->hwnd());
        WaitUntil([&] { return GetForegroundWindow() == dialog->hwnd(); }, 3000);
        DestroyWindow(other);
        WaitUntil([] { return false; }, 400); // longer than the start delay
        focusGate.Open();
    });
    dialog->ShowModal();

    EXPECT_TRUE(otherWasForeground);
    EXPECT_EQ(folderBoxes.Texts().size(), 2u) << "one folder prompt per entry";
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(ends, 1);
    // Both files must come out as three parts matching their bytes; b's restorer shows the second
    // entry was finished.
    EXPECT_TRUE(PartsMatch(out / "a.bin", a, 1000, 3));
    EXPECT_TRUE(PartsMatch(out / "b.bin", b, 1000, 3));
    EXPECT_TRUE(Exists(out / "Restaurador de b.bin.exe"));
    EXPECT_TRUE(failures.Texts().empty());
    ExpectRunTidiedUp();
}

TEST_F(PartirTest, PauseBeforeTheWorkerDoesNothingPauseThenStopEndsOnceAndTheResumePlaceCarriesOver) {
    TempDir source, out;
    std::vector<char> a = Pattern(5000, 3), c = Pattern(3000, 4);
    WriteBytes(source / "a.bin", a);
    WriteBytes(source / "c.bin", c);
    int pauseClicks = 0, resumeClicks = 0;
    // Both buttons' handlers are wrapped the same way: count the click, then run the original.
    auto pause = dialog->StopThreadBtn.OnClick;
    dialog->StopThreadBtn.OnClick = [&] {
        ++pauseClicks;
        pause();
    };
    auto resume = dialog->ResumeThreadBtn.OnClick;
    dialog->ResumeThreadBtn.OnClick = [&] {
        ++resumeClicks;
        resume();
    };
    BoxWatcher failures(BoxCaption());

    // First run: a click queued before the showing reaches the pause button before the worker exists.
    main.AddEntry(source / "a.bin", "1000");
    main.AddEntry(source / "a.bin", "1000");
    prompts.folders = {out.path(), out.path()};
    Gate rowGate;
    dialog->SetWorkerOptions(Options(GateAt(rowGate, SplitProbe::Point::RowStart, 0, 0)));
    // The down/up pair at the button's centre, (18, 10), is queued before ShowModal, so the
    // showing's loop delivers it before the worker exists.
    PostMessageW(dialog->StopThreadBtn.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(18, 10));
    PostMessageW(dialog->StopThreadBtn.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(18, 10));
    bool pauseStillShownBeforeWorker = false, swapped = false, nothingWrittenWhilePaused = false;
    {
        Driver driver([&] {
            if (!rowGate.WaitArrived())
                return;
            // The pause button is still shown at row start: the queued click did not swap the
            // buttons, because there was no worker to pause.
            pauseStillShownBeforeWorker = Visible(dialog->StopThreadBtn);
            MessageClick(dialog->StopThreadBtn.hwnd(), Delivery::Posted);
            swapped =
                WaitUntil([&] { return Visible(dialog->ResumeThreadBtn) && !Visible(dialog->StopThreadBtn); }, 5000);
            rowGate.Open();
            // Paused at the row's check point: nothing is written.
            WaitUntil([] { return false; }, 300);
            // The worker is paused at row 0's check point with the gate already open, so after 300
            // ms part 0 must still be missing.
            nothingWrittenWhilePaused = !Exists(out / "a.bin.0");
            MessageClick(dialog->TerminateThreadBtn.hwnd(), Delivery::Posted);
            MessageClick(dialog->TerminateThreadBtn.hwnd(), Delivery::Posted); // twice: still one end
        });
        dialog->ShowModal();
    }
    PumpUntil([] { return false; }, 200);
    // Two pause clicks are expected, yet only one took effect, as pauseStillShownBeforeWorker
    // showed.
    EXPECT_EQ(pauseClicks, 2) << "the queued click and the real one";
    EXPECT_TRUE(pauseStillShownBeforeWorker);
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(nothingWrittenWhilePaused);
    EXPECT_FALSE(Exists(out / "a.bin.0"));
    EXPECT_EQ(ends, 1);
    ExpectRunTidiedUp();
    // The paused state of the buttons outlives the stopped run: resume still holds the shared
    // place for the next showing.
    EXPECT_TRUE(Visible(dialog->ResumeThreadBtn));
    EXPECT_FALSE(Visible(dialog->StopThreadBtn));

    // Second run: the resume button still holds the place; a click there only brings the pause button back.
    main.AddEntry(source / "c.bin", "1000");
    prompts.folders = {out.path()};
    Gate secondGate;
    dialog->SetWorkerOptions(Options(GateAt(secondGate, SplitProbe::Point::RowStart, 0, 0)));
    bool resumeShownAtStart = false, pauseBack = false;
    {
        Driver driver([&] {
            if (!secondGate.WaitArrived())
                return;
            // The second run must open with resume in the shared place, carried over from the
            // first run.
            resumeShownAtStart = Visible(dialog->ResumeThreadBtn) && !Visible(dialog->StopThreadBtn);
            MessageClick(dialog->ResumeThreadBtn.hwnd(), Delivery::Posted);
            pauseBack =
                WaitUntil([&] { return Visible(dialog->StopThreadBtn) && !Visible(dialog->ResumeThreadBtn); }, 5000);
            secondGate.Open();
        });
        dialog->ShowModal();
    }
    EXPECT_TRUE(resumeShownAtStart);
    EXPECT_TRUE(pauseBack);
    EXPECT_EQ(resumeClicks, 1);
    // 3000 bytes in parts of 1000 make three whole parts, and the restorer is written, so the run
    // ended normally.
    EXPECT_TRUE(PartsMatch(out / "c.bin", c, 1000, 3)) << "the worker was never paused";
    EXPECT_TRUE(Exists(out / "Restaurador de c.bin.exe"));
    EXPECT_EQ(ends, 2);
    ExpectRunTidiedUp();
    EXPECT_TRUE(failures.Texts().empty()) << "a stopped run tells nothing";
}

// A big file whose part 1 spans several blocks of the worker's copy, and a small one after it.
struct LargeParts {
    // Three whole copy blocks plus 123 bytes, so part 1 takes four copies; a stop after its first
    // block falls inside the part. big holds two such parts plus 5000 bytes more.
    static constexpr int kPart = 3 * static_cast<int>(TThreadFragmo::kCopyBlockSize) + 123;
    TempDir source, out;
    std::vector<char> big = Pattern(static_cast<size_t>(kPart) * 2 + 5000, 5);
    LargeParts() {
        WriteBytes(source / "big.bin", big);
        WriteBytes(source / "small.bin", Pattern(100, 6));
    }
    // Only part 0 is whole and stays; the part that was being written is gone, and nothing else was made.
    void ExpectStoppedInsidePart1() {
        // Part 0 is compared byte for byte with the first kPart bytes of the source.
        std::vector<char> first(big.begin(), big.begin() + kPart);
        EXPECT_EQ(ReadBytes(out / "big.bin.0"), first);
        EXPECT_FALSE(Exists(out / "big.bin.1")) << "the part in progress stayed";
        EXPECT_FALSE(Exists(out / "Restaurador de big.bin.exe"));
        EXPECT_FALSE(Exists(out / "small.bin.0")) << "later entries are not taken";
    }
};

TEST_F(PartirTest, AStopInsideALargePartEndsTheRunThereAndRemovesThatPart) {
    LargeParts files;
    // The part-size text is kPart itself, so part boundaries fall exactly where
    // ExpectStoppedInsidePart1 looks.
    main.AddEntry(files.source / "big.bin", std::to_string(LargeParts::kPart));
    main.AddEntry(files.source / "small.bin", "1000");
    prompts.folders = {files.out.path(), files.out.path()};
    // The worker is held after the first block of part 1, between two of the part's check points.
    Gate gate;
    dialog->SetWorkerOptions(Options(GateAt(gate, SplitProbe::Point::BlockDone, 0, 1)));
    std::atomic<int> stopClicks{0};
    auto stop = dialog->TerminateThreadBtn.OnClick;
    // The counter is raised only after the original handler returns, so stopClicks == 1 means the
    // stop has been taken before the gate opens.
    dialog->TerminateThreadBtn.OnClick = [&] {
        stop();
        ++stopClicks;
    };
    BoxWatcher boxes(BoxCaption());
    bool stopTaken = false;
    Driver driver([&] {
        if (!gate.WaitArrived())
            return;
        MessageClick(dialog->TerminateThreadBtn.hwnd(), Delivery::Posted);
        stopTaken = WaitUntil([&] { return stopClicks.load() == 1; }, 5000);
        gate.Open();
    });
    dialog->ShowModal();
    EXPECT_TRUE(stopTaken);
    files.ExpectStoppedInsidePart1();
    EXPECT_TRUE(boxes.Texts().empty()) << "a stop is no failure";
    EXPECT_EQ(ends, 1);
    ExpectRunTidiedUp();
}

// The program's end during a run (a quit message, or the session ending) stops the worker, which removes the
// part it was writing, before anything of the windows goes.
TEST_F(PartirTest, TheProgramsEndDuringARunStopsTheWorkerFirst) {
    for (bool sessionEnds : {false, true}) {
        SCOPED_TRACE(sessionEnds ? "the session ends" : "a quit message");
        ResumeAtTheSharedPlace(); // an earlier run may have left the resume button there
        LargeParts files;
        main.AddEntry(files.source / "big.bin", std::to_string(LargeParts::kPart));
        main.AddEntry(files.source / "small.bin", "1000");
        prompts.folders = {files.out.path(), files.out.path()};
        Gate gate;
        dialog->SetWorkerOptions(Options(GateAt(gate, SplitProbe::Point::BlockDone, 0, 1)));
        // The UI thread's id is kept so the driver can post WM_QUIT straight to its queue; the 3
        // is checked later as the quit's wParam.
        const DWORD uiThread = GetCurrentThreadId();
        bool paused = false, partLeftAfterEndSession = true;
        Driver driver([&] {
            if (!gate.WaitArrived())
                return;
            // Paused inside part 1, so nothing moves until the end comes.
            MessageClick(dialog->StopThreadBtn.hwnd(), Delivery::Posted);
            paused =
                WaitUntil([&] { return Visible(dialog->ResumeThreadBtn) && !Visible(dialog->StopThreadBtn); }, 5000);
            gate.Open();
            WaitUntil([] { return false; }, 200);
            if (sessionEnds) {
                // The process may be ended as soon as this returns.
                SendMessageW(dialog->hwnd(), WM_ENDSESSION, TRUE, 0);
                partLeftAfterEndSession = Exists(files.out / "big.bin.1");
            } else {
                PostThreadMessageW(uiThread, WM_QUIT, 3, 0);
            }
        });
        dialog->ShowModal();
        // What the program's entry does once its loop has ended.
        dialog->EndRun();
        EXPECT_EQ(dialog->Worker(), nullptr);
        MSG quit;
        // Only WM_QUIT is looked for, and it is removed, so it cannot end the next iteration's
        // modal loop.
        bool quitKept = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        EXPECT_EQ(quitKept, !sessionEnds) << "the quit message is left for the program's own loop";
        if (quitKept) {
            EXPECT_EQ(quit.wParam, 3u);
        }
        EXPECT_TRUE(paused);
        if (sessionEnds) {
            EXPECT_FALSE(partLeftAfterEndSession) << "the worker had not ended when the session's end returned";
        }
        files.ExpectStoppedInsidePart1();
        EXPECT_EQ(ends, 1);
        // ends is reset for each iteration, so the next one again expects exactly one end.
        ends = 0;
        EXPECT_EQ(main.list.RowCount(), 0);
        ResumeAtTheSharedPlace();
    }
}

// A worker whose thread cannot be made: one end, one box that says so once, and the next showing runs as usual.
TEST_F(PartirTest, AWorkerThatCannotStartEndsTheShowingWithOneBoxAndTheNextShowingWorks) {
    for (bool dispatcherRefuses : {false, true}) {
        SCOPED_TRACE(dispatcherRefuses ? "its end cannot be handed to the message loop" : "its end comes later");
        TempDir source, out;
        WriteBytes(source / "a.bin", Pattern(2500, 8));
        main.AddEntry(source / "a.bin", "1000");
        // The dispatcher is closed before use. In the second iteration the worker gets it as its
        // UI dispatcher, so handing the failed start to the message loop cannot work.
        winui::UiDispatcher refusing;
        refusing.Close();
        SplitWorkerOptions failing = Options();
        // The thread never starts: the starter sets ERROR_NOT_ENOUGH_MEMORY and returns no handle,
        // and the box must quote the system text of that code.
        failing.startThread = [](LPTHREAD_START_ROUTINE, void*) -> HANDLE {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        };
        if (dispatcherRefuses)
            failing.ui = &refusing;
        dialog->SetWorkerOptions(failing);
        std::vector<std::string> told;
        {
            BoxWatcher boxes(BoxCaption());
            dialog->ShowModal();
            // Pumping after the showing lets a box that comes late still be recorded before the
            // watcher goes; one text then means the failure was told once.
            PumpUntil([] { return false; }, 100);
            told = boxes.Texts();
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], "No se han podido partir todos los archivos:\n\nNo se pudo iniciar la partición (" +
                               SystemErrorText(ERROR_NOT_ENOUGH_MEMORY) +
                               ").\n\nLos archivos que seguían en la lista no se han partido.");
        EXPECT_EQ(ends, 1);
        ExpectRunTidiedUp();
        // The buttons touch no worker now.
        MessageClick(dialog->StopThreadBtn.hwnd(), Delivery::Posted);
        MessageClick(dialog->TerminateThreadBtn.hwnd(), Delivery::Posted);
        PumpUntil([] { return false; }, 50);

        // The same file is listed again with a normal worker, so the second showing must split it
        // into three parts as usual.
        main.AddEntry(source / "a.bin", "1000");
        prompts.folders = {out.path()};
        dialog->SetWorkerOptions(Options());
        dialog->ShowModal();
        EXPECT_TRUE(PartsMatch(out / "a.bin", Pattern(2500, 8), 1000, 3));
        EXPECT_EQ(ends, 2);
        ends = 0;
        ExpectRunTidiedUp();
        // Puts pause back in the shared place for the next iteration.
        ResumeAtTheSharedPlace();
    }
}

TEST_F(PartirTest, StopDuringTheLastPartOfAnEntryWaitsForItsRestorer) {
    TempDir source, out;
    // 1500 bytes make two parts, so the restorer step comes right after part 1, the last part of
    // a.
    std::vector<char> a = Pattern(1500, 7);
    WriteBytes(source / "a.bin", a);
    WriteBytes(source / "b.bin", Pattern(100, 8));
    main.AddEntry(source / "a.bin", "1000");
    main.AddEntry(source / "b.bin", "1000");
    prompts.folders = {out.path(), out.path()};
    Gate restorerGate;
    // The restorer gate holds the worker inside the restorer step of a, after its last part is
    // written.
    dialog->SetWorkerOptions(Options({}, &restorerGate));
    std::atomic<int> stopClicks{0};
    auto stop = dialog->TerminateThreadBtn.OnClick;
    dialog->TerminateThreadBtn.OnClick = [&] {
        stop();
        ++stopClicks;
    };
    bool upWhileRestorerPending = false;
    Driver driver([&] {
        if (!restorerGate.WaitArrived())
            return;
        MessageClick(dialog->TerminateThreadBtn.hwnd(), Delivery::Posted);
        WaitUntil([&] { return stopClicks.load() == 1; }, 5000);
        // 300 ms is time the dialog would need to close if the stop did not wait for the restorer.
        WaitUntil([] { return false; }, 300);
        upWhileRestorerPending = Visible(*dialog);
        restorerGate.Open();
    });
    dialog->ShowModal();
    EXPECT_TRUE(upWhileRestorerPending);
    EXPECT_TRUE(PartsMatch(out / "a.bin", a, 1000, 2));
    EXPECT_TRUE(Exists(out / "Restaurador de a.bin.exe"));
    EXPECT_FALSE(Exists(out / "b.bin.0"));
    EXPECT_EQ(ends, 1);
    ExpectRunTidiedUp();
}

TEST_F(PartirTest, TheKeyboardsCloseCommandStopsTheRunInsteadOfEndingTheShowing) {
    TempDir source, out;
    WriteBytes(source / "a.bin", Pattern(3000, 10));
    main.AddEntry(source / "a.bin", "1000");
    prompts.folders = {out.path()};
    Gate gate;
    // The gate at the start of part 1 means part 0 is written when Alt+F4 arrives, and part 1 is
    // not yet begun.
    dialog->SetWorkerOptions(Options(GateAt(gate, SplitProbe::Point::PartStart, 0, 1)));
    bool upAfterAltF4 = false, mainStillDisabled = false;
    Driver driver([&] {
        if (!gate.WaitArrived())
            return;
        SetForegroundWindow(dialog->hwnd());
        WaitUntil([&] { return GetForegroundWindow() == dialog->hwnd(); }, 3000);
        // Four key events: Alt down, F4 down, F4 up, Alt up. Sent as one SendInput call, they
        // reach the foreground window, which is the dialog.
        INPUT keys[4] = {};
        for (INPUT& key : keys)
            key.type = INPUT_KEYBOARD;
        keys[0].ki.wVk = VK_MENU;
        keys[1].ki.wVk = VK_F4;
        keys[2].ki.wVk = VK_F4;
        keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
        keys[3].ki.wVk = VK_MENU;
        keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(4, keys, sizeof keys[0]);
        WaitUntil([] { return false; }, 300);
        upAfterAltF4 = Visible(*dialog);
        // The main window must still be disabled, since the showing is still modal while the
        // worker runs.
        mainStillDisabled = !IsWindowEnabled(main.hwnd());
        gate.Open();
    });
    dialog->ShowModal();
    EXPECT_TRUE(upAfterAltF4);
    EXPECT_TRUE(mainStillDisabled);
    EXPECT_TRUE(Exists(out / "a.bin.0"));
    EXPECT_FALSE(Exists(out / "a.bin.1")) << "the close request stopped the worker at its next check point";
    EXPECT_EQ(ends, 1);
    ExpectRunTidiedUp();
}

// A close request that comes before the worker has started (in the moment after the dialog appears) is not lost:
// the worker starts and stops at its first check point, before any prompt.
TEST_F(PartirTest, ACloseRequestBeforeTheWorkerStartsStopsTheRunAtItsFirstCheckPoint) {
    TempDir source, out;
    WriteBytes(source / "a.bin", Pattern(3000, 13));
    main.AddEntry(source / "a.bin", "1000");
    prompts.folders = {out.path()};
    dialog->SetWorkerOptions(Options());
    // Posted before ShowModal, so the close request is waiting in the queue when the showing
    // starts.
    PostMessageW(dialog->hwnd(), WM_CLOSE, 0, 0); // taken by the showing's loop before the start delay is over
    dialog->ShowModal();
    // The scripted prompts record a caption for each prompt asked; none must be asked.
    EXPECT_TRUE(prompts.captions.empty()) << "the worker went on to its prompt";
    EXPECT_FALSE(Exists(out / "a.bin.0"));
    EXPECT_EQ(ends, 1);
    ExpectRunTidiedUp();
}

// The dialog in front, so that the keys reach it; true once it is.
bool BringToFront(const winui::Window& dialog) {
    SetForegroundWindow(dialog.hwnd());
    return WaitUntil([&] { return GetForegroundWindow() == dialog.hwnd(); }, 3000);
}

// Polls up to 3 s until test_keys::FocusOf, given the control's window, returns the control
// itself.
bool FocusComesTo(const winui::Window& control) {
    return WaitUntil([&] { return test_keys::FocusOf(control.hwnd()) == control.hwnd(); }, 3000);
}

// Pause, resume and stop from the keyboard alone, on a real worker: the focus opens on pause, Space pauses and
// the focus follows to resume, Enter resumes and it comes back, Tab goes between pause and stop, Enter stops.
TEST_F(PartirTest, TheKeyboardAlonePausesResumesAndStopsARun) {
    // 5000 bytes make five parts. The first gate is at part 1 and the second at part 3, so parts 0
    // to 2 should exist when Enter stops the run.
    ResumeAtTheSharedPlace();
    TempDir source, out;
    std::vector<char> a = Pattern(5000, 11);
    WriteBytes(source / "a.bin", a);
    main.AddEntry(source / "a.bin", "1000");
    prompts.folders = {out.path()};
    Gate first, second;
    dialog->SetWorkerOptions(Options([&](const SplitProbe& probe) {
        if (probe.point == SplitProbe::Point::PartStart && probe.row == 0 && probe.part == 1)
            first.Arrive();
        if (probe.point == SplitProbe::Point::PartStart && probe.row == 0 && probe.part == 3)
            second.Arrive();
    }));
    bool focusOnPause = false, pausedBySpace = false, focusOnResume = false, heldWhilePaused = false;
    bool resumedByEnter = false, focusBackOnPause = false, tabToStop = false, tabBackToPause = false;
    bool tabToStopAgain = false;
    Driver driver([&] {
        if (!first.WaitArrived())
            return;
        focusOnPause = BringToFront(*dialog) && FocusComesTo(dialog->StopThreadBtn);
        test_keys::Press(VK_SPACE);
        pausedBySpace =
            WaitUntil([&] { return Visible(dialog->ResumeThreadBtn) && !Visible(dialog->StopThreadBtn); }, 5000);
        focusOnResume = FocusComesTo(dialog->ResumeThreadBtn);
        first.Open();
        WaitUntil([] { return false; }, 400);
        // After the gate opens, 400 ms without part 1 and without reaching part 3 shows the pause
        // held the worker.
        heldWhilePaused = !Exists(out / "a.bin.1") && !second.Reached();
        test_keys::Press(VK_RETURN);
        resumedByEnter =
            WaitUntil([&] { return Visible(dialog->StopThreadBtn) && !Visible(dialog->ResumeThreadBtn); }, 5000);
        focusBackOnPause = FocusComesTo(dialog->StopThreadBtn);
        if (!second.WaitArrived())
            return;
        test_keys::Press(VK_TAB);
        tabToStop = FocusComesTo(dialog->TerminateThreadBtn);
        test_keys::Press(VK_TAB);
        tabBackToPause = FocusComesTo(dialog->StopThreadBtn);
        // Resume is hidden and out of the Tab order, so Shift+Tab from pause must land on stop
        // too; the two stops alternate either way.
        test_keys::Chord({VK_SHIFT, VK_TAB});
        tabToStopAgain = FocusComesTo(dialog->TerminateThreadBtn);
        // The 200 ms wait lets Enter's stop be taken before the gate lets the worker go on to part
        // 3.
        test_keys::Press(VK_RETURN);
        WaitUntil([] { return false; }, 200);
        second.Open();
    });
    dialog->ShowModal();
    EXPECT_TRUE(focusOnPause) << "the pause button has not the focus when the dialog opens";
    EXPECT_TRUE(pausedBySpace);
    EXPECT_TRUE(focusOnResume) << "the focus did not follow to the resume button";
    EXPECT_TRUE(heldWhilePaused) << "the worker went on while paused";
    EXPECT_TRUE(resumedByEnter);
    EXPECT_TRUE(focusBackOnPause);
    EXPECT_TRUE(tabToStop);
    EXPECT_TRUE(tabBackToPause);
    EXPECT_TRUE(tabToStopAgain);
    // Only the first 3000 bytes count: three parts of 1000, and part 3 must be missing.
    EXPECT_TRUE(PartsMatch(out / "a.bin", std::vector<char>(a.begin(), a.begin() + 3000), 1000, 3));
    EXPECT_FALSE(Exists(out / "a.bin.3")) << "Enter on the stop button did not stop the run";
    EXPECT_FALSE(Exists(out / "Restaurador de a.bin.exe"));
    EXPECT_EQ(ends, 1);
    ExpectRunTidiedUp();
}

// Esc does what a close request does, and Space on the stop button what a click does: the run stops at its
// next check point, and a paused run at once.
TEST_F(PartirTest, EscOrSpaceOnStopEndsTheRun) {
    // Each case says whether to pause first, and lists the chords to press in order, 100 ms apart.
    struct StopCase {
        const char* title;
        bool pauseFirst;
        std::vector<std::vector<WORD>> keys;
    };
    const StopCase cases[] = {
        {"Esc", false, {{VK_ESCAPE}}},
        {"Esc while paused", true, {{VK_ESCAPE}}},
        {"Tab, Space", false, {{VK_TAB}, {VK_SPACE}}},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.title);
        ResumeAtTheSharedPlace();
        TempDir source, out;
        WriteBytes(source / "a.bin", Pattern(3000, 12));
        main.AddEntry(source / "a.bin", "1000");
        prompts.folders = {out.path()};
        Gate gate;
        dialog->SetWorkerOptions(Options(GateAt(gate, SplitProbe::Point::PartStart, 0, 1)));
        // ends is not reset between cases, so each case checks for one more end than before it
        // began.
        const int endsBefore = ends;
        bool stillUp = false;
        Driver driver([&] {
            if (!gate.WaitArrived())
                return;
            BringToFront(*dialog);
            FocusComesTo(dialog->StopThreadBtn);
            if (c.pauseFirst) {
                test_keys::Press(VK_SPACE);
                WaitUntil([&] { return Visible(dialog->ResumeThreadBtn); }, 5000);
            }
            for (const auto& chord : c.keys) {
                test_keys::Chord(chord);
                WaitUntil([] { return false; }, 100);
            }
            stillUp = Visible(*dialog);
            gate.Open();
        });
        dialog->ShowModal();
        EXPECT_TRUE(stillUp) << "the dialog went before the worker ended";
        EXPECT_TRUE(Exists(out / "a.bin.0"));
        EXPECT_FALSE(Exists(out / "a.bin.1")) << "the run was not stopped";
        EXPECT_EQ(ends, endsBefore + 1);
        ExpectRunTidiedUp();
    }
}

// Each button is a push button named by its action for screen readers, and carries it as its tool tip.
TEST_F(PartirTest, TheButtonsArePushButtonsNamedByTheirActions) {
    // COM is initialised on this thread for the accessibility lookups and released at the end.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    const struct {
        winui::FlatButton* button;
        const wchar_t* name;
    } buttons[] = {{&dialog->StopThreadBtn, L"Pausa"},
                   {&dialog->ResumeThreadBtn, L"Continuar"},
                   {&dialog->TerminateThreadBtn, L"Detener"}};
    for (const auto& b : buttons) {
        const test_keys::Accessible seen = test_keys::AccessibleOf(b.button->hwnd());
        EXPECT_TRUE(seen.read) << winui::Narrow(b.name);
        EXPECT_EQ(seen.role, ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_EQ(seen.name, b.name);
        // The tool tip must match the accessible name, so both come from one text.
        EXPECT_EQ(winui::Widen(b.button->HintText()), b.name);
    }
    CoUninitialize();
}

TEST_F(PartirTest, EveryEndOfARunEmptiesTheListResetsTwoPanelsAndOnlyFailuresAreTold) {
    TempDir source, out;
    WriteBytes(source / "a.bin", Pattern(2500, 11));
    WriteBytes(source / "b.bin", Pattern(1200, 12));
    const std::string missing = source / "no-existe.bin";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries; // path, part-size text
        std::deque<std::optional<std::string>> folders;
        std::deque<int> answers;
        std::vector<std::string> told; // texts the one box must hold; empty: no box
    };
    const std::string a = source / "a.bin", b = source / "b.bin";
    // "cancelled" stops at the first prompt with IDCANCEL; "no, then the next entry" skips a with
    // IDNO and splits b into the folder that follows.
    const Case cases[] = {
        {"completed", {{a, "1000"}, {b, "1000"}}, {out.path(), out.path()}, {}, {}},
        {"cancelled", {{a, "1000"}, {b, "1000"}}, {std::nullopt}, {IDCANCEL}, {}},
        {"no, then the next entry", {{a, "1000"}, {b, "1000"}}, {std::nullopt, out.path()}, {IDNO}, {}},
        {"empty list", {}, {}, {}, {}},
        {"a source that cannot be opened",
         {{missing, "1000"}, {b, "1000"}},
         {out.path(), out.path()},
         {},
         {"\"" + missing + "\"", "no se pudo abrir", SystemErrorText(ERROR_FILE_NOT_FOUND)}},
        {"a part size that is not a number",
         {{a, "mucho"}, {b, "1000"}},
         {out.path()},
         {},
         {"\"" + a + "\"", "el tamaño de las partes no es válido", "no se han partido"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [path, size] : c.entries)
            main.AddEntry(path, size);
        prompts.folders = c.folders;
        prompts.answers = c.answers;
        // Panels are reset before each case, so ExpectRunTidiedUp sees only this run's writes.
        main.panels = {"panel cero", "panel uno", kPanel2Text};
        dialog->SetWorkerOptions(Options());
        std::vector<std::string> told;
        {
            BoxWatcher failures(BoxCaption());
            dialog->ShowModal();
            told = failures.Texts();
        }
        ++run;
        EXPECT_EQ(ends, run);
        ExpectRunTidiedUp();
        // Each case splits into an empty folder: what one left there would be refused by the next.
        test_support::RemoveTree(out.path());
        // The output folder is created again, empty, for the next case.
        ASSERT_TRUE(CreateDirectoryW(winui::SystemPath(out.path()).c_str(), nullptr));
        if (c.told.empty()) {
            // The streamed told.front() is evaluated only when the expectation fails, that is,
            // only when told is not empty.
            EXPECT_TRUE(told.empty()) << told.front();
        } else {
            ASSERT_EQ(told.size(), 1u);
            for (const std::string& piece : c.told)
                EXPECT_NE(told[0].find(piece), std::string::npos) << piece << " in: " << told[0];
        }
    }
}

TEST_F(PartirTest, ARunThatFillsTheDiskIsToldWithTheFileAndTheReasonAndKeepsWhatWasWritten) {
    // The small disk is found through the FRAGMO_SMALL_DISK variable; the test cannot run without
    // it.
    const std::string disk = test_support::DriveFolder("FRAGMO_SMALL_DISK");
    ASSERT_FALSE(disk.empty()) << "FRAGMO_SMALL_DISK names no folder: the small disk was not mounted";
    ASSERT_NE(GetFileAttributesW(winui::SystemPath(disk).c_str()), INVALID_FILE_ATTRIBUTES) << disk;
    ULARGE_INTEGER total{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(winui::SystemPath(disk + "\\").c_str(), nullptr, &total, nullptr));
    // At most 8 * 1024 * 1024 = 8388608 bytes in all, so a 6 MiB file split twice cannot fit.
    ASSERT_LE(total.QuadPart, 8ull * 1024 * 1024) << "not the small disk";

    TempDir source;
    // A folder named after the process id keeps runs apart on the shared disk.
    const std::string out = disk + "\\run" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(winui::SystemPath(out).c_str(), nullptr));
    // 6 MiB in parts of 1536 KiB would make four parts; the box must name lleno.bin.2, the part
    // being written when the disk filled.
    constexpr int kPart = 1536 * 1024;
    std::vector<char> big = Pattern(6 * 1024 * 1024, 13);
    WriteBytes(source / "lleno.bin", big);
    main.AddEntry(source / "lleno.bin", std::to_string(kPart));
    main.AddEntry(source / "lleno.bin", std::to_string(kPart));
    prompts.folders = {out, out};
    dialog->SetWorkerOptions(Options());
    std::vector<std::string> told;
    {
        BoxWatcher failures(BoxCaption());
        dialog->ShowModal();
        told = failures.Texts();
    }
    ASSERT_EQ(told.size(), 1u);
    const std::string sourcePath = source / "lleno.bin";
    EXPECT_NE(told[0].find("\"" + sourcePath + "\""), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("lleno.bin.2"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(SystemErrorText(ERROR_DISK_FULL)), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("La parte que se estaba escribiendo (\"" + out + "\\lleno.bin.2\") se ha borrado."),
              std::string::npos)
        << told[0];
    EXPECT_NE(told[0].find("Las partes completas ya escritas se han dejado en su carpeta."), std::string::npos)
        << told[0];
    // The failure ends the run in the first entry, so the box also says the remaining entries were
    // not split.
    EXPECT_NE(told[0].find("no se han partido"), std::string::npos) << "the second entry was never reached";
    // The complete parts stay, the one cut short is gone; the source is untouched.
    for (int n = 0; n < 2; ++n) {
        // Part n must hold bytes n * kPart up to (n + 1) * kPart of the source; for n = 1, from
        // 1572864 to 3145728.
        std::vector<char> expected(big.begin() + n * kPart, big.begin() + (n + 1) * kPart);
        EXPECT_EQ(ReadBytes(out + "\\lleno.bin." + std::to_string(n)), expected) << "part " << n;
    }
    EXPECT_FALSE(test_support::Exists(out + "\\lleno.bin.2"));
    EXPECT_EQ(ReadBytes(sourcePath), big);
    EXPECT_EQ(ends, 1);
    ExpectRunTidiedUp();
    // Removes the run's folder so the small disk is empty for later runs.
    test_support::RemoveTree(out);
}

} // namespace
