#include "winui/DecimalDigits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace winui {

namespace {

// 5^13, the largest power of five in 32 bits.
constexpr std::uint32_t kFivePow13 = 1220703125;

std::uint32_t FivePow(int n) {
    std::uint32_t power = 1;
    for (int i = 0; i < n; ++i)
        power *= 5;
    return power;
}

// A whole number in 32-bit limbs, the least significant first, with no zero limb on top. Its room, 3,072 bits,
// holds the largest number either conversion makes (a digit string of 801 digits, 5^1124, a double shifted to meet
// them, a scaled double); running past it is a fault in this file, which ends the program rather than write on.
class Big {
public:
    explicit Big(std::uint64_t value = 0) {
        for (; value != 0; value >>= 32)
            Push(static_cast<std::uint32_t>(value));
    }

    // Copies take the limbs in use only.
    Big(const Big& other) : size_(other.size_) { std::copy(other.limbs_, other.limbs_ + size_, limbs_); }
    Big& operator=(const Big& other) {
        size_ = other.size_;
        std::copy(other.limbs_, other.limbs_ + size_, limbs_);
        return *this;
    }

    bool IsZero() const { return size_ == 0; }
    bool IsOdd() const { return size_ != 0 && (limbs_[0] & 1) != 0; }
    int BitLength() const { return size_ == 0 ? 0 : 32 * (size_ - 1) + std::bit_width(limbs_[size_ - 1]); }

    // this × factor + addend; the factor is not zero.
    void MulAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (int i = 0; i < size_; ++i) {
            carry += static_cast<std::uint64_t>(limbs_[i]) * factor;
            limbs_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0)
            Push(static_cast<std::uint32_t>(carry));
    }

    void MulPow5(int n) {
        for (; n >= 13; n -= 13)
            MulAdd(kFivePow13, 0);
        if (n > 0)
            MulAdd(FivePow(n), 0);
    }

    // this / divisor, rounded down; returns the remainder.
    std::uint32_t Div(std::uint32_t divisor) {
        std::uint64_t rest = 0;
        for (int i = size_; i-- > 0;) {
            rest = rest << 32 | limbs_[i];
            std::uint64_t quotient = rest / divisor;
            limbs_[i] = static_cast<std::uint32_t>(quotient);
            rest -= quotient * divisor;
        }
        Trim();
        return static_cast<std::uint32_t>(rest);
    }

    // this / 5^n, rounded down (dividing the quotients in turn loses nothing); true when something was dropped.
    bool DivPow5(int n) {
        bool dropped = false;
        for (; n >= 13; n -= 13)
            dropped = Div(kFivePow13) != 0 || dropped;
        if (n > 0)
            dropped = Div(FivePow(n)) != 0 || dropped;
        return dropped;
    }

    void ShiftLeft(int bits) {
        if (size_ == 0)
            return;
        int limbShift = bits / 32, bitShift = bits % 32;
        Room(size_ + limbShift + 1);
        limbs_[size_ + limbShift] = 0;
        for (int i = size_; i-- > 0;) {
            std::uint64_t wide = static_cast<std::uint64_t>(limbs_[i]) << bitShift;
            limbs_[i + limbShift + 1] |= static_cast<std::uint32_t>(wide >> 32);
            limbs_[i + limbShift] = static_cast<std::uint32_t>(wide);
        }
        for (int i = 0; i < limbShift; ++i)
            limbs_[i] = 0;
        size_ += limbShift + 1;
        Trim();
    }

    // this / 2^bits, rounded down; true when a one bit was dropped.
    bool ShiftRight(int bits) {
        int limbShift = bits / 32, bitShift = bits % 32;
        if (limbShift >= size_) {
            bool dropped = size_ != 0;
            size_ = 0;
            return dropped;
        }
        bool dropped = (limbs_[limbShift] & ((std::uint32_t{1} << bitShift) - 1)) != 0;
        for (int i = 0; i < limbShift; ++i)
            dropped = dropped || limbs_[i] != 0;
        for (int i = limbShift; i < size_; ++i) {
            std::uint64_t pair = limbs_[i];
            if (i + 1 < size_)
                pair |= static_cast<std::uint64_t>(limbs_[i + 1]) << 32;
            limbs_[i - limbShift] = static_cast<std::uint32_t>(pair >> bitShift);
        }
        size_ -= limbShift;
        Trim();
        return dropped;
    }

    // The top 64 bits: this is about top × 2^exponent (exactly so when it has no more than 64 bits).
    std::uint64_t Top(int& exponent) const {
        exponent = std::max(BitLength() - 64, 0);
        Big top = *this;
        top.ShiftRight(exponent);
        std::uint64_t value = 0;
        for (int i = top.size_; i-- > 0;)
            value = value << 32 | top.limbs_[i];
        return value;
    }

    std::string ToDecimal() const {
        Big rest = *this;
        std::string reversed;
        while (!rest.IsZero()) {
            std::uint32_t chunk = rest.Div(1000000000);
            for (int i = 0; i < 9; ++i, chunk /= 10)
                reversed += static_cast<char>('0' + chunk % 10);
        }
        while (!reversed.empty() && reversed.back() == '0')
            reversed.pop_back();
        return reversed.empty() ? "0" : std::string(reversed.rbegin(), reversed.rend());
    }

    friend Big Multiply(const Big& a, const Big& b) {
        Big product;
        if (a.IsZero() || b.IsZero())
            return product;
        product.Room(a.size_ + b.size_);
        for (int i = 0; i < a.size_ + b.size_; ++i)
            product.limbs_[i] = 0;
        for (int i = 0; i < a.size_; ++i) {
            std::uint64_t carry = 0;
            for (int j = 0; j < b.size_; ++j) {
                carry += static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] + product.limbs_[i + j];
                product.limbs_[i + j] = static_cast<std::uint32_t>(carry);
                carry >>= 32;
            }
            product.limbs_[i + b.size_] = static_cast<std::uint32_t>(carry);
        }
        product.size_ = a.size_ + b.size_;
        product.Trim();
        return product;
    }

    friend int Compare(const Big& a, const Big& b) {
        if (a.size_ != b.size_)
            return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_; i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

private:
    static constexpr int kRoom = 96;

    static void Room(int size) {
        if (size > kRoom)
            std::abort();
    }
    void Push(std::uint32_t limb) {
        Room(size_ + 1);
        limbs_[size_++] = limb;
    }
    void Trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

    int size_ = 0;
    std::uint32_t limbs_[kRoom];
};

// a × 2^aTwos against b × 2^bTwos.
int CompareScaled(Big a, int aTwos, Big b, int bTwos) {
    if (aTwos > bTwos)
        a.ShiftLeft(aTwos - bTwos);
    else
        b.ShiftLeft(bTwos - aTwos);
    return Compare(a, b);
}

constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7ff} << 52;

// The bits of |value|: for finite values, the next double up has the bits one higher.
std::uint64_t MagnitudeBits(double value) {
    return std::bit_cast<std::uint64_t>(value) & ~(std::uint64_t{1} << 63);
}

// A finite double, given by the bits of its magnitude, as mantissa × 2^exponent.
struct Binary {
    std::uint64_t mantissa;
    int exponent;
};
Binary Decompose(std::uint64_t bits) {
    std::uint64_t fraction = bits & kFractionMask;
    int field = static_cast<int>(bits >> 52);
    if (field == 0)
        return {fraction, -1074};
    return {fraction | (kFractionMask + 1), field - 1075};
}

// Whether mantissa × 2^exponent is at least 10^power = 5^power × 2^power.
bool AtLeastPowerOfTen(Binary binary, int power) {
    Big five(1);
    five.MulPow5(std::abs(power));
    Big mantissa(binary.mantissa);
    if (power >= 0)
        return CompareScaled(mantissa, binary.exponent, five, power) >= 0;
    return CompareScaled(Multiply(mantissa, five), binary.exponent, Big(1), power) >= 0;
}

// Significant digits kept when reading: a point halfway between two doubles has at most 767 of them.
constexpr size_t kKeptDigits = 800;

} // namespace

std::string ScaledDigits(double value, int scale) {
    // |value| × 10^scale = mantissa × 5^scale × 2^(exponent + scale).
    Binary binary = Decompose(MagnitudeBits(value));
    Big x(binary.mantissa);
    int twos = binary.exponent + scale;
    if (scale > 0)
        x.MulPow5(scale);
    if (scale >= 0 && twos >= 0) {
        x.ShiftLeft(twos);
        return x.ToDecimal();
    }
    // Twice the quotient, rounded down, and whether anything was dropped: enough to round half to even.
    bool dropped = false;
    if (twos + 1 >= 0)
        x.ShiftLeft(twos + 1);
    else
        dropped = x.ShiftRight(-(twos + 1));
    if (scale < 0)
        dropped = x.DivPow5(-scale) || dropped;
    bool half = x.IsOdd();
    x.ShiftRight(1);
    if (half && (dropped || x.IsOdd()))
        x.MulAdd(1, 1);
    return x.ToDecimal();
}

SignificantDigits ToSignificantDigits(double value, int count) {
    Binary binary = Decompose(MagnitudeBits(value));
    // 2^twos <= |value| < 2^(twos + 1); floor(twos × log10 2) is the first digit's power of ten or one less.
    int twos = std::bit_width(binary.mantissa) - 1 + binary.exponent;
    SignificantDigits result;
    result.exponent = (twos * 78913) >> 18;
    if (AtLeastPowerOfTen(binary, result.exponent + 1))
        ++result.exponent;
    result.digits = ScaledDigits(value, count - 1 - result.exponent);
    // The rounding carried into a new digit (9.96 to 10.0): a one and zeros, one power higher.
    if (result.digits.size() > static_cast<size_t>(count)) {
        result.digits = "1" + std::string(static_cast<size_t>(count - 1), '0');
        ++result.exponent;
    }
    return result;
}

bool DecimalToDouble(std::string_view digits, long long exponent, double& value) {
    size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        value = 0;
        return true;
    }
    size_t last = digits.find_last_not_of('0');
    exponent += static_cast<long long>(digits.size() - 1 - last);
    digits = digits.substr(first, last + 1 - first);
    // Of a longer number only whether more follows matters (it does: the last digit is not zero); a digit 1 in
    // place of the rest leaves it on the same side of every point halfway between two doubles.
    std::string kept;
    if (digits.size() > kKeptDigits) {
        exponent += static_cast<long long>(digits.size() - kKeptDigits - 1);
        kept = std::string(digits.substr(0, kKeptDigits)) + '1';
        digits = kept;
    }
    long long length = static_cast<long long>(digits.size());
    // At least 10^309, beyond the largest double; or below 10^-324, less than half the smallest one.
    if (length - 1 + exponent >= 309 || length + exponent <= -324)
        return false;
    int tens = static_cast<int>(exponent);

    Big whole;
    for (size_t i = 0; i < digits.size(); i += 9) {
        std::uint32_t chunk = 0, scale = 1;
        for (size_t j = i; j < digits.size() && j < i + 9; ++j, scale *= 10)
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[j] - '0');
        whole.MulAdd(scale, chunk);
    }
    // The number is a × 2^tens / divisor: whole × 10^tens with the powers of five on one side.
    Big power(1);
    power.MulPow5(std::abs(tens));
    Big a = tens >= 0 ? Multiply(whole, power) : whole;
    Big divisor = tens >= 0 ? Big(1) : power;

    // A first guess a few doubles away at most, then exact comparisons with the points halfway between doubles.
    int aTwos = 0, divisorTwos = 0;
    double aTop = static_cast<double>(a.Top(aTwos));
    double divisorTop = static_cast<double>(divisor.Top(divisorTwos));
    std::uint64_t bits = MagnitudeBits(std::ldexp(aTop / divisorTop, aTwos - divisorTwos + tens));
    // The number against the point halfway between the double of these bits and the next one up.
    auto againstHalfAbove = [&](std::uint64_t below) {
        Binary binary = Decompose(below);
        return CompareScaled(a, tens, Multiply(Big(2 * binary.mantissa + 1), divisor), binary.exponent - 1);
    };
    // At a tie the even one of the two (the one with its lowest bit clear) is taken.
    while (bits < kInfinityBits) {
        int against = againstHalfAbove(bits);
        if (against < 0 || (against == 0 && (bits & 1) == 0))
            break;
        ++bits;
    }
    while (bits > 0) {
        int against = againstHalfAbove(bits - 1);
        if (against > 0 || (against == 0 && ((bits - 1) & 1) != 0))
            break;
        --bits;
    }
    if (bits == 0 || bits >= kInfinityBits)
        return false;
    value = std::bit_cast<double>(bits);
    return true;
}

} // namespace winui
