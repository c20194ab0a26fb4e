// Draws the pictures of docs/: the three pages of the main window and the progress dialog during a run; with a
// name after the folder, the "Programa" page alone under that name (started at another display scale).
// Not a test; docs/make_screenshots.sh runs it under wine64 with a virtual display.
#include <gtest/gtest.h>

#include "main_window_driver.h"
#include "split_fixture.h"
#include "splitter/Partir/Partir.h"
#include "splitter/Thread/Sidecars.h"

#include <algorithm>

#include <cstdio>

namespace {

// Saves what the screen shows of a window as a 24-bit BMP file.
bool Capture(HWND window, const std::string& path) {
    RECT rect;
    GetWindowRect(window, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info{sizeof info, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    int stride = (width * 3 + 3) & ~3;
    std::vector<char> pixels(static_cast<size_t>(stride) * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof info + pixels.size()), 0, 0,
                          sizeof(BITMAPFILEHEADER) + sizeof info};
    FILE* out = _wfopen(winui::SystemPath(path).c_str(), L"wb");
    if (!out)
        return false;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::fwrite(pixels.data(), 1, pixels.size(), out);
    std::fclose(out);
    return true;
}

void Wait(int ms) {
    DWORD until = GetTickCount() + static_cast<DWORD>(ms);
    test_support::PumpUntil([&] { return GetTickCount() >= until; }, ms + 1000);
}

} // namespace

int main(int argc, char** argv) {
    std::string outFolder = argc > 1 ? argv[1] : ".";
    const std::string programaOnly = argc > 2 ? argv[2] : "";
    winui::Application::Instance().Initialize();
    winui::Application::Instance().SetTitle("Fragmo XL");
    test_support::TempDir dir;
    TMainForm form;
    TPartirFrm partir(form, form.ArchivosList,
                      [&form](int panel, const std::string& text) { form.StatusBar1.SetPanelText(panel, text); });
    form.SetPartirFrm([&partir] { partir.ShowModal(); });
    form.Show();

    // Two files in the list, a third picked with its size shown, all through the file-open dialog.
    main_test::DialogScript script(GetCurrentThreadId());
    for (const char* name : {"vacaciones.avi", "copia.zip", "fotos.tar"}) {
        script.Open(main_test::MakeFile(dir, name, 40 * 1048576LL + 12345));
        test_input::MessageClick(form.FindFileBtn.hwnd());
        test_support::PumpUntil([&] { return script.AllDone(); });
        // The floppy preset for the two in the list; a typed size for the picked one.
        if (name[0] == 'f') {
            form.ComboBox1.SetText("100");
        } else {
            form.ComboBox1.SetItemIndex(0);
            form.AddBtnClick();
        }
    }
    // The pointer out of the way, so no button is drawn as under it.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    Wait(800);
    Capture(form.hwnd(), outFolder + "\\" + (programaOnly.empty() ? "main_programa" : programaOnly) + ".bmp");
    if (!programaOnly.empty()) {
        script.Stop();
        return 0;
    }
    for (int tab : {TMainForm::kAyudaPage, TMainForm::kHistoriaPage}) {
        form.Paginas.SetActiveTab(tab);
        Wait(500);
        Capture(form.hwnd(), outFolder + (tab == TMainForm::kAyudaPage ? "\\main_ayuda.bmp" : "\\main_historia.bmp"));
    }
    // A set cut by another tool, numbered from 001, with its checksum file, found from its middle part.
    {
        const std::vector<char> bytes = test_support::Pattern(2500000, 5);
        const std::string name = "copia de seguridad.tar";
        for (int n = 0; n < 3; ++n) {
            const size_t begin = static_cast<size_t>(n) * 1000000, end = std::min(bytes.size(), begin + 1000000);
            test_support::WriteBytes(
                dir / (name + ".00" + std::to_string(n + 1)),
                std::vector<char>(bytes.begin() + static_cast<long>(begin), bytes.begin() + static_cast<long>(end)));
        }
        Sha256 sha;
        sha.Update(bytes.data(), bytes.size());
        test_support::WriteBytes(dir / (name + ".sha256"), [&] {
            const std::string line = HexDigest(sha.Final()) + "  " + name + "\n";
            return std::vector<char>(line.begin(), line.end());
        }());
        form.Paginas.SetActiveTab(TMainForm::kUnirPage);
        form.TakeJoinFile(dir / (name + ".002"));
        Wait(500);
        Capture(form.hwnd(), outFolder + "\\main_unir.bmp");
    }
    form.Paginas.SetActiveTab(TMainForm::kProgramaPage);

    // A run held in the middle of its first file while the dialog is captured.
    split_test::ScriptedPrompts prompts;
    prompts.folders = {dir.path(), dir.path()};
    SplitWorkerOptions options;
    options.prompts = &prompts;
    options.probe = [](const SplitProbe& probe) {
        if (probe.point == SplitProbe::Point::PartStart && probe.row == 0 && probe.part == 12)
            Sleep(2500);
    };
    partir.SetWorkerOptions(std::move(options));
    SetTimer(nullptr, 0, 1800, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        HWND dialog = FindWindowW(nullptr, L"PartirFrm");
        if (dialog)
            Capture(GetAncestor(dialog, GA_ROOT),
                    std::string(getenv("FRAGMO_SHOTS") ? getenv("FRAGMO_SHOTS") : ".") + "\\partir.bmp");
    });
    form.SplitBtnClick();
    Wait(300);
    script.Stop();
    return 0;
}
