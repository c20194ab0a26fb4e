// A list of small pictures of one size; owns the HIMAGELIST.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

namespace winui {

class ImageList {
public:
    // The size of each picture in pixels at 96 dpi.
    ImageList(int width, int height);
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    // Adds the pictures of a bitmap resource laid side by side, drawn at the scale nearest to the list's DPI;
    // `transparent` marks the see-through colour. Returns the index of the first, or -1.
    int AddResource(const char* name, COLORREF transparent);
    // Makes the list again for pictures at `dpi`, with the same resources; Handle() changes when it does.
    void SetDpi(UINT dpi);
    int Count() const;
    void Draw(int index, HDC dc, int x, int y, bool disabled = false) const;
    // The size of each picture at the list's DPI.
    int Width() const { return scaledWidth_; }
    int Height() const { return scaledHeight_; }

    HIMAGELIST Handle() const { return list_; }

private:
    int Load(const char* name, COLORREF transparent);

    HIMAGELIST list_ = nullptr;
    int width_, height_;
    int scaledWidth_, scaledHeight_;
    UINT dpi_ = 96;
    std::vector<std::pair<std::string, COLORREF>> resources_;
};

} // namespace winui
