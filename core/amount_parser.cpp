#include "core/amount_parser.h"

#include "core/core_texts.h"
#include "core/json_support.h"

#include <cstring>
#include <string>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace orvanta {

namespace {

bool isSeparator(char c)
{
    return c == ',' || c == '.';
}

// A scratch buffer on the stack for ordinary amounts, on the heap for very long texts.
class Scratch {
public:
    explicit Scratch(std::size_t size)
    {
        if (size > sizeof local_) {
            heap_.resize(size);
            data_ = heap_.data();
        }
    }
    char* data() { return data_; }

private:
    char local_[128];
    std::string heap_;
    char* data_ = local_;
};

} // namespace

std::optional<Decimal> AmountParser::parse(std::string_view text)
{
    return parseDecimal(text);
}

namespace {

// Whether the character past ASCII at bytes[i] is white space (Unicode White_Space) or "€", which
// are dropped wherever they stand; i moves past it. Malformed UTF-8 is neither.
bool skipsWide(const uint8_t* bytes, int64_t& i, int64_t size)
{
    // The euro sign is by far the most common one: told by its bytes, with no lookup.
    if (bytes[i] == 0xE2 && i + 2 < size && bytes[i + 1] == 0x82 && bytes[i + 2] == 0xAC) {
        i += 3;
        return true;
    }
    UChar32 codePoint;
    U8_NEXT(bytes, i, size, codePoint);
    return codePoint == 0x20AC || (codePoint >= 0 && u_isUWhiteSpace(codePoint));
}

bool isAsciiSpace(uint8_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Clean: white space and "€" go wherever they stand; what stays must be ASCII digits and separators.
// The cleaned length, or nothing for any other character.
std::optional<std::size_t> cleanInto(std::string_view text, char* cleaned)
{
    std::size_t length = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int64_t size = static_cast<int64_t>(text.size());
    for (int64_t i = 0; i < size;) {
        const uint8_t c = bytes[i];
        if (c < 0x80) {
            ++i;
            if ((c >= '0' && c <= '9') || c == ',' || c == '.')
                cleaned[length++] = static_cast<char>(c);
            else if (!isAsciiSpace(c))
                return std::nullopt;
            continue;
        }
        if (!skipsWide(bytes, i, size))
            return std::nullopt; // any other character, including malformed UTF-8
    }
    return length;
}

} // namespace

std::optional<Decimal> AmountParser::parseRate(std::string_view text)
{
    Scratch cleanedBuffer(text.size() + 2);
    char* cleaned = cleanedBuffer.data();
    const std::optional<std::size_t> cleanedLength = cleanInto(text, cleaned);
    if (!cleanedLength)
        return std::nullopt;
    std::size_t length = *cleanedLength;
    if (length == 0)
        return Decimal(0);
    // The last separator is the decimal point whatever follows it; an earlier one would be grouping.
    std::size_t separators = 0;
    for (std::size_t i = 0; i < length; ++i)
        if (isSeparator(cleaned[i])) {
            ++separators;
            cleaned[i] = '.';
        }
    if (separators > 1 || cleaned[length - 1] == '.')
        return std::nullopt;
    if (cleaned[0] == '.') {
        std::memmove(cleaned + 1, cleaned, length);
        cleaned[0] = '0';
        ++length;
    }
    return Decimal::parse(std::string_view(cleaned, length));
}

std::optional<Decimal> AmountParser::parseDecimal(std::string_view text)
{
    // One pass over the text, with white space and "€" dropped: the digits gathered as a number, and of
    // the separators what the rules below need, so that no cleaned copy is made.
    uint64_t value = 0;
    std::size_t digits = 0;
    std::size_t group = 0; // digits since the last separator
    std::size_t firstGroup = 0; // digits before the first separator
    std::size_t separators = 0;
    std::size_t commas = 0;
    uint8_t last = 0; // the last separator
    bool laterGroupsOfThree = true; // each group a separator after the first ends has three digits
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int64_t size = static_cast<int64_t>(text.size());
    for (int64_t i = 0; i < size;) {
        const uint8_t c = bytes[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0'); // wraps past 19 digits, when it is no longer used
            ++digits;
            ++group;
            ++i;
        } else if (c == ',' || c == '.') {
            if (separators == 0)
                firstGroup = group;
            else if (group != 3)
                laterGroupsOfThree = false;
            ++separators;
            commas += c == ',';
            last = c;
            group = 0;
            ++i;
        } else if (c < 0x80) {
            if (!isAsciiSpace(c))
                return std::nullopt;
            ++i;
        } else if (!skipsWide(bytes, i, size)) {
            return std::nullopt; // any other character, including malformed UTF-8
        }
    }
    if (digits == 0)
        return std::nullopt;

    // The last separator decides: one or two digits after it make it the decimal point (and the only
    // one of its kind), exactly three a thousands separator, anything else no amount.
    std::size_t fraction = 0;
    std::size_t groupings = separators;
    if (separators > 0) {
        if (group == 1 || group == 2) {
            if ((last == ',' ? commas : separators - commas) != 1)
                return std::nullopt;
            fraction = group;
            --groupings;
        } else if (group != 3) {
            return std::nullopt;
        }
    }
    // Groups of the integer part: with separators, one to three digits first and then exactly three.
    if (groupings > 0 && (firstGroup < 1 || firstGroup > 3 || !laterGroupsOfThree))
        return std::nullopt;

    // The amount is that of the text "<integer>.<fraction digits, or 0>", scale included.
    const std::size_t scale = fraction == 0 ? 1 : fraction;
    if (digits + (fraction == 0 ? 1 : 0) <= 18) {
        static const Decimal units[] = {Decimal::fromParts(1, -1), Decimal::fromParts(1, -2)};
        const auto coefficient = static_cast<long long>(fraction == 0 ? value * 10 : value);
        return Decimal(coefficient) * units[scale - 1];
    }
    // Longer amounts go through that text, for Decimal::parse's rounding past 38 digits. The digits are
    // the text's ASCII digits: no byte of a longer UTF-8 character is one.
    Scratch numberBuffer(digits + 2);
    char* number = numberBuffer.data();
    std::size_t n = 0;
    for (char c : text)
        if (c >= '0' && c <= '9')
            number[n++] = c;
    if (fraction == 0) {
        number[n++] = '.';
        number[n++] = '0';
    } else {
        std::memmove(number + n - fraction + 1, number + n - fraction, fraction);
        number[n - fraction] = '.';
        ++n;
    }
    return Decimal::parse(std::string_view(number, n));
}

nlohmann::json DecimalText::encode(const Decimal& value)
{
    return nlohmann::json(value.toString());
}

Decimal DecimalText::decode(const nlohmann::json& value)
{
    if (!value.is_string())
        throw JsonDecodingError(JsonDecodingError::Kind::typeMismatch, "",
            std::string("Expected to decode String but found ") + value.type_name() + " instead.");
    const auto& text = value.get_ref<const std::string&>();
    if (auto decimal = Decimal::parse(text))
        return *decimal;
    throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "", coreText("Importo non valido: ") + text);
}

Decimal roundedToCents(const Decimal& value)
{
    return value.rounded(2, Decimal::RoundingMode::plain);
}

} // namespace orvanta
