// Part sizes that cannot be used, typed (or put) into the real main window's size box and added: every one
// gets message 8 or the refusal of its size, and nothing is added and nothing in the window changes. The
// largest part size taken is 4 GiB - 1 byte, the largest file FAT32 holds. Written for
// either decimal separator; ctest runs it under a point locale.
#include <gtest/gtest.h>

#include "whole_program.h"
#include "winui/Text.h"

#include <algorithm>
#include <cstdlib>

using faults::WholeProgram;
using main_test::Local;
using test_support::TempDir;

namespace {

// The other separator, which this locale does not read as a decimal one.
std::string Foreign(std::string text) {
    const char other = winui::DecimalSeparator() == ',' ? '.' : ',';
    for (char& c : text)
        if (c == '.')
            c = other;
    return text;
}

// Everything of the window a refused Add must leave as it was.
struct WindowState {
    std::string fileBox, sizeBox, sizeLabel, panel0, panel1;
    int rows, unit;
    bool add, combo, split;
    bool operator==(const WindowState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WindowState& s) {
    return out << "file \"" << s.fileBox << "\" size \"" << s.sizeBox << "\" label \"" << s.sizeLabel << "\" rows "
               << s.rows << " unit " << s.unit << " add " << s.add << " combo " << s.combo << " split " << s.split;
}

WindowState StateOf(TMainForm& form) {
    return {form.FileEdt.Text(),
            form.ComboBox1.Text(),
            form.OriginalFileSizeLbl.Text(),
            form.StatusBar1.PanelText(0),
            form.StatusBar1.PanelText(1),
            form.ArchivosList.RowCount(),
            form.SizeUnit(),
            form.AddBtn.Enabled(),
            form.ComboBox1.Enabled(),
            form.SplitBtn.Enabled()};
}

TEST(InputFaults, PartSizesThatCannotBeUsedAreToldAndChangeNothing) {
    if (const char* expected = std::getenv("FRAGMO_EXPECT_DECIMAL")) {
        ASSERT_EQ(winui::DecimalSeparator(), expected[0]) << "the locale of the environment did not take effect";
    }
    WholeProgram::Start();
    TempDir dir;
    // 2 MiB, so that every unit can be chosen.
    const std::string file = main_test::MakeFile(dir, "grande.bin", 2 * 1024 * 1024 + 3);
    const std::string other = main_test::MakeFile(dir, "otro.bin", 5000);

    const std::string notANumber = "Inserte un número correcto para especificar el tamaño de los trozos";
    const std::string tooSmall = "El tamaño de las partes debe ser de al menos 1 byte";
    const std::string tooLarge = "El tamaño de las partes no puede pasar de 4.294.967.295 bytes (4 GB menos 1 byte)";
    struct Case {
        std::string text;
        int unit;            // 0 bytes, 1 Kb, 2 Mg
        std::string message; // 8, or the refusal of a size that rounds below one byte or to 4 GiB or more
    } cases[] = {
        {"", 0, notANumber},
        {"   ", 0, notANumber},
        {" \t ", 1, notANumber},
        {Local("1..5"), 0, notANumber},
        {Local("1.2.3"), 0, notANumber},
        {Foreign("1.5"), 0, notANumber}, // the other locale's separator: "1,5" typed under a point locale
        {"1e400", 0, notANumber},        // beyond what a double holds
        {"-5", 0, tooSmall},
        {"0", 0, tooSmall},
        {Local("0.5"), 0, tooSmall},          // a half rounds to the even 0
        {Local("0.0004"), 1, tooSmall},       // 0.41 bytes
        {Local("4294967295.5"), 0, tooLarge}, // rounds to the even 4 GiB
        {"4194304", 1, tooLarge},             // exactly 4 GiB
        {"4096", 2, tooLarge},
        {std::string(300, '9'), 2, tooLarge}, // finite, far beyond 4 GiB
    };

    WholeProgram program;
    // One entry in the list already, so that a wrong Add would show in the list and the status bar.
    ASSERT_TRUE(program.Add(other, "1000"));
    ASSERT_EQ(program.form.ArchivosList.RowCount(), 1);
    program.script->Open(file);
    test_input::MessageClick(program.form.FindFileBtn.hwnd());
    ASSERT_TRUE(test_support::PumpUntil([&] { return program.script->AllDone(); }));
    main_test::Settle();
    ASSERT_EQ(program.form.FileEdt.Text(), file);

    winui::RadioButton* units[] = {&program.form.RadioButton1, &program.form.RadioButton2, &program.form.RadioButton3};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text.substr(0, 20) << "\" unit " << c.unit);
        SendMessageW(units[c.unit]->hwnd(), BM_CLICK, 0, 0);
        main_test::Settle();
        ASSERT_EQ(program.form.SizeUnit(), c.unit);
        program.form.ComboBox1.SetText("");
        // Typed through the key filter where it lets every character pass; else put into the box as a paste
        // would have before the filter.
        if (std::all_of(c.text.begin(), c.text.end(), [](char ch) { return ch == ',' || (ch >= '0' && ch <= '9'); }))
            main_test::Type(program.form.ComboBox1.EditHandle(), c.text);
        else
            program.form.ComboBox1.SetText(c.text);
        ASSERT_EQ(program.form.ComboBox1.Text(), c.text);
        const WindowState before = StateOf(program.form);
        const size_t boxes = program.Boxes().size();
        program.script->Box(IDOK);
        test_input::MessageClick(program.form.AddBtn.hwnd());
        ASSERT_TRUE(test_support::PumpUntil([&] { return program.script->AllDone(); })) << "no box came";
        main_test::Settle();
        ASSERT_EQ(program.Boxes().size(), boxes + 1);
        EXPECT_EQ(program.Boxes().back(), c.message);
        EXPECT_EQ(program.script->Boxes().back().flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        EXPECT_EQ(StateOf(program.form), before);
    }
    // The window still takes a good size afterwards, up to 4 GiB - 1 byte.
    SendMessageW(program.form.RadioButton1.hwnd(), BM_CLICK, 0, 0);
    program.form.ComboBox1.SetText("");
    main_test::Type(program.form.ComboBox1.EditHandle(), "4294967295");
    test_input::MessageClick(program.form.AddBtn.hwnd());
    main_test::Settle();
    ASSERT_EQ(program.form.ArchivosList.RowCount(), 2);
    EXPECT_EQ(program.form.ArchivosList.SubItem(1, 0), "4294967295");
    for (const std::string& box : program.Boxes())
        EXPECT_NE(box.rfind("unexpected", 0), 0u) << box;
}

} // namespace
