// The globe carried as JPEG, decoded by the system's imaging component from memory as the program does, held
// to the 24-bit picture it was made from: every scale the same size, on average within 3 of 255 per channel
// and no channel of any pixel off by more than 64 (the stars' hard edges are where JPEG strays most: about 48
// at quality 90). A wrong or shifted picture, channels swapped or rows upside down, is off by far more.
#include <gtest/gtest.h>

#include "winui/Picture.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& name) {
    // The source tree, a Unix path, through wine's drive of the Unix root.
    std::ifstream in("Z:" FRAGMO_SOURCE_DIR "/resources/app/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t Read32(const std::vector<std::uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgr; // rows from the top
};

// A 24-bit bottom-up BMP file as draw_pictures.py writes it.
Pixels FromBmp(const std::vector<std::uint8_t>& file) {
    Pixels p;
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || file[28] != 24)
        return p;
    const size_t offset = Read32(file, 10);
    p.width = static_cast<int>(Read32(file, 18));
    p.height = static_cast<int>(Read32(file, 22));
    const size_t stride = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
    if (file.size() < offset + stride * static_cast<size_t>(p.height))
        return Pixels{};
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* row = file.data() + offset + stride * static_cast<size_t>(p.height - 1 - y);
        p.bgr.insert(p.bgr.end(), row, row + p.width * 3);
    }
    return p;
}

Pixels FromBitmap(HBITMAP bitmap) {
    Pixels p;
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof info, &info))
        return p;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    std::vector<std::uint8_t> bgra(static_cast<size_t>(info.bmWidth) * info.bmHeight * 4);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, info.bmHeight, bgra.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != info.bmHeight)
        return p;
    p.width = info.bmWidth;
    p.height = info.bmHeight;
    for (size_t i = 0; i < bgra.size(); i += 4)
        p.bgr.insert(p.bgr.end(), bgra.begin() + static_cast<std::ptrdiff_t>(i),
                     bgra.begin() + static_cast<std::ptrdiff_t>(i) + 3);
    return p;
}

class Globe : public testing::TestWithParam<const char*> {};

TEST_P(Globe, DecodesWithinTheToleranceOfItsSource) {
    const std::string name = GetParam();
    const Pixels source = FromBmp(ReadFile(name + ".bmp"));
    ASSERT_GT(source.width, 0) << name << ".bmp unreadable";
    const std::vector<std::uint8_t> jpeg = ReadFile(name + ".jpg");
    ASSERT_FALSE(jpeg.empty()) << name << ".jpg unreadable";

    HBITMAP bitmap = winui::DecodePicture(jpeg.data(), jpeg.size());
    ASSERT_NE(bitmap, nullptr);
    const Pixels decoded = FromBitmap(bitmap);
    DeleteObject(bitmap);
    ASSERT_EQ(decoded.width, source.width);
    ASSERT_EQ(decoded.height, source.height);
    ASSERT_EQ(decoded.bgr.size(), source.bgr.size());

    std::uint64_t sum = 0;
    int worst = 0;
    for (size_t i = 0; i < source.bgr.size(); ++i) {
        const int d = std::abs(int{decoded.bgr[i]} - int{source.bgr[i]});
        sum += static_cast<std::uint64_t>(d);
        worst = d > worst ? d : worst;
    }
    const double mean = static_cast<double>(sum) / static_cast<double>(source.bgr.size());
    std::printf("%s: mean difference %.2f, largest %d (of 255)\n", name.c_str(), mean, worst);
    EXPECT_LE(mean, 3.0) << name;
    EXPECT_LE(worst, 64) << name;
}

INSTANTIATE_TEST_SUITE_P(EachScale, Globe, testing::Values("earth", "earth_125", "earth_150", "earth_200"));

TEST(Picture, BytesThatAreNoPictureGiveNoBitmap) {
    const std::uint8_t junk[] = {0xff, 0xd8, 0xff, 0x00, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(winui::DecodePicture(junk, sizeof junk), nullptr);
    EXPECT_EQ(winui::DecodePicture(nullptr, 0), nullptr);
}

} // namespace
