// Number texts: the general form, the grouped picture, parsing with the locale's separator, half-even rounding.
#include <gtest/gtest.h>

#include "winui/Text.h"

#include <cstdlib>
#include <string>

namespace {

// Holds a value and its expected text with a comma decimal. The point form is derived from it in
// the loop.
struct GeneralCase {
    double value;
    const char* comma;
};

TEST(Text, GeneralFormKeepsFifteenDigitsAndDropsTrailingZeros) {
    const GeneralCase cases[] = {
        {681574400, "681574400"},
        {1536, "1536"},
        {1509949.44, "1509949,44"},
        {2.5, "2,5"},
        {0.5, "0,5"},
        {0, "0"},
        {-3.25, "-3,25"},
        {1000.000, "1000"},
        {123456789012345.0, "123456789012345"},
        {0.1 + 0.2, "0,3"},
        {0.00001, "0,00001"},
        {1e15, "1E+15"},
        {0.000001, "1E-06"},
        {1474560.0, "1474560"},
        {1509949.4399999999, "1509949,44"},
    };
    // Each case is checked twice, the second time with every comma swapped for a point. 1e15 needs
    // sixteen digits and so switches to exponent form. 0.1 + 0.2, held as 0.30000000000000004,
    // prints as 0,3 at fifteen significant digits.
    for (const GeneralCase& c : cases) {
        EXPECT_EQ(winui::FormatGeneral(c.value, ','), c.comma) << c.value;
        std::string point = c.comma;
        for (char& ch : point)
            if (ch == ',')
                ch = '.';
        EXPECT_EQ(winui::FormatGeneral(c.value, '.'), point) << c.value;
    }
}

TEST(Text, TextToFloatTakesOnlyTheGivenDecimalSeparator) {
    double value = -1;
    EXPECT_TRUE(winui::TextToFloat("1509949,44", value, ','));
    EXPECT_DOUBLE_EQ(value, 1509949.44);
    EXPECT_TRUE(winui::TextToFloat("1509949.44", value, '.'));
    EXPECT_DOUBLE_EQ(value, 1509949.44);
    EXPECT_TRUE(winui::TextToFloat("  681574400 ", value, ','));
    EXPECT_DOUBLE_EQ(value, 681574400);
    EXPECT_TRUE(winui::TextToFloat("1,5E3", value, ','));
    EXPECT_DOUBLE_EQ(value, 1500);
    EXPECT_TRUE(winui::TextToFloat("-2,5", value, ','));
    EXPECT_DOUBLE_EQ(value, -2.5);

    // With ',' as the separator, a point decimal counts as junk, and so do infinities, hex, a bare
    // exponent and an overflowing 1e999.
    const char* refused[] = {"1509949.44", "",    "   ",  "abc", "12abc", "1,2,3",
                             "inf",        "nan", "0x10", ",",   "1e",    "1e999"};
    for (const char* text : refused) {
        // Seeding 7 shows that a refused text leaves the output untouched.
        value = 7;
        EXPECT_FALSE(winui::TextToFloat(text, value, ',')) << text;
        EXPECT_EQ(value, 7) << text;
    }
    // Written and read back, a value survives in either locale.
    for (double v : {1509949.44, 2.5, 681574400.0, 1474560.0}) {
        for (char separator : {',', '.'}) {
            double back = 0;
            // Fifteen digits are enough for these values to read back bit for bit, so EXPECT_EQ
            // and not a near-compare.
            ASSERT_TRUE(winui::TextToFloat(winui::FormatGeneral(v, separator), back, separator));
            EXPECT_EQ(back, v);
        }
    }
}

TEST(Text, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(winui::RoundHalfEven(2.5), 2);
    EXPECT_EQ(winui::RoundHalfEven(3.5), 4);
    EXPECT_EQ(winui::RoundHalfEven(0.5), 0);
    EXPECT_EQ(winui::RoundHalfEven(1.5), 2);
    EXPECT_EQ(winui::RoundHalfEven(1509949.44), 1509949);
    EXPECT_EQ(winui::RoundHalfEven(2.4999), 2);
    EXPECT_EQ(winui::RoundHalfEven(2.5001), 3);
    EXPECT_EQ(winui::RoundHalfEven(681574400), 681574400);
    // 2147483647 is INT_MAX. The half lands on the even 2147483646, just under it, so no overflow
    // is exercised.
    EXPECT_EQ(winui::RoundHalfEven(2147483646.5), 2147483646);
}

TEST(Text, GroupedPictureHasThousandsAndTwoDecimals) {
    // The arguments are the decimal separator, then the thousands separator. The third decimal of
    // 1234567.891 is dropped, giving 89.
    EXPECT_EQ(winui::FormatGrouped2(1234567.891, ',', '.'), "1.234.567,89");
    EXPECT_EQ(winui::FormatGrouped2(1234567.891, '.', ','), "1,234,567.89");
    EXPECT_EQ(winui::FormatGrouped2(0, ',', '.'), "0,00");
    // 999.5 stays under a thousand, so it has no group mark, only two decimals.
    EXPECT_EQ(winui::FormatGrouped2(999.5, ',', '.'), "999,50");
    EXPECT_EQ(winui::FormatGrouped2(1000, ',', '.'), "1.000,00");
    EXPECT_EQ(winui::FormatGrouped2(1.44, ',', '.'), "1,44");
    EXPECT_EQ(winui::FormatGrouped2(-1234.5, ',', '.'), "-1.234,50");
}

// Run once with the machine's locale and once under a Spanish one (ctest sets FRAGMO_EXPECT_DECIMAL there).
TEST(Text, TheLocaleSeparatorIsTheOneInForce) {
    char decimal = winui::DecimalSeparator();
    // The expected separator is checked only when ctest sets the variable; otherwise the machine's
    // own locale is just taken as it is.
    if (const char* expected = std::getenv("FRAGMO_EXPECT_DECIMAL")) {
        EXPECT_EQ(decimal, expected[0]);
    }
    // The overloads without a separator use the locale's decimal, so a text written by them must
    // parse back under the same locale.
    EXPECT_EQ(winui::FormatGeneral(1509949.44), decimal == ',' ? "1509949,44" : "1509949.44");
    double value = 0;
    EXPECT_TRUE(winui::TextToFloat(winui::FormatGeneral(1509949.44), value));
    EXPECT_DOUBLE_EQ(value, 1509949.44);
    // The thousands mark must differ from the decimal, or grouped numbers could not be read apart.
    EXPECT_NE(winui::ThousandSeparator(), decimal);
}

} // namespace
