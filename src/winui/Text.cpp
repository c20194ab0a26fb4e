#include "winui/Text.h"

#include "winui/Utf8.h"

#include <windows.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace winui {

namespace {

// A separator of the user's locale in UTF-8, or fallback when the locale gives none.
std::string LocaleText(LCTYPE type, const char* fallback) {
    wchar_t buffer[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 8) > 1)
        return Narrow(buffer);
    return fallback;
}

// One byte of UTF-8 holds an ASCII separator only; any other (a no-break space) reads as a blank.
char LocaleChar(LCTYPE type, const char* fallback) {
    std::string text = LocaleText(type, fallback);
    return static_cast<unsigned char>(text[0]) < 0x80 ? text[0] : ' ';
}

std::string Grouped2(double value, char decimalSeparator, std::string_view thousandSeparator);

void ReplacePoint(std::string& text, char decimalSeparator) {
    for (char& c : text)
        if (c == '.')
            c = decimalSeparator;
}

} // namespace

char DecimalSeparator() {
    return LocaleChar(LOCALE_SDECIMAL, ".");
}
char ThousandSeparator() {
    return LocaleChar(LOCALE_STHOUSAND, ",");
}

std::string FormatGeneral(double value, char decimalSeparator) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    // 15 significant digits in scientific form first; the exponent decides between fixed and scientific.
    char sci[40];
    std::snprintf(sci, sizeof sci, "%.14e", value);
    std::string text = sci;
    size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    bool negative = text[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1)
            out += '.' + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%+03d", exponent);
        out += tail;
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + '.' + digits.substr(whole);
        }
    }
    ReplacePoint(out, decimalSeparator);
    return out;
}

std::string FormatGeneral(double value) {
    return FormatGeneral(value, DecimalSeparator());
}

std::string FormatGrouped2(double value, char decimalSeparator, char thousandSeparator) {
    return Grouped2(value, decimalSeparator, std::string_view(&thousandSeparator, 1));
}

std::string FormatGrouped2(double value) {
    // The locale's own separator, whole: some are no-break spaces, which take more than one byte.
    return Grouped2(value, DecimalSeparator(), LocaleText(LOCALE_STHOUSAND, ","));
}

namespace {
std::string Grouped2(double value, char decimalSeparator, std::string_view thousandSeparator) {
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.2f", value);
    std::string text = fixed;
    bool negative = text[0] == '-';
    if (negative)
        text.erase(0, 1);
    size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += thousandSeparator;
        grouped += whole[i];
    }
    // "-0,00" reads oddly; a value that rounds to zero is shown unsigned.
    if (negative && text != "0.00")
        grouped = "-" + grouped;
    return grouped + decimalSeparator + text.substr(point + 1);
}
} // namespace

bool TextToFloat(const std::string& text, double& value, char decimalSeparator) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    std::string body = text.substr(begin, end - begin + 1);
    // Only the locale's separator counts as a decimal point; a point in a comma locale is an error.
    bool seenSeparator = false;
    for (char& c : body) {
        if (c == decimalSeparator) {
            if (seenSeparator)
                return false;
            seenSeparator = true;
            c = '.';
        } else if (c == '.') {
            return false;
        }
    }
    for (char c : body)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '+' && c != '-' && c != 'e' && c != 'E')
            return false;
    const char* first = body.c_str();
    const char* last = first + body.size();
    // One sign at most: "+-5" is no number, though the conversion below would take the "-5" after the "+".
    if (*first == '+') {
        ++first;
        if (first != last && (*first == '+' || *first == '-'))
            return false;
    }
    // Digits must stand on at least one side of the separator, and before an exponent.
    if (first == last || (*first == '.' && (first + 1 == last || !std::isdigit(static_cast<unsigned char>(first[1])))))
        return false;
    double parsed = 0;
    auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    value = parsed;
    return true;
}

bool TextToFloat(const std::string& text, double& value) {
    return TextToFloat(text, value, DecimalSeparator());
}

double RoundHalfEven(double value) {
    double lower = std::floor(value);
    double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

} // namespace winui
