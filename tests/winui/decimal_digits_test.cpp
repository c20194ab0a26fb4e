// The exact conversions between doubles and decimal digits behind the number texts: a table of hard cases
// (ties, points halfway between doubles written out exactly and a hair to either side, the ends of the range,
// subnormals, 2^53 and its neighbours, long and zero-filled digit strings), then a seeded random comparison of the
// number texts with the same texts made by the C library's printf and the C++ library's from_chars, which the
// program no longer links.
#include <gtest/gtest.h>

#include "mismatches.h"

#include "winui/DecimalDigits.h"
#include "winui/Text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// ---- The number texts as they were made with the libraries' conversions ----

std::string ReferenceGeneral(double value, char decimalSeparator) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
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
        if (digits.size() <= whole)
            out += digits + std::string(whole - digits.size(), '0');
        else
            out += digits.substr(0, whole) + '.' + digits.substr(whole);
    }
    for (char& c : out)
        if (c == '.')
            c = decimalSeparator;
    return out;
}

std::string ReferenceGrouped2(double value, char decimalSeparator, char thousandSeparator) {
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
    if (negative && text != "0.00")
        grouped = "-" + grouped;
    return grouped + decimalSeparator + text.substr(point + 1);
}

bool ReferenceRead(const std::string& text, double& value, char decimalSeparator) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    std::string body = text.substr(begin, end - begin + 1);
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
    if (*first == '+') {
        ++first;
        if (first != last && (*first == '+' || *first == '-'))
            return false;
    }
    if (first == last || (*first == '.' && (first + 1 == last || !std::isdigit(static_cast<unsigned char>(first[1])))))
        return false;
    double parsed = 0;
    auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    value = parsed;
    return true;
}

// ---- Exact decimal texts of binary values, by schoolbook arithmetic on digit strings ----

std::string TimesSmall(const std::string& digits, std::uint64_t factor) {
    std::string reversed;
    std::uint64_t carry = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        std::uint64_t d = static_cast<std::uint64_t>(digits[i] - '0') * factor + carry;
        reversed += static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    for (; carry != 0; carry /= 10)
        reversed += static_cast<char>('0' + carry % 10);
    return std::string(reversed.rbegin(), reversed.rend());
}

// A number written as digits × 10^exponent.
struct Decimal {
    std::string digits;
    int exponent;
    std::string Text() const { return digits + "e" + std::to_string(exponent); }
};

// The point halfway between x (finite, not negative) and the next double up: (2m + 1) × 2^(k - 1), exactly.
Decimal HalfwayAbove(double x) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int field = static_cast<int>(bits >> 52), k = -1074;
    if (field != 0) {
        mantissa |= std::uint64_t{1} << 52;
        k = field - 1075;
    }
    Decimal half{std::to_string(2 * mantissa + 1), 0};
    // In steps of 2^30 and 5^13, so that a digit times the step, plus the carry, stays within 64 bits.
    for (int n = k - 1; n > 0; n -= 30)
        half.digits = TimesSmall(half.digits, std::uint64_t{1} << std::min(n, 30));
    for (int n = 1 - k; n > 0; n -= 13) {
        std::uint64_t power = 1;
        for (int i = 0; i < std::min(n, 13); ++i)
            power *= 5;
        half.digits = TimesSmall(half.digits, power);
    }
    half.exponent = std::min(k - 1, 0);
    return half;
}

// A hair above: one more digit 1 after `zeros` zeros. A hair below: one less in the last place, then nines.
Decimal Above(Decimal d, int zeros) {
    d.digits += std::string(static_cast<size_t>(zeros), '0') + "1";
    d.exponent -= zeros + 1;
    return d;
}
Decimal Below(Decimal d, int nines) {
    size_t at = d.digits.size() - 1;
    for (; d.digits[at] == '0'; --at)
        d.digits[at] = '9';
    --d.digits[at];
    d.digits += std::string(static_cast<size_t>(nines) + 1, '9');
    d.exponent -= nines + 1;
    return d;
}
Decimal Padded(Decimal d, int zeros) {
    d.digits += std::string(static_cast<size_t>(zeros), '0');
    d.exponent -= zeros;
    return d;
}

double Next(double x) {
    return std::nextafter(x, std::numeric_limits<double>::infinity());
}
bool IsEven(double x) {
    return (std::bit_cast<std::uint64_t>(x) & 1) == 0;
}

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMin = std::numeric_limits<double>::min();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
const double kInf = std::numeric_limits<double>::infinity();

// A read that must give `expected`, bit for bit; zero (or infinity) here means the text is refused as too small
// (or too large), unless the text itself is zero.
void ExpectRead(const std::string& text, double expected) {
    double value = 7;
    bool read = winui::TextToFloat(text, value, '.');
    if (expected == 0 || std::isinf(expected)) {
        EXPECT_FALSE(read) << text.substr(0, 60) << "… gave " << value;
        EXPECT_EQ(value, 7);
    } else {
        EXPECT_TRUE(read) << text.substr(0, 60);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected))
            << text.substr(0, 60) << "… gave " << value << ", not " << expected;
    }
}

struct FormatCase {
    double value;
    const char* general;
    const char* grouped;
};

TEST(DecimalDigits, HardCasesFormatAsPrintfDoes) {
    const FormatCase cases[] = {
        // Exact ties go to the even digit, in two decimals and in 15 digits.
        {0.125, "0.125", "0.12"},
        {0.375, "0.375", "0.38"},
        {0.625, "0.625", "0.62"},
        {-0.125, "-0.125", "-0.12"},
        {2.5, "2.5", "2.50"},
        {1125899906842623.125, "1.12589990684262E+15", "1,125,899,906,842,623.12"},
        {1234567890123445.0, "1.23456789012344E+15", "1,234,567,890,123,445.00"},
        {1234567890123455.0, "1.23456789012346E+15", "1,234,567,890,123,455.00"},
        {1000000000000005.0, "1E+15", "1,000,000,000,000,005.00"},
        {1000000000000015.0, "1.00000000000002E+15", "1,000,000,000,000,015.00"},
        // Not ties, though their shortest texts look like ones: the binary value decides.
        {0.005, "0.005", "0.01"},
        {0.015, "0.015", "0.01"},
        {1.005, "1.005", "1.00"},
        {123.455, "123.455", "123.45"},
        {-0.005, "-0.005", "-0.01"},
        {-0.001, "-0.001", "0.00"},
        // Rounding that carries into a new digit.
        {999999999999999.5, "1E+15", "999,999,999,999,999.50"},
        {99999999999999.99, "100000000000000", "99,999,999,999,999.98"},
        {9.9999999999999995e-6, "0.00001", "0.00"},
        {0.99999999999999989, "1", "1.00"},
        {999.995, "999.995", "1,000.00"},
        // 2^53 and its neighbours; the ends of the range; subnormals.
        {9007199254740991.0, "9.00719925474099E+15", "9,007,199,254,740,991.00"},
        {9007199254740992.0, "9.00719925474099E+15", "9,007,199,254,740,992.00"},
        {9007199254740994.0, "9.00719925474099E+15", "9,007,199,254,740,994.00"},
        {4503599627370495.5, "4.5035996273705E+15", "4,503,599,627,370,495.50"},
        {kMax, "1.79769313486232E+308", nullptr},
        {kMin, "2.2250738585072E-308", "0.00"},
        {kTiny, "4.94065645841247E-324", "0.00"},
        {kMin - kTiny, "2.2250738585072E-308", "0.00"},
        {1e23, "1E+23", "99,999,999,999,999,991,611,392.00"},
        {1e22, "1E+22", "10,000,000,000,000,000,000,000.00"},
        {0.00001, "0.00001", "0.00"},
        {0.000001, "1E-06", "0.00"},
        {1e-100, "1E-100", "0.00"},
        {0.1, "0.1", "0.10"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(winui::FormatGeneral(c.value, '.'), c.general) << c.value;
        if (c.grouped) {
            EXPECT_EQ(winui::FormatGrouped2(c.value, '.', ','), c.grouped) << c.value;
        }
        EXPECT_EQ(winui::FormatGeneral(c.value, '.'), ReferenceGeneral(c.value, '.')) << c.value;
        EXPECT_EQ(winui::FormatGrouped2(c.value, '.', ','), ReferenceGrouped2(c.value, '.', ',')) << c.value;
    }
    // The largest double in full: 309 digits, grouped, and nothing after the point.
    std::string max = winui::FormatGrouped2(kMax, '.', ',');
    EXPECT_EQ(max.substr(0, 12), "179,769,313,");
    EXPECT_EQ(max.substr(max.size() - 10), "858,368.00");
    EXPECT_EQ(max.size(), 309u + 102u + 3u);
    // What printf gives for the values that are no numbers, kept as they were.
    for (double v : {kInf, -kInf, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(winui::FormatGeneral(v, ','), ReferenceGeneral(v, ','));
        EXPECT_EQ(winui::FormatGrouped2(v, ',', '.'), ReferenceGrouped2(v, ',', '.'));
    }
}

TEST(DecimalDigits, PointsHalfwayBetweenDoublesReadToTheEvenOneAndAHairAsideToTheNearer) {
    const double lows[] = {0,
                           kTiny,
                           2 * kTiny,
                           3 * kTiny,
                           kMin - kTiny,
                           kMin,
                           0.1,
                           0.99999999999999989,
                           1.0,
                           1.5,
                           9007199254740991.0,
                           9007199254740992.0,
                           1e23,
                           std::nextafter(kMax, 0.0),
                           kMax};
    for (double low : lows) {
        double high = Next(low);
        Decimal half = HalfwayAbove(low);
        SCOPED_TRACE("halfway above " + std::to_string(low) + ": " + half.Text().substr(0, 40));
        double even = IsEven(low) ? low : high;
        ExpectRead(half.Text(), even);
        ExpectRead(Above(half, 0).Text(), high);
        ExpectRead(Below(half, 0).Text(), low);
        // Digits far past the 767 that a halfway point can have: a nonzero one at the end still counts.
        ExpectRead(Padded(half, 1200).Text(), even);
        ExpectRead(Above(half, 1200).Text(), high);
        ExpectRead(Below(half, 1200).Text(), low);
        // The same with the point inside the digits and leading zeros.
        Decimal above = Above(half, 3);
        int shift = 40 + static_cast<int>(above.digits.size());
        ExpectRead("0." + std::string(40, '0') + above.digits + "e" + std::to_string(above.exponent + shift), high);
    }
}

TEST(DecimalDigits, HardTextsReadAsFromCharsDoes) {
    struct ReadCase {
        const char* text;
        double expected; // 0 or infinity: refused
    };
    const ReadCase cases[] = {
        {"1e999", kInf},
        {"1e309", kInf},
        {"1.7976931348623158e308", kMax},
        {"1.7976931348623159e308", kInf},
        {"-1.7976931348623157e308", -kMax},
        {"1e-400", 0},
        {"-1e-400", 0},
        {"2e-324", 0},
        {"2.4703282292062327e-324", 0},
        {"2.4703282292062328e-324", kTiny},
        {"3e-324", kTiny},
        {"5e-324", kTiny},
        {"1e-320", 1e-320},
        {"2.2250738585072011e-308", kMin - kTiny},
        {"2.2250738585072014e-308", kMin},
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740995", 9007199254740996.0},
        {"9007199254740993.00000000000000000000000001", 9007199254740994.0},
        {"9007199254740992.99999999999999999999999999", 9007199254740992.0},
        {"1e23", 1e23},
        {"8.98846567431158e307", 8.98846567431158e307},
        {"0.1", 0.1},
        {"0.30000000000000004", 0.30000000000000004},
        {"1e1000000000000000000000000000", kInf},
        {"1e-1000000000000000000000000000", 0},
        {"000000000000000000000000000001.5000000000000000000000000000", 1.5},
        {"1509949,44", 0},
    };
    for (const ReadCase& c : cases) {
        ExpectRead(c.text, c.expected);
        double value = 0, reference = 0;
        bool read = winui::TextToFloat(c.text, value, '.');
        ASSERT_EQ(read, ReferenceRead(c.text, reference, '.')) << c.text;
        if (read) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(reference)) << c.text;
        }
    }
    // Zero however written, with its sign; many zeros on either side of a digit.
    double value = 7;
    for (const char* zero : {"0", "-0", "0e999999999999", "-0.0e-5", "00000.0000e5", "0.000000000000000e400"}) {
        ASSERT_TRUE(winui::TextToFloat(zero, value, '.')) << zero;
        EXPECT_EQ(value, 0);
        EXPECT_EQ(std::signbit(value), zero[0] == '-') << zero;
    }
    ExpectRead("0." + std::string(500, '0') + "1e500", 0.1);
    ExpectRead("1" + std::string(400, '0') + "e-400", 1.0);
    ExpectRead(std::string(2000, '9') + "e-2000", 1.0);
    ExpectRead("1" + std::string(308, '0'), 1e308);
    ExpectRead("1" + std::string(309, '0'), kInf);
}

// ---- Random comparison ----

constexpr std::uint64_t kSeed = 20261217;

using Differences = test_support::Mismatches;

// A double of any magnitude: its bits at random, a few chosen to sit on the ties of two decimals and of 15 digits.
double RandomDouble(std::mt19937_64& random) {
    switch (random() % 4) {
        case 0: {
            double v;
            do {
                v = std::bit_cast<double>(random());
            } while (!std::isfinite(v));
            return v;
        }
        case 1: // a multiple of 1/8 below 2^40: ties of two decimals
            return static_cast<double>(random() % (std::uint64_t{1} << 43)) / 8;
        case 2: // 16 digits ending in 5, below 2^53: ties of 15 digits
            return static_cast<double>((1000000000000000 + random() % 800719925474099) * 10 + 5);
        default: { // what a person types: a few digits, a few decimals
            double whole = static_cast<double>(random() % 10000000000000000);
            return whole / std::pow(10.0, static_cast<double>(random() % 20)) * (random() % 2 ? 1 : -1);
        }
    }
}

std::string RandomDigits(std::mt19937_64& random, size_t count) {
    std::string digits;
    for (size_t i = 0; i < count; ++i)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// A text to read: a written double, a random number in any form, a point halfway between doubles or a hair
// beside one, or a short jumble of the characters that pass the first check.
std::string RandomText(std::mt19937_64& random) {
    char buffer[64];
    switch (random() % 5) {
        case 0:
            std::snprintf(buffer, sizeof buffer, "%.*g", static_cast<int>(random() % 18) + 1, RandomDouble(random));
            return buffer;
        case 1: {
            std::string text = random() % 4 == 0 ? "-" : (random() % 8 == 0 ? "+" : "");
            size_t whole = random() % 4 == 0 ? 0 : random() % 25;
            size_t fraction = random() % 3 == 0 ? 0 : random() % 25;
            if (random() % 50 == 0)
                (random() % 2 ? whole : fraction) = 300 + random() % 700;
            text += RandomDigits(random, whole);
            if (fraction > 0 || random() % 4 == 0)
                text += "." + RandomDigits(random, fraction);
            if (random() % 3 != 0)
                text += (random() % 2 ? "e" : "E") + std::to_string(static_cast<int>(random() % 800) - 400);
            return text;
        }
        case 2: {
            Decimal half = HalfwayAbove(std::fabs(RandomDouble(random)));
            switch (random() % 3) {
                case 0:
                    return half.Text();
                case 1:
                    return Above(half, static_cast<int>(random() % 30)).Text();
                default:
                    return Below(half, static_cast<int>(random() % 30)).Text();
            }
        }
        case 3:
            return winui::FormatGeneral(RandomDouble(random), '.');
        default: {
            const char alphabet[] = "0123456789.+-eE ";
            std::string text;
            for (size_t n = random() % 9; n > 0; --n)
                text += alphabet[random() % (sizeof alphabet - 1)];
            return text;
        }
    }
}

TEST(DecimalDigits, RandomNumbersGiveWhatTheLibrariesGive) {
    std::mt19937_64 random(kSeed);
    Differences general("FormatGeneral"), grouped("FormatGrouped2"), significant("ToSignificantDigits"),
        reading("TextToFloat");
    for (int round = 0; round < 100000; ++round) {
        double v = RandomDouble(random);
        std::string mine = winui::FormatGeneral(v, ','), theirs = ReferenceGeneral(v, ',');
        if (mine != theirs)
            general.Add(std::to_string(v) + ": " + mine + ", not " + theirs);
        mine = winui::FormatGrouped2(v, ',', '.');
        theirs = ReferenceGrouped2(v, ',', '.');
        if (mine != theirs)
            grouped.Add(std::to_string(v) + ": " + mine.substr(0, 60) + ", not " + theirs.substr(0, 60));
        // Other numbers of digits than the 15 of the general form.
        if (v != 0) {
            int count = static_cast<int>(random() % 17) + 1;
            char sci[40];
            std::snprintf(sci, sizeof sci, "%.*e", count - 1, std::fabs(v));
            std::string digits = std::string(1, sci[0]) + (count > 1 ? std::string(sci + 2, sci + count + 1) : "");
            winui::SignificantDigits got = winui::ToSignificantDigits(v, count);
            if (got.digits != digits || got.exponent != std::atoi(std::strchr(sci, 'e') + 1))
                significant.Add(std::string(sci) + ": " + got.digits + "e" + std::to_string(got.exponent));
        }
    }
    for (int round = 0; round < 100000; ++round) {
        std::string text = RandomText(random);
        double mine = 7, theirs = 7;
        bool read = winui::TextToFloat(text, mine, '.');
        bool referenceRead = ReferenceRead(text, theirs, '.');
        if (read != referenceRead || std::bit_cast<std::uint64_t>(mine) != std::bit_cast<std::uint64_t>(theirs))
            reading.Add(text.substr(0, 80) + " gave " + (read ? std::to_string(mine) : "refused") + ", not " +
                        (referenceRead ? std::to_string(theirs) : "refused"));
    }
}

} // namespace
