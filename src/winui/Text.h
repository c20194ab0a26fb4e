// Number texts in the user's locale: separators, the general "%g" form, the "#,##0.00" picture, parsing.
#pragma once

#include <cstdint>
#include <string>

namespace winui {

// The decimal and thousands separators of the user's locale, read when called.
char DecimalSeparator();
char ThousandSeparator();

// The general form: up to 15 significant digits, trailing zeros and a bare separator dropped, no grouping;
// an exponent only below 0.00001 or beyond 15 integer digits.
std::string FormatGeneral(double value, char decimalSeparator);
std::string FormatGeneral(double value);

// The "#,##0.00" picture: grouped thousands, always two decimals.
std::string FormatGrouped2(double value, char decimalSeparator, char thousandSeparator);
std::string FormatGrouped2(double value);

// Reads a decimal number written with the given separator (blanks around it allowed, an exponent too).
// Returns false, leaving value alone, when the text is not such a number.
bool TextToFloat(const std::string& text, double& value, char decimalSeparator);
bool TextToFloat(const std::string& text, double& value);

// Rounds to the nearest whole number, a value exactly halfway going to the even neighbour.
double RoundHalfEven(double value);

} // namespace winui
