// A list of small pictures of one size; owns the HIMAGELIST.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace winui {

class ImageList {
public:
    ImageList(int width, int height);
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    // Adds the pictures of a bitmap resource laid side by side; `transparent` marks the see-through colour.
    // Returns the index of the first, or -1.
    int AddResource(const char* name, COLORREF transparent);
    int Count() const;
    void Draw(int index, HDC dc, int x, int y, bool disabled = false) const;

    HIMAGELIST Handle() const { return list_; }

private:
    HIMAGELIST list_ = nullptr;
};

} // namespace winui
