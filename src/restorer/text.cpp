#include "text.h"

TextBuilder& TextBuilder::Add(const char* text) {
    while (*text && length_ + 1 < capacity_)
        buffer_[length_++] = *text++;
    buffer_[length_] = 0;
    return *this;
}

TextBuilder& TextBuilder::AddDecimal(unsigned value) {
    char digits[11];
    char* first = digits + sizeof digits - 1;
    *first = 0;
    do {
        *--first = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return Add(first);
}

void MakePartName(TextBuilder& out, const char* fileName, unsigned index) {
    out.Add(fileName).Add(".").AddDecimal(index);
}
