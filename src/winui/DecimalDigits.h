// Exact conversion between a double and decimal digits. Every result is the one nearest to the exact binary or
// decimal value, a value exactly halfway going to the even neighbour.
#pragma once

#include <string>
#include <string_view>

namespace winui {

// The whole number nearest to |value| × 10^scale, as decimal digits without leading zeros ("0" when it is zero).
// The value is finite and the scale between -400 and 400.
std::string ScaledDigits(double value, int scale);

// |value| (finite, not zero) to `count` significant digits: the digits, exactly `count` of them, and the power of
// ten of the first one.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};
SignificantDigits ToSignificantDigits(double value, int count);

// The double nearest to the decimal digits (any number of them, leading zeros allowed) times 10^exponent.
// Returns false, leaving value alone, when that lies beyond the largest double or, not being zero, rounds to zero.
bool DecimalToDouble(std::string_view digits, long long exponent, double& value);

} // namespace winui
