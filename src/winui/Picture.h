// Compressed pictures (JPEG, PNG …) decoded by the system's imaging component into bitmaps GDI draws.
#pragma once

#include <windows.h>

#include <cstddef>

namespace winui {

// The picture held in `size` bytes at `data`, as a 32-bit top-down DIB section; nullptr when it cannot be
// decoded. The caller owns the bitmap.
HBITMAP DecodePicture(const void* data, std::size_t size);

} // namespace winui
