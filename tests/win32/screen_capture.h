// Pictures of the screen taken when a check fails, so that a failure far away (in CI) shows what was up.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

// The whole screen as a 24-bit BMP file; false when it could not be taken or written.
inline bool SaveScreen(const std::string& path) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);

    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    std::vector<char> pixels(stride * static_cast<std::size_t>(height));
    const bool got = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == height;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!got)
        return false;

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    return out.good();
}

// From now on every failed check of a test saves the screen into folder as "<suite>.<test>-<n>.bmp".
inline void CaptureScreenOnFailure(const std::string& folder) {
    class Capture : public ::testing::EmptyTestEventListener {
    public:
        explicit Capture(std::string folder) : folder_(std::move(folder)) {}
        void OnTestPartResult(const ::testing::TestPartResult& result) override {
            const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
            if (!result.failed() || !test)
                return;
            const std::string path =
                folder_ + "\\" + test->test_suite_name() + "." + test->name() + "-" + std::to_string(++count_) + ".bmp";
            if (SaveScreen(path))
                std::printf("screenshot: %s\n", path.c_str());
        }

    private:
        std::string folder_;
        int count_ = 0;
    };
    if (!folder.empty())
        ::testing::UnitTest::GetInstance()->listeners().Append(new Capture(folder));
}

} // namespace test_support
