#pragma once
// Money is never binary floating point: Decimal is a base-10 number with up to 38 significant digits
// (an __int128 coefficient and a base-10 exponent). Sums, differences and products are exact while the
// result fits 38 digits; beyond that the least significant digits are rounded off (as the platform
// decimal does) and an exponent out of range throws std::overflow_error. Quotients carry 38 digits.

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

class Decimal {
public:
    // Rounding modes of the platform decimal: plain = halves away from zero, down = toward -infinity,
    // up = toward +infinity, bankers = halves to the even neighbour.
    enum class RoundingMode { plain, down, up, bankers };

    static constexpr int maxDigits = 38;

    // Range of the base-10 exponent, as the platform decimal has it.
    static constexpr int minExponent = -128;
    static constexpr int maxExponent = 127;

    constexpr Decimal() = default;
    constexpr Decimal(int value)
        : coefficient_(value)
    { } // NOLINT(google-explicit-constructor): integers are exact
    constexpr Decimal(long value)
        : coefficient_(value)
    { } // NOLINT
    constexpr Decimal(long long value)
        : coefficient_(value)
    { } // NOLINT
    // coefficient × 10^exponent. A coefficient of 39 digits loses its last digit (rounded, halves away
    // from zero); an exponent that cannot be brought into range throws std::overflow_error (a tiny value
    // rounds toward zero instead).
    static Decimal fromParts(__int128 coefficient, int exponent);

    // POSIX ("en_US_POSIX") reading: optional sign, digits, optional point and digits, optional
    // exponent; leading white space is skipped, the number at the start of the text is read and the rest
    // ignored. Fraction digits past the 38th significant one are rounded off (halves away from zero);
    // no number, a non-zero integer digit past the 38th, or an exponent out of range gives nullopt
    // (never a cut or wrapped value).
    static std::optional<Decimal> parse(std::string_view text);
    // The shortest decimal that reads back as the same double (at most 17 significant digits, so 0.1
    // gives 0.1); nullopt when not finite or too large.
    static std::optional<Decimal> fromDouble(double value);

    // Plain text: optional "-", digits, "." and fraction digits only when needed; no exponent, no
    // grouping, never "-0". 1.50 prints "1.5".
    std::string toString() const;
    // The one conversion to double: the nearest double to the value.
    double doubleValue() const;

    // Results beyond 38 digits are rounded halves away from zero; an exponent beyond maxExponent throws
    // std::overflow_error.
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    // 38 significant digits; division by zero throws std::domain_error.
    Decimal operator/(const Decimal& other) const;
    Decimal operator-() const { return Decimal(-coefficient_, exponent_, Raw {}); }
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

    // Rounded to `scale` digits after the point (negative scales round to tens, hundreds, …).
    Decimal rounded(int scale, RoundingMode mode) const;

    bool isZero() const { return coefficient_ == 0; }
    bool isNegative() const { return coefficient_ < 0; }
    int signum() const { return coefficient_ > 0 ? 1 : (coefficient_ < 0 ? -1 : 0); }
    Decimal magnitude() const { return isNegative() ? -*this : *this; }

    // Equality, ordering and hashing by value: 1.5 == 1.50 and both hash alike.
    bool operator==(const Decimal& other) const
    {
        return exponent_ == other.exponent_ ? coefficient_ == other.coefficient_ : equalSlow(other);
    }
    std::strong_ordering operator<=>(const Decimal& other) const;
    std::size_t hash() const;

    __int128 coefficient() const { return coefficient_; }
    int exponent() const { return exponent_; }

private:
    friend struct DecimalAccess;
    struct Raw { };
    // 10^38: every coefficient's magnitude stays below it.
    static constexpr __int128 coefficientLimit
        = static_cast<__int128>(10'000'000'000'000'000'000ULL) * 10'000'000'000'000'000'000ULL;

    constexpr Decimal(__int128 coefficient, int exponent, Raw)
        : coefficient_(coefficient)
        , exponent_(exponent)
    { }
    static Decimal addSlow(const Decimal& a, const Decimal& b);
    static Decimal multiplySlow(const Decimal& a, const Decimal& b);
    bool equalSlow(const Decimal& other) const;

    __int128 coefficient_ = 0;
    int exponent_ = 0;
};

// Amounts of one scale (cents with cents) add without leaving the registers; anything else, or a sum
// that reaches 39 digits, takes the general path.
inline Decimal Decimal::operator+(const Decimal& other) const
{
    __int128 sum;
    if (exponent_ == other.exponent_ && !__builtin_add_overflow(coefficient_, other.coefficient_, &sum)
        && sum < coefficientLimit && sum > -coefficientLimit)
        return Decimal(sum, exponent_, Raw {});
    return addSlow(*this, other);
}

inline Decimal Decimal::operator-(const Decimal& other) const
{
    return *this + (-other);
}

inline Decimal Decimal::operator*(const Decimal& other) const
{
    __int128 product;
    if (!__builtin_mul_overflow(coefficient_, other.coefficient_, &product) && product < coefficientLimit
        && product > -coefficientLimit) {
        const int exponent = exponent_ + other.exponent_;
        if (exponent >= minExponent && exponent <= maxExponent)
            return Decimal(product, exponent, Raw {});
    }
    return multiplySlow(*this, other);
}

} // namespace orvanta

template <> struct std::hash<orvanta::Decimal> {
    std::size_t operator()(const orvanta::Decimal& d) const noexcept { return d.hash(); }
};
