// The console program's command line read as a table: each row the arguments as a script gives them and what
// they ask for, or the sentence that refuses them.
#include <gtest/gtest.h>

#include "app/ConsoleCommand.h"
#include "winui/Text.h"

#include <string>
#include <vector>

namespace {

// One row of the table; the defaults let a row give only the fields its mode checks.
struct Row {
    Row(std::vector<std::string> arguments_, ConsoleMode mode_, std::vector<std::string> files_ = {}, double bytes_ = 0,
        std::string destination_ = {}, std::string error_ = {})
        : arguments(std::move(arguments_)), mode(mode_), files(std::move(files_)), bytes(bytes_),
          destination(std::move(destination_)), error(std::move(error_)) {}
    std::vector<std::string> arguments;
    ConsoleMode mode;
    std::vector<std::string> files;
    double bytes;            // Split
    std::string destination; // empty: none
    std::string error;       // Wrong: a piece of the sentence
};

// "1" + the locale's decimal separator + "5": the window's own form of one and a half.
std::string OneAndAHalf() {
    // On a locale that writes a comma this gives "1,5", which the parser must read as 1.5.
    return std::string("1") + winui::DecimalSeparator() + "5";
}
std::string OtherSeparator() {
    // The separator the locale does not use, so "1.5" on a comma locale, which the table expects
    // the parser to refuse.
    return std::string("1") + (winui::DecimalSeparator() == ',' ? '.' : ',') + "5";
}

std::vector<Row> Rows() {
    // kMg is 1024 × 1024 = 1048576 bytes, and the rows scale by powers of 1024: "2kb" is 2048,
    // "3GB" 3 × 1024³ = 3221225472, one and a half Mg 1572864, while "Fat32" gives 4294967295 =
    // 2³² − 1, the most a size may be, which "4Gb" (4294967296) passes by one and 4294967295 with
    // a half by a half.
    const double kMg = 1048576.0;
    // Rows for Wrong hold an empty file list and a zero size; only their piece of the error
    // sentence is compared.
    return {
        // No switch: the window, with the same files.
        {{}, ConsoleMode::Window, {}},
        {{"C:\\datos\\copia.zip"}, ConsoleMode::Window, {"C:\\datos\\copia.zip"}},
        {{"-rf.bin"}, ConsoleMode::Window, {"-rf.bin"}},
        // The usage, wherever it is asked for.
        {{"/?"}, ConsoleMode::Usage, {}},
        {{"-AYUDA"}, ConsoleMode::Usage, {}},
        {{"/partir", "a.bin", "/?"}, ConsoleMode::Usage, {}},
        {{"/unir", "/bogus", "/Ayuda"}, ConsoleMode::Usage, {}},
        // Split: words in any case, "/" or "-", units and presets as the window reads them.
        {{"/partir", "a.bin", "/tamaño:1Mg"}, ConsoleMode::Split, {"a.bin"}, kMg},
        {{"-PARTIR", "a.bin", "b.bin", "-TAMAÑO:2kb"}, ConsoleMode::Split, {"a.bin", "b.bin"}, 2048},
        {{"a.bin", "/Tamano:3GB", "/Partir"}, ConsoleMode::Split, {"a.bin"}, 3221225472.0},
        {{"/partir", "a.bin", "/tamaño:100", "/destino:D:\\partes"}, ConsoleMode::Split, {"a.bin"}, 100, "D:\\partes"},
        {{"/partir", "a.bin", "/tamaño:" + OneAndAHalf() + " Mg"}, ConsoleMode::Split, {"a.bin"}, 1.5 * kMg},
        {{"/partir", "a.bin", "/tamaño:disquete"}, ConsoleMode::Split, {"a.bin"}, 1.44 * kMg},
        {{"/partir", "a.bin", "/tamaño:CD"}, ConsoleMode::Split, {"a.bin"}, 650 * kMg},
        {{"/partir", "a.bin", "/tamaño:Fat32"}, ConsoleMode::Split, {"a.bin"}, 4294967295.0},
        {{"/partir", "-rf.bin", "/tamaño:7"}, ConsoleMode::Split, {"-rf.bin"}, 7},
        {{"/partir", "año 😀.bin", "/destino:C:\\ñ"}, ConsoleMode::Wrong, {}, 0, "", "Falta el tamaño"},
        // Join: one file, no size.
        {{"/unir", "a.bin.0"}, ConsoleMode::Join, {"a.bin.0"}},
        {{"-UNIR", "a.bin.sha256", "-destino:E:\\"}, ConsoleMode::Join, {"a.bin.sha256"}, 0, "E:\\"},
        {{"/unir", "a.bin.0", "b.bin.0"}, ConsoleMode::Wrong, {}, 0, "", "lleva un archivo"},
        {{"/unir"}, ConsoleMode::Wrong, {}, 0, "", "lleva un archivo"},
        {{"/unir", "a.bin.0", "/tamaño:1Mg"}, ConsoleMode::Wrong, {}, 0, "", "sólo vale con \"/partir\""},
        // Sizes the window refuses, in its words.
        {{"/partir", "a.bin", "/tamaño:0"}, ConsoleMode::Wrong, {}, 0, "", "al menos 1 byte"},
        {{"/partir", "a.bin", "/tamaño:4Gb"}, ConsoleMode::Wrong, {}, 0, "", "no puede pasar de 4.294.967.295"},
        {{"/partir", "a.bin", "/tamaño:4294967295" + std::string(1, winui::DecimalSeparator()) + "5"},
         ConsoleMode::Wrong,
         {},
         0,
         "",
         "no puede pasar de 4.294.967.295"},
        {{"/partir", "a.bin", "/tamaño:abc"}, ConsoleMode::Wrong, {}, 0, "", "Inserte un número correcto"},
        {{"/partir", "a.bin", "/tamaño:" + OtherSeparator() + "Mg"},
         ConsoleMode::Wrong,
         {},
         0,
         "",
         "Inserte un número correcto"},
        {{"/partir", "a.bin", "/tamaño:Mg"}, ConsoleMode::Wrong, {}, 0, "", "Inserte un número correcto"},
        {{"/partir", "a.bin", "/tamaño:+-5"}, ConsoleMode::Wrong, {}, 0, "", "Inserte un número correcto"},
        // Everything else that is wrong, said before anything is touched.
        {{"/partir", "a.bin"}, ConsoleMode::Wrong, {}, 0, "", "Falta el tamaño"},
        {{"/partir", "/tamaño:1Mg"}, ConsoleMode::Wrong, {}, 0, "", "Falta el archivo"},
        {{"/partir", "/unir", "a.bin", "/tamaño:1"}, ConsoleMode::Wrong, {}, 0, "", "Sólo puede haber una"},
        {{"/partir", "/partir", "a.bin", "/tamaño:1"}, ConsoleMode::Wrong, {}, 0, "", "Sólo puede haber una"},
        {{"/partir", "a.bin", "/tamaño:1", "/tamaño:2"}, ConsoleMode::Wrong, {}, 0, "", "más de una vez"},
        {{"/partir", "a.bin", "/tamaño:1", "/destino:x", "/destino:y"},
         ConsoleMode::Wrong,
         {},
         0,
         "",
         "más de una vez"},
        {{"/partir", "a.bin", "/tamaño"}, ConsoleMode::Wrong, {}, 0, "", "Falta el valor"},
        {{"/partir", "a.bin", "/tamaño:1", "/destino:"}, ConsoleMode::Wrong, {}, 0, "", "Falta el valor"},
        {{"/partir:ya", "a.bin", "/tamaño:1"}, ConsoleMode::Wrong, {}, 0, "", "no lleva valor"},
        {{"/borrar", "a.bin"}, ConsoleMode::Wrong, {}, 0, "", "\"/borrar\" no existe"},
        {{"a.bin", "/tamaño:1Mg"}, ConsoleMode::Wrong, {}, 0, "", "Falta la orden"},
        {{"/", "a.bin"}, ConsoleMode::Wrong, {}, 0, "", "no existe"},
    };
}

// Brackets each argument so that one with spaces, such as "año 😀.bin", stays apart from its
// neighbours in the failure trace.
std::string Shown(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments)
        text += "[" + argument + "]";
    return text;
}

// Every row is checked in one loop: the mode first, then either the error piece or the files, size
// and destination.
TEST(ConsoleCommand, EachCommandLineReadsAsItsRowSays) {
    for (const Row& row : Rows()) {
        // Names the row in every failure message below, since all rows run inside this one test.
        SCOPED_TRACE(Shown(row.arguments));
        ConsoleCommand command = ParseConsoleCommand(row.arguments);
        // ASSERT ends the whole test at the first row whose mode differs; the modes are compared
        // as ints so a failure prints them as numbers, followed by the parser's error.
        ASSERT_EQ(static_cast<int>(command.mode), static_cast<int>(row.mode)) << command.error;
        if (row.mode == ConsoleMode::Wrong) {
            // The row holds only a piece of the sentence, so the check is containment, not
            // equality.
            EXPECT_NE(command.error.find(row.error), std::string::npos) << command.error;
            continue;
        }
        // A usage row checks only the mode, whatever files or switches came with it.
        if (row.mode == ConsoleMode::Usage)
            continue;
        EXPECT_EQ(command.files, row.files);
        if (row.mode == ConsoleMode::Split) {
            // EXPECT_DOUBLE_EQ allows a few units in the last place, so a product such as 1.44 ×
            // kMg need not match the parser's result bit for bit.
            EXPECT_DOUBLE_EQ(command.partBytes, row.bytes);
        }
        // An absent destination is compared as the empty text the row uses for none.
        EXPECT_EQ(command.destination.value_or(""), row.destination);
    }
}

// The usage names every command and every exit code a script may meet.
TEST(ConsoleCommand, TheUsageNamesTheCommandsAndTheExitCodes) {
    const std::string usage = UsageText();
    // Each piece must appear verbatim; "\n  0  " and the like are the exit code lines, a code
    // indented by two spaces at the start of a line.
    for (const char* piece : {"/partir <archivo>... /tamaño:<n>[Kb|Mg|Gb] [/destino:<carpeta>]",
                              "/unir <parte o archivo .sha256> [/destino:<carpeta>]", "/ayuda", "disquete", "fat32",
                              "\n  0  ", "\n  1  ", "\n  2  ", "\n  3  ", "Ctrl+Break"})
        EXPECT_NE(usage.find(piece), std::string::npos) << piece;
}

} // namespace
