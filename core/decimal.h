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

    constexpr Decimal() = default;
    Decimal(int value); // NOLINT(google-explicit-constructor): integers are exact
    Decimal(long value); // NOLINT
    Decimal(long long value); // NOLINT
    // coefficient × 10^exponent; throws std::overflow_error when it cannot be held.
    static Decimal fromParts(__int128 coefficient, int exponent);

    // POSIX ("en_US_POSIX") reading: optional sign, digits, optional point and digits, optional
    // exponent; reads the number at the start of the text and ignores the rest. No number, or more
    // than 38 significant digits that cannot be represented, gives nullopt (never a wrapped value).
    static std::optional<Decimal> parse(std::string_view text);
    // Nearest decimal of a finite double (17 significant digits); nullopt when not finite or too large.
    static std::optional<Decimal> fromDouble(double value);

    // Plain text: optional "-", digits, "." and fraction digits only when needed; no exponent, no
    // grouping, never "-0". 1.50 prints "1.5".
    std::string toString() const;
    // The one conversion to double: the nearest double to the value.
    double doubleValue() const;

    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    // 38 significant digits; division by zero throws std::domain_error.
    Decimal operator/(const Decimal& other) const;
    Decimal operator-() const;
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
    bool operator==(const Decimal& other) const;
    std::strong_ordering operator<=>(const Decimal& other) const;
    std::size_t hash() const;

    __int128 coefficient() const { return coefficient_; }
    int exponent() const { return exponent_; }

private:
    __int128 coefficient_ = 0;
    int exponent_ = 0;
};

} // namespace orvanta

template <> struct std::hash<orvanta::Decimal> {
    std::size_t operator()(const orvanta::Decimal& d) const noexcept { return d.hash(); }
};
