// The main window as a user meets it: real files picked through the real file-open dialog, sizes typed as
// characters, clicks on its buttons, the Delete key and the pop-up menu on the list, and the boxes answered.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "maker.h"
#include "splitter/Messages.h"

#include <cstdlib>

using main_test::Commands;
using main_test::Grouped;
using main_test::Local;
using main_test::MainWindowTest;
using main_test::MakeFile;
using main_test::SeenBox;
using main_test::Settle;
using main_test::Type;
using test_input::MessageClick;
using test_support::PumpUntil;

namespace {

// The run under a Spanish locale is worth something only if the comma really is the separator there.
TEST(MainWindowLocale, SeparatorIsTheOneTheRunAsksFor) {
    // The test compares only the first character of the variable with the separator in use, and it
    // fails outright when the variable is unset, so a run without it cannot pass by default.
    const char* expected = std::getenv("FRAGMO_EXPECT_DECIMAL");
    ASSERT_NE(expected, nullptr) << "ctest names the separator of each run";
    EXPECT_EQ(winui::DecimalSeparator(), expected[0]);
}

TEST_F(MainWindowTest, StartsWithItsLayoutTextsAndOnlyPickingEnabled) {
    RECT client;
    GetClientRect(form->hwnd(), &client);
    EXPECT_EQ(client.right, 670);
    EXPECT_EQ(client.bottom, 457);
    // The caption is "Fragmo XL" followed by 78 spaces and then "[". The second check takes 79
    // characters from position 9, which covers exactly the padding and the bracket.
    EXPECT_EQ(form->Text().substr(0, 9), "Fragmo XL");
    EXPECT_EQ(form->Text().substr(9, 79), std::string(78, ' ') + "[");
    // All seven command flags are off at start. Only the picking button stays usable, and it is
    // not among the seven.
    EXPECT_EQ((Commands{false, false, false, false, false, false, false}), State());
    EXPECT_TRUE(form->RadioButton1.Checked());
    EXPECT_EQ(form->OriginalFileSizeLbl.Text(), "...");
    // The start-up text has no colon and ends in a period. It differs from the table's "Archivos a
    // partir: \"%d\"", which only appears once the count is refreshed, as after the list is
    // cleared below.
    EXPECT_EQ(Panel(0), "Archivos a partir \"0\".");
    EXPECT_EQ(Panel(1), "Se haran un total de: \"0\" partes.");
    EXPECT_EQ(Panel(2), "");
    EXPECT_TRUE(form->Panel4.Visible());
    EXPECT_FALSE(form->Panel5.Visible());
    // The pages follow the tabs.
    for (int tab : {1, 2, 0}) {
        // The tabs are visited in the order 1, 2, 0, so the loop ends back on the first page. The
        // press goes 5 pixels inside each tab's rectangle, which is enough to select it.
        RECT rect = form->Paginas.TabRect(tab);
        SendMessageW(form->Paginas.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.left + 5, rect.top + 5));
        EXPECT_EQ(form->Panel4.Visible(), tab == 0);
        EXPECT_EQ(form->Panel5.Visible(), tab == 1);
        EXPECT_EQ(form->Panel6.Visible(), tab == 2);
    }
    EXPECT_GT(form->Memo3.LineCount(), 20);
    EXPECT_GT(form->Memo4.LineCount(), 10);
    // The help text names the group as the restorer's About box does, from the same place.
    std::string help = form->Memo3.Text();
    std::vector<std::string> lines;
    // Splits on CRLF. After each line, `at` jumps past the two separator characters. When no
    // separator remains, `end` becomes the size and the next `at` passes it, which ends the loop.
    // For "a\r\nb": end=1 gives "a" and at=3; then end=4 gives "b" and at=6, which stops.
    for (size_t at = 0, end; at <= help.size(); at = end + 2) {
        end = help.find("\r\n", at);
        if (end == std::string::npos)
            end = help.size();
        lines.push_back(help.substr(at, end - at));
    }
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[3], "Grupo Nube Norte");
    // The line is compared both with a literal and with the shared constant. A change to either
    // one alone fails here.
    EXPECT_EQ(lines[3], maker::kGroup);
}

TEST_F(MainWindowTest, TheTabStripHasTheFocusAtStart) {
    EXPECT_EQ(GetFocus(), form->Paginas.hwnd());
}

TEST_F(MainWindowTest, InactiveTabsAreDrawnInTheTextColourLikeTheActiveOne) {
    // The strip as it paints itself, into a picture of its own.
    HWND tabs = form->Paginas.hwnd();
    RECT client;
    GetClientRect(tabs, &client);
    // The strip is painted into a memory bitmap through WM_PRINTCLIENT. The test reads the strip's
    // own drawing, not whatever covers it on screen.
    HDC screen = GetDC(tabs);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, picture);
    SendMessageW(tabs, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    // If the text colour and the grey colour were the same, counting text-coloured pixels could
    // not tell an active caption from a greyed one.
    ASSERT_NE(text, GetSysColor(COLOR_GRAYTEXT));
    for (int tab : {0, 1, 2}) {
        // Inside the tab's frame: only its caption is drawn there.
        RECT rect = form->Paginas.TabRect(tab);
        int textPixels = 0;
        // The count starts 3 pixels from the top and stops 1 from the bottom and 2 from each side,
        // so the frame lines are left out. Only pixels exactly equal to the text colour are
        // counted.
        for (int y = rect.top + 3; y < rect.bottom - 1; ++y)
            for (int x = rect.left + 2; x < rect.right - 2; ++x)
                textPixels += GetPixel(memory, x, y) == text;
        EXPECT_GT(textPixels, 10) << "tab " << tab << " has no caption in the text colour";
    }
    // The old object is selected back before the bitmap is deleted, because a bitmap still
    // selected into a DC must not be deleted.
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(tabs, screen);
}

TEST_F(MainWindowTest, AMinimisedWindowComesBackFromTheTaskBarEntry) {
    // The hidden application window carries the task-bar entry and owns the main window; the program's loop
    // shows it, zero-sized, before the main window.
    HWND app = winui::Application::Instance().Handle();
    // The main window's owner must be the application window, or minimising and restoring through
    // the task-bar entry would not reach it.
    ASSERT_EQ(GetWindow(form->hwnd(), GW_OWNER), app);
    // The application window is shown without activation, so the main window keeps the focus it
    // takes next.
    ShowWindow(app, SW_SHOWNOACTIVATE);
    // Two rounds check that restoring works again after the first minimise, not only once.
    for (int round = 0; round < 2; ++round) {
        SetForegroundWindow(form->hwnd());
        ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->hwnd(); }, 5000));
        // The minimise button of the title bar.
        PostMessageW(form->hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        // After the minimise command, the main window is hidden rather than iconic, while the
        // application window is the one shown minimised.
        ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(form->hwnd()) && IsIconic(app); }, 5000))
            << "the window leaves the screen and the task-bar entry is minimised";
        // A click on a minimised task-bar entry.
        PostMessageW(app, WM_SYSCOMMAND, SC_RESTORE, 0);
        ASSERT_TRUE(PumpUntil(
            [&] {
                return IsWindowVisible(form->hwnd()) && !IsIconic(form->hwnd()) && GetActiveWindow() == form->hwnd();
            },
            5000))
            << "round " << round << ": visible " << IsWindowVisible(form->hwnd()) << ", iconic "
            << IsIconic(form->hwnd()) << ", active " << (GetActiveWindow() == form->hwnd());
        EXPECT_FALSE(IsIconic(app));
    }
    // Minimised by the shell itself (show the desktop), the window comes back the same way.
    ShowWindow(form->hwnd(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(form->hwnd()));
    PostMessageW(app, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(form->hwnd()) && GetActiveWindow() == form->hwnd(); }, 5000));
}

// Every message of the table, written out here: a lost accent or blank shows.
TEST(MessageTable, EveryTextIsExact) {
    // The texts are listed in message-number order starting at 1, eighteen in all. The two
    // adjacent literals near the end join into one entry.
    const char* const expected[] = {
        "Seleccione el directorio de destino de los trozos de: %s",
        "El archivo esta marcado como \"Solo lectura\", ¿ desea seguir de todos modos ?",
        "Restaurador de ",
        ".exe",
        "Archivos a partir: \"%d\"",
        "Se harán un total de \"%d\" partes",
        "El programa no puede acceder al archivo",
        "Inserte un número correcto para especificar el tamaño de los trozos",
        "No ha elegido ninguna ruta donde colocar las partes, ¿ desea usar la ruta donde esta el archivo original ?",
        "El tamaño de las partes debe ser de al menos 1 byte",
        "El tamaño de las partes no puede pasar de 4.294.967.295 bytes (4 GB menos 1 byte)",
        "Con ese tamaño de las partes el archivo daría más de 2.147.483.647 partes: elija un tamaño mayor",
        "\"%s\" no es un archivo: sólo se pueden partir archivos",
        "No se han añadido a la lista estos archivos:\n\n%s",
        "Para añadir varios archivos a la vez, indique antes el tamaño de las partes. Sólo se ha tomado el "
        "primero; estos no se han tomado:\n\n%s",
        "no es un archivo",
        "el programa no puede acceder al archivo",
        "daría más de 2.147.483.647 partes",
    };
    // Message numbers start at 1, so after the loop `number` is 19, one past the table, and that
    // value and 0 must both give an empty text.
    int number = 1;
    for (const char* text : expected) {
        EXPECT_STREQ(MessageText(static_cast<Message>(number)), text) << number;
        ++number;
    }
    EXPECT_STREQ(MessageText(static_cast<Message>(number)), "") << "a number past the table";
    EXPECT_STREQ(MessageText(static_cast<Message>(0)), "");
    // 3,221,225,472 is above 2^31. The template says %d, yet the count must come out whole, with
    // no truncation to 32 bits.
    EXPECT_EQ(MessageWith(Message::TotalParts, 3221225472LL), "Se harán un total de \"3221225472\" partes");
}

TEST_F(MainWindowTest, EnablingFollowsEveryEventOfTheBatchList) {
    // The 3 MiB file is large enough to enable the fifth command flag. The 3,000-byte file leaves
    // it off, as the "small file" check below shows.
    std::string big = MakeFile(dir, "big.bin", 3 * 1048576);
    std::string small = MakeFile(dir, "small.bin", 3000);

    // The cancel is queued before the click, so the helper thread is ready when the dialog opens.
    // The pump then runs until that answer has been used.
    script->Cancel();
    MessageClick(form->FindFileBtn.hwnd());
    ASSERT_TRUE(PumpUntil([&] { return script->AllDone(); }));
    EXPECT_EQ((Commands{false, false, false, false, false, false, false}), State()) << "picking cancelled";
    ASSERT_EQ(script->OpenFilters().size(), 1u);
    EXPECT_EQ(script->OpenFilters()[0], "Todos los Archivos (*.*)") << "the file-open dialog's one filter";

    // A name that does not exist is typed into the dialog. The box it raises is answered with OK.
    Pick(dir / "missing.bin", {IDOK});
    EXPECT_EQ(LastBox(), (SeenBox{"El programa no puede acceder al archivo", MB_OK | MB_ICONEXCLAMATION}));
    EXPECT_EQ((Commands{false, false, false, false, false, false, false}), State()) << "file cannot be opened";

    Pick(big);
    EXPECT_EQ((Commands{true, true, true, true, true, false, false}), State()) << "file picked";
    TypeSize("1000");
    Add();
    // After an entry is added, the file box and the size label are reset, and only the last two
    // flags stay on.
    EXPECT_EQ((Commands{false, false, false, false, false, true, true}), State()) << "entry added";
    EXPECT_EQ(form->FileEdt.Text(), "");
    EXPECT_EQ(form->OriginalFileSizeLbl.Text(), "...");

    Pick(small);
    EXPECT_EQ((Commands{true, true, true, true, false, true, true}), State()) << "small file: no Mg";
    // With an empty size box, Add is refused with a box, and the state left by the pick stays as
    // it was.
    TypeSize("");
    Add({IDOK});
    EXPECT_EQ(LastBox(), (SeenBox{"Inserte un número correcto para especificar el tamaño de los trozos",
                                  MB_OK | MB_ICONINFORMATION}));
    EXPECT_EQ((Commands{true, true, true, true, false, true, true}), State()) << "Add refused";
    TypeSize("1000");
    Add();
    Pick(small);
    TypeSize("500");
    Add();
    ASSERT_EQ(form->ArchivosList.RowCount(), 3);

    // Removing one of three with no file picked: the size box and every unit come back, Add stays off.
    form->ArchivosList.SetSelectedIndex(0);
    form->miDeleteClick();
    EXPECT_EQ((Commands{false, true, true, true, true, true, true}), State()) << "entry removed, others remain";
    // A picked file that is deleted before Add: Add does nothing and says nothing.
    Pick(small);
    // The file is removed between the pick and Add, so Add finds nothing to open.
    DeleteFileW(winui::SystemPath(small).c_str());
    TypeSize("10");
    Add();
    EXPECT_EQ(form->ArchivosList.RowCount(), 2);
    EXPECT_TRUE(script->AllDone());

    MessageClick(form->ClearListBtn.hwnd());
    EXPECT_EQ(form->ArchivosList.RowCount(), 0);
    EXPECT_EQ((Commands{false, false, false, false, false, false, false}), State()) << "list cleared";
    // After the list is cleared, both panels show the table's formatted texts with a zero count,
    // not the start-up wording.
    EXPECT_EQ(Panel(0), "Archivos a partir: \"0\"");
    EXPECT_EQ(Panel(1), "Se harán un total de \"0\" partes");

    MessageClick(form->SplitBtn.hwnd());
    // `splitDialogs` counts the dialogs the split button opened. With an empty list it stays at 0.
    EXPECT_EQ(splitDialogs, 0) << "an empty list opens no dialog";
}

TEST_F(MainWindowTest, EntriesCarryTheirTextsAndTheStatusBarCountsThem) {
    std::string file = MakeFile(dir, "data.bin", 3001);
    std::string empty = MakeFile(dir, "empty.bin", 0);
    Pick(file);
    TypeSize("1000");
    Add();
    ASSERT_EQ(form->ArchivosList.RowCount(), 1);
    EXPECT_EQ(form->ArchivosList.Caption(0), file);
    EXPECT_EQ(form->ArchivosList.SubItem(0, 0), "1000");
    EXPECT_EQ(form->ArchivosList.SubItem(0, 1), "3001");
    // 3,001 bytes in parts of 1,000 need ceil(3001/1000) = 4 parts: three full parts and one of a
    // single byte.
    EXPECT_EQ(form->ArchivosList.SubItem(0, 2), "4");
    EXPECT_EQ(form->ArchivosList.ImageIndex(0), 0);
    EXPECT_EQ(Panel(0), "Archivos a partir: \"1\"");
    EXPECT_EQ(Panel(1), "Se harán un total de \"4\" partes");

    Pick(empty);
    // A zero-byte file leaves the unit flags off, while the size box and the list commands stay
    // enabled.
    EXPECT_EQ((Commands{true, true, false, false, false, true, true}), State()) << "an empty file enables no unit";
    TypeSize("1000");
    Add();
    EXPECT_EQ(form->ArchivosList.SubItem(1, 1), "0");
    // An empty file counts zero parts, so the total stays at 4 + 0 = 4 while the file count goes
    // up to 2.
    EXPECT_EQ(form->ArchivosList.SubItem(1, 2), "0");
    EXPECT_EQ(Panel(0), "Archivos a partir: \"2\"");
    EXPECT_EQ(Panel(1), "Se harán un total de \"4\" partes");

    MessageClick(form->SplitBtn.hwnd());
    EXPECT_EQ(splitDialogs, 1);
}

// A run's standing ("Archivo 2 de 5 · …") is wider than the third panel's share: while it shows, the first panel
// and the second lend it the room their counts leave free, and every text stays whole; at the end the panels are as
// before.
TEST_F(MainWindowTest, ARunsStandingFitsTheStatusBarAndThePanelsComeBackAfterIt) {
    const HWND bar = form->StatusBar1.hwnd();
    auto panelRect = [bar](int panel) {
        RECT rect{};
        SendMessageW(bar, SB_GETRECT, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(&rect));
        return rect;
    };
    auto width = [](const RECT& rect) { return static_cast<int>(rect.right - rect.left); };
    // A text is whole in a panel when the panel holds its extent in the bar's font and the bar's inset of a few
    // pixels on either side.
    auto needs = [bar](const std::string& text) {
        std::wstring wide = winui::Widen(text);
        HDC dc = GetDC(bar);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(bar, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(bar, dc);
        // The extra 6 pixels are the inset allowance for both sides of the panel, added to the
        // measured text width.
        return static_cast<int>(size.cx) + 6;
    };
    // Panel 0's rectangle is kept so its width can be compared once the standing text is cleared.
    const RECT before = panelRect(0);
    const std::string standing = "Archivo 12 de 15 · 999 GB de 1.023 GB · 999 MB/s · quedan 59 min";
    // A two-digit count in panel 0 sets how much room that panel can lend while the long standing
    // shows in panel 2.
    form->SetStatusText(0, "Archivos a partir: \"15\"");
    form->SetStatusText(2, standing);
    Settle();
    EXPECT_EQ(Panel(2), standing);
    for (int panel : {0, 1, 2})
        EXPECT_GE(width(panelRect(panel)), needs(Panel(panel))) << Panel(panel);
    form->SetStatusText(2, "");
    Settle();
    // Only panel 0 is compared with its earlier width. Clearing panel 2 must hand the lent room
    // back.
    EXPECT_EQ(width(panelRect(0)), width(before));
}

TEST_F(MainWindowTest, UnitsScaleTheTypedSizeAndPresetsDoNot) {
    // 700 MiB is 734,003,200 bytes, above every preset's size, so no preset is dropped. The floppy
    // preset splits it into 734003200 / 1509949 ≈ 486.1 parts, which rounds up to 487.
    std::string file = MakeFile(dir, "data.bin", 700 * 1048576LL);
    struct Case {
        winui::RadioButton* unit;
        std::string typed;
        int preset;
        std::string expected;
    } cases[] = {
        {&form->RadioButton1, "2", -1, "2"},       {&form->RadioButton2, "2", -1, "2048"},
        {&form->RadioButton3, "2", -1, "2097152"}, {&form->RadioButton3, "", 0, winui::FormatGeneral(1509949.44)},
        {&form->RadioButton2, "", 1, "681574400"},
    };
    int row = 0;
    for (const Case& c : cases) {
        Pick(file);
        ChooseUnit(*c.unit);
        if (c.preset >= 0)
            ChoosePreset(c.preset);
        else
            TypeSize(c.typed);
        Add();
        // The row count is asserted first, so a refused Add stops the loop before a missing row is
        // read.
        ASSERT_EQ(form->ArchivosList.RowCount(), row + 1) << c.expected;
        EXPECT_EQ(form->ArchivosList.SubItem(row, 0), c.expected);
        ++row;
    }
    // The floppy preset on 700 Mg: parts of 1,509,949 bytes.
    EXPECT_EQ(form->ArchivosList.SubItem(3, 2), "487");
}

TEST_F(MainWindowTest, SizeLabelChangesToASmallerUnitOnlyWhenTheFileIsSmall) {
    struct Case {
        long long size;
        winui::RadioButton* start;
        int unit;
        std::string label;
    } cases[] = {
        {1023, &form->RadioButton2, 0, winui::FormatGrouped2(1023) + " bytes"},
        {1023, &form->RadioButton3, 0, winui::FormatGrouped2(1023) + " bytes"},
        {1024, &form->RadioButton3, 2, Local("0.00") + " Mg"},
        {1025, &form->RadioButton3, 1, Local("1.00") + " Kb"},
        {1048576, &form->RadioButton3, 2, Local("1.00") + " Mg"},
        {2000000, &form->RadioButton2, 1, winui::FormatGrouped2(2000000 / 1024.0) + " Kb"},
        {1048576, &form->RadioButton1, 0, winui::FormatGrouped2(1048576) + " bytes"},
    };
    std::string large = MakeFile(dir, "large.bin", 5 * 1048576);
    for (const Case& c : cases) {
        // The starting unit is chosen while a large file is picked, which keeps it.
        Pick(large);
        ChooseUnit(*c.start);
        // Each size gets its own file name, so every case picks a fresh file.
        std::string file = MakeFile(dir, std::to_string(c.size) + ".f.bin", c.size);
        Pick(file);
        EXPECT_EQ(form->SizeUnit(), c.unit) << c.size;
        EXPECT_EQ(form->OriginalFileSizeLbl.Text(), c.label) << c.size;
        // The expected unit number, from 0 to 2, indexes the three buttons in order, and the
        // matching one must be checked.
        winui::RadioButton* checked[] = {&form->RadioButton1, &form->RadioButton2, &form->RadioButton3};
        EXPECT_TRUE(checked[c.unit]->Checked()) << c.size;
    }
}

TEST_F(MainWindowTest, PresetsLargerThanTheFileAreDropped) {
    std::vector<std::string> items;
    for (int i = 0; i < form->ComboBox1.ItemCount(); ++i) {
        wchar_t item[64] = {};
        SendMessageW(form->ComboBox1.hwnd(), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        items.push_back(winui::Narrow(item));
    }
    // The item texts use a comma as the decimal mark whatever the locale of the run.
    EXPECT_EQ(items, (std::vector<std::string>{"1,44 Mg (Floppy Disk)", "650 Mg (Cd-Rom)", "4 Gb (Usb FAT32)"}));
    struct Case {
        long long size;
        int preset;
        bool kept;
    } cases[] = {
        {1509949, 0, false},  {1509950, 0, true},     {681574399, 1, false},
        {681574400, 1, true}, {4294967294, 2, false}, {4294967295, 2, true},
    };
    for (const Case& c : cases) {
        std::string file = MakeFile(dir, std::to_string(c.size) + ".p.bin", c.size);
        Pick(file);
        ChoosePreset(c.preset);
        EXPECT_EQ(form->ComboBox1.ItemIndex(), c.kept ? c.preset : -1) << c.size;
        // Each case's file is deleted once checked. Files above 1 MiB are sparse anyway.
        DeleteFileW(winui::SystemPath(file).c_str());
    }
}

TEST_F(MainWindowTest, KeyFilterLetsDigitsCommaAndBackspaceThroughInBothBoxes) {
    std::string file = MakeFile(dir, "data.bin", 5000);
    Pick(file);
    HWND edit = form->ComboBox1.EditHandle();
    // Only digits and the comma get through: "1a2.3-4 ,5x" leaves "1234,5", and the dot is dropped
    // as well.
    Type(edit, "1a2.3-4 ,5x");
    EXPECT_EQ(form->ComboBox1.Text(), "1234,5");
    Type(edit, "\b");
    EXPECT_EQ(form->ComboBox1.Text(), "1234,");

    // Ctrl+C, Ctrl+X and Ctrl+V arrive as control characters and are dropped: nothing is pasted or cut.
    if (OpenClipboard(form->hwnd())) {
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
        memcpy(GlobalLock(memory), "999", 4);
        GlobalUnlock(memory);
        SetClipboardData(CF_TEXT, memory);
        CloseClipboard();
    }
    // All the text is selected, so a cut would empty the box and a paste would replace it. The
    // unchanged text shows that neither happened.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    Type(edit, "\x16\x18\x03");
    EXPECT_EQ(form->ComboBox1.Text(), "1234,");
    Type(form->FileEdt.hwnd(), "\x16x1");
    EXPECT_EQ(form->FileEdt.Text(), file) << "the file box is read-only; nothing pasted";

    // Enter in the size box adds the entry when the file box names a file.
    form->ComboBox1.SetText("100");
    // Enter is sent as a key press to the size box's edit. The entry must be added without any
    // click on Add.
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    Settle();
    EXPECT_EQ(form->ArchivosList.RowCount(), 1);
    // With no file named, Enter opens the file-open dialog instead.
    script->Cancel();
    // With the file box now empty after the Add, Enter there opens the file-open dialog, which the
    // queued cancel closes.
    PostMessageW(form->FileEdt.hwnd(), WM_CHAR, '\r', 0x001C0001);
    ASSERT_TRUE(PumpUntil([&] { return script->AllDone(); }));
    EXPECT_EQ(form->ArchivosList.RowCount(), 1);
}

TEST_F(MainWindowTest, TypedSizesThatAreNoNumberOrOutOfRangeAreRefused) {
    const std::string notANumber = "Inserte un número correcto para especificar el tamaño de los trozos";
    const std::string tooSmall = "El tamaño de las partes debe ser de al menos 1 byte";
    const std::string tooLarge = "El tamaño de las partes no puede pasar de 4.294.967.295 bytes (4 GB menos 1 byte)";
    std::string file = MakeFile(dir, "data.bin", 5000);
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", notANumber},         {Local("1.2.3"), notANumber},      {"0", tooSmall}, {Local("0.4"), tooSmall},
        {"4294967296", tooLarge}, {Local("4294967295.5"), tooLarge}, // rounds to the even 4 GiB
        {"5000000000", tooLarge},
    };
    Pick(file);
    // The state after the pick is kept, so each refusal can be shown to leave every flag
    // unchanged.
    Commands before = State();
    for (const Case& c : cases) {
        form->ComboBox1.SetText(c.text);
        Add({IDOK});
        EXPECT_EQ(LastBox(), (SeenBox{c.message, MB_OK | MB_ICONINFORMATION})) << c.text;
        EXPECT_EQ(form->ArchivosList.RowCount(), 0) << c.text;
        EXPECT_EQ(form->ComboBox1.Text(), c.text) << "the box keeps its text";
        EXPECT_EQ(State(), before);
        EXPECT_EQ(form->FileEdt.Text(), file);
    }
    // 4 GiB - 1, the largest file FAT32 holds, is the largest size taken.
    form->ComboBox1.SetText("4294967295");
    Add();
    ASSERT_EQ(form->ArchivosList.RowCount(), 1);
    EXPECT_EQ(form->ArchivosList.SubItem(0, 0), "4294967295");
    // 5,000 bytes fit in a single part of 4,294,967,295 bytes.
    EXPECT_EQ(form->ArchivosList.SubItem(0, 2), "1");
}

TEST_F(MainWindowTest, FilesOfAnySizeAreListedAndCountedInWholeBytes) {
    // Sparse files: their size costs no disk.
    const long long threeGiB = 3221225472LL;
    std::string big = MakeFile(dir, "video.mkv", threeGiB);
    std::string huge = MakeFile(dir, "disco.img", 20000000000LL);

    Pick(huge);
    EXPECT_EQ(form->FileEdt.Text(), huge) << "a file of 20 GB is picked like any other";
    EXPECT_EQ(form->OriginalSize(), 20000000000LL);
    EXPECT_EQ(form->OriginalFileSizeLbl.Text(), Grouped("20,000,000,000.00") + " bytes");
    ChooseUnit(form->RadioButton3);
    // 20,000,000,000 / 1,048,576 = 19,073.486…, which shows as 19,073.49.
    EXPECT_EQ(form->OriginalFileSizeLbl.Text(), Grouped("19,073.49") + " Mg");
    ChoosePreset(2);
    EXPECT_EQ(form->ComboBox1.ItemIndex(), 2) << "the FAT32 preset stays for a file larger than it";
    Add();
    ASSERT_EQ(form->ArchivosList.RowCount(), 1);
    EXPECT_EQ(form->ArchivosList.SubItem(0, 0), "4294967295");
    EXPECT_EQ(form->ArchivosList.SubItem(0, 1), "20000000000");
    // 20,000,000,000 / 4,294,967,295 ≈ 4.66, which rounds up to 5 parts.
    EXPECT_EQ(form->ArchivosList.SubItem(0, 2), "5");

    // Parts of 2 bytes: 1,610,612,736 parts each, more than 2^31 in all, which the status bar counts exactly.
    for (int i = 0; i < 2; ++i) {
        Pick(big);
        ChooseUnit(form->RadioButton1);
        TypeSize("2");
        Add();
    }
    ASSERT_EQ(form->ArchivosList.RowCount(), 3);
    EXPECT_EQ(form->ArchivosList.SubItem(1, 1), "3221225472");
    EXPECT_EQ(form->ArchivosList.SubItem(2, 2), "1610612736");
    // Each 3 GiB file in 2-byte parts gives 1,610,612,736 parts. Two of them plus the 5 from the
    // first row total 3,221,225,477, a number that only a 64-bit count holds.
    EXPECT_EQ(Panel(1), "Se harán un total de \"3221225477\" partes");
}

TEST_F(MainWindowTest, AFileThatWouldNeedMoreThan2147483647PartsIsRefusedAtAdd) {
    // 2^31 bytes in parts of 1 byte: one part more than a restorer counts. The same in parts of 2 bytes fits.
    std::string file = MakeFile(dir, "grande.bin", 2147483648LL);
    Pick(file);
    // 2^31 bytes is picked without complaint. The limit on the number of parts is only checked at
    // Add.
    EXPECT_EQ(form->FileEdt.Text(), file) << "picked";
    TypeSize("1");
    Commands before = State();
    Add({IDOK});
    EXPECT_EQ(LastBox(), (SeenBox{"Con ese tamaño de las partes el archivo daría más de 2.147.483.647 partes: "
                                  "elija un tamaño mayor",
                                  MB_OK | MB_ICONINFORMATION}));
    EXPECT_EQ(form->ArchivosList.RowCount(), 0);
    EXPECT_EQ(State(), before) << "nothing changes";
    EXPECT_EQ(form->ComboBox1.Text(), "1");
    EXPECT_EQ(form->FileEdt.Text(), file);
    // The first panel still shows the start-up wording, because no entry was ever counted.
    EXPECT_EQ(Panel(0), "Archivos a partir \"0\".");

    TypeSize("2");
    Add();
    ASSERT_EQ(form->ArchivosList.RowCount(), 1);
    // In 2-byte parts the same file needs 2^31 / 2 = 1,073,741,824 parts, which is within the
    // limit.
    EXPECT_EQ(form->ArchivosList.SubItem(0, 2), "1073741824");
}

TEST_F(MainWindowTest, ReadOnlyQuestionClearsTheFlagOnYesAndPickingGoesOnEitherWay) {
    std::string yes = MakeFile(dir, "yes.bin", 100);
    std::string no = MakeFile(dir, "no.bin", 200);
    std::string archived = MakeFile(dir, "archived.bin", 300);
    for (const std::string& path : {yes, no, archived})
        SetFileAttributesW(winui::SystemPath(path).c_str(), FILE_ATTRIBUTE_READONLY);
    // Wine reports every file as archived too; on Windows a file can carry the read-only mark alone.
    form->ReadFileAttributes = [&](const char* path) {
        DWORD real = GetFileAttributesW(winui::SystemPath(path).c_str());
        return path == archived || real == INVALID_FILE_ATTRIBUTES ? real : real & ~DWORD(FILE_ATTRIBUTE_ARCHIVE);
    };

    Pick(yes, {IDYES});
    ASSERT_EQ(script->BoxTexts().size(), 1u);
    EXPECT_EQ(LastBox(), (SeenBox{"El archivo esta marcado como \"Solo lectura\", ¿ desea seguir de todos modos ?",
                                  MB_YESNO | MB_ICONQUESTION}));
    EXPECT_EQ(GetFileAttributesW(winui::SystemPath(yes).c_str()) & FILE_ATTRIBUTE_READONLY, 0u)
        << "Yes clears the mark";
    EXPECT_EQ(form->FileEdt.Text(), yes);

    Pick(no, {IDNO});
    EXPECT_EQ(script->BoxTexts().size(), 2u);
    EXPECT_EQ(LastBox().flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_NE(GetFileAttributesW(winui::SystemPath(no).c_str()) & FILE_ATTRIBUTE_READONLY, 0u) << "No leaves it";
    EXPECT_EQ(form->FileEdt.Text(), no);
    // After No the pick still completes: the file box, the Add button and the size all reflect the
    // file.
    EXPECT_TRUE(form->AddBtn.Enabled());
    EXPECT_EQ(form->OriginalSize(), 200);

    Pick(archived);
    // No second question appears for a file that is both read-only and archived. The box count
    // stays at two.
    EXPECT_EQ(script->BoxTexts().size(), 2u) << "read-only and archived: no question";
    EXPECT_EQ(form->FileEdt.Text(), archived);
    EXPECT_NE(GetFileAttributesW(winui::SystemPath(archived).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    // The two files still marked read-only are set back to normal. `yes` was already cleared by
    // its answer.
    for (const std::string& path : {no, archived})
        SetFileAttributesW(winui::SystemPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(MainWindowTest, DeleteKeyAndMenuRemoveTheSelectedEntry) {
    std::string file = MakeFile(dir, "data.bin", 5000);
    for (int i = 0; i < 5; ++i) {
        Pick(file);
        // The five entries get part sizes 1000 to 1004, so each remaining row can be told apart by
        // its size.
        TypeSize(std::to_string(1000 + i));
        Add();
    }
    ASSERT_EQ(form->ArchivosList.RowCount(), 5);
    HWND list = form->ArchivosList.hwnd();
    SetFocus(list);

    // No row selected: nothing happens.
    form->ArchivosList.SetSelectedIndex(-1);
    // With no row selected, Delete removes nothing.
    PostMessageW(list, WM_KEYDOWN, VK_DELETE, 0x01530001);
    Settle();
    EXPECT_EQ(form->ArchivosList.RowCount(), 5);

    struct Case {
        BYTE modifier; // 0, VK_SHIFT, VK_CONTROL
    } cases[] = {{0}, {VK_SHIFT}, {VK_CONTROL}};
    for (const Case& c : cases) {
        form->ArchivosList.SetSelectedIndex(0);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        if (c.modifier)
            keys[c.modifier] = 0x80;
        // The modifier is set in this thread's keyboard state, so the list's key handling sees it
        // as held during the posted Delete.
        SetKeyboardState(keys);
        PostMessageW(list, WM_KEYDOWN, VK_DELETE, 0x01530001);
        Settle();
        if (c.modifier)
            keys[c.modifier] = 0;
        SetKeyboardState(keys);
    }
    // Each of the three deletions removes row 0, taking away 1000, 1001 and 1002 in turn. That
    // leaves 1003 and 1004, with 1003 first.
    EXPECT_EQ(form->ArchivosList.RowCount(), 2);
    EXPECT_EQ(form->ArchivosList.SubItem(0, 0), "1003");

    // The pop-up menu on the list: its only item removes the selected row.
    form->ArchivosList.SetSelectedIndex(1);
    // The menu is driven from a second thread, since this thread is busy in the send of
    // WM_CONTEXTMENU below. The thread waits for a visible window of the pop-up menu class.
    std::thread chooser([] {
        HWND menu = nullptr;
        test_support::WaitUntil([&] { return (menu = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(menu); },
                                10000);
        Sleep(100);
        // Down highlights the menu's single item and Return chooses it.
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    });
    RECT rect;
    GetWindowRect(list, &rect);
    // WM_CONTEXTMENU carries screen coordinates, which is why the position comes from the window
    // rectangle and not from the client one.
    SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(rect.left + 40, rect.top + 40));
    chooser.join();
    Settle();
    ASSERT_EQ(form->ArchivosList.RowCount(), 1);
    // Row 1 held 1004, so once it is removed only 1003 is left.
    EXPECT_EQ(form->ArchivosList.SubItem(0, 0), "1003");
    EXPECT_TRUE(form->SplitBtn.Enabled());

    form->ArchivosList.SetSelectedIndex(0);
    form->miDeleteClick();
    // Removing the last entry turns all seven flags off and shows the table's zero count in the
    // first panel.
    EXPECT_EQ((Commands{false, false, false, false, false, false, false}), State()) << "last entry removed";
    EXPECT_EQ(Panel(0), "Archivos a partir: \"0\"");
}

TEST_F(MainWindowTest, LinksLightUpUnderThePointerAndGoPlainOverTheWindow) {
    auto purple = RGB(128, 0, 128), blue = RGB(0, 0, 255);
    // A pointer over a link turns that link purple. The other link stays blue until the pointer
    // reaches it.
    SendMessageW(form->MailLbl.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(form->MailLbl.TextColour(), purple);
    EXPECT_EQ(form->WebLbl.TextColour(), blue);
    SendMessageW(form->WebLbl.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(form->WebLbl.TextColour(), purple);
    // Over the list the links keep their look; over the page they turn plain.
    SendMessageW(form->ArchivosList.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(form->MailLbl.TextColour(), purple);
    // A move over the page turns both links back to blue. The earlier move over the list left them
    // as they were.
    SendMessageW(form->Panel4.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(form->MailLbl.TextColour(), blue);
    EXPECT_EQ(form->WebLbl.TextColour(), blue);
    SendMessageW(form->MailLbl.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    // A move over the window's own client area, low in the window, also makes the lit mail link
    // plain again.
    SendMessageW(form->hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 420));
    EXPECT_EQ(form->MailLbl.TextColour(), blue);
}

} // namespace
