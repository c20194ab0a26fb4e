/*
 * Holds pictures of one size in an image list, remembering every resource added so SetDpi can
 * build the list again at a new scale with the pictures in the same order and indexes.
 */
#include "winui/ImageList.h"

#include "common/Dpi.h"
#include "winui/Gdi.h"

namespace winui {

ImageList::ImageList(int width, int height)
    : width_(width), height_(height), scaledWidth_(width), scaledHeight_(height) {
    // Until SetDpi the list is at the 96-dpi size.
    list_ = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 4, 4);
}

ImageList::~ImageList() {
    if (list_)
        ImageList_Destroy(list_);
}

int ImageList::Load(const char* name, COLORREF transparent) {
    Bitmap bitmap(LoadScaledBitmap(name, dpi_));
    if (!bitmap || !list_)
        return -1;
    // The list keeps a copy of the pictures.
    return ImageList_AddMasked(list_, bitmap.get(), transparent);
}

int ImageList::AddResource(const char* name, COLORREF transparent) {
    // Remembered even when loading fails, so a later SetDpi tries it again.
    resources_.emplace_back(name, transparent);
    return Load(name, transparent);
}

void ImageList::SetDpi(UINT dpi) {
    if (dpi == dpi_ && list_)
        return;
    dpi_ = dpi;
    // The pictures were drawn at a few scales; the list takes the size of the one drawn nearest.
    const UINT pictureDpi = static_cast<UINT>(MulDiv(dpi::PictureScale(dpi), dpi::kBase, 100));
    scaledWidth_ = dpi::Scale(width_, pictureDpi);
    scaledHeight_ = dpi::Scale(height_, pictureDpi);
    if (list_)
        ImageList_Destroy(list_);
    list_ = ImageList_Create(scaledWidth_, scaledHeight_, ILC_COLOR24 | ILC_MASK, 4, 4);
    for (const auto& [name, transparent] : resources_)
        Load(name.c_str(), transparent);
}

int ImageList::Count() const {
    return list_ ? ImageList_GetImageCount(list_) : 0;
}

void ImageList::Draw(int index, HDC dc, int x, int y, bool disabled) const {
    if (!list_)
        return;
    // Disabled pictures are drawn blended at half strength.
    ImageList_DrawEx(list_, index, dc, x, y, 0, 0, CLR_NONE, CLR_NONE,
                     ILD_TRANSPARENT | (disabled ? ILD_BLEND50 : ILD_NORMAL));
}

} // namespace winui
