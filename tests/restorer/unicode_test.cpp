// Names of any script through the real restorer, under the ANSI code page the test is run with (1252 or 932, named
// by FRAGMO_EXPECT_ACP): patched by the splitter's own writer, it rebuilds each file under its exact name, also in a
// folder whose path passes the classic limit; with its name block cleared it restores from the ANSI field when the
// name has an exact form there, and otherwise fails without creating anything, never taking another file's parts.
#include <gtest/gtest.h>

#include "restorer_driver.h"
#include "unicode_names.h"
#include "splitter/Thread/RestorerEmission.h"
#include "winui/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using namespace restorer_test;

const std::wstring kDone = L"Archivo Restaurado\nSe ha comprobado que es idéntico al original.";
const std::wstring kFailed = L"Se produjo un fallo a la hora de restaurar el archivo";

std::wstring Wide(const std::string& text) {
    return winui::Widen(text);
}

// Files and folders by their wide names, through the shared helpers, which take any name at any length.
void WriteWide(const std::wstring& path, const Bytes& bytes) {
    WriteBytes(winui::Narrow(path), bytes);
}

Bytes ReadWide(const std::wstring& path) {
    return ReadBytes(winui::Narrow(path));
}

// Every name in a folder (UTF-8), sorted.
std::vector<std::string> SortedNames(const std::wstring& folder) {
    std::vector<std::string> names = test_support::FolderNames(winui::Narrow(folder));
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder under the system's temporary folder, nested below depth folders of levelLength letters each;
// removed with everything in it at the end.
class WideFolder {
public:
    explicit WideFolder(int depth = 0, std::size_t levelLength = 100) : top_(new TempDir) {
        path_ = Wide(top_->path());
        for (int i = 0; i < depth; ++i) {
            path_ += L"\\" + std::wstring(levelLength, static_cast<wchar_t>(L'a' + i));
            CreateDirectoryW(winui::SystemPath(winui::Narrow(path_)).c_str(), nullptr);
        }
    }
    WideFolder(const WideFolder&) = delete;
    WideFolder& operator=(const WideFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::unique_ptr<TempDir> top_; // removed with everything below it
    std::wstring path_;
};

// Whether name has an exact form in the ANSI code page: no character left out or mapped to a look-alike.
bool HasExactAnsiForm(const std::wstring& name) {
    return unicode_test::HasExactAnsiForm(winui::Narrow(name));
}

std::uint32_t Crc32Of(const Bytes& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Three parts of name in folder, and a restorer for them patched by the splitter's writer; the joined bytes.
Bytes WritePartsAndRestorer(const WideFolder& folder, const std::wstring& name, const std::wstring& exe) {
    Bytes joined;
    const std::size_t sizes[] = {40000, 40000, 1234};
    for (std::size_t i = 0; i < 3; ++i) {
        Bytes part = Pattern(sizes[i], static_cast<std::uint32_t>(i + 7));
        WriteWide(folder / (name + L"." + std::to_wstring(i)), part);
        joined.insert(joined.end(), part.begin(), part.end());
    }
    Bytes image = ReadBytes(TemplatePath());
    PatchRestorerImage(image.data(), name, 3, FileCheck{static_cast<std::int64_t>(joined.size()), Crc32Of(joined)});
    WriteWide(exe, image);
    return joined;
}

// Clicks "Restaurar" and returns the box's text as the system holds it; the box is answered.
std::wstring RestoreAndRead(RestorerProcess& restorer) {
    if (!restorer.Click(kRestaurar))
        return L"(the click did not reach the window)";
    Box box = restorer.WaitForBox();
    if (box.window == nullptr)
        return L"(no box)";
    std::wstring text = WideBoxText(box.window);
    restorer.CloseBox(box);
    return text;
}

TEST(RestorerUnicode, RunsUnderTheExpectedAnsiCodePage) {
    const char* expected = std::getenv("FRAGMO_EXPECT_ACP");
    ASSERT_NE(expected, nullptr) << "FRAGMO_EXPECT_ACP names the code page this run is for";
    EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
}

const wchar_t* const kNames[] = {
    L"año ñandú.txt",       // Spanish, with an exact form in 1252 only
    L"видео.mp4",           // Cyrillic, with an exact form in 932 only
    L"日本語.bin",          // CJK, with an exact form in 932 only
    L"foto \U0001F600.jpg", // an emoji: a surrogate pair, with no ANSI form anywhere
    L"cafő.bin",            // a best-fit mapping would make it cafo.bin
};

class RestorerUnicode : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(RestorerUnicode, RebuildsTheFileUnderItsOwnName) {
    const std::wstring name = GetParam();
    WideFolder folder;
    const std::wstring exe = folder / (L"Restaurador de " + name + L".exe");
    const Bytes joined = WritePartsAndRestorer(folder, name, exe);

    // The ANSI fields hold the exact form, or one whose '?' can open no file.
    const Bytes image = ReadWide(exe);
    const std::string field(image.data() + 7084);
    wchar_t back[600] = {};
    MultiByteToWideChar(CP_ACP, 0, field.data(), static_cast<int>(field.size()), back, 600);
    if (HasExactAnsiForm(name))
        EXPECT_EQ(std::wstring(back), name);
    else
        EXPECT_NE(field.find('?'), std::string::npos) << "the ANSI field of a name without an exact form";

    RestorerProcess restorer(exe, folder.Path());
    ASSERT_NE(restorer.Window(), nullptr) << "the restorer did not start";
    EXPECT_EQ(WideWindowText(restorer.Window()), L"Restaurador de " + name);
    EXPECT_EQ(RestoreAndRead(restorer), kDone);
    EXPECT_EQ(ReadWide(folder / name), joined) << "the rebuilt file under its own name";
}

// A restorer patched only in its three fields (by another tool, or with the name block cleared) reads the ANSI
// name field under the system's code page.
TEST_P(RestorerUnicode, WithoutTheNameBlockRestoresFromTheAnsiFieldOrCreatesNothing) {
    const std::wstring name = GetParam();
    WideFolder folder;
    const std::wstring exe = folder / L"restaurador.exe";
    const Bytes joined = WritePartsAndRestorer(folder, name, exe);
    // The parts of the file that a best-fit mapping would name instead, and the file itself.
    if (name == L"cafő.bin") {
        for (int i = 0; i < 3; ++i)
            WriteWide(folder / (L"cafo.bin." + std::to_wstring(i)), Pattern(40000, 99));
    }
    PatchNameBlock(winui::Narrow(exe), L""); // an ASCII path
    const std::vector<std::string> before = SortedNames(folder.Path());

    RestorerProcess restorer(exe, folder.Path());
    ASSERT_NE(restorer.Window(), nullptr) << "the restorer did not start";
    const std::wstring text = RestoreAndRead(restorer);
    if (HasExactAnsiForm(name)) {
        EXPECT_EQ(WideWindowText(restorer.Window()), L"Restaurador de " + name);
        EXPECT_EQ(text, kDone);
        EXPECT_EQ(ReadWide(folder / name), joined);
    } else {
        EXPECT_EQ(text.rfind(kFailed, 0), 0u) << winui::Narrow(text);
        EXPECT_EQ(SortedNames(folder.Path()), before) << "nothing is created, no other file is rebuilt";
    }
}

INSTANTIATE_TEST_SUITE_P(Names, RestorerUnicode, ::testing::ValuesIn(kNames));

// Parts and a rebuilt file whose paths pass 260 characters: the restorer finds its folder from its own file and
// works there in the form without the classic limit, whatever folder it was started in. (Wine starts no program
// whose own path passes the limit, so the restorer's path stays just under it and the parts' names take them past.)
TEST(RestorerLongPath, RebuildsFilesWhosePathsPassTheClassicLimit) {
    WideFolder base;
    // The restorer's path at most 259 characters: a folder of the letters that remain (a digit more in the
    // folder's number is allowed for).
    WideFolder folder(1, MAX_PATH - 1 - (base.Path().size() + 1) - std::wstring(L"\\\\r.exe").size());
    const std::wstring exe = folder / L"r.exe";
    ASSERT_LT(exe.size(), static_cast<std::size_t>(MAX_PATH));
    const std::wstring name = L"año ñandú " + std::wstring(60, L'x') + L".txt";
    ASSERT_GT((folder / name).size(), 300u);
    const Bytes joined = WritePartsAndRestorer(folder, name, exe);
    RestorerProcess restorer(exe, std::wstring());
    ASSERT_NE(restorer.Window(), nullptr) << "the restorer did not start";
    EXPECT_EQ(RestoreAndRead(restorer), kDone);
    EXPECT_EQ(ReadWide(folder / name), joined);
}

} // namespace
