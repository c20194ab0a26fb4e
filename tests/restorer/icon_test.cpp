// The restorer's file icon as the system shows it: every image of MAINICON, 16 to 64 pixels, loaded from the
// built template at its own size and drawn, is its design as resources/restorer/draw_pictures.py draws it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

const int kSizes[] = {16, 20, 24, 32, 40, 48, 64};
// What the script's pictures show behind the icon's transparent pixels.
constexpr COLORREF kBehind = RGB(255, 0, 255);
// RT_GROUP_ICON and RT_ICON, as the wide functions take them.
const wchar_t* const kIconGroup = MAKEINTRESOURCEW(14);
const wchar_t* const kIconImage = MAKEINTRESOURCEW(3);

std::vector<COLORREF> PixelsOf(HDC dc, int size) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    return pixels;
}

// The icon drawn over kBehind, as a window or a folder view draws it.
std::vector<COLORREF> Shown(HICON icon, int size) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ previous = SelectObject(memory, canvas);
    HBRUSH behind = CreateSolidBrush(kBehind);
    const RECT all = {0, 0, size, size};
    FillRect(memory, &all, behind);
    DeleteObject(behind);
    DrawIconEx(memory, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    std::vector<COLORREF> pixels = PixelsOf(memory, size);
    SelectObject(memory, previous);
    DeleteObject(canvas);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

std::vector<COLORREF> Designed(int size) {
    const std::string path = std::string(FRAGMO_ICON_DIR) + "/icon_" + std::to_string(size) + ".bmp";
    HBITMAP picture = static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (picture == nullptr)
        return {};
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, picture);
    std::vector<COLORREF> pixels = PixelsOf(memory, size);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(picture);
    return pixels;
}

TEST(RestorerIcon, EveryImageShowsItsDesignAtItsOwnSize) {
    const std::string path = std::string(FRAGMO_DIST_DIR) + "/restorer.exe";
    HMODULE image = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr) << path;
    for (int size : kSizes) {
        SCOPED_TRACE(size);
        // The group's own image of that size, not another one scaled: LoadImage takes the best match.
        const int id = LookupIconIdFromDirectoryEx(
            static_cast<BYTE*>(LockResource(LoadResource(image, FindResourceW(image, L"MAINICON", kIconGroup)))), TRUE,
            size, size, LR_DEFAULTCOLOR);
        HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(id), kIconImage);
        ASSERT_NE(found, nullptr);
        HICON icon =
            CreateIconFromResourceEx(static_cast<BYTE*>(LockResource(LoadResource(image, found))),
                                     SizeofResource(image, found), TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr) << "the image of " << size << " pixels does not load";
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        const std::vector<COLORREF> designed = Designed(size);
        ASSERT_EQ(designed.size(), static_cast<std::size_t>(size * size)) << "no design drawn for " << size;
        const std::vector<COLORREF> shown = Shown(icon, size);
        int differences = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            differences += shown[i] != designed[i] ? 1 : 0;
        EXPECT_EQ(differences, 0) << "the " << size << "-pixel image does not show its design";
        DestroyIcon(icon);
    }
    FreeLibrary(image);
}

} // namespace
