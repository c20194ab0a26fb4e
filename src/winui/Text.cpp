#include "winui/Text.h"

#include "winui/DecimalDigits.h"
#include "winui/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cmath>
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

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The whole of [first, last) as a decimal number: a minus sign at most, digits with at most one point (a digit on
// at least one side of it), then an exponent if any ("e" or "E", a sign at most, digits). False when the text is
// something else or when the number is beyond the largest double or too small to tell from zero.
bool ReadDecimal(const char* first, const char* last, double& value) {
    bool negative = first != last && *first == '-';
    if (negative)
        ++first;
    std::string digits;
    long long exponent = 0;
    for (; first != last && IsDigit(*first); ++first)
        digits += *first;
    if (first != last && *first == '.')
        for (++first; first != last && IsDigit(*first); ++first, --exponent)
            digits += *first;
    if (digits.empty())
        return false;
    if (first != last && (*first == 'e' || *first == 'E')) {
        ++first;
        bool negativeExponent = first != last && *first == '-';
        if (first != last && (*first == '+' || *first == '-'))
            ++first;
        if (first == last)
            return false;
        // Beyond a billion the exponent decides alone: no typed number has that many digits to make up for it.
        long long written = 0;
        for (; first != last && IsDigit(*first); ++first)
            written = std::min(written * 10 + (*first - '0'), 1000000000LL);
        exponent += negativeExponent ? -written : written;
    }
    if (first != last)
        return false;
    double magnitude = 0;
    if (!DecimalToDouble(digits, exponent, magnitude))
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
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
    // 15 significant digits first; their power of ten decides between fixed and scientific.
    SignificantDigits significant = ToSignificantDigits(value, 15);
    int exponent = significant.exponent;
    bool negative = std::signbit(value);
    std::string digits = significant.digits;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1)
            out += '.' + digits.substr(1);
        // A sign always and at least two digits: E+15, E-06, E+308.
        int size = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        out += (size < 10 ? "0" : "") + std::to_string(size);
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
// Two decimals, the whole part unlimited and unpadded, a sign on every negative value: "-0.00" for -0.001.
std::string FixedTwo(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    std::string digits = ScaledDigits(value, 2);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    size_t point = digits.size() - 2;
    return (std::signbit(value) ? "-" : "") + digits.substr(0, point) + '.' + digits.substr(point);
}

std::string Grouped2(double value, char decimalSeparator, std::string_view thousandSeparator) {
    std::string text = FixedTwo(value);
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
    if (!ReadDecimal(first, last, parsed))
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
