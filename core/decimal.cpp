/*
 * Carries out the decimal arithmetic that the inline operators cannot finish in registers, plus
 * division, rounding, ordering, hashing and conversion to and from text and double. Values are
 * split into an unsigned magnitude and a sign, widened to 256 bits where a shift or product needs
 * it, and rebuilt through DecimalAccess. There round cuts a magnitude to 38 digits before make
 * fits the exponent, because make relies on a magnitude below 10^38. Both report failure as
 * nullopt: parse passes that on, while the arithmetic turns it into an exception through orThrow.
 * The only shared state is constant tables built at compile time.
 */
#include "core/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace orvanta {

using u128 = unsigned __int128;
using i128 = __int128;

namespace {

// Entry i is 10^i. The table stops at 10^38 because that is the largest power of ten below 2^128,
// so an index above 38 is out of bounds and callers test their shifts first.
constexpr std::array<u128, 39> makePowers()
{
    std::array<u128, 39> p {};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
constexpr std::array<u128, 39> pow10 = makePowers();
// Exclusive bound for a stored magnitude: 38 nines is the largest coefficient, and reaching this
// value means a carry into a 39th digit.
constexpr u128 limit = pow10[38];
// n must lie in 0..19. 10^19 still fits 64 bits, while 10^20 would be cut by the cast; this is why
// longer shifts go in steps of 19 digits.
constexpr uint64_t pow10u64(int n)
{
    return static_cast<uint64_t>(pow10[static_cast<std::size_t>(n)]);
}

u128 magnitudeOf(i128 v)
{
    // The cast comes before the minus so that the most negative 128-bit value, which has no
    // positive counterpart, gives 2^127 instead of overflowing.
    return v < 0 ? -static_cast<u128>(v) : static_cast<u128>(v);
}

// Number of decimal digits of v (0 has none).
int digitCount(u128 v)
{
    // Zero must leave here, because counting leading zeros is undefined for a zero argument.
    if (v == 0)
        return 0;
    const uint64_t hi = static_cast<uint64_t>(v >> 64);
    const int bits = hi ? 128 - __builtin_clzll(hi) : 64 - __builtin_clzll(static_cast<uint64_t>(v));
    // bits * log10(2) is within one of the digit count.
    int digits = (bits * 1233) >> 12;
    // The estimate is either exact or one short, and comparing with that power of ten settles it.
    // 9 and 10 both have 4 bits and estimate 1 digit; 10 >= 10^1 raises it to 2, while 9 stays at
    // 1.
    if (digits < 38 && v >= pow10[static_cast<std::size_t>(digits)])
        ++digits;
    else if (digits == 38 && v >= pow10[38])
        ++digits;
    return digits;
}

// Unsigned 256-bit integer, enough for a product of two coefficients or a coefficient shifted by 38
// digits. Little-endian 64-bit limbs.
struct U256 {
    std::array<uint64_t, 4> w {};

    static U256 from(u128 v)
    {
        U256 r;
        r.w[0] = static_cast<uint64_t>(v);
        r.w[1] = static_cast<uint64_t>(v >> 64);
        return r;
    }
    bool fitsU128() const { return w[2] == 0 && w[3] == 0; }
    u128 low128() const { return (static_cast<u128>(w[1]) << 64) | w[0]; }

    // *this *= m; the caller guarantees that no bit is lost.
    void multiplySmall(uint64_t m)
    {
        u128 carry = 0;
        for (auto& limb : w) {
            // Cannot overflow: the largest limb times the largest m, plus a 64-bit carry, is still
            // below 2^128.
            const u128 p = static_cast<u128>(limb) * m + carry;
            limb = static_cast<uint64_t>(p);
            carry = p >> 64;
        }
    }
    void multiplyPow10(int n)
    {
        // Multiplies by at most 10^19 at a time, so n = 38 takes two passes. Zero or a negative n
        // leaves the value unchanged.
        while (n > 0) {
            const int step = std::min(n, 19);
            multiplySmall(pow10u64(step));
            n -= step;
        }
    }
    // *this /= d, returns the remainder.
    uint64_t divideSmall(uint64_t d)
    {
        u128 rem = 0;
        // Works from the top limb down, carrying the remainder into the next one. Since rem < d,
        // each partial quotient fits 64 bits and the cast loses nothing.
        for (int i = 3; i >= 0; --i) {
            const u128 cur = (rem << 64) | w[static_cast<std::size_t>(i)];
            w[static_cast<std::size_t>(i)] = static_cast<uint64_t>(cur / d);
            rem = cur % d;
        }
        return static_cast<uint64_t>(rem);
    }
    void add(const U256& o)
    {
        uint64_t carry = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // A carry out of the top limb is dropped, so the sum must stay below 2^256. The
            // operands used here are below about 10^76, which leaves room.
            const u128 s = static_cast<u128>(w[i]) + o.w[i] + carry;
            w[i] = static_cast<uint64_t>(s);
            carry = static_cast<uint64_t>(s >> 64);
        }
    }
    // *this -= o, with *this >= o.
    void subtract(const U256& o)
    {
        uint64_t borrow = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const uint64_t a = w[i];
            const uint64_t d = a - o.w[i] - borrow;
            // When the limbs are equal, an incoming borrow still wraps the result, so it must be
            // passed on. Testing only a < o.w[i] would lose it.
            borrow = (a < o.w[i] || (a == o.w[i] && borrow)) ? 1 : 0;
            w[i] = d;
        }
    }
    friend bool operator<(const U256& a, const U256& b)
    {
        for (int i = 3; i >= 0; --i)
            if (a.w[static_cast<std::size_t>(i)] != b.w[static_cast<std::size_t>(i)])
                return a.w[static_cast<std::size_t>(i)] < b.w[static_cast<std::size_t>(i)];
        return false;
    }
    int digits() const
    {
        U256 t = *this;
        int count = 0;
        // Each division by 10^19 removes exactly 19 decimal digits, and a value of 2^128 or more
        // cannot become zero by it, so the count stays exact.
        while (!t.fitsU128()) {
            t.divideSmall(pow10u64(19));
            count += 19;
        }
        return count + digitCount(t.low128());
    }
};

U256 multiplyWide(u128 a, u128 b)
{
    const uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
    const uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
    const u128 p00 = static_cast<u128>(a0) * b0, p01 = static_cast<u128>(a0) * b1;
    const u128 p10 = static_cast<u128>(a1) * b0, p11 = static_cast<u128>(a1) * b1;
    U256 r;
    r.w[0] = static_cast<uint64_t>(p00);
    // Sums the three parts that land in the second limb. Three values below 2^64 fit easily in 128
    // bits, and the excess moves on to the third limb through mid >> 64.
    const u128 mid = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
    r.w[1] = static_cast<uint64_t>(mid);
    const u128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<uint64_t>(p11);
    r.w[2] = static_cast<uint64_t>(high);
    r.w[3] = static_cast<uint64_t>((high >> 64) + (p11 >> 64));
    return r;
}

// Long division of a 256-bit numerator by a non-zero 128-bit divisor (Knuth's algorithm D on
// 32-bit digits). Returns the quotient; `remainder` receives the remainder.
U256 divideWide(const U256& numerator, u128 divisor, u128& remainder)
{
    uint32_t u[8];
    for (std::size_t i = 0; i < 4; ++i) {
        u[2 * i] = static_cast<uint32_t>(numerator.w[i]);
        u[2 * i + 1] = static_cast<uint32_t>(numerator.w[i] >> 32);
    }
    uint32_t v[4];
    for (std::size_t i = 0; i < 4; ++i)
        v[i] = static_cast<uint32_t>(divisor >> (32 * i));
    int m = 8;
    while (m > 0 && u[m - 1] == 0)
        --m;
    // The loop stops only at a non-zero digit, so a zero divisor would run off the front of v. The
    // caller has to exclude it.
    int n = 4;
    while (v[n - 1] == 0)
        --n;
    uint32_t q[8] = {};
    constexpr uint64_t base = 1ULL << 32;
    // A numerator with fewer digits than the divisor is smaller than it, so the quotient is zero.
    // It then has at most three 32-bit digits, and low128 holds all of it as the remainder.
    if (m < n) {
        remainder = numerator.low128();
        return U256 {};
    }
    // The general method below looks at the divisor's two leading digits, so a divisor of one
    // digit takes plain short division instead.
    if (n == 1) {
        uint64_t k = 0;
        for (int j = m - 1; j >= 0; --j) {
            const uint64_t cur = k * base + u[j];
            q[j] = static_cast<uint32_t>(cur / v[0]);
            k = cur - static_cast<uint64_t>(q[j]) * v[0];
        }
        remainder = k;
    } else {
        // Shifts both numbers left until the divisor's top bit is set. The quotient is unchanged,
        // and the trial digit computed from the leading digits is then close enough to correct in
        // a few steps. The shift widens the numerator by one digit, un[m]. The right shifts run on
        // 64-bit values because s = 0 makes them shifts by 32, which is undefined on a 32-bit
        // type.
        const int s = __builtin_clz(v[n - 1]);
        uint32_t vn[4];
        for (int i = n - 1; i > 0; --i)
            vn[i] = static_cast<uint32_t>(
                (static_cast<uint64_t>(v[i]) << s) | (static_cast<uint64_t>(v[i - 1]) >> (32 - s)));
        vn[0] = v[0] << s;
        uint32_t un[9];
        un[m] = static_cast<uint32_t>(static_cast<uint64_t>(u[m - 1]) >> (32 - s));
        for (int i = m - 1; i > 0; --i)
            un[i] = static_cast<uint32_t>(
                (static_cast<uint64_t>(u[i]) << s) | (static_cast<uint64_t>(u[i - 1]) >> (32 - s)));
        un[0] = u[0] << s;
        for (int j = m - n; j >= 0; --j) {
            // Guesses the next quotient digit from the two leading digits of the running remainder
            // divided by the leading divisor digit.
            const uint64_t top = static_cast<uint64_t>(un[j + n]) * base + un[j + n - 1];
            uint64_t qhat = top / vn[n - 1];
            uint64_t rhat = top - qhat * vn[n - 1];
            // Checks the guess against the next divisor digit and lowers it while it is too large.
            // Once rhat reaches 2^32 the test can no longer succeed, and base * rhat would not fit
            // 64 bits, hence the break.
            while (qhat >= base || qhat * vn[n - 2] > base * rhat + un[j + n - 2]) {
                --qhat;
                rhat += vn[n - 1];
                if (rhat >= base)
                    break;
            }
            // Multiply and subtract.
            int64_t borrow = 0;
            uint64_t carry = 0;
            for (int i = 0; i < n; ++i) {
                const uint64_t p = qhat * vn[i] + carry;
                carry = p >> 32;
                // The difference is signed so that a negative value shows the need to borrow from
                // the next digit; the stored 32 bits have already wrapped correctly.
                const int64_t t = static_cast<int64_t>(un[i + j]) - borrow - static_cast<int64_t>(p & 0xFFFFFFFFULL);
                un[i + j] = static_cast<uint32_t>(t);
                borrow = t < 0 ? 1 : 0;
            }
            const int64_t t = static_cast<int64_t>(un[j + n]) - borrow - static_cast<int64_t>(carry);
            un[j + n] = static_cast<uint32_t>(t);
            q[j] = static_cast<uint32_t>(qhat);
            if (t < 0) {
                // qhat was one too large: add the divisor back.
                --q[j];
                uint64_t c = 0;
                for (int i = 0; i < n; ++i) {
                    const uint64_t sum = static_cast<uint64_t>(un[i + j]) + vn[i] + c;
                    un[i + j] = static_cast<uint32_t>(sum);
                    c = sum >> 32;
                }
                // The carry from adding the divisor back cancels the borrow left in the top digit,
                // so overflow out of it is expected and dropped.
                un[j + n] = static_cast<uint32_t>(un[j + n] + c);
            }
        }
        // What is left in un is the remainder, still shifted by s. Each digit is shifted back,
        // taking its upper bits from the digit above; un[n] exists because un has nine entries.
        u128 r = 0;
        for (int i = n - 1; i >= 0; --i) {
            const uint64_t limb = s == 0
                ? un[i]
                : ((static_cast<uint64_t>(un[i]) >> s) | (static_cast<uint64_t>(un[i + 1]) << (32 - s)))
                    & 0xFFFFFFFFULL;
            r = (r << 32) | limb;
        }
        remainder = r;
    }
    U256 result;
    for (std::size_t i = 0; i < 4; ++i)
        result.w[i] = static_cast<uint64_t>(q[2 * i]) | (static_cast<uint64_t>(q[2 * i + 1]) << 32);
    return result;
}

// Removes trailing zero digits from v (non-zero), adding them to exponent, but never above `maxExponent`.
void stripTrailingZeros(u128& v, int& exponent, int maxExponent)
{
    // At or above maxExponent there is no room to move a zero into the exponent, so the value
    // stays as it is. With v = 2500, exponent -3 and a maximum of 0, two zeros go and the result
    // is 25 with exponent -1.
    if (v == 0 || exponent >= maxExponent)
        return;
    int room = maxExponent - exponent;
    // Works on a copy and only counts, so v is divided once at the end rather than once per zero;
    // 64-bit division is much cheaper than 128-bit.
    auto stripSmall = [&](uint64_t x) {
        int n = 0;
        while (n < room && x % 10 == 0) {
            x /= 10;
            ++n;
        }
        return n;
    };
    int stripped = 0;
    const uint64_t e19 = pow10u64(19);
    while (room - stripped >= 19 && v % e19 == 0 && v != 0) {
        v /= e19;
        stripped += 19;
    }
    room -= stripped;
    int n;
    if (v >> 64 == 0) {
        n = stripSmall(static_cast<uint64_t>(v));
    } else {
        // The lowest 19 digits are enough. Either they are not all zero, and the count ends within
        // them, or they are and fewer than 19 places of room remain, in which case x is 0 and the
        // count stops at room.
        n = stripSmall(static_cast<uint64_t>(v % e19));
    }
    if (n > 0)
        v /= pow10[static_cast<std::size_t>(n)];
    exponent += stripped + n;
}

} // namespace

// Builds results from a magnitude, a sign and an exponent, rounding and range-checking on the way.
struct DecimalAccess {
    // Stores the parts unchecked. The caller must already have the magnitude below 10^38 and the
    // exponent in range.
    static Decimal raw(i128 coefficient, int exponent) { return Decimal(coefficient, exponent, Decimal::Raw {}); }

    // mag < 10^38. Brings the exponent into range: a large one by appending zeros to the coefficient
    // (nullopt when it cannot), a tiny one by rounding off digits (halves away from zero).
    static std::optional<Decimal> make(u128 mag, bool negative, int exponent)
    {
        // Zero has no digits to lose, so its exponent is simply clamped and it never fails. The
        // sign is dropped here, so there is no negative zero.
        if (mag == 0)
            return raw(0, std::clamp(exponent, Decimal::minExponent, Decimal::maxExponent));
        if (exponent > Decimal::maxExponent) {
            // The test against 10^37 keeps the product below 10^38. 5 with exponent 130 becomes
            // 5000 with exponent 127; a 38-digit coefficient has no room and ends in nullopt.
            while (exponent > Decimal::maxExponent && mag < pow10[37]) {
                mag *= 10;
                --exponent;
            }
            if (exponent > Decimal::maxExponent)
                return std::nullopt;
        } else if (exponent < Decimal::minExponent) {
            const int drop = Decimal::minExponent - exponent;
            // A magnitude below 10^38 divided by 10^39 or more is under a tenth of the last unit,
            // so it rounds to zero. The test also keeps the table index in bounds.
            if (drop > 38) {
                mag = 0;
            } else {
                const u128 unit = pow10[static_cast<std::size_t>(drop)];
                const u128 rem = mag % unit;
                mag /= unit;
                // Doubling is safe because rem is below 10^38. 15 with exponent -129 drops one
                // digit: rem 5 of 10 is a half, so the result is 2 with exponent -128.
                if (rem * 2 >= unit)
                    ++mag;
            }
            exponent = mag == 0 ? 0 : Decimal::minExponent;
        }
        const i128 c = static_cast<i128>(mag);
        return raw(negative ? -c : c, exponent);
    }

    // Any magnitude: rounds to 38 digits (halves away from zero) first.
    static std::optional<Decimal> round(U256 mag, bool negative, int exponent)
    {
        if (mag.fitsU128() && mag.low128() < limit)
            return make(mag.low128(), negative, exponent);
        // At least 1, since a magnitude of 10^38 or more has 39 digits or more.
        const int drop = mag.digits() - 38;
        // Discards all dropped digits but the highest. For halves away from zero that one digit
        // decides alone: 5 or more rounds up whatever came below it.
        for (int k = drop - 1; k > 0;) {
            const int step = std::min(k, 19);
            mag.divideSmall(pow10u64(step));
            k -= step;
        }
        const uint64_t digit = mag.divideSmall(10);
        u128 c = mag.low128();
        exponent += drop;
        // Rounding up 38 nines gives 10^38, one digit too many. It is stored as 10^37 with the
        // exponent raised by one, which is the same value.
        if (digit >= 5 && ++c == limit) {
            c = pow10[37];
            ++exponent;
        }
        return make(c, negative, exponent);
    }

    // Turns the failure of make or round into an exception for the operations that return a plain
    // Decimal.
    static Decimal orThrow(std::optional<Decimal> d)
    {
        if (!d)
            throw std::overflow_error("Decimal: exponent out of range");
        return *d;
    }
};

Decimal Decimal::fromParts(__int128 coefficient, int exponent)
{
    // The argument may use the full 128-bit range, up to about 1.7 × 10^38, so it goes through
    // round and not straight to make.
    return DecimalAccess::orThrow(
        DecimalAccess::round(U256::from(magnitudeOf(coefficient)), coefficient < 0, exponent));
}

Decimal Decimal::addSlow(const Decimal& x, const Decimal& y)
{
    // A zero operand is skipped only if its exponent is not the smaller one, since the smaller
    // exponent carries into the sum: 1 + 0.00 goes on and gives 100 with exponent -2. These two
    // returns also ensure that a, chosen below, is non-zero.
    if (y.coefficient_ == 0 && x.exponent_ <= y.exponent_)
        return x;
    if (x.coefficient_ == 0 && y.exponent_ <= x.exponent_)
        return y;
    // a has the larger (or equal) exponent.
    const Decimal& a = x.exponent_ >= y.exponent_ ? x : y;
    const Decimal& b = x.exponent_ >= y.exponent_ ? y : x;
    const int diff = a.exponent_ - b.exponent_;
    const u128 ma = magnitudeOf(a.coefficient_);
    const u128 mb = magnitudeOf(b.coefficient_);
    const int da = digitCount(ma);
    const bool negA = a.coefficient_ < 0, negB = b.coefficient_ < 0;

    // Common case: a's coefficient shifted to b's exponent still fits in 38 digits.
    if (da + diff <= 38) {
        // The shifted coefficient is below 10^38 and fits the signed type, but the sum of two such
        // values may not, hence the overflow check before the limit check. A sum of 39 digits
        // falls through to the wide path.
        const i128 scaled = a.coefficient_ * static_cast<i128>(pow10[static_cast<std::size_t>(diff)]);
        i128 sum;
        if (!__builtin_add_overflow(scaled, b.coefficient_, &sum) && sum < coefficientLimit && sum > -coefficientLimit)
            return Decimal(sum, b.exponent_, Raw {});
    }

    U256 A, B;
    int exponent;
    // 10^76 is below 2^256, about 1.16 × 10^77, so both the shifted operand and the sum fit.
    if (da + diff <= 76) {
        // Exact in 256 bits.
        A = U256::from(ma);
        A.multiplyPow10(diff);
        B = U256::from(mb);
        exponent = b.exponent_;
    } else {
        // b lies far below a's last digit. Shift a to 75 digits at exponent E, cut b at E and keep one
        // digit below it that only says whether anything was cut: the result, rounded to 38 digits,
        // is the same as the exact one.
        const int k = 75 - da;
        const int E = a.exponent_ - k;
        A = U256::from(ma);
        A.multiplyPow10(k + 1);
        // At least 2 in this branch, so kept * 10 stays well inside 128 bits. For 1 + 10^-100, k
        // is 74, E is -74 and cut is 26: kept is 0, sticky is set, and B becomes 1 at exponent
        // -75.
        const int cut = E - b.exponent_;
        u128 kept = 0;
        bool sticky = mb != 0;
        if (cut <= 38) {
            kept = mb / pow10[static_cast<std::size_t>(cut)];
            sticky = mb % pow10[static_cast<std::size_t>(cut)] != 0;
        }
        B = U256::from(kept * 10 + (sticky ? 1 : 0));
        exponent = E - 1;
    }
    bool negative;
    // Magnitudes are unsigned, so equal signs add and different signs subtract the smaller from
    // the larger, whose sign wins. Equal magnitudes take the last branch and give zero, for which
    // make ignores the sign.
    if (negA == negB) {
        A.add(B);
        negative = negA;
    } else if (B < A) {
        A.subtract(B);
        negative = negA;
    } else {
        B.subtract(A);
        A = B;
        negative = negB;
    }
    return DecimalAccess::orThrow(DecimalAccess::round(A, negative, exponent));
}

Decimal Decimal::multiplySlow(const Decimal& a, const Decimal& b)
{
    // Both factors are below 10^38, so the product is below 10^76 and exact. Products that fit 38
    // digits also come here when their exponent is out of range: 5 × 10^100 times 2 × 10^30 ends
    // as 10000 with exponent 127.
    const U256 product = multiplyWide(magnitudeOf(a.coefficient_), magnitudeOf(b.coefficient_));
    const bool negative = (a.coefficient_ < 0) != (b.coefficient_ < 0);
    return DecimalAccess::orThrow(DecimalAccess::round(product, negative, a.exponent_ + b.exponent_));
}

Decimal Decimal::operator/(const Decimal& other) const
{
    // Tested before the zero dividend, so zero divided by zero throws as well.
    if (other.coefficient_ == 0)
        throw std::domain_error("Decimal: division by zero");
    if (coefficient_ == 0)
        return Decimal {};
    const u128 ma = magnitudeOf(coefficient_);
    const u128 mb = magnitudeOf(other.coefficient_);
    const bool negative = (coefficient_ < 0) != (other.coefficient_ < 0);
    // Shift the dividend so that the quotient has 38 or 39 digits.
    const int shift = 38 + digitCount(mb) - digitCount(ma);
    U256 numerator = U256::from(ma);
    numerator.multiplyPow10(shift);
    u128 remainder = 0;
    U256 quotient = divideWide(numerator, mb, remainder);
    // One more digit that tells the rounding where the remainder lies: 0 exact, 1 below half, 5 half,
    // 6 above half.
    uint64_t digit = 0;
    if (remainder != 0) {
        const u128 twice = remainder * 2;
        // The remainder is below the divisor and so below 10^38, which makes doubling safe. With a
        // 38-digit quotient this digit decides the rounding; with 39 digits the quotient's own
        // last digit does.
        digit = twice < mb ? 1 : (twice == mb ? 5 : 6);
    }
    quotient.multiplySmall(10);
    quotient.add(U256::from(digit));
    Decimal result
        = DecimalAccess::orThrow(DecimalAccess::round(quotient, negative, exponent_ - other.exponent_ - shift - 1));
    // Quotients such as 10 / 4 come out as 2.5000…; keep the short form.
    u128 mag = magnitudeOf(result.coefficient_);
    int exponent = result.exponent_;
    // Zeros are removed only up to exponent 0, so 100 / 1 stays 100 with exponent 0 and does not
    // become 1 with exponent 2. A result whose exponent is already positive is left alone.
    stripTrailingZeros(mag, exponent, std::max(0, result.exponent_));
    const i128 c = static_cast<i128>(mag);
    return Decimal(negative ? -c : c, exponent, Raw {});
}

Decimal Decimal::rounded(int scale, RoundingMode mode) const
{
    // Computed in long because negating the smallest int would overflow where long is wider.
    const long target = -static_cast<long>(scale);
    // A value with no digits beyond the requested scale is returned as it is, with no zeros added:
    // 1.5 rounded to 3 places keeps exponent -1.
    if (exponent_ >= target)
        return *this;
    const long drop = target - exponent_;
    const int exponent = static_cast<int>(std::clamp<long>(target, -100000, 100000));
    i128 q;
    if (drop > 38) {
        // Every digit goes; what is left is below a tenth of the last kept unit.
        q = 0;
        // Only the directed modes can leave zero here, and only away from it: 5 rounded up at
        // scale -40 gives 1 with exponent 40. Plain and bankers stay at zero, as the value is
        // below half a unit.
        if (mode == RoundingMode::down && coefficient_ < 0)
            q = -1;
        else if (mode == RoundingMode::up && coefficient_ > 0)
            q = 1;
    } else {
        const u128 unsignedUnit = pow10[static_cast<std::size_t>(drop)];
        const i128 unit = static_cast<i128>(unsignedUnit);
        q = coefficient_ / unit;
        const i128 r = coefficient_ % unit;
        // Twice the remainder against the unit tells below, at or above half (unsigned: 2 × 10^38 fits).
        const u128 twice = magnitudeOf(r) * 2;
        const i128 away = coefficient_ < 0 ? -1 : 1;
        // Integer division cuts toward zero and r has the sign of the value, so each mode only has
        // to decide on one step away from zero. For -2.5 at scale 0, q is -2 and r is -5: plain
        // and down give -3, up gives -2, and bankers keeps the even -2.
        switch (mode) {
        case RoundingMode::plain:
            if (twice >= unsignedUnit)
                q += away;
            break;
        case RoundingMode::down:
            if (r < 0)
                --q;
            break;
        case RoundingMode::up:
            if (r > 0)
                ++q;
            break;
        case RoundingMode::bankers:
            if (twice > unsignedUnit || (twice == unsignedUnit && (q & 1) != 0))
                q += away;
            break;
        }
    }
    // q has at most 38 digits, as make needs. A rounding unit above the largest exponent is made
    // up by appended zeros, or throws if the coefficient has no room for them.
    return DecimalAccess::orThrow(DecimalAccess::make(magnitudeOf(q), q < 0, exponent));
}

bool Decimal::equalSlow(const Decimal& other) const
{
    return (*this <=> other) == 0;
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const
{
    // Settles different signs and zeros first, so zeros with different exponents compare equal and
    // the rest can assume non-zero values.
    const int sa = signum(), sb = other.signum();
    if (sa != sb || sa == 0)
        return sa <=> sb;
    if (exponent_ == other.exponent_)
        return coefficient_ <=> other.coefficient_;
    // Same sign, both non-zero: compare magnitudes with one shifted to the other's exponent.
    u128 ma = magnitudeOf(coefficient_), mb = magnitudeOf(other.coefficient_);
    std::strong_ordering magnitudeOrder = std::strong_ordering::equal;
    if (exponent_ > other.exponent_) {
        const int diff = exponent_ - other.exponent_;
        // With more than 38 digits after the shift, ma exceeds every possible mb, so no
        // multiplication is needed; this also keeps the one below from overflowing. 1.5 against
        // 1.50 has diff 1, and 15 * 10 equals 150.
        if (digitCount(ma) + diff > 38)
            magnitudeOrder = std::strong_ordering::greater;
        else
            magnitudeOrder = ma * pow10[static_cast<std::size_t>(diff)] <=> mb;
    } else {
        const int diff = other.exponent_ - exponent_;
        if (digitCount(mb) + diff > 38)
            magnitudeOrder = std::strong_ordering::less;
        else
            magnitudeOrder = ma <=> mb * pow10[static_cast<std::size_t>(diff)];
    }
    // For two negative values the larger magnitude is the smaller number, so the order is reversed
    // by comparing 0 with it.
    return sa > 0 ? magnitudeOrder : 0 <=> magnitudeOrder;
}

std::size_t Decimal::hash() const
{
    // All zeros are equal whatever their exponent, so they need one common hash.
    if (coefficient_ == 0)
        return 0x9e3779b97f4a7c15ULL;
    u128 mag = magnitudeOf(coefficient_);
    int exponent = exponent_;
    // Equal values must hash alike, so both are brought to the form without trailing zeros: 15
    // with exponent -1 and 150 with exponent -2 both become 15 and -1. The maximum is far above
    // any reachable exponent, so it never stops the stripping.
    stripTrailingZeros(mag, exponent, 1 << 20);
    auto mix = [](uint64_t x) {
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        x ^= x >> 31;
        return x;
    };
    uint64_t h = mix(static_cast<uint64_t>(mag));
    h = mix(h ^ static_cast<uint64_t>(mag >> 64));
    // The exponent is shifted up by one so that the sign has the lowest bit to itself.
    h = mix(h ^ (static_cast<uint64_t>(static_cast<uint32_t>(exponent)) << 1 | (coefficient_ < 0 ? 1 : 0)));
    return static_cast<std::size_t>(h);
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Significant digits go into `small` while they fit 19 digits, then into `wide`.
    uint64_t small = 0;
    u128 wide = 0;
    int significant = 0;
    int exponent = 0;
    bool anyDigit = false;
    int roundingDigit = -1; // first digit that did not fit, if any
    // Returns false once 38 digits are held, leaving the caller to decide about the refused digit.
    // Leading zeros are accepted but not counted, so they take up none of the 38 places.
    auto take = [&](int d) {
        if (significant < 19) {
            if (significant > 0 || d != 0) {
                small = small * 10 + static_cast<uint64_t>(d);
                ++significant;
            }
            return true;
        }
        if (significant == 19)
            wide = small;
        if (significant < 38) {
            wide = wide * 10 + static_cast<u128>(d);
            ++significant;
            return true;
        }
        return false;
    };
    while (p != end && *p >= '0' && *p <= '9') {
        anyDigit = true;
        const int d = *p - '0';
        if (!take(d)) {
            // Zeros past the 38th digit only move the point (1e40 writes and reads back as such); any
            // other digit there would be lost, so the text is refused rather than cut.
            if (d != 0)
                return std::nullopt;
            ++exponent;
            // Marks the coefficient as full, so that fraction digits after such an integer part
            // are skipped. Being zero, it never rounds up.
            roundingDigit = 0;
        }
        ++p;
    }
    if (p != end && *p == '.') {
        ++p;
        while (p != end && *p >= '0' && *p <= '9') {
            anyDigit = true;
            const int d = *p - '0';
            // Only the first refused fraction digit matters for rounding; later ones are read
            // past. In 0.05 both fraction digits lower the exponent, giving 5 with exponent -2.
            if (roundingDigit < 0) {
                if (significant == 0 && d == 0)
                    --exponent; // a leading zero of the fraction only moves the point
                else if (take(d))
                    --exponent;
                else
                    roundingDigit = d;
            }
            ++p;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (p != end && (*p == 'e' || *p == 'E')) {
        // The exponent is read ahead with q, and an e without digits after it counts as ignored
        // trailing text: 12e reads as 12.
        const char* q = p + 1;
        bool negativeExponent = false;
        if (q != end && (*q == '+' || *q == '-')) {
            negativeExponent = *q == '-';
            ++q;
        }
        if (q != end && *q >= '0' && *q <= '9') {
            int value = 0;
            while (q != end && *q >= '0' && *q <= '9') {
                // The cap keeps a long run of exponent digits from overflowing int, while staying
                // far beyond the range that make accepts.
                value = std::min(value * 10 + (*q - '0'), 1'000'000);
                ++q;
            }
            exponent += negativeExponent ? -value : value;
        }
    }
    // wide is filled only when the 20th digit arrives, so up to 19 digits the value is still in
    // small.
    u128 mag = significant <= 19 ? small : wide;
    if (roundingDigit >= 5 && ++mag == limit) {
        mag = pow10[37];
        ++exponent;
    }
    if (mag == 0)
        return DecimalAccess::raw(0, std::clamp(exponent, minExponent, maxExponent));
    return DecimalAccess::make(mag, negative, exponent);
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The shortest text that reads back as the same double: 0.1 becomes 0.1, not 0.1000000000000000055.
    char buffer[64];
    // The output may use exponent form, such as 1e+23, which parse understands. A double too large
    // for the exponent range becomes nullopt there, and a tiny one rounds to zero.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc {})
        return std::nullopt;
    return parse(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

namespace {
constexpr std::array<char, 200> makeDigitPairs()
{
    std::array<char, 200> pairs {};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}
// "00", "01", … "99": two digits per division.
constexpr std::array<char, 200> digitPairs = makeDigitPairs();

// Digits of v (non-zero) into the end of a buffer; returns the first digit's position.
char* writeDigits(u128 v, char* end)
{
    char* p = end;
    // Writes from right to left and moves p to the new first digit. With pad, the text is filled
    // with zeros to 19 places, which the lower half of a split number needs to keep its inner
    // zeros.
    auto write64 = [&p](uint64_t x, bool pad) {
        char* const start = p;
        while (x >= 100) {
            p -= 2;
            std::memcpy(p, digitPairs.data() + 2 * (x % 100), 2);
            x /= 100;
        }
        // The last one or two digits are written apart, so that a single leading digit gets no
        // zero before it. A zero value writes one 0, which doubleValue uses for zeros with a large
        // exponent.
        if (x >= 10) {
            p -= 2;
            std::memcpy(p, digitPairs.data() + 2 * x, 2);
        } else {
            *--p = static_cast<char>('0' + x);
        }
        if (pad)
            while (start - p < 19)
                *--p = '0';
    };
    if (v >> 64 == 0) {
        write64(static_cast<uint64_t>(v), false);
    } else {
        const uint64_t e19 = pow10u64(19);
        // For magnitudes below 10^38 this is below 10^19 and fits 64 bits. 10^20 splits into 10
        // and 0, written as 19 zeros and then 10 before them.
        const u128 high = v / e19;
        write64(static_cast<uint64_t>(v - high * e19), true);
        write64(static_cast<uint64_t>(high), false);
    }
    return p;
}
} // namespace

std::string Decimal::toString() const
{
    // Returning here keeps the exponent of a zero out of the text and guarantees that the loop
    // below meets a non-zero digit.
    if (coefficient_ == 0)
        return "0";
    char digitBuffer[40];
    char* const end = digitBuffer + sizeof digitBuffer;
    const char* first = writeDigits(magnitudeOf(coefficient_), end);
    const char* last = end;
    int exponent = exponent_;
    // Trailing fraction zeros are not written.
    while (exponent < 0 && last[-1] == '0') {
        --last;
        ++exponent;
    }
    const auto digits = static_cast<std::size_t>(last - first);
    // The text is put together here and copied into the string once: an amount's text then fits the
    // string's own room, with no growth or appends on the way. The longest: "-", 38 digits and 127
    // zeros; or "-0.", 127 zeros and a digit.
    char text[176];
    char* p = text;
    if (coefficient_ < 0)
        *p++ = '-';
    if (exponent >= 0) {
        std::memcpy(p, first, digits);
        p += digits;
        std::memset(p, '0', static_cast<std::size_t>(exponent));
        p += exponent;
    } else if (digits > static_cast<std::size_t>(-exponent)) {
        // Digits before the point: 150 with exponent -2 has been cut to 15 and -1 by now, so one
        // digit is whole and the text is 1.5.
        const std::size_t whole = digits - static_cast<std::size_t>(-exponent);
        std::memcpy(p, first, whole);
        p += whole;
        *p++ = '.';
        std::memcpy(p, first + whole, digits - whole);
        p += digits - whole;
    } else {
        *p++ = '0';
        *p++ = '.';
        // Zeros between the point and the first digit. 5 with exponent -3 needs 3 - 1 = 2 of them
        // and gives 0.005.
        const std::size_t zeros = static_cast<std::size_t>(-exponent) - digits;
        std::memset(p, '0', zeros);
        p += zeros;
        std::memcpy(p, first, digits);
        p += digits;
    }
    return std::string(text, p);
}

double Decimal::doubleValue() const
{
    static constexpr double exact[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
        1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const u128 mag = magnitudeOf(coefficient_);
    // Both the coefficient and the power of ten are exact doubles: one correctly rounded operation.
    if (mag <= (u128 {1} << 53) && exponent_ >= -22 && exponent_ <= 22) {
        // 2^53 bounds the integers a double holds without gaps, and 10^22 is the largest power of
        // ten it holds exactly, so the only rounding is in the single multiplication or division.
        const double c = static_cast<double>(coefficient_);
        return exponent_ >= 0 ? c * exact[exponent_] : c / exact[-exponent_];
    }
    char buffer[64];
    char* const end = buffer + sizeof buffer;
    // The digits end 8 bytes before the buffer's end, which leaves room for e and an exponent such
    // as -128. The sign is put in front of them afterwards, so the whole text is built without
    // moving anything.
    char* first = writeDigits(mag, end - 8);
    char* p = end - 8;
    *p++ = 'e';
    const auto r = std::to_chars(p, end, exponent_);
    if (coefficient_ < 0)
        *--first = '-';
    double value = 0;
    // Reading the finished text rounds once, from the exact decimal value. Converting coefficient
    // and power separately would round more than once.
    std::from_chars(first, r.ptr, value);
    return value;
}

} // namespace orvanta
