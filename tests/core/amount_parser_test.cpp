#include "core/amount_parser.h"
#include "core/core_texts.h"
#include "core/json_support.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

Decimal D(std::string_view text)
{
    return *Decimal::parse(text);
}

TEST(AmountParser, TableOfTypedTexts)
{
    struct Case {
        std::string text;
        std::optional<std::string> result;
    };
    const std::vector<Case> cases = {
        {"12,50", "12.5"},
        {"12.50", "12.5"},
        {"  12,5 €  ", "12.5"},
        {"1.234,56", "1234.56"},
        {"1,234.56", "1234.56"},
        {"1 234,56", "1234.56"},
        {"1.234", "1234"},
        {"1,234", "1234"},
        {"0,123", "123"},
        {"1,5", "1.5"},
        {",5", "0.5"},
        {"5,", std::nullopt},
        {".", std::nullopt},
        {"1.234.567,89", "1234567.89"},
        {"1.234.567", "1234567"},
        {"1234.567", std::nullopt},
        {"1,23,456", std::nullopt},
        {"1..234", std::nullopt},
        {"1.234.5", std::nullopt},
        {"1.2345", std::nullopt},
        {"-12", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"0", "0"},
        {"0,00", "0"},
        // Other Unicode white space and the euro sign anywhere.
        {"\u00A01\u202F234,56\u2009€", "1234.56"},
        {"€\t12\n,\r5\u3000", "12.5"},
        {"1\u00A0000\u00A0000", "1000000"},
        {"€", std::nullopt},
        // No sign, no other letters, digits or symbols.
        {"+12", std::nullopt},
        {"1'234,50", std::nullopt},
        {"\u0661\u0662", std::nullopt}, // Arabic-Indic digits
        {"12$", std::nullopt},
        {"12\u200B5", std::nullopt}, // zero width space is not white space
        {"\xFF"
         "12",
            std::nullopt}, // malformed UTF-8
        {"12\xE2\x82", std::nullopt}, // truncated euro sign
        {std::string("1\0002", 3), std::nullopt},
        // A mixed separator ahead of a decimal point is fine; the same one is not.
        {"1,234,567.5", "1234567.5"},
        {"1.234.567.50", std::nullopt},
        {"12.", std::nullopt},
        {"1.2.3", std::nullopt},
        {",123", std::nullopt}, // an empty first group
        {"1234,567", std::nullopt},
        {"12345678,9", "12345678.9"},
        // Huge amounts: beyond 38 integer digits there is no amount, never a wrapped one.
        {std::string(38, '9') + ",99", "1e38"}, // the fraction digits past 38 are rounded off
        {std::string(39, '9'), std::nullopt},
        {std::string(300, '0') + "1,5", "1.5"},
        // Separators: the first group holds one to three digits, a group ahead of a decimal point may
        // use the other separator, and a leading point reads as a zero integer part.
        {".50", "0.5"},
        {"0.001", "1"},
        {"00,5", "0.5"},
        {"000.000", "0"},
        {"1.234,567", "1234567"},
        {"1,234.567", "1234567"},
        {",,5", std::nullopt},
        {".,5", std::nullopt},
        {"1.,5", std::nullopt},
        {"1,.5", std::nullopt},
        {"1234.567,5", std::nullopt},
        {"1 2 3", "123"},
        {"12€50", "1250"},
        {"12,€50", "12.5"},
        {"12-", std::nullopt},
        {"\u221212", std::nullopt}, // minus sign
        // Every kind of Unicode white space, and the characters that are not.
        {"\u00851\u2028234\u2029,5\u205F\u1680", "1234.5"},
        {"1\u200A2\u2000,\u20075", "12.5"},
        {"\x1C"
         "12",
            std::nullopt}, // a control character that is not white space
        {"12\x7F", std::nullopt},
        {"\u20AD12", std::nullopt}, // a neighbour of the euro sign
        {"\u20A012", std::nullopt},
        // Malformed UTF-8 never passes for white space or the euro sign.
        {"\xC0\xA0"
         "12",
            std::nullopt}, // overlong space
        {"\xE0\x80\xA0"
         "12",
            std::nullopt},
        {"\xF0\x82\x82\xAC"
         "12",
            std::nullopt}, // overlong euro sign
        {"\x82\xAC"
         "12",
            std::nullopt}, // euro sign without its lead byte
        {"\xE2\x82"
         "12",
            std::nullopt},
        {"\xE2\xAC\x82"
         "12",
            std::nullopt},
        {"12\xC2", std::nullopt},
        {"\xED\xA0\x80"
         "12",
            std::nullopt}, // a surrogate
        // Long texts, with white space and euro signs that leave a short amount.
        {std::string(200, ' ') + "1.234,5" + std::string(200, '\t'), "1234.5"},
        {[] {
             std::string text;
             for (int i = 0; i < 100; ++i)
                 text += "\u00A0€";
             return text + "7,25";
         }(),
            "7.25"},
        {std::string(150, '1'), std::nullopt},
        // Amounts around 19 and 38 digits, grouped or not, whole or with decimals.
        {"999999999999999999", "999999999999999999"},
        {"9999999999999999999", "9999999999999999999"},
        {"99999999999999999999", "99999999999999999999"},
        {"999999999999999999,9", "999999999999999999.9"},
        {"99999999999999999,99", "99999999999999999.99"},
        {"999999999999999999,99", "999999999999999999.99"},
        {"12.345.678.901.234.567.890,12", "12345678901234567890.12"},
        {"1,234,567,890,123,456,789", "1234567890123456789"},
        {"0000000000000000000000,5", "0.5"},
        {std::string(38, '9'), std::string(38, '9')},
        {std::string(36, '9') + ",99", std::string(36, '9') + ".99"},
        {std::string(37, '9') + ",99", "1e37"},
        {std::string(37, '9') + ",94", std::string(37, '9') + ".9"},
    };
    for (const auto& c : cases) {
        const auto parsed = AmountParser::parse(c.text);
        EXPECT_EQ(parsed, AmountParser::parseDecimal(c.text)) << c.text;
        if (c.result) {
            ASSERT_TRUE(parsed.has_value()) << "'" << c.text << "'";
            EXPECT_EQ(*parsed, D(*c.result)) << "'" << c.text << "' gave " << parsed->toString();
        } else {
            EXPECT_FALSE(parsed.has_value()) << "'" << c.text << "' gave " << parsed->toString();
        }
    }
}

TEST(AmountParser, RatesTakeTheLastSeparatorAsTheDecimalPoint)
{
    struct Case {
        std::string text;
        std::optional<const char*> result;
    };
    const std::vector<Case> cases = {
        {"3,5", "3.5"},
        {"3.5", "3.5"},
        {"3,125", "3.125"},
        {"3.125", "3.125"},
        {"3,1255", "3.1255"},
        {"12,50", "12.5"},
        {"4", "4"},
        {" 0,75 ", "0.75"},
        {",5", "0.5"},
        {"", "0"},
        {"   ", "0"},
        {"0", "0"},
        {"3,", std::nullopt},
        {",", std::nullopt},
        {"1.000,5", std::nullopt}, // no grouping
        {"1,000.5", std::nullopt},
        {"3,5%", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"tre", std::nullopt},
        {std::string(39, '9'), std::nullopt},
        // White space and the euro sign are cleaned as for amounts.
        {"€\u00A03,5\u202F", "3.5"},
        {"3,5\xE2\x82", std::nullopt},
        {"\u20AD3", std::nullopt},
        {"\xC0\xA0"
         "3",
            std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = AmountParser::parseRate(c.text);
        if (c.result) {
            ASSERT_TRUE(parsed.has_value()) << "'" << c.text << "'";
            EXPECT_EQ(*parsed, D(*c.result)) << "'" << c.text << "' gave " << parsed->toString();
        } else {
            EXPECT_FALSE(parsed.has_value()) << "'" << c.text << "' gave " << parsed->toString();
        }
    }
    // With one or two decimals a rate reads as an amount does.
    for (const char* text : {"3,5", "3.25", "0,1", "7", "12,05"})
        EXPECT_EQ(AmountParser::parseRate(text), AmountParser::parse(text)) << text;
}

TEST(DecimalText, WritesPlainStringAndReadsPosixNumber)
{
    EXPECT_EQ(DecimalText::encode(D("1234.5")), Json("1234.5"));
    EXPECT_EQ(DecimalText::encode(D("1234.50")).dump(), "\"1234.5\"");
    EXPECT_EQ(DecimalText::encode(D("-0.000")), Json("0"));
    EXPECT_EQ(DecimalText::decode(Json("7.10")), D("7.1"));
    EXPECT_EQ(DecimalText::decode(Json("-3.25xyz")), D("-3.25"));
    for (const char* text : {"0.01", "-1234.56", "99999999999999999999999999999999999999", "0.000000001"}) {
        const Decimal d = D(text);
        EXPECT_EQ(DecimalText::decode(DecimalText::encode(d)), d) << text;
    }
}

TEST(DecimalText, ReadingFailures)
{
    try {
        DecimalText::decode(Json("abc"));
        FAIL() << "abc was read";
    } catch (const JsonDecodingError& e) {
        EXPECT_EQ(e.kind(), JsonDecodingError::Kind::dataCorrupted);
        EXPECT_EQ(e.description(), coreText("Importo non valido: ") + "abc");
    }
    for (const Json& value : {Json(12.5), Json(nullptr), Json::array({"1"}), Json(true)}) {
        try {
            DecimalText::decode(value);
            FAIL() << value.dump() << " was read";
        } catch (const JsonDecodingError& e) {
            EXPECT_EQ(e.kind(), JsonDecodingError::Kind::typeMismatch) << value.dump();
        }
    }
}

TEST(RoundedToCents, HalvesAwayFromZero)
{
    const std::pair<const char*, const char*> cases[] = {{"2.345", "2.35"}, {"-2.345", "-2.35"}, {"2.344", "2.34"},
        {"2.3", "2.3"}, {"0.005", "0.01"}, {"-0.004", "0"}, {"1.9999", "2"}};
    for (const auto& [value, cents] : cases)
        EXPECT_EQ(roundedToCents(D(value)), D(cents)) << value;
}

} // namespace
} // namespace orvanta
