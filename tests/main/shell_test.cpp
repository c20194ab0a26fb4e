// The main window as the shell meets it: files dropped on it (a real WM_DROPFILES with a DROPFILES block in
// global memory), one or several, folders among them; and the program minimised to its task-bar entry and
// brought back while a split runs behind the progress dialog, which also lets go of drops.
#include <gtest/gtest.h>

#include "held_file.h"
#include "whole_program.h"
#include "main_window_fixture.h"

#include <atomic>
#include <thread>

using main_test::Commands;
using main_test::Grouped;
using main_test::MainWindowTest;
using main_test::MakeFile;
using main_test::PostDrop;
using main_test::SeenBox;
using main_test::Settle;
using test_support::HeldFile;
using test_support::PumpUntil;
using test_support::TempDir;

namespace {

const UINT kRefusal = MB_OK | MB_ICONEXCLAMATION;
const SeenBox kReadOnlyQuestion{"El archivo esta marcado como \"Solo lectura\", ¿ desea seguir de todos modos ?",
                                MB_YESNO | MB_ICONQUESTION};

class DropTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Wine reports every file as archived too; on Windows a file can carry the read-only mark alone.
        form->ReadFileAttributes = [](const char* path) {
            DWORD real = GetFileAttributesW(winui::SystemPath(path).c_str());
            return real == INVALID_FILE_ATTRIBUTES ? real : real & ~DWORD(FILE_ATTRIBUTE_ARCHIVE);
        };
    }

    // Drops files on the window as the shell does and answers the boxes that follow with `answers`.
    void Drop(const std::vector<std::string>& paths, std::vector<int> answers = {}) {
        for (int answer : answers)
            script->Box(answer);
        PostDrop(form->hwnd(), paths);
        Settle();
        ASSERT_TRUE(PumpUntil([&] { return script->AllDone(); }));
        Settle();
    }

    std::string Folder(const std::string& name) {
        std::string path = dir / name;
        CreateDirectoryW(winui::SystemPath(path).c_str(), nullptr);
        return path;
    }
};

TEST_F(DropTest, OneFileIsTakenAsIfPickedInTheOpenDialog) {
    std::string file = MakeFile(dir, "uno.bin", 3 * 1048576 + 5);
    // Dropped while the help page is shown: the files are taken on the "Programa" page.
    form->Paginas.SetActiveTab(TMainForm::kAyudaPage);
    Drop({file});
    EXPECT_EQ(form->Paginas.ActiveTab(), 0);
    EXPECT_TRUE(form->Panel4.Visible());
    EXPECT_EQ(form->FileEdt.Text(), file);
    EXPECT_EQ(form->OriginalSize(), 3 * 1048576 + 5);
    EXPECT_EQ(form->OriginalFileSizeLbl.Text(), Grouped("3,145,733.00") + " bytes");
    EXPECT_EQ(State(), (Commands{true, true, true, true, true, false, false}));
    EXPECT_TRUE(script->Boxes().empty());
    EXPECT_EQ(form->OpenDialog1.FileName, file) << "the next file-open dialog proposes it";

    // The size box and the units take the part size afterwards, as after picking.
    ChooseUnit(form->RadioButton2);
    TypeSize("1024");
    Add();
    ASSERT_EQ(form->ArchivosList.RowCount(), 1);
    EXPECT_EQ(form->ArchivosList.Caption(0), file);
    EXPECT_EQ(form->ArchivosList.SubItem(0, 0), "1048576");
    EXPECT_EQ(form->ArchivosList.SubItem(0, 2), "4");
}

TEST_F(DropTest, OneFileGoesThroughThePickingQuestionAndRefusal) {
    std::string readOnly = MakeFile(dir, "solo lectura.bin", 100);
    SetFileAttributesW(winui::SystemPath(readOnly).c_str(), FILE_ATTRIBUTE_READONLY);
    Drop({readOnly}, {IDYES});
    EXPECT_EQ(LastBox(), kReadOnlyQuestion);
    EXPECT_EQ(GetFileAttributesW(winui::SystemPath(readOnly).c_str()) & FILE_ATTRIBUTE_READONLY, 0u)
        << "Yes clears the mark";
    EXPECT_EQ(form->FileEdt.Text(), readOnly);

    std::string held = MakeFile(dir, "ocupado.bin", 200);
    HeldFile hold(held);
    ASSERT_TRUE(hold.Held());
    Commands before = State();
    Drop({held}, {IDOK});
    EXPECT_EQ(LastBox(), (SeenBox{"El programa no puede acceder al archivo", kRefusal}));
    EXPECT_EQ(form->FileEdt.Text(), readOnly) << "nothing changes";
    EXPECT_EQ(form->OriginalSize(), 100);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(script->Boxes().size(), 2u);
}

TEST_F(DropTest, AFolderIsRefusedAndNothingChanges) {
    std::string folder = Folder("fotos");
    Commands before = State();
    Drop({folder}, {IDOK});
    EXPECT_EQ(LastBox(), (SeenBox{"\"" + folder + "\" no es un archivo: sólo se pueden partir archivos", kRefusal}));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(form->FileEdt.Text(), "");
    EXPECT_EQ(form->OriginalFileSizeLbl.Text(), "...");
    EXPECT_EQ(form->ArchivosList.RowCount(), 0);
}

TEST_F(DropTest, SeveralFilesWithASizeEnteredAreEachAddedAndTheRefusedNamedInOneBox) {
    std::string picked = MakeFile(dir, "elegido.bin", 10000);
    std::string a = MakeFile(dir, "a.bin", 3000);
    std::string b = MakeFile(dir, "b.bin", 2500);
    std::string readOnly = MakeFile(dir, "c.bin", 1000);
    SetFileAttributesW(winui::SystemPath(readOnly).c_str(), FILE_ATTRIBUTE_READONLY);
    std::string big = MakeFile(dir, "grande.bin", 2147483648LL); // 2^31 parts of 1 byte: one too many
    std::string held = MakeFile(dir, "ocupado.bin", 500);
    std::string folder = Folder("carpeta");
    HeldFile hold(held);
    ASSERT_TRUE(hold.Held());

    // A file picked and a part size of 1 byte typed, not yet added.
    Pick(picked);
    TypeSize("1");
    Drop({a, folder, big, readOnly, held, b}, {IDNO, IDOK});

    std::vector<SeenBox> boxes = script->Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (SeenBox{kReadOnlyQuestion.text + "\n\n" + readOnly, kReadOnlyQuestion.flags}))
        << "asked for the read-only file, named among several";
    EXPECT_EQ(boxes[1],
              (SeenBox{"No se han añadido a la lista estos archivos:\n\n" + folder + ": no es un archivo\n" + big +
                           ": daría más de 2.147.483.647 partes\n" + held + ": el programa no puede acceder al archivo",
                       kRefusal}));
    // The others are added in the order of the drop, the read-only one too after No.
    ASSERT_EQ(form->ArchivosList.RowCount(), 3);
    const std::string expected[][3] = {{a, "1", "3000"}, {readOnly, "1", "1000"}, {b, "1", "2500"}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(form->ArchivosList.Caption(row), expected[row][0]);
        EXPECT_EQ(form->ArchivosList.SubItem(row, 0), expected[row][1]);
        EXPECT_EQ(form->ArchivosList.SubItem(row, 2), expected[row][2]);
    }
    EXPECT_NE(GetFileAttributesW(winui::SystemPath(readOnly).c_str()) & FILE_ATTRIBUTE_READONLY, 0u)
        << "No leaves the mark";
    EXPECT_EQ(Panel(0), "Archivos a partir: \"3\"");
    EXPECT_EQ(Panel(1), "Se harán un total de \"6500\" partes");
    // The picked file and its size stay, ready to be added too.
    EXPECT_EQ(form->FileEdt.Text(), picked);
    EXPECT_EQ(form->ComboBox1.Text(), "1");
    EXPECT_EQ(State(), (Commands{true, true, true, true, false, true, true}));
    SetFileAttributesW(winui::SystemPath(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(DropTest, SeveralFilesWithNoSizeEnteredPickTheFirstAndNameTheOthers) {
    std::string folder = Folder("carpeta");
    std::string a = MakeFile(dir, "a.bin", 3000);
    std::string b = MakeFile(dir, "b.bin", 2500);
    std::string c = MakeFile(dir, "c.bin", 1000);
    Drop({folder, a, b, c}, {IDOK});
    EXPECT_EQ(LastBox(), (SeenBox{"Para añadir varios archivos a la vez, indique antes el tamaño de las partes. "
                                  "Sólo se ha tomado el primero; estos no se han tomado:\n\n" +
                                      folder + ": no es un archivo\n" + b + "\n" + c,
                                  kRefusal}));
    EXPECT_EQ(form->FileEdt.Text(), a);
    EXPECT_EQ(form->OriginalSize(), 3000);
    EXPECT_EQ(form->ArchivosList.RowCount(), 0);
    EXPECT_EQ(State(), (Commands{true, true, true, true, false, false, false}));

    // A size that is no part size counts as none; with one entered, the others are added.
    TypeSize("0");
    Drop({b, c}, {IDOK});
    EXPECT_EQ(form->FileEdt.Text(), b);
    EXPECT_EQ(form->ArchivosList.RowCount(), 0);
    TypeSize("1000");
    Drop({b, c});
    ASSERT_EQ(form->ArchivosList.RowCount(), 2);
    EXPECT_EQ(form->ArchivosList.Caption(0), b);
    EXPECT_EQ(form->ArchivosList.SubItem(1, 2), "1");
    EXPECT_EQ(script->Boxes().size(), 2u);
}

// The whole program: the progress dialog in front during a run, the worker held at its first file meanwhile.
TEST(ShellDuringARun, DropsAreLetGoAndTheMinimisedProgramComesBackWithItsDialog) {
    faults::WholeProgram::Start();
    TempDir dir, out;
    faults::WholeProgram program;
    const std::string file = MakeFile(dir, "datos.bin", 5000);
    const std::string other = MakeFile(dir, "otro.bin", 100);
    ASSERT_TRUE(program.Add(file, "1000"));
    program.prompts.folders.push_back(out.path());

    const HWND main = program.form.hwnd();
    const HWND dialog = program.partir.hwnd();
    const HWND app = winui::Application::Instance().Handle();
    ShowWindow(app, SW_SHOWNOACTIVATE); // as the program's loop shows it
    const DWORD uiThread = GetCurrentThreadId();
    auto activeWindow = [uiThread] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(uiThread, &info) ? info.hwndActive : nullptr;
    };
    std::atomic<bool> probed{false}, minimised{false}, restored{false};
    program.SetProbe([&](const SplitProbe& probe) {
        if (probe.point != SplitProbe::Point::RowStart || probe.row != 0 || probed.exchange(true))
            return;
        // The worker waits here while the UI thread serves the dialog's loop.
        PostDrop(main, {other});
        Sleep(300);
        // The title bar's minimise, posted as the shell does to the window the dialog keeps disabled.
        PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        minimised = test_support::WaitUntil(
            [&] { return !IsWindowVisible(main) && !IsWindowVisible(dialog) && IsIconic(app); }, 5000);
        // A click on the minimised task-bar entry.
        PostMessageW(app, WM_SYSCOMMAND, SC_RESTORE, 0);
        restored = test_support::WaitUntil(
            [&] {
                return IsWindowVisible(main) && !IsIconic(main) && IsWindowVisible(dialog) && activeWindow() == dialog;
            },
            5000);
    });
    ASSERT_TRUE(program.Split());
    EXPECT_TRUE(probed);
    EXPECT_TRUE(minimised) << "the main window and the dialog leave the screen with the task-bar entry";
    EXPECT_TRUE(restored) << "both come back, the dialog active in front of the main window";
    EXPECT_TRUE(program.Boxes().empty());
    EXPECT_EQ(program.form.FileEdt.Text(), "") << "the drop during the run was let go";
    EXPECT_TRUE(test_support::Exists(out / "datos.bin.4")) << "the run went on to its end";
    EXPECT_EQ(program.form.ArchivosList.RowCount(), 0);

    // The run over, the main window is visible, not iconic and active, and takes drops again.
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == main; }, 5000));
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_FALSE(IsIconic(main));
    PostDrop(main, {other});
    Settle();
    EXPECT_EQ(program.form.FileEdt.Text(), other);
}

// The application's own close during a run, as another program asks it to end (the task manager's "End task",
// taskkill without /F): a WM_CLOSE to the hidden application window. The main window must not go under the
// open progress dialog while the worker reads its list: the run is stopped first, and the program ends after.
TEST(ShellDuringARun, TheApplicationsCloseStopsTheRunBeforeTheMainWindowGoes) {
    faults::WholeProgram::Start();
    TempDir dir, out;
    faults::WholeProgram program;
    const std::string file = MakeFile(dir, "datos.bin", 5000);
    ASSERT_TRUE(program.Add(file, "1000"));
    program.prompts.folders.push_back(out.path());

    const HWND main = program.form.hwnd();
    const HWND dialog = program.partir.hwnd();
    const HWND app = winui::Application::Instance().Handle();
    const DWORD uiThread = GetCurrentThreadId();
    split_test::Gate gate;
    program.SetProbe([&gate](const SplitProbe& probe) {
        if (probe.point == SplitProbe::Point::PartStart && probe.row == 0 && probe.part == 2)
            gate.Arrive();
    });
    bool held = false, mainStayedWhileHeld = false, mainWentAfter = false;
    std::thread driver([&] {
        held = gate.WaitArrived();
        if (held) {
            PostMessageA(app, WM_CLOSE, 0, 0);
            test_support::WaitUntil([] { return false; }, 500);
            mainStayedWhileHeld = IsWindow(main) && IsWindowVisible(dialog);
            gate.Open();
        }
        mainWentAfter = test_support::WaitUntil([main] { return !IsWindow(main); }, 20000);
        // Whatever happened, the program's loop below must end.
        if (!mainWentAfter)
            PostThreadMessageA(uiThread, WM_QUIT, 9, 0);
    });
    // The split command, clicked in the program's own loop, which ends when the main window has gone.
    test_input::MessageClick(program.form.SplitBtn.hwnd(), test_input::Delivery::Posted);
    winui::Application::Instance().Run(program.form);
    const bool workerGoneWhenTheLoopEnded = program.partir.Worker() == nullptr;
    program.partir.EndRun(); // what the program's entry does after its loop
    driver.join();

    EXPECT_TRUE(held);
    EXPECT_TRUE(mainStayedWhileHeld) << "the main window went while the worker was reading its list";
    EXPECT_TRUE(mainWentAfter) << "the close was lost: the program did not end after the run";
    EXPECT_TRUE(workerGoneWhenTheLoopEnded);
    EXPECT_EQ(program.ends, 1);
    EXPECT_TRUE(program.Boxes().empty()) << "a stop is no failure";
    EXPECT_TRUE(test_support::Exists(out / "datos.bin.1"));
    EXPECT_FALSE(test_support::Exists(out / "datos.bin.2")) << "the stop is taken at the worker's next check point";
    EXPECT_FALSE(test_support::Exists(out / "Restaurador de datos.bin.exe"));
}

} // namespace
