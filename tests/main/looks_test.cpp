// The main window's looks, held fixed: each control in each of its states (disabled, enabled, under the pointer,
// pressed, every page of the strip) is taken from the screen and compared with the picture it had when these
// figures were recorded. No control has the keyboard focus while it is taken, so no focus frame is in the
// pictures. FRAGMO_RECORD_LOOKS=1 prints the table afresh; a picture that differs is saved as a BMP file in the
// working folder for a look.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "mouse_input.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using main_test::MainWindowTest;
using main_test::Settle;

// The pixels of a window's rectangle of the screen, one 32-bit value each, rows from the top.
std::vector<std::uint32_t> ScreenPixels(HWND window, int& width, int& height) {
    RECT rect;
    GetWindowRect(window, &rect);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info{sizeof info, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

// FNV-1a over the size and the pixels.
std::uint64_t Fingerprint(const std::vector<std::uint32_t>& pixels, int width, int height) {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint32_t>(width));
    mix(static_cast<std::uint32_t>(height));
    for (std::uint32_t pixel : pixels)
        mix(pixel);
    return hash;
}

void SaveBmp(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
    BITMAPINFOHEADER info{sizeof info, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const DWORD bytes = static_cast<DWORD>(pixels.size() * 4);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof info + bytes), 0, 0,
                          sizeof(BITMAPFILEHEADER) + sizeof info};
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::fwrite(pixels.data(), 1, bytes, out);
    std::fclose(out);
}

// The recorded pictures: state and control, then the fingerprint.
const std::map<std::string, std::uint64_t> kRecorded = {
    {"start/window", 0x89d6614c3e139614ull},    {"start/strip", 0x557aec7e2e241428ull},
    {"start/file", 0xd129b524eedf67a9ull},      {"start/folder", 0xfc240c1decf5d42cull},
    {"start/sizes", 0xce5f1970966589ffull},     {"start/size", 0x70a41a3e6dcebc15ull},
    {"start/bytes", 0xa7d7912ac34ca8d2ull},     {"start/kb", 0x13124591428267f4ull},
    {"start/mg", 0x76727a98236bdf94ull},        {"start/original", 0xd92b2a55987c92f7ull},
    {"start/add", 0x53c382fce9f0936aull},       {"start/clear", 0x18c7215819d7e351ull},
    {"start/split", 0x278d9de2336a754eull},     {"start/close", 0x46072d4ac262506aull},
    {"start/list", 0x525fe69c5c0b20f4ull},      {"start/mail", 0x2e7be6e2700a3354ull},
    {"start/web", 0x88dae834f749e708ull},       {"start/status", 0x814ce070a12bfdcfull},
    {"help/window", 0x0ba6c8be9fad5a0full},     {"help/strip", 0x0f814bf1ff155347ull},
    {"help/memo", 0xb402e2f1d7beff66ull},       {"history/window", 0xfffcca0dbfa49e7dull},
    {"history/strip", 0xa5bb12c12332269dull},   {"history/memo", 0xee1ff17d75a4054dull},
    {"picked/strip", 0x750819414ccef2c3ull},    {"picked/file", 0xd129b524eedf67a9ull},
    {"picked/folder", 0xfc240c1decf5d42cull},   {"picked/sizes", 0x9b9f862dc3c2ef72ull},
    {"picked/size", 0x7dd54023e7a09d63ull},     {"picked/bytes", 0x342070014f796c9eull},
    {"picked/kb", 0xf1568d382aff871full},       {"picked/mg", 0x76727a98236bdf94ull},
    {"picked/original", 0x04287194e276a527ull}, {"picked/add", 0xd40b099f08323d0cull},
    {"picked/clear", 0x18c7215819d7e351ull},    {"picked/split", 0x278d9de2336a754eull},
    {"picked/close", 0x46072d4ac262506aull},    {"picked/list", 0x525fe69c5c0b20f4ull},
    {"picked/mail", 0x2e7be6e2700a3354ull},     {"picked/web", 0x88dae834f749e708ull},
    {"picked/status", 0x814ce070a12bfdcfull},   {"listed/add", 0x53c382fce9f0936aull},
    {"listed/clear", 0xb609291bfb227846ull},    {"listed/split", 0x6c88711ea411d36aull},
    {"listed/size", 0x70a41a3e6dcebc15ull},     {"hot/add", 0xa1d12243cef1fe53ull},
    {"hot/folder", 0x00af5763463cb0dbull},      {"hot/close", 0x963e67cf507300a1ull},
    {"hot/mail", 0x101abebf2cec4dc7ull},        {"hot/web", 0x0cefc922e0725a90ull},
    {"pressed/add", 0x0306c22c918a00a3ull},     {"pressed/folder", 0x2ea7cd4680c7c327ull},
    {"pressed/close", 0x3120f0df970ddec5ull},   {"left/add", 0xd40b099f08323d0cull},
    {"left/mail", 0x2e7be6e2700a3354ull},
};

class Looks : public MainWindowTest {
protected:
    void SetUp() override {
        // The pointer in a corner of the screen before the window comes up, where no control lies.
        test_input::MovePointerTo(GetDesktopWindow(), 0, 0);
        MainWindowTest::SetUp();
        SetForegroundWindow(form->hwnd());
        Park();
    }

    // The pointer away from every control, and the focus nowhere.
    void Park() {
        test_input::MovePointerTo(form->hwnd(), 2, 412);
        SetFocus(nullptr);
        Settle(150);
    }

    // Compares what the screen shows of each control with its recorded picture.
    void Expect(const std::string& state, const std::vector<std::pair<std::string, HWND>>& controls) {
        SetFocus(nullptr);
        Settle(100);
        for (const auto& [name, window] : controls) {
            const std::string key = state + "/" + name;
            int width = 0, height = 0;
            std::vector<std::uint32_t> pixels = ScreenPixels(window, width, height);
            const std::uint64_t seen = Fingerprint(pixels, width, height);
            if (std::getenv("FRAGMO_RECORD_LOOKS")) {
                std::printf("    {\"%s\", 0x%016llxull},\n", key.c_str(), static_cast<unsigned long long>(seen));
                SaveBmp("looks_" + state + "_" + name + ".bmp", pixels, width, height);
                continue;
            }
            auto recorded = kRecorded.find(key);
            ASSERT_NE(recorded, kRecorded.end()) << key << " has no recorded picture";
            EXPECT_EQ(seen, recorded->second)
                << key << " looks different; saved as looks_" << state << "_" << name << ".bmp";
            if (seen != recorded->second)
                SaveBmp("looks_" + state + "_" + name + ".bmp", pixels, width, height);
        }
    }

    // Every control of the first page and of the window itself, and the whole window.
    std::vector<std::pair<std::string, HWND>> FirstPage() const {
        return {{"window", form->hwnd()},
                {"strip", form->Paginas.hwnd()},
                {"file", form->FileEdt.hwnd()},
                {"folder", form->FindFileBtn.hwnd()},
                {"sizes", form->GroupBox1.hwnd()},
                {"size", form->ComboBox1.hwnd()},
                {"bytes", form->RadioButton1.hwnd()},
                {"kb", form->RadioButton2.hwnd()},
                {"mg", form->RadioButton3.hwnd()},
                {"original", form->GroupBox2.hwnd()},
                {"add", form->AddBtn.hwnd()},
                {"clear", form->ClearListBtn.hwnd()},
                {"split", form->SplitBtn.hwnd()},
                {"close", form->CloseBtn.hwnd()},
                {"list", form->ArchivosList.hwnd()},
                {"mail", form->MailLbl.hwnd()},
                {"web", form->WebLbl.hwnd()},
                {"status", form->StatusBar1.hwnd()}};
    }

    // The pointer on a control, then (pressed) the left button down on it; the button goes up outside it. Each
    // waits until the control has taken the state in.
    void Hover(HWND control, bool pressed) {
        RECT client;
        GetClientRect(control, &client);
        test_input::MovePointerTo(control, client.right / 2, client.bottom / 2);
        auto* button = dynamic_cast<winui::FlatButton*>(winui::Window::FromHandle(control));
        auto* link = dynamic_cast<winui::Label*>(winui::Window::FromHandle(control));
        EXPECT_TRUE(test_support::PumpUntil(
            [&] { return button ? button->IsHot() : link && link->TextColour() == RGB(128, 0, 128); }, 5000))
            << "the control did not light up under the pointer";
        if (pressed) {
            test_input::PressLeft(true);
            EXPECT_TRUE(test_support::PumpUntil([&] { return GetCapture() == control; }, 5000))
                << "the button did not take the press";
        }
        Settle(150);
    }
    void Leave(bool pressed) {
        test_input::MovePointerTo(form->hwnd(), 2, 412);
        if (pressed)
            test_input::PressLeft(false);
        Settle(150);
    }
};

TEST_F(Looks, EveryPageAndEveryControlAtRestPickedAndListed) {
    Expect("start", FirstPage());
    for (int tab : {TMainForm::kAyudaPage, TMainForm::kHistoriaPage}) {
        const bool help = tab == TMainForm::kAyudaPage;
        form->Paginas.SetActiveTab(tab);
        Expect(help ? "help" : "history", {{"window", form->hwnd()},
                                           {"strip", form->Paginas.hwnd()},
                                           {"memo", help ? form->Memo3.hwnd() : form->Memo4.hwnd()}});
    }
    form->Paginas.SetActiveTab(0);

    const std::string path = main_test::MakeFile(dir, "picture.bin", 300000);
    Pick(path);
    Park();
    // The path differs from run to run: the box is taken empty, the rest as picking left it.
    form->FileEdt.SetText("");
    form->ComboBox1.SetText("100");
    std::vector<std::pair<std::string, HWND>> picked = FirstPage();
    picked.erase(picked.begin());
    Expect("picked", picked);

    form->FileEdt.SetText(path);
    Add();
    Park();
    Expect("listed", {{"add", form->AddBtn.hwnd()},
                      {"clear", form->ClearListBtn.hwnd()},
                      {"split", form->SplitBtn.hwnd()},
                      {"size", form->ComboBox1.hwnd()}});
}

TEST_F(Looks, ButtonsAndLinksUnderThePointerAndPressed) {
    form->FileEdt.SetText(main_test::MakeFile(dir, "picture.bin", 3000));
    Settle();
    struct Case {
        const char* name;
        HWND control;
    };
    const Case cases[] = {{"add", form->AddBtn.hwnd()},
                          {"folder", form->FindFileBtn.hwnd()},
                          {"close", form->CloseBtn.hwnd()},
                          {"mail", form->MailLbl.hwnd()},
                          {"web", form->WebLbl.hwnd()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hover(c.control, false);
        Expect("hot", {{c.name, c.control}});
        Leave(false);
    }
    for (const Case& c : {cases[0], cases[1], cases[2]}) {
        SCOPED_TRACE(c.name);
        Hover(c.control, true);
        Expect("pressed", {{c.name, c.control}});
        Leave(true);
    }
    Expect("left", {{"add", form->AddBtn.hwnd()}, {"mail", form->MailLbl.hwnd()}});
}

} // namespace
