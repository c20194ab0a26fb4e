// Fragmo XL started with files on its command line, as the Send To menu and "Open with" start it: one file is
// picked at start, ready for a part size; several are taken as several dropped files, which with no part size
// entered yet picks the first and names the others in one box.
#include <gtest/gtest.h>

#include "program_driver.h"

namespace {

using namespace e2e_test;

using CommandLine = ProgramTest;

TEST_F(CommandLine, OneFileStartsPickedAndIsAddedWithATypedSize) {
    TempDir source;
    const std::string file = source / "película final.avi";
    WriteBytes(file, Pattern(3 * 1048576 + 1, 3));
    ASSERT_NO_FATAL_FAILURE(Start({file}));

    HWND fileBox = Control(MainControl::FileEdt);
    ASSERT_TRUE(Await([&] { return ControlText(fileBox) == file; }, "the file in the file box"))
        << "the file box holds \"" << ControlText(fileBox) << "\"";
    for (MainControl control : {MainControl::AddBtn, MainControl::ComboBox1, MainControl::RadioButton1,
                                MainControl::RadioButton2, MainControl::RadioButton3})
        EXPECT_TRUE(IsWindowEnabled(Control(control))) << static_cast<int>(control);

    HWND combo = Control(MainControl::ComboBox1);
    ASSERT_TRUE(FocusBox(combo));
    for (char digit : std::string("1000000"))
        PressKey(static_cast<WORD>(digit));
    ASSERT_TRUE(Await([&] { return ControlText(combo) == "1000000"; }, "the typed part size"));
    ASSERT_TRUE(ClickOn(Control(MainControl::AddBtn)));
    ASSERT_TRUE(Await([&] { return ListRows() == 1; }, "the new row of the list"));
    EXPECT_EQ(StatusText(1), "Se harán un total de \"4\" partes");
}

TEST_F(CommandLine, SeveralFilesPickTheFirstAndAskForAPartSizeForTheOthers) {
    TempDir source;
    const std::string first = source / "uno.bin";
    const std::string second = source / "dos.bin";
    WriteBytes(first, Pattern(5000, 1));
    WriteBytes(second, Pattern(6000, 2));
    // A name relative to the folder the program starts in, as a console gives it, is made whole.
    WriteBytes(work_ / "tres.bin", Pattern(7000, 3));
    ASSERT_NO_FATAL_FAILURE(Start({first, second, "tres.bin"}));

    Dialog box;
    ASSERT_TRUE(WaitUntil(
        [&] {
            box = ShownDialog(program_->Id());
            return box.window && box.kind == DialogKind::MessageBox && !ReadBox(box.window).text.empty();
        },
        kStep))
        << "no box about the other files";
    Box read = ReadBox(box.window);
    EXPECT_EQ(read.caption, "Fragmo XL [ Taller Nube Norte ]");
    EXPECT_EQ(read.text, "Para añadir varios archivos a la vez, indique antes el tamaño de las partes. Sólo se ha "
                         "tomado el primero; estos no se han tomado:\n\n" +
                             second + "\n" + (work_ / "tres.bin"));
    PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box.window); }, kStep));

    EXPECT_EQ(ControlText(Control(MainControl::FileEdt)), first);
    EXPECT_EQ(ListRows(), 0);
    EXPECT_TRUE(IsWindowEnabled(Control(MainControl::AddBtn)));
}

} // namespace
