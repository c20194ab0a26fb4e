// Building texts in a fixed buffer without a C runtime: part names and the engine's messages.
#pragma once

#include <stdint.h>

class TextBuilder {
public:
    TextBuilder(char* buffer, unsigned capacity) : buffer_(buffer), capacity_(capacity) { buffer_[0] = 0; }
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    // Appends as much as fits; the text stays NUL-terminated.
    TextBuilder& Add(const char* text);
    // Decimal digits without leading zeros or separators.
    TextBuilder& AddDecimal(uint64_t value);
    const char* Text() const { return buffer_; }
    unsigned Length() const { return length_; }

private:
    char* buffer_;
    unsigned capacity_;
    unsigned length_ = 0;
};

// A part's name: the file's name, a point and the index in decimal without leading zeros.
void MakePartName(TextBuilder& out, const char* fileName, unsigned index);
