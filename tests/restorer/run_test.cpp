// The real 64-bit restorer under wine: a patched copy in a folder of real parts, real clicks, its box read.
#include <gtest/gtest.h>

#include "held_file.h"
#include "param_name.h"
#include "restorer_driver.h"
#include "common/Crc32.h"
#include "maker.h"

#include <algorithm>

namespace {

using namespace restorer_test;

// The whole text of the box after a successful restore with no recorded check; kVerified adds the
// second line that appears only when the check block records the joined size and CRC-32 (see the
// comparison after the box is read).
const char kDone[] = "Archivo Restaurado";
const char kVerified[] = "Archivo Restaurado\nSe ha comprobado que es idéntico al original.";
// The first line of every failure box; each case's secondLine is looked for only after the first
// newline.
const char kFailed[] = "Se produjo un fallo a la hora de restaurar el archivo";
// Parts are written as kName + ".0", ".1", and so on, and the restored file is expected under
// kName itself.
const std::string kName = "datos.bin";

// The state the folder or the restorer is put in before it runs. With Unpatched the template is
// copied as it is, and the window's title is then expected to read 512 'B' characters.
enum class Before { Nothing, ReadOnlyParts, PartOpenForReading, PartLocked, RestoredFileExists, Unpatched };
// What kName holds once the box is closed: Joined is the bytes of the first count parts, Empty a
// zero-length file, Absent no file at all, and Kept the earlier file unchanged.
enum class After { Joined, Empty, Absent, Kept };
// What the check block holds: zeros (the template's), the size and CRC-32 of the parts as written (before any
// damage), those of every part written (strays included), the right values under a version of the future, or a
// size that no set of these parts can have. Or the name block carries a version of the future.
enum class Record { Zeros, Joined, AllWritten, LaterVersion, SizeNoPartsHave, NameOfLaterVersion };
// What happens to the parts after the record was taken.
enum class Damage { None, FlipMiddleByte, LastPartShort, LastPartLong };

// A part size of kLeftOut means the part is not written at all. An existing but empty part needs
// kEmptyPart instead, the largest size_t, so the two never meet a real size.
constexpr std::size_t kLeftOut = 0;
constexpr std::size_t kEmptyPart = static_cast<std::size_t>(-1);

// One row of the table. count is what is patched into the restorer and may differ from
// partSizes.size(): parts at or past count are strays that are never joined. record and damage
// default to Zeros and None, so most rows give only the first seven fields.
struct RunCase {
    const char* title;
    std::vector<std::size_t> partSizes; // written as datos.bin.0, .1, ...
    std::int32_t count;
    Before before;
    bool succeeds;
    const char* secondLine; // a piece of the failure message's second line
    After after;
    Record record = Record::Zeros;
    Damage damage = Damage::None;
};

const RunCase kCases[] = {
    {"three parts, a stray fourth", {70000, 70000, 12345, 500}, 3, Before::Nothing, true, "", After::Joined},
    {"one part", {4096}, 1, Before::Nothing, true, "", After::Joined},
    {"read-only parts", {30000, 30000, 30000}, 3, Before::ReadOnlyParts, true, "", After::Joined},
    {"a part open in another program", {20000, 20000, 5}, 3, Before::PartOpenForReading, true, "", After::Joined},
    {"count 0", {}, 0, Before::Nothing, true, "", After::Empty},
    {"count below 0", {1000}, -7, Before::Nothing, true, "", After::Empty},
    {"missing middle part",
     {5000, kLeftOut, 700},
     3,
     Before::Nothing,
     false,
     "Falta la parte \"datos.bin.1\"",
     After::Absent},
    {"middle part short",
     {5000, 4999, 700},
     3,
     Before::Nothing,
     false,
     "\"datos.bin.1\" no tiene el tamaño",
     After::Absent},
    {"last part larger", {5000, 5001}, 2, Before::Nothing, false, "\"datos.bin.1\" es mayor", After::Absent},
    {"empty last part",
     {5000, 5000, kEmptyPart},
     3,
     Before::Nothing,
     false,
     "\"datos.bin.2\" está vacía",
     After::Absent},
    {"a part locked by another program",
     {8000, 8000, 8000},
     3,
     Before::PartLocked,
     false,
     "No se puede abrir la parte \"datos.bin.2\"",
     After::Absent},
    {"restored file already there",
     {6000, 6000},
     2,
     Before::RestoredFileExists,
     false,
     "Ya existe un archivo \"datos.bin\"",
     After::Kept},
    {"unpatched template", {6000}, -1, Before::Unpatched, false, "no tiene los datos", After::Absent},
    // With the split file's size and CRC-32 recorded.
    {"verified, three parts, a stray fourth",
     {70000, 70000, 12345, 500},
     3,
     Before::Nothing,
     true,
     "",
     After::Joined,
     Record::Joined},
    {"verified, one part", {4096}, 1, Before::Nothing, true, "", After::Joined, Record::Joined},
    {"verified, a file of 0 bytes", {}, 0, Before::Nothing, true, "", After::Empty, Record::Joined},
    {"a flipped byte in a middle part",
     {9000, 9000, 9000, 9000, 77},
     5,
     Before::Nothing,
     false,
     "El archivo restaurado no coincide con el original: alguna de las partes está dañada",
     After::Absent,
     Record::Joined,
     Damage::FlipMiddleByte},
    {"the last part one byte short",
     {9000, 9000, 77},
     3,
     Before::Nothing,
     false,
     "La parte \"datos.bin.2\" está incompleta: le falta 1 byte",
     After::Absent,
     Record::Joined,
     Damage::LastPartShort},
    {"the last part one byte long",
     {9000, 9000, 77},
     3,
     Before::Nothing,
     false,
     "La parte \"datos.bin.2\" es más larga de lo que era: le sobra 1 byte",
     After::Absent,
     Record::Joined,
     Damage::LastPartLong},
    {"the only part one byte short",
     {4096},
     1,
     Before::Nothing,
     false,
     "La parte \"datos.bin.0\" está incompleta: le falta 1 byte",
     After::Absent,
     Record::Joined,
     Damage::LastPartShort},
    {"a recorded size and no part",
     {1000},
     0,
     Before::Nothing,
     false,
     "no tiene partes que unir, pero el archivo original tenía 1000 bytes",
     After::Absent,
     Record::AllWritten},
    // Check data that cannot be read is refused, not skipped: that is when the check matters.
    {"a check block of a later version",
     {5000, 300},
     2,
     Before::Nothing,
     false,
     "Los datos de comprobación de este restaurador no se pueden leer",
     After::Absent,
     Record::LaterVersion,
     Damage::FlipMiddleByte},
    {"a recorded size that no such parts have",
     {5000, 300},
     2,
     Before::Nothing,
     false,
     "Los datos de comprobación de este restaurador no se pueden leer",
     After::Absent,
     Record::SizeNoPartsHave},
    {"a name block of a later version",
     {5000, 300},
     2,
     Before::Nothing,
     false,
     "El nombre del archivo guardado en este restaurador no se puede leer",
     After::Absent,
     Record::NameOfLaterVersion},
};

class RestorerRun : public ::testing::TestWithParam<RunCase> {};

// The steps run in this order. Write the parts and the expected join, copy and patch the restorer,
// write the check block, damage the parts, then set up the folder's state. Next, snapshot the
// parts and names, run the restorer and click "Restaurar". Last, read the box and compare the
// folder with the snapshot.
TEST_P(RestorerRun, RestoresOrFailsCleanly) {
    const RunCase& c = GetParam();
    TempDir folder;
    Bytes joined;
    std::vector<std::string> partNames;
    // Part i is filled with Pattern(size, i + 1), so no two parts share content. partNames keeps
    // left-out parts too, so its index always equals the part's number.
    for (std::size_t i = 0; i < c.partSizes.size(); ++i) {
        std::string part = folder / (kName + "." + std::to_string(i));
        partNames.push_back(part);
        if (c.partSizes[i] == kLeftOut)
            continue;
        Bytes bytes =
            c.partSizes[i] == kEmptyPart ? Bytes() : Pattern(c.partSizes[i], static_cast<std::uint32_t>(i + 1));
        WriteBytes(part, bytes);
        // Only parts below count go into joined. For "three parts, a stray fourth" that is 70000 +
        // 70000 + 12345 = 152345 bytes, without the 500-byte datos.bin.3; a count of 0 or below
        // leaves joined empty.
        if (static_cast<std::int32_t>(i) < c.count)
            joined.insert(joined.end(), bytes.begin(), bytes.end());
    }

    std::string exe = folder / ("Restaurador de " + kName + ".exe");
    ASSERT_TRUE(CopyFileA(TemplatePath().c_str(), exe.c_str(), TRUE)) << TemplatePath();
    // Unpatched skips this step, so the -1 count in that row is never written.
    if (c.before != Before::Unpatched)
        PatchRestorer(exe, "Restaurador de " + kName, kName, c.count);
    // Every CRC here is Crc32Update seeded with 0 over the whole byte run. This matches file.Crc()
    // in the big-file test, which starts from 0 as well.
    switch (c.record) {
        case Record::Zeros:
            ClearCheckBlock(exe);
            break;
        case Record::Joined:
            PatchCheckBlock(exe, joined.size(), Crc32Update(0, joined.data(), joined.size()));
            break;
        // Every written part is read back, strays included. In "a recorded size and no part" the
        // count is 0, so joined is empty while the record says 1000 bytes, which is the figure the
        // expected message names.
        case Record::AllWritten: {
            Bytes all;
            for (const std::string& part : partNames) {
                Bytes bytes = ReadBytes(part);
                all.insert(all.end(), bytes.begin(), bytes.end());
            }
            PatchCheckBlock(exe, all.size(), Crc32Update(0, all.data(), all.size()));
            break;
        }
        case Record::LaterVersion:
            // The trailing 2 is passed where the other calls pass nothing; the size and CRC are
            // the right ones.
            PatchCheckBlock(exe, joined.size(), Crc32Update(0, joined.data(), joined.size()), 2);
            break;
        case Record::SizeNoPartsHave:
            // 2 * 5000 + 1 = 10001 bytes, one more than two 5000-byte parts can hold, while the
            // CRC stays that of the real 5300 bytes.
            PatchCheckBlock(exe, 2 * 5000 + 1, Crc32Update(0, joined.data(), joined.size()));
            break;
        case Record::NameOfLaterVersion:
            PatchNameBlock(exe, L"datos.bin", 2);
            break;
    }
    // The damage comes after the record; a restore that does not check joins the damaged parts as they are.
    if (c.damage != Damage::None) {
        // FlipMiddleByte hits partNames[size / 2]: index 2 of five parts, or index 1, the last, of
        // the two-part row. The short and long damages hit datos.bin.(count - 1), the last part
        // that is joined.
        const std::string& target = c.damage == Damage::FlipMiddleByte
                                        ? partNames[partNames.size() / 2]
                                        : partNames[static_cast<std::size_t>(c.count - 1)];
        Bytes bytes = ReadBytes(target);
        // XOR with 0x10 changes one byte but keeps the size. pop_back and push_back change only
        // the size, by one byte each way.
        if (c.damage == Damage::FlipMiddleByte)
            bytes[bytes.size() / 2] ^= 0x10;
        else if (c.damage == Damage::LastPartShort)
            bytes.pop_back();
        else
            bytes.push_back('x');
        WriteBytes(target, bytes);
        // joined is rebuilt from the damaged files, so it stands for what a join without any check
        // would now produce.
        joined.clear();
        for (std::int32_t i = 0; i < c.count; ++i) {
            Bytes part = ReadBytes(partNames[static_cast<std::size_t>(i)]);
            joined.insert(joined.end(), part.begin(), part.end());
        }
    }

    // kept is the 333-byte file written as datos.bin for RestoredFileExists; After::Kept compares
    // the file against it afterwards.
    const Bytes kept = Pattern(333, 99);
    // held stays in scope until the test ends, so a part it holds stays held while the restorer
    // runs.
    test_support::HeldFile held;
    switch (c.before) {
        case Before::ReadOnlyParts:
            for (const std::string& part : partNames)
                ASSERT_TRUE(SetFileAttributesA(part.c_str(), FILE_ATTRIBUTE_READONLY));
            break;
        case Before::PartOpenForReading:
            // With FILE_SHARE_READ the restorer can still open the part for reading. PartLocked
            // passes no share mode, and its expected message is that datos.bin.2 cannot be opened.
            ASSERT_TRUE(held.Hold(partNames[1], FILE_SHARE_READ));
            break;
        case Before::PartLocked:
            ASSERT_TRUE(held.Hold(partNames[2]));
            break;
        case Before::RestoredFileExists:
            WriteBytes(folder / kName, kept);
            break;
        case Before::Nothing:
        case Before::Unpatched:
            break;
    }

    // The snapshot is taken after damage and setup, so the check below demands that the restorer
    // leaves every part exactly as it found it.
    std::vector<Bytes> partsBefore;
    for (const std::string& part : partNames)
        partsBefore.push_back(ReadBytes(part));
    // namesBefore already holds datos.bin in the RestoredFileExists case, so After::Kept needs no
    // name added.
    std::vector<std::string> namesBefore = folder.Names();

    RestorerProcess restorer(exe, folder.path());
    ASSERT_NE(restorer.Window(), nullptr) << "no restorer window";
    if (c.before == Before::Unpatched)
        EXPECT_EQ(WindowText(restorer.Window()), std::string(512, 'B'));
    else
        EXPECT_EQ(WindowText(restorer.Window()), "Restaurador de " + kName);

    ASSERT_TRUE(restorer.Click(kRestaurar)) << "the pointer did not reach \"Restaurar\"";
    Box box = restorer.WaitForBox();
    ASSERT_NE(box.window, nullptr) << "no message box after the click on \"Restaurar\"";
    // The engine's boxes have no owner, unlike the About box in the test below, which belongs to
    // the window.
    EXPECT_EQ(GetWindow(box.window, GW_OWNER), nullptr) << "the engine's boxes have no owner";
    EXPECT_EQ(box.caption, maker::kLabel);
    // The title shows the title field's text again once the restore has ended.
    EXPECT_EQ(WindowText(restorer.Window()),
              c.before == Before::Unpatched ? std::string(512, 'B') : "Restaurador de " + kName);
    if (c.succeeds) {
        EXPECT_EQ(box.text, c.record == Record::Joined ? kVerified : kDone);
    } else {
        // When there is no newline, find gives npos and substr takes the whole text. The ASSERT
        // two lines on then stops the case, and the search after it starts at the newline, so a
        // match in the first line does not count.
        std::string firstLine = box.text.substr(0, box.text.find('\n'));
        EXPECT_EQ(firstLine, kFailed);
        ASSERT_NE(box.text.find('\n'), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(c.secondLine, box.text.find('\n')), std::string::npos) << box.text;
    }
    EXPECT_TRUE(restorer.CloseBox(box));

    switch (c.after) {
        case After::Joined:
            ASSERT_TRUE(Exists(folder / kName));
            EXPECT_TRUE(ReadBytes(folder / kName) == joined) << "the restored file differs from the joined parts";
            // The restored file must carry the archive attribute, whatever the parts' attributes
            // were, read-only ones included.
            EXPECT_TRUE(GetFileAttributesA((folder / kName).c_str()) & FILE_ATTRIBUTE_ARCHIVE);
            break;
        case After::Empty:
            ASSERT_TRUE(Exists(folder / kName));
            EXPECT_TRUE(ReadBytes(folder / kName).empty());
            break;
        case After::Absent:
            EXPECT_FALSE(Exists(folder / kName)) << "an incomplete restored file was left behind";
            break;
        case After::Kept:
            EXPECT_TRUE(ReadBytes(folder / kName) == kept) << "the existing file was changed";
            break;
    }
    for (std::size_t i = 0; i < partNames.size(); ++i)
        EXPECT_TRUE(ReadBytes(partNames[i]) == partsBefore[i]) << partNames[i] << " changed";
    // Nothing else is left in the folder: no temporary file, and the restored file only when it was made.
    std::vector<std::string> namesAfter = folder.Names();
    // Only a restore that made a file adds kName; with Absent or Kept the sorted names must match
    // exactly, so any temporary file left behind fails here.
    if (c.after == After::Joined || c.after == After::Empty)
        namesBefore.push_back(kName);
    std::sort(namesBefore.begin(), namesBefore.end());
    std::sort(namesAfter.begin(), namesAfter.end());
    EXPECT_EQ(namesAfter, namesBefore);
}

// Each instance is named from its title through ParamName.
INSTANTIATE_TEST_SUITE_P(Cases, RestorerRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RunCase>& param) {
                             return test_support::ParamName(param.param.title);
                         });

// A name that would reach out of the restorer's folder, into a subfolder or another file's stream, is refused as
// a name that cannot be read, from the name block or from the ANSI field; its parts lie where the name leads, so
// a restorer that took it would rebuild the file there.
TEST(RestorerRun, ANameThatLeavesTheFolderIsRefusedAndNothingIsCreated) {
    // With inTheBlock the bad name goes into the name block and the ANSI field holds plain
    // datos.bin. Otherwise the ANSI field carries it and the name block is patched empty.
    const struct {
        const char* title;
        std::wstring name;
        bool inTheBlock;
    } cases[] = {
        {"a backslash", L"sub\\datos.bin", true},
        {"a forward slash", L"sub/datos.bin", true},
        {"a stream's colon", L"datos.bin:flujo", true},
        {"a drive's colon", L"C:datos.bin", true},
        {"a backslash in the ANSI field", L"sub\\datos.bin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir folder;
        // Identical parts lie both in sub and at the top, so wherever the name leads, parts are
        // there to join. Only the refusal keeps a file from appearing.
        ASSERT_TRUE(CreateDirectoryA((folder / "sub").c_str(), nullptr));
        for (int i = 0; i < 2; ++i) {
            WriteBytes(folder / ("sub\\datos.bin." + std::to_string(i)),
                       Pattern(3000, static_cast<std::uint32_t>(i + 1)));
            WriteBytes(folder / ("datos.bin." + std::to_string(i)), Pattern(3000, static_cast<std::uint32_t>(i + 1)));
        }
        const std::string exe = folder / "Restaurador de datos.bin.exe";
        ASSERT_TRUE(CopyFileA(TemplatePath().c_str(), exe.c_str(), TRUE)) << TemplatePath();
        const std::string ansiName = c.inTheBlock ? kName : winui::Narrow(c.name);
        PatchRestorer(exe, "Restaurador de " + kName, ansiName, 2);
        ClearCheckBlock(exe);
        PatchNameBlock(exe, c.inTheBlock ? c.name : std::wstring());
        // Both folders are snapshotted, so a file created in either one fails the comparison
        // below.
        const std::vector<std::string> before = folder.Names(), subBefore = test_support::FolderNames(folder / "sub");

        RestorerProcess restorer(exe, folder.path());
        ASSERT_NE(restorer.Window(), nullptr) << "no restorer window";
        EXPECT_EQ(WindowText(restorer.Window()), "Restaurador de " + kName) << "the title field's text";
        ASSERT_TRUE(restorer.Click(kRestaurar));
        Box box = restorer.WaitForBox();
        ASSERT_NE(box.window, nullptr) << "no message box after the click on \"Restaurar\"";
        // The whole text is compared, including the promise that no file was created.
        EXPECT_EQ(box.text,
                  std::string(kFailed) +
                      "\nEl nombre del archivo guardado en este restaurador no se puede leer; no se ha creado "
                      "ningún archivo.");
        EXPECT_TRUE(restorer.CloseBox(box));
        EXPECT_EQ(folder.Names(), before);
        EXPECT_EQ(test_support::FolderNames(folder / "sub"), subBefore);
    }
}

// A press that began elsewhere does not restore; the About box, shown after that input, proves it was handled.
TEST(RestorerWindow, ReleaseOnRestaurarAfterAPressElsewhereDoesNothing) {
    TempDir folder;
    WriteBytes(folder / (kName + ".0"), Pattern(1000, 1));
    std::string exe = folder / "Restaurador.exe";
    ASSERT_TRUE(CopyFileA(TemplatePath().c_str(), exe.c_str(), TRUE));
    PatchRestorer(exe, "Restaurador de " + kName, kName, 1);

    RestorerProcess restorer(exe, folder.path());
    ASSERT_NE(restorer.Window(), nullptr);
    // The button goes down at (57, 125), off "Restaurar", and comes up on "Restaurar". The About
    // click that follows is handled after that input, so its box shows the release was already
    // processed.
    ASSERT_TRUE(restorer.MoveTo({57, 125}));
    restorer.Press({57, 125});
    ASSERT_TRUE(restorer.MoveTo(kRestaurar));
    restorer.Release(kRestaurar);
    ASSERT_TRUE(restorer.Click(kAcerca));

    Box about = restorer.WaitForBox();
    ASSERT_NE(about.window, nullptr);
    EXPECT_EQ(GetWindow(about.window, GW_OWNER), restorer.Window()) << "the About box belongs to the window";
    EXPECT_NE(about.text.find("Fragmo XL"), std::string::npos) << about.text;
    // The file's absence is checked while the About box is open, after the release has been
    // handled.
    EXPECT_FALSE(Exists(folder / kName)) << "the release restored after a press elsewhere";
    EXPECT_TRUE(restorer.CloseBox(about));

    // A full click afterwards still restores the single 1000-byte part, so the window was not left
    // stuck by the stray press.
    ASSERT_TRUE(restorer.Click(kRestaurar));
    Box done = restorer.WaitForBox();
    EXPECT_EQ(done.text, kDone);
    EXPECT_TRUE(restorer.CloseBox(done));
    EXPECT_TRUE(ReadBytes(folder / kName) == Pattern(1000, 1));
}

// The rows and columns of a button's rectangle where its caption leaves dark ink, as the screen shows them.
struct Ink {
    int rows = 0;
    int columns = 0;
};

// The rectangle is 76 by 20 pixels, rows 91 to 110 in client coordinates, centred on the button's
// x. It is read from the screen DC, so it shows what is actually drawn. A pixel counts as ink when
// red, green and blue are all below 0x60.
Ink CaptionInk(HWND window, POINT centre) {
    // The rectangles of "Restaurar", "Acerca de..." and "Salir" share their top and bottom rows.
    RECT button = {centre.x - 38, 91, centre.x + 38, 111};
    POINT origin = {button.left, button.top};
    ClientToScreen(window, &origin);
    const int width = button.right - button.left, height = button.bottom - button.top;
    HDC screen = GetDC(nullptr);
    std::vector<int> rowInk(static_cast<std::size_t>(height)), columnInk(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = GetPixel(screen, origin.x + x, origin.y + y);
            if (GetRValue(c) < 0x60 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60) {
                rowInk[static_cast<std::size_t>(y)] = 1;
                columnInk[static_cast<std::size_t>(x)] = 1;
            }
        }
    ReleaseDC(nullptr, screen);
    Ink ink;
    // span is the inclusive distance from the first to the last marked index: with marks at 3 and
    // 10, rend() - last is 11, minus 3 gives 8. With no mark it is 0.
    auto span = [](const std::vector<int>& marks) {
        auto first = std::find(marks.begin(), marks.end(), 1);
        auto last = std::find(marks.rbegin(), marks.rend(), 1);
        return first == marks.end() ? 0 : static_cast<int>(marks.rend() - last - (first - marks.begin()));
    };
    ink.rows = span(rowInk);
    ink.columns = span(columnInk);
    return ink;
}

// The captions come out at the size of the face's smallest Windows size, 8 points, not a few pixels high, and
// still fit their buttons.
TEST(RestorerWindow, CaptionsAreDrawnAtEightPoints) {
    TempDir folder;
    std::string exe = folder / "Restaurador.exe";
    ASSERT_TRUE(CopyFileA(TemplatePath().c_str(), exe.c_str(), TRUE));
    PatchRestorer(exe, "Restaurador de " + kName, kName, 1);
    RestorerProcess restorer(exe, folder.path());
    ASSERT_NE(restorer.Window(), nullptr);
    // Off the buttons, so each shows its caption at rest.
    ASSERT_TRUE(restorer.MoveTo({140, 120}));
    // The pause gives the buttons time to repaint at rest after the pointer leaves them.
    Sleep(300);
    const struct {
        const char* caption;
        POINT centre;
    } buttons[] = {{"Restaurar", kRestaurar}, {"Acerca de...", kAcerca}, {"Salir", kSalir}};
    for (const auto& b : buttons) {
        Ink ink = CaptionInk(restorer.Window(), b.centre);
        // Caption ink must span 7 to 16 rows, and fewer than all 76 columns, so it does not touch
        // both sides of the button.
        EXPECT_GE(ink.rows, 7) << b.caption << ": the caption is " << ink.rows << " pixels high";
        EXPECT_LE(ink.rows, 16) << b.caption;
        EXPECT_GT(ink.columns, 0) << b.caption;
        EXPECT_LT(ink.columns, 76) << b.caption << " does not fit its button";
    }
}

TEST(RestorerWindow, SalirEndsTheProgramWithExitCodeZero) {
    TempDir folder;
    // The copy is never patched, and "Salir" must still end the process with code 0.
    std::string exe = folder / "Restaurador.exe";
    ASSERT_TRUE(CopyFileA(TemplatePath().c_str(), exe.c_str(), TRUE));
    RestorerProcess restorer(exe, folder.path());
    ASSERT_NE(restorer.Window(), nullptr);
    ASSERT_TRUE(restorer.Click(kSalir));
    // code starts at 1, so it passes only if WaitForExit writes the exit code 0.
    DWORD code = 1;
    ASSERT_TRUE(restorer.WaitForExit(code)) << "the restorer is still running after \"Salir\"; window "
                                            << (IsWindow(restorer.Window()) ? "still there" : "gone");
    EXPECT_EQ(code, 0u);
}

} // namespace
