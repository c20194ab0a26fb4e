// Building texts in a fixed buffer without a C runtime: part names and the engine's messages.
#pragma once

class TextBuilder {
public:
    TextBuilder(char* buffer, unsigned capacity) : buffer_(buffer), capacity_(capacity) { buffer_[0] = 0; }
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    // Appends as much as fits; the text stays NUL-terminated.
    TextBuilder& Add(const char* text);
    TextBuilder& AddDecimal(unsigned value);
    const char* Text() const { return buffer_; }
    unsigned Length() const { return length_; }

private:
    char* buffer_;
    unsigned capacity_;
    unsigned length_ = 0;
};

// A part's name: the file's name, a point and the index in decimal without leading zeros.
void MakePartName(TextBuilder& out, const char* fileName, unsigned index);
