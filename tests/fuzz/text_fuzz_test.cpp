// A seeded random loop of fixed length over the number texts: reading a part size typed with the locale's
// separator, the "%g" form the batch list carries it in, the "#,##0.00" picture of the size label, and the
// whole-byte part size. Each is checked against a reference written here from the rules, not from the code.
// Run under a point locale and under a comma locale.
#include <gtest/gtest.h>

#include "mismatches.h"

#include "splitter/Thread/PartTable.h"
#include "winui/Text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

namespace {

constexpr int kRounds = 200000;
constexpr std::uint64_t kSeed = 20261215;

using Mismatches = test_support::Mismatches;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The reference reading: blanks, a sign, digits with at most one decimal separator (digits on at least one
// side of it), an optional exponent, blanks. A value beyond the double range is no number; one so small that
// it cannot be told from zero is left undecided (nullopt with `undecided` set).
std::optional<double> ReferenceRead(const std::string& text, char separator, bool& undecided) {
    undecided = false;
    size_t i = 0, n = text.size();
    auto blank = [&](size_t at) { return at < n && (text[at] == ' ' || text[at] == '\t'); };
    while (blank(i))
        ++i;
    std::string plain;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        plain += text[i++];
    size_t intDigits = 0, fracDigits = 0;
    while (i < n && IsDigit(text[i]))
        plain += text[i++], ++intDigits;
    if (i < n && text[i] == separator) {
        plain += '.';
        ++i;
        while (i < n && IsDigit(text[i]))
            plain += text[i++], ++fracDigits;
    }
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        size_t expDigits = 0;
        while (i < n && IsDigit(text[i]))
            plain += text[i++], ++expDigits;
        if (expDigits == 0)
            return std::nullopt;
    }
    while (blank(i))
        ++i;
    if (i != n)
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(plain.c_str(), &end);
    if (errno == ERANGE) {
        if (std::isinf(value))
            return std::nullopt;
        undecided = true;
    }
    return value;
}

// The reference whole-byte size: the platform's rounding to nearest, ties to even, kept within 1 .. 2^32 - 1
// (the largest file FAT32 holds).
long long ReferenceWholeBytes(double value) {
    if (!std::isfinite(value))
        return 0;
    double r = std::nearbyint(value);
    return r >= 1 && r <= 4294967295.0 ? static_cast<long long>(r) : 0;
}

// The reference "%g" for 0.00001 <= |value| < 10^15: 15 significant digits as fixed decimals, trailing zeros
// and a bare separator dropped.
std::string ReferenceGeneral(double value, char separator) {
    char sci[64];
    auto sciEnd = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14).ptr;
    int exponent = std::atoi(std::string(sci, sciEnd).substr(std::string(sci, sciEnd).find('e') + 1).c_str());
    char fixed[128];
    auto fixedEnd =
        std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed, exponent >= 14 ? 0 : 14 - exponent)
            .ptr;
    std::string text(fixed, fixedEnd);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    for (char& c : text)
        if (c == '.')
            c = separator;
    return text;
}

// The reference "#,##0.00": two decimals rounded from the exact value, thousands grouped from the right.
std::string ReferenceGrouped(double value, char separator, char thousands) {
    char fixed[400];
    auto end = std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed, 2).ptr;
    std::string text(fixed, end);
    bool negative = text[0] == '-';
    if (negative)
        text.erase(0, 1);
    std::string whole = text.substr(0, text.size() - 3), decimals = text.substr(text.size() - 2);
    std::string grouped;
    int run = 0;
    for (auto it = whole.rbegin(); it != whole.rend(); ++it) {
        if (run == 3) {
            grouped.insert(grouped.begin(), thousands);
            run = 0;
        }
        grouped.insert(grouped.begin(), *it);
        ++run;
    }
    if (negative && !(whole == "0" && decimals == "00"))
        grouped.insert(grouped.begin(), '-');
    return grouped + separator + decimals;
}

class TextFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* expected = std::getenv("FRAGMO_EXPECT_DECIMAL")) {
            ASSERT_EQ(winui::DecimalSeparator(), expected[0]) << "the locale of the environment did not take effect";
        }
        separator = winui::DecimalSeparator();
        thousands = winui::ThousandSeparator();
    }

    // A double spread over many magnitudes, fractions and exact halves included.
    double RandomSize() {
        switch (rng() % 6) {
            case 0:
                return static_cast<double>(rng() % 4294967296ull);
            case 1:
                return static_cast<double>(rng() % 4294967296ull) + 0.5;
            case 2:
                return static_cast<double>(rng() % 100000) / 100.0;
            case 3:
                return std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 60));
            case 4:
                return std::pow(10.0, static_cast<double>(rng() % 2000) / 100.0 - 5.0) *
                       (1 + static_cast<double>(rng() % 1000) / 1000.0);
            default:
                return static_cast<double>(rng() % 3000) * 1048576.0 / 1024.0 * (1 + static_cast<double>(rng() % 7));
        }
    }

    // Typed-looking texts: mostly digits, with separators of both kinds, blanks, signs and exponents about.
    std::string RandomText() {
        static const std::string pieces[] = {"0", "1", "2", "5",  "9",   "00", "123", "4096", " ",     "\t",    "+",
                                             "-", "e", "E", "e5", "E-3", "x",  ".",   ",",    "1e400", "1e-400"};
        std::string text;
        const int length = static_cast<int>(rng() % 8);
        for (int i = 0; i < length; ++i)
            text += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
        return text;
    }

    std::mt19937_64 rng{kSeed};
    char separator = '.';
    char thousands = ',';
};

TEST_F(TextFuzz, PartSizeReadingAgreesWithTheReference) {
    Mismatches reading("reading"), wholeBytes("whole bytes");
    for (int round = 0; round < kRounds; ++round) {
        std::string text = RandomText();
        if (round % 2 == 1) // a number written with this locale's separator, or the other one
            text = ReferenceGeneral(RandomSize(), rng() % 4 == 0 ? (separator == ',' ? '.' : ',') : separator);
        bool undecided = false;
        std::optional<double> expected = ReferenceRead(text, separator, undecided);
        double value = -12345.678;
        bool read = winui::TextToFloat(text, value);
        if (undecided) {
            if (read && !std::isfinite(value))
                reading.Add("\"" + text + "\" read as a value that is not finite");
            continue;
        }
        if (read != expected.has_value() || (read && value != *expected)) {
            reading.Add("\"" + text + "\": " + (read ? "read as " + std::to_string(value) : "refused") + ", expected " +
                        (expected ? std::to_string(*expected) : "refused"));
            continue;
        }
        if (!read && value != -12345.678)
            reading.Add("\"" + text + "\" was refused but changed the value");
        if (read && WholeBytePartSize(value) != ReferenceWholeBytes(value))
            wholeBytes.Add("\"" + text + "\": " + std::to_string(WholeBytePartSize(value)) + " instead of " +
                           std::to_string(ReferenceWholeBytes(value)));
    }
}

TEST_F(TextFuzz, GeneralFormAgreesWithTheReferenceAndReadsBack) {
    Mismatches form("\"%g\""), back("read back");
    for (int round = 0; round < kRounds; ++round) {
        const double value = RandomSize();
        const std::string text = winui::FormatGeneral(value);
        if (value == 0 ? text != "0" : (value >= 0.00001 && value < 1e15 && text != ReferenceGeneral(value, separator)))
            form.Add(std::to_string(value) + " written as \"" + text + "\", expected \"" +
                     ReferenceGeneral(value, separator) + "\"");
        // What the worker reads back is the value to 15 significant digits, with no grouping anywhere.
        char digits15[64];
        std::snprintf(digits15, sizeof digits15, "%.14e", value);
        double parsed = 0;
        if (!winui::TextToFloat(text, parsed) || parsed != std::strtod(digits15, nullptr) ||
            text.find(thousands) != std::string::npos)
            back.Add("\"" + text + "\" does not read back as " + digits15);
    }
}

TEST_F(TextFuzz, GroupedFormAgreesWithTheReference) {
    Mismatches grouped("\"#,##0.00\"");
    for (int round = 0; round < kRounds; ++round) {
        double value = RandomSize();
        switch (rng() % 3) {
            case 0:
                value /= 1024.0;
                break;
            case 1:
                value /= 1048576.0;
                break;
            default:
                break;
        }
        if (rng() % 10 == 0)
            value = -value;
        const std::string text = winui::FormatGrouped2(value);
        const std::string expected = ReferenceGrouped(value, separator, thousands);
        if (text != expected)
            grouped.Add(std::to_string(value) + " written as \"" + text + "\", expected \"" + expected + "\"");
    }
}

} // namespace
