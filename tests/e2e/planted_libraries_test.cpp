// Both programs run from folders that anyone may have put files in: the restorer from a folder of parts (a
// download, a stick), the splitter from wherever it was saved. A library lying there under the name of one the
// program loads (its imports, and those it loads while it runs: the dark title bar's, the dark themes', the
// accessible objects') must never be loaded. Windows looks in the program's folder first for a bare name; wine
// takes its own libraries first unless told otherwise, so the test tells it to take one from the folder first, as
// Windows would. Each program is started in the dark look, which loads the most, and asked for its accessible
// objects; a planted library that is loaded leaves its path in planted.txt.
#include <gtest/gtest.h>

#include "program_driver.h"
#include "restorer_driver.h"
#include "system_looks.h"

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

namespace {

using test_support::Exists;
using test_support::TempDir;

// The system libraries the programs load that are not among those Windows always takes from its own folder.
const char* const kPlantedNames[] = {"comctl32.dll", "dwmapi.dll",  "uxtheme.dll",      "oleacc.dll",
                                     "msimg32.dll",  "propsys.dll", "windowscodecs.dll"};

class PlantedLibrariesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kPlantedNames)
            ASSERT_TRUE(CopyFileA(FRAGMO_PLANTED_LIBRARY, (folder_ / name).c_str(), FALSE)) << name;
        std::string overrides;
        for (const std::string name : kPlantedNames) {
            if (!overrides.empty())
                overrides += ',';
            overrides.append(name, 0, name.find('.'));
        }
        SetEnvironmentVariableA("WINEDLLOVERRIDES", (overrides + "=n,b").c_str());
        looks_.SetAppsDark(true);
    }
    void TearDown() override { SetEnvironmentVariableA("WINEDLLOVERRIDES", nullptr); }

    // Asks every window of the tree for its accessible object, as a screen reader does.
    static void AskAccessibleObjects(HWND window) {
        std::vector<HWND> windows{window};
        EnumChildWindows(
            window,
            [](HWND child, LPARAM list) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
        for (HWND each : windows) {
            IAccessible* object = nullptr;
            if (SUCCEEDED(AccessibleObjectFromWindow(each, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                     reinterpret_cast<void**>(&object))) &&
                object)
                object->Release();
        }
    }

    void ExpectNothingLoaded() {
        const std::string marker = folder_ / "planted.txt";
        if (!Exists(marker))
            return;
        const std::vector<char> said = test_support::ReadBytes(marker);
        ADD_FAILURE() << "loaded from the program's folder: "
                      << winui::Narrow(std::wstring(reinterpret_cast<const wchar_t*>(said.data()),
                                                    said.size() / sizeof(wchar_t)));
    }

    test_looks::SystemLooks looks_;
    TempDir folder_;
};

TEST_F(PlantedLibrariesTest, TheRestorerLoadsNoLibraryFromItsFolder) {
    const std::string exe = folder_ / "Restaurador de fotos.zip.exe";
    ASSERT_TRUE(CopyFileA(restorer_test::TemplatePath().c_str(), exe.c_str(), TRUE));
    restorer_test::PatchRestorer(exe, "Restaurador de fotos.zip", "fotos.zip", 2);
    {
        restorer_test::RestorerProcess restorer(exe, folder_.path());
        ASSERT_NE(restorer.Window(), nullptr);
        AskAccessibleObjects(restorer.Window());
        Sleep(300);
    }
    ExpectNothingLoaded();
}

TEST_F(PlantedLibrariesTest, TheSplitterLoadsNoLibraryFromItsFolder) {
    const std::string exe = folder_ / "FragmoXL.exe";
    ASSERT_TRUE(CopyFileA((std::string(FRAGMO_DIST_DIR) + "/FragmoXL.exe").c_str(), exe.c_str(), TRUE));
    {
        e2e_test::ProgramProcess program(exe, folder_.path());
        ASSERT_TRUE(program.Started());
        HWND main = nullptr;
        ASSERT_TRUE(test_support::WaitUntil(
            [&] { return (main = e2e_test::FindProcessWindow(program.Id(), "Fragmo.TMainForm")) != nullptr; }));
        AskAccessibleObjects(main);
        Sleep(300);
    }
    ExpectNothingLoaded();
}

} // namespace
