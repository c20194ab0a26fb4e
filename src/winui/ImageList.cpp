#include "winui/ImageList.h"

#include "winui/Gdi.h"

namespace winui {

ImageList::ImageList(int width, int height) {
    list_ = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 4, 4);
}

ImageList::~ImageList() {
    if (list_)
        ImageList_Destroy(list_);
}

int ImageList::AddResource(const char* name, COLORREF transparent) {
    Bitmap bitmap(LoadBitmapResource(name));
    if (!bitmap || !list_)
        return -1;
    // The list keeps a copy of the pictures.
    return ImageList_AddMasked(list_, bitmap.get(), transparent);
}

int ImageList::Count() const {
    return list_ ? ImageList_GetImageCount(list_) : 0;
}

void ImageList::Draw(int index, HDC dc, int x, int y, bool disabled) const {
    if (!list_)
        return;
    ImageList_DrawEx(list_, index, dc, x, y, 0, 0, CLR_NONE, CLR_NONE,
                     ILD_TRANSPARENT | (disabled ? ILD_BLEND50 : ILD_NORMAL));
}

} // namespace winui
