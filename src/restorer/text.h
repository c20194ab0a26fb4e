// Building wide texts in a fixed buffer without a C runtime: paths, part names and the engine's messages.
#pragma once

#include <stdint.h>

// Room for the longest path the system takes (with a "\\?\UNC\" prefix), a 512-unit name, a point and ten
// digits.
constexpr unsigned kPathCapacity = 32768 + 8 + 512 + 16;

class TextBuilder {
public:
    TextBuilder(wchar_t* buffer, unsigned capacity) : buffer_(buffer), capacity_(capacity) { buffer_[0] = 0; }
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    // Appends as much as fits; the text stays zero-terminated. Fits() turns false once something was cut.
    TextBuilder& Add(const wchar_t* text);
    // The same for well-formed UTF-8 text of the program's own (every character in the first 65,536, so one unit each),
    // which takes half the room of UTF-16 in the image.
    TextBuilder& AddUtf8(const char* text);
    // Decimal digits without leading zeros or separators.
    TextBuilder& AddDecimal(uint64_t value);
    const wchar_t* Text() const { return buffer_; }
    unsigned Length() const { return length_; }
    bool Fits() const { return fits_; }

private:
    wchar_t* buffer_;
    unsigned capacity_;
    unsigned length_ = 0;
    bool fits_ = true;
};

// A part's name: the file's name, a point and the index in decimal without leading zeros.
void MakePartName(TextBuilder& out, const wchar_t* fileName, unsigned index);
