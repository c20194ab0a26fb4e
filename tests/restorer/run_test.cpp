// The real 64-bit restorer under wine: a patched copy in a folder of real parts, real clicks, its box read.
#include <gtest/gtest.h>

#include "restorer_driver.h"
#include "maker.h"

namespace {

using namespace restorer_test;

const char kDone[] = "Archivo Restaurado";
const char kFailed[] = "Se produjo un fallo a la hora de restaurar el archivo";
const std::string kName = "datos.bin";

enum class Before { Nothing, ReadOnlyParts, PartOpenForReading, PartLocked, RestoredFileExists, Unpatched };
enum class After { Joined, Empty, Absent, Kept };

constexpr std::size_t kLeftOut = 0;
constexpr std::size_t kEmptyPart = static_cast<std::size_t>(-1);

struct RunCase {
    const char* title;
    std::vector<std::size_t> partSizes; // written as datos.bin.0, .1, ...
    std::int32_t count;
    Before before;
    bool succeeds;
    const char* secondLine; // a piece of the failure message's second line
    After after;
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
};

class RestorerRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(RestorerRun, RestoresOrFailsCleanly) {
    const RunCase& c = GetParam();
    Folder folder;
    Bytes joined;
    std::vector<std::string> partNames;
    for (std::size_t i = 0; i < c.partSizes.size(); ++i) {
        std::string part = folder / (kName + "." + std::to_string(i));
        partNames.push_back(part);
        if (c.partSizes[i] == kLeftOut)
            continue;
        Bytes bytes =
            c.partSizes[i] == kEmptyPart ? Bytes() : Pattern(c.partSizes[i], static_cast<std::uint32_t>(i + 1));
        WriteAll(part, bytes);
        if (static_cast<std::int32_t>(i) < c.count)
            joined.insert(joined.end(), bytes.begin(), bytes.end());
    }

    std::string exe = folder / ("Restaurador de " + kName + ".exe");
    ASSERT_TRUE(CopyFileA(TemplatePath().c_str(), exe.c_str(), TRUE)) << TemplatePath();
    if (c.before != Before::Unpatched)
        PatchRestorer(exe, "Restaurador de " + kName, kName, c.count);

    const Bytes kept = Pattern(333, 99);
    HANDLE held = INVALID_HANDLE_VALUE;
    switch (c.before) {
        case Before::ReadOnlyParts:
            for (const std::string& part : partNames)
                ASSERT_TRUE(SetFileAttributesA(part.c_str(), FILE_ATTRIBUTE_READONLY));
            break;
        case Before::PartOpenForReading:
            held = CreateFileA(partNames[1].c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
            break;
        case Before::PartLocked:
            held = CreateFileA(partNames[2].c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
            break;
        case Before::RestoredFileExists:
            WriteAll(folder / kName, kept);
            break;
        case Before::Nothing:
        case Before::Unpatched:
            break;
    }
    struct HeldFile {
        HANDLE& handle;
        ~HeldFile() {
            if (handle != INVALID_HANDLE_VALUE)
                CloseHandle(handle);
        }
    } heldGuard{held};

    std::vector<Bytes> partsBefore;
    for (const std::string& part : partNames)
        partsBefore.push_back(ReadAll(part));

    RestorerProcess restorer(exe, folder.Path());
    ASSERT_NE(restorer.Window(), nullptr) << "no restorer window";
    if (c.before == Before::Unpatched)
        EXPECT_EQ(WindowText(restorer.Window()), std::string(512, 'B'));
    else
        EXPECT_EQ(WindowText(restorer.Window()), "Restaurador de " + kName);

    ASSERT_TRUE(restorer.Click(kRestaurar)) << "the pointer did not reach \"Restaurar\"";
    Box box = restorer.WaitForBox();
    ASSERT_NE(box.window, nullptr) << "no message box after the click on \"Restaurar\"";
    EXPECT_EQ(GetWindow(box.window, GW_OWNER), nullptr) << "the engine's boxes have no owner";
    EXPECT_EQ(box.caption, maker::kLabel);
    if (c.succeeds) {
        EXPECT_EQ(box.text, kDone);
    } else {
        std::string firstLine = box.text.substr(0, box.text.find('\n'));
        EXPECT_EQ(firstLine, kFailed);
        ASSERT_NE(box.text.find('\n'), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(c.secondLine, box.text.find('\n')), std::string::npos) << box.text;
    }
    EXPECT_TRUE(restorer.CloseBox(box));

    switch (c.after) {
        case After::Joined:
            ASSERT_TRUE(Exists(folder / kName));
            EXPECT_TRUE(ReadAll(folder / kName) == joined) << "the restored file differs from the joined parts";
            EXPECT_TRUE(GetFileAttributesA((folder / kName).c_str()) & FILE_ATTRIBUTE_ARCHIVE);
            break;
        case After::Empty:
            ASSERT_TRUE(Exists(folder / kName));
            EXPECT_TRUE(ReadAll(folder / kName).empty());
            break;
        case After::Absent:
            EXPECT_FALSE(Exists(folder / kName)) << "an incomplete restored file was left behind";
            break;
        case After::Kept:
            EXPECT_TRUE(ReadAll(folder / kName) == kept) << "the existing file was changed";
            break;
    }
    for (std::size_t i = 0; i < partNames.size(); ++i)
        EXPECT_TRUE(ReadAll(partNames[i]) == partsBefore[i]) << partNames[i] << " changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, RestorerRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RunCase>& param) {
                             std::string name;
                             for (const char* p = param.param.title; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A press that began elsewhere does not restore; the About box, shown after that input, proves it was handled.
TEST(RestorerWindow, ReleaseOnRestaurarAfterAPressElsewhereDoesNothing) {
    Folder folder;
    WriteAll(folder / (kName + ".0"), Pattern(1000, 1));
    std::string exe = folder / "Restaurador.exe";
    ASSERT_TRUE(CopyFileA(TemplatePath().c_str(), exe.c_str(), TRUE));
    PatchRestorer(exe, "Restaurador de " + kName, kName, 1);

    RestorerProcess restorer(exe, folder.Path());
    ASSERT_NE(restorer.Window(), nullptr);
    ASSERT_TRUE(restorer.MoveTo({57, 125}));
    restorer.Press({57, 125});
    ASSERT_TRUE(restorer.MoveTo(kRestaurar));
    restorer.Release(kRestaurar);
    ASSERT_TRUE(restorer.Click(kAcerca));

    Box about = restorer.WaitForBox();
    ASSERT_NE(about.window, nullptr);
    EXPECT_EQ(GetWindow(about.window, GW_OWNER), restorer.Window()) << "the About box belongs to the window";
    EXPECT_NE(about.text.find("Fragmo XL"), std::string::npos) << about.text;
    EXPECT_FALSE(Exists(folder / kName)) << "the release restored after a press elsewhere";
    EXPECT_TRUE(restorer.CloseBox(about));

    ASSERT_TRUE(restorer.Click(kRestaurar));
    Box done = restorer.WaitForBox();
    EXPECT_EQ(done.text, kDone);
    EXPECT_TRUE(restorer.CloseBox(done));
    EXPECT_TRUE(ReadAll(folder / kName) == Pattern(1000, 1));
}

TEST(RestorerWindow, SalirEndsTheProgramWithExitCodeZero) {
    Folder folder;
    std::string exe = folder / "Restaurador.exe";
    ASSERT_TRUE(CopyFileA(TemplatePath().c_str(), exe.c_str(), TRUE));
    RestorerProcess restorer(exe, folder.Path());
    ASSERT_NE(restorer.Window(), nullptr);
    ASSERT_TRUE(restorer.Click(kSalir));
    DWORD code = 1;
    ASSERT_TRUE(restorer.WaitForExit(code)) << "the restorer is still running after \"Salir\"; window "
                                            << (IsWindow(restorer.Window()) ? "still there" : "gone");
    EXPECT_EQ(code, 0u);
}

} // namespace
