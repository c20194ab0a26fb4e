/*
 * Decodes a compressed picture held in memory into a 32-bit top-down DIB section, using the
 * Windows Imaging Component. DecodePicture first sets up COM for the thread and creates the
 * factory. It then wraps the bytes in a stream, decodes the first frame, converts it to the pixel
 * format below and copies the pixels into a new bitmap. Every failing step returns nullptr, and
 * ComPtr and ComScope undo their parts as the scope ends.
 */
#include "winui/Picture.h"

#include <objbase.h>
#include <wincodec.h>

namespace winui {

namespace {

// The imaging component's factory and the pixel format asked of it, spelled here so the program imports
// nothing from windowscodecs.dll: the factory comes from CoCreateInstance at run time.
constexpr CLSID kImagingFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
constexpr GUID kBgr32 = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0e}};

// Owns one reference to a COM interface. put() hands the empty slot to a creating call, and the
// destructor releases the reference; copying is barred so no reference is released twice.
template <typename T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p_)
            p_->Release();
    }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    T** put() { return &p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// COM for this thread while the picture is decoded; a thread that has it already keeps it.
class ComScope {
public:
    // S_FALSE, returned to a thread that already has COM in this mode, counts as success and is
    // balanced by the destructor. A thread in another apartment mode gets a failure and no
    // CoUninitialize.
    ComScope() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (ok_)
            CoUninitialize();
    }

private:
    bool ok_;
};

} // namespace

HBITMAP DecodePicture(const void* data, std::size_t size) {
    // The upper bound keeps the size within the DWORD that the stream takes.
    if (!data || size == 0 || size > 0x7fffffff)
        return nullptr;
    // Declared before the interface pointers, so it is destroyed after them and every Release runs
    // before CoUninitialize.
    ComScope com;
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(kImagingFactory, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                                reinterpret_cast<void**>(factory.put()))))
        return nullptr;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    // The stream reads the caller's bytes in place. Every object that reads them is released
    // before return, so the bytes need only live through the call. Only frame 0 of a picture with
    // several frames is decoded.
    if (FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), static_cast<DWORD>(size))) ||
        FAILED(
            factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) || FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), kBgr32, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return nullptr;
    UINT width = 0, height = 0;
    // The 0x4000 cap bounds the buffer: at 16384 by 16384 the stride is 65536 bytes and the whole
    // copy 2^30 bytes, which still fits the UINT arguments of CopyPixels.
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > 0x4000 || height > 0x4000)
        return nullptr;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = static_cast<LONG>(width);
    // A negative height makes the rows run top-down, the order in which CopyPixels writes them.
    header.bmiHeader.biHeight = -static_cast<LONG>(height);
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    const UINT stride = width * 4;
    // A null rectangle copies the whole picture. At four bytes a pixel the rows need no padding
    // between them.
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

} // namespace winui
