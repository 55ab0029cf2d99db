/*
 * Checks Decimal, a base-ten number with up to 38 significant digits and an exponent: reading and
 * writing text, comparing, rounding, arithmetic and conversion to and from double. Most tests are
 * tables of texts turned into values by one helper, so they lean on the parser, which has tables
 * of its own. Two rules run through them all: equal numbers are equal however they were written,
 * and what does not fit is rounded or refused, never wrapped.
 */
#include "core/decimal.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvanta {
namespace {

using Mode = Decimal::RoundingMode;

// Throws on an unreadable text, so a mistyped table entry ends the test with its text shown. As
// parse ignores what follows a number, a typo after the digits is not noticed.
Decimal D(std::string_view text)
{
    auto d = Decimal::parse(text);
    if (!d)
        throw std::invalid_argument("not a decimal: " + std::string(text));
    return *d;
}

TEST(Decimal, MillionCentAmountsSumExactly)
{
    const Decimal cent = D("0.01");
    Decimal sum;
    // A million additions of 0.01 must give 10000 exactly; any error per step would pile up here.
    for (int i = 0; i < 1'000'000; ++i)
        sum += cent;
    EXPECT_EQ(sum, Decimal(10000));
    EXPECT_EQ(sum.toString(), "10000");

    // A mix of scales and signs: 1.23 + 4.5 - 0.07 + 10 repeated, against the product.
    Decimal mixed;
    for (int i = 0; i < 250'000; ++i) {
        mixed += D("1.23");
        mixed += D("4.5");
        mixed -= D("0.07");
        mixed += Decimal(10);
    }
    EXPECT_EQ(mixed, D("15.66") * Decimal(250'000));
    // 15.66 times 250,000 is 3,915,000, and the text drops the two zeros after the point.
    EXPECT_EQ(mixed.toString(), "3915000");
    // Where binary floating point drifts, Decimal does not.
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
}

TEST(Decimal, TextRoundTrip)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // The text written is always plain: no exponent, no zeros at the end of the fraction and no
    // minus before zero. So "2.5E-3" comes out as 0.0025 and "-0.00" as 0.
    const Case cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"-0.00", "0"},
        {"1.50", "1.5"},
        {"1234.5", "1234.5"},
        {"-1234.56", "-1234.56"},
        {"0.05", "0.05"},
        {"-0.000001", "-0.000001"},
        {"100", "100"},
        {"1e3", "1000"},
        {"2.5E-3", "0.0025"},
        {"12345678901234567890123456789012345678", "12345678901234567890123456789012345678"},
        {"0.12345678901234567890123456789012345678", "0.12345678901234567890123456789012345678"},
        {"-9999999999999999999.9999999999999999999", "-9999999999999999999.9999999999999999999"},
        {"1e40", "10000000000000000000000000000000000000000"},
        {"-1.5e38", "-150000000000000000000000000000000000000"},
    };
    for (const auto& c : cases) {
        const Decimal d = D(c.in);
        EXPECT_EQ(d.toString(), c.out) << c.in;
        // Reading the text back must give the same value, also for 1e40, whose plain text is
        // longer than 38 digits.
        EXPECT_EQ(D(d.toString()), d) << c.in;
    }
    // The first argument holds the digits, the second the power of ten: 7 and 2 make 700, 7 and -4
    // make 0.0007.
    EXPECT_EQ(Decimal::fromParts(-5, 0).toString(), "-5");
    EXPECT_EQ(Decimal::fromParts(7, 2).toString(), "700");
    EXPECT_EQ(Decimal::fromParts(7, -4).toString(), "0.0007");
}

TEST(Decimal, PosixReading)
{
    struct Case {
        const char* in;
        std::optional<const char*> value;
    };
    // The longest number at the start is read and the rest ignored: "7.10abc" gives 7.1, and "3,5"
    // gives 3 because a comma ends it. An exponent without digits is left unread, so "1e+" is 1.
    // At least one digit is needed before any exponent, so "-.e5" is refused.
    const Case cases[] = {
        {"7.10abc", "7.1"},
        {"-3", "-3"},
        {"+4.25", "4.25"},
        {".5", "0.5"},
        {"5.", "5"},
        {"  12", "12"},
        {"1e2x", "100"},
        {"1e", "1"},
        {"1e+", "1"},
        {"3,5", "3"},
        {"000123.4500", "123.45"},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"-.e5", std::nullopt},
        {"€5", std::nullopt},
        {"1e999999999999", std::nullopt},
        // Sixty integer digits cannot be held: refused, never cut or wrapped.
        {"123456789012345678901234567890123456789012345678901234567890", std::nullopt},
        {"100000000000000000000000000000000000001", std::nullopt},
        // Zeros beyond the 38th digit are exact: the text of 1e40 reads back.
        {"10000000000000000000000000000000000000000", "1e40"},
        {"10000000000000000000000000000000000000000.7", "1e40"},
    };
    for (const auto& c : cases) {
        const auto d = Decimal::parse(c.in);
        if (c.value) {
            // Stops here on a refused text, as the next line dereferences the result.
            ASSERT_TRUE(d.has_value()) << c.in;
            EXPECT_EQ(*d, D(*c.value)) << c.in;
        } else {
            EXPECT_FALSE(d.has_value()) << c.in;
        }
    }
    // Leading zeros are not significant; fraction digits beyond 38 are rounded off.
    EXPECT_EQ(D(std::string(60, '0') + "42"), Decimal(42));
    // The 4 is the last digit that fits before the 9, which rounds it up to 5. In the next line
    // the carry runs through all the nines up to 1.
    EXPECT_EQ(D("1.00000000000000000000000000000000000049"), D("1.0000000000000000000000000000000000005"));
    EXPECT_EQ(D("0.99999999999999999999999999999999999999999"), Decimal(1));
}

TEST(Decimal, EqualityOrderingAndHashByValue)
{
    const std::vector<std::pair<const char*, const char*>> equal
        = {{"1.5", "1.50"}, {"0", "0.000"}, {"-0", "0"}, {"100", "1e2"}, {"-2.10", "-2.1"}, {"0.1", "1e-1"}};
    for (const auto& [a, b] : equal) {
        EXPECT_EQ(D(a), D(b)) << a << " " << b;
        EXPECT_EQ(D(a) <=> D(b), std::strong_ordering::equal) << a << " " << b;
        // Equal values must hash alike, or the set below would keep 1.5 and 1.50 as two entries.
        EXPECT_EQ(D(a).hash(), D(b).hash()) << a << " " << b;
    }
    std::unordered_set<Decimal> set {D("1.5"), D("1.50"), D("1.500"), D("2")};
    EXPECT_EQ(set.size(), 2u);

    // Strictly increasing.
    const char* ordered[] = {"-1e40", "-100", "-1.5", "-1.49", "-0.001", "0", "1e-30", "0.01", "0.1", "1",
        "1.000000000000000000000000000000000001", "99999999999999999999999999999999999999", "1e38", "1e100"};
    // Comparing neighbours is enough to fix the whole order. The list mixes signs, very small and
    // very large values, so neither the digits nor the exponent alone could decide it.
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(D(ordered[i]), D(ordered[i + 1])) << ordered[i] << " < " << ordered[i + 1];
        EXPECT_GT(D(ordered[i + 1]), D(ordered[i]));
        EXPECT_NE(D(ordered[i]), D(ordered[i + 1]));
    }
}

TEST(Decimal, RoundingModes)
{
    struct Case {
        const char* value;
        int scale;
        const char* plain;
        const char* down;
        const char* up;
        const char* bankers;
    };
    // Plain takes halves away from zero; down and up go towards minus and plus infinity, so -2.345
    // becomes -2.35 down and -2.34 up. Bankers takes an exact half to the even digit: 2.345 gives
    // 2.34 and 2.355 gives 2.36, but 2.3451 is past the half and gives 2.35. A negative scale
    // rounds before the point: 1250 at -2 is 1300 plain and 1200 bankers. However small, a
    // remainder still counts: -1e-60 goes down to -1.
    const Case cases[] = {
        {"2.345", 2, "2.35", "2.34", "2.35", "2.34"},
        {"-2.345", 2, "-2.35", "-2.35", "-2.34", "-2.34"},
        {"2.344", 2, "2.34", "2.34", "2.35", "2.34"},
        {"2.355", 2, "2.36", "2.35", "2.36", "2.36"},
        {"-2.355", 2, "-2.36", "-2.36", "-2.35", "-2.36"},
        {"2.3451", 2, "2.35", "2.34", "2.35", "2.35"},
        {"0.5", 0, "1", "0", "1", "0"},
        {"1.5", 0, "2", "1", "2", "2"},
        {"-0.5", 0, "-1", "-1", "0", "0"},
        {"-0.004", 2, "0", "-0.01", "0", "0"},
        {"12.3", 2, "12.3", "12.3", "12.3", "12.3"},
        {"7", 2, "7", "7", "7", "7"},
        {"1250", -2, "1300", "1200", "1300", "1200"},
        {"0.00000000000000000000000000000000000000000001", 2, "0", "0", "0.01", "0"},
        {"-1e-60", 0, "0", "-1", "0", "0"},
        {"99999999999999999999999999999999999999", -1, "1e38", "99999999999999999999999999999999999990", "1e38",
            "1e38"},
    };
    for (const auto& c : cases) {
        const Decimal v = D(c.value);
        EXPECT_EQ(v.rounded(c.scale, Mode::plain), D(c.plain)) << c.value << " plain";
        EXPECT_EQ(v.rounded(c.scale, Mode::down), D(c.down)) << c.value << " down";
        EXPECT_EQ(v.rounded(c.scale, Mode::up), D(c.up)) << c.value << " up";
        EXPECT_EQ(v.rounded(c.scale, Mode::bankers), D(c.bankers)) << c.value << " bankers";
    }
    EXPECT_EQ(D("-2.345").rounded(2, Mode::plain).toString(), "-2.35");
    // A negative value that rounds to nothing is written without a sign.
    EXPECT_EQ(D("-0.001").rounded(2, Mode::plain).toString(), "0");
}

TEST(Decimal, Arithmetic)
{
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* result;
    };
    // Quotients that do not end are rounded to 38 significant digits: 2/3 ends in 7, and 1e-20/3
    // has its 38 digits after the leading zeros. In sums of very different size the small part may
    // vanish: 1e30 - 1e-30 stays 1e30, while 1e30 - 1e-8 fits in 38 digits and is exact.
    const Case cases[] = {
        {"1.25", '+', "3.5", "4.75"},
        {"1.25", '-', "3.5", "-2.25"},
        {"-1.25", '-', "-1.25", "0"},
        {"1e20", '+', "0.000001", "100000000000000000000.000001"},
        {"12.5", '*', "0.2", "2.5"},
        {"-3", '*', "0.333", "-0.999"},
        {"10", '/', "4", "2.5"},
        {"1", '/', "3", "0.33333333333333333333333333333333333333"},
        {"2", '/', "3", "0.66666666666666666666666666666666666667"},
        {"-1", '/', "3", "-0.33333333333333333333333333333333333333"},
        {"100", '/', "1", "100"},
        {"1", '/', "8", "0.125"},
        {"7", '/', "-0.5", "-14"},
        {"1e-20", '/', "3", "0.0000000000000000000033333333333333333333333333333333333333"},
        {"12345678901234567890123456789.123456789", '/', "98765432109876543210.987654321",
            "124999998.86093750001423828125107202147"},
        // Beyond 38 digits the last ones are rounded off, halves away from zero.
        {"99999999999999999999999999999999999999", '+', "1", "1e38"},
        {"99999999999999999999999999999999999999", '+', "0.5", "1e38"},
        {"10000000000000000000000000000000000000", '+', "0.5", "10000000000000000000000000000000000001"},
        {"10000000000000000000000000000000000000", '+', "0.4999", "10000000000000000000000000000000000000"},
        {"10000000000000000000000000000000000000", '-', "0.5", "9999999999999999999999999999999999999.5"},
        {"1e30", '-', "1e-8", "999999999999999999999999999999.99999999"},
        {"1e30", '-', "1e-30", "1e30"},
        {"1e100", '-', "1e-100", "1e100"},
        {"-1e100", '+', "1e-100", "-1e100"},
        {"12345678901234567890", '*', "12345678901234567890", "1.524157875323883675019051998750190521e38"},
        {"0.5", '*', "0.5", "0.25"},
    };
    for (const auto& c : cases) {
        const Decimal a = D(c.a), b = D(c.b);
        Decimal r;
        switch (c.op) {
        case '+':
            r = a + b;
            break;
        case '-':
            r = a - b;
            break;
        case '*':
            r = a * b;
            break;
        // Division is the only other operator in the table.
        default:
            r = a / b;
        }
        EXPECT_EQ(r, D(c.result)) << c.a << ' ' << c.op << ' ' << c.b << " = " << r.toString();
    }
    EXPECT_EQ((Decimal(1) / Decimal(3)).toString(), "0.33333333333333333333333333333333333333");
    // A quotient that ends is written without filling zeros.
    EXPECT_EQ((Decimal(10) / Decimal(4)).toString(), "2.5");
    EXPECT_EQ(-D("0"), Decimal(0));
    EXPECT_EQ(D("-4.2").magnitude(), D("4.2"));
}

TEST(Decimal, ErrorsAreRefusedNeverWrapped)
{
    EXPECT_THROW((void)(Decimal(1) / Decimal(0)), std::domain_error);
    // A zero written with decimals must be caught as a divisor just like a plain one.
    EXPECT_THROW((void)(Decimal(1) / D("0.00")), std::domain_error);
    // The exponent lies 37 above the limit, yet the value fits: 1 followed by 37 zeros fills the
    // 38 digits at the highest exponent. One more factor of ten has no room, so the product with
    // 10 and the quotient by 0.1 both overflow.
    const Decimal huge = Decimal::fromParts(static_cast<__int128>(1), Decimal::maxExponent + 37);
    EXPECT_THROW((void)(huge * Decimal(10)), std::overflow_error);
    EXPECT_THROW((void)(huge * huge), std::overflow_error);
    EXPECT_THROW((void)(huge / D("0.1")), std::overflow_error);
    EXPECT_THROW((void)Decimal::fromParts(123, 200), std::overflow_error);
    // The parser answers an out-of-range value with an empty result, where fromParts and the
    // operators throw.
    EXPECT_FALSE(Decimal::parse("1e200").has_value());
    // A product too large for the coefficient keeps its magnitude (rounded), it does not wrap.
    const Decimal big = D("99999999999999999999999999999999999999");
    const Decimal square = big * big;
    EXPECT_GT(square, big);
    // The exact square is 10^76 - 2·10^38 + 1: 37 nines, an 8, 37 zeros and a 1. The first 38
    // digits are kept, so it ends in 8.
    EXPECT_EQ(square, D("9.9999999999999999999999999999999999998e75"));
    // A tiny value underflows to zero rather than throwing.
    const Decimal tiny = Decimal::fromParts(static_cast<__int128>(1), Decimal::minExponent);
    // The product would need twice the lowest exponent, which is out of range.
    EXPECT_EQ(tiny * tiny, Decimal(0));
}

TEST(Decimal, Doubles)
{
    EXPECT_EQ(D("0.1").doubleValue(), 0.1);
    EXPECT_EQ(D("-1234.56").doubleValue(), -1234.56);
    // The value has more digits than a double can hold. It must round to the same double the
    // compiler picks for the literal, so the comparison is exact.
    EXPECT_EQ(D("123456789012345678901234567890.12345678").doubleValue(), 123456789012345678901234567890.12345678);
    EXPECT_EQ(D("1e-30").doubleValue(), 1e-30);
    EXPECT_EQ(D("0").doubleValue(), 0.0);
    // The short decimal is wanted, not the long exact expansion of the binary value nearest to
    // 0.1.
    EXPECT_EQ(Decimal::fromDouble(0.1), D("0.1"));
    EXPECT_EQ(Decimal::fromDouble(-2.5), D("-2.5"));
    EXPECT_EQ(Decimal::fromDouble(1e20), D("1e20"));
    // Infinity, not-a-number and a finite value beyond the exponent range all give an empty
    // result, with no exception.
    EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(Decimal::fromDouble(1e300).has_value());
}

} // namespace
} // namespace orvanta
