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

// Clean: white space (Unicode White_Space) and "€" go wherever they stand; what stays must be ASCII
// digits and separators. The cleaned length, or nothing for any other character.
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
            else if (!(c == ' ' || (c >= '\t' && c <= '\r')))
                return std::nullopt;
            continue;
        }
        UChar32 codePoint;
        U8_NEXT(bytes, i, size, codePoint);
        if (codePoint == 0x20AC || (codePoint >= 0 && u_isUWhiteSpace(codePoint)))
            continue;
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
    Scratch cleanedBuffer(text.size());
    char* cleaned = cleanedBuffer.data();
    const std::optional<std::size_t> cleanedLength = cleanInto(text, cleaned);
    if (!cleanedLength || *cleanedLength == 0)
        return std::nullopt;
    const std::size_t length = *cleanedLength;

    // The last separator decides: one or two characters after it make it the decimal point, exactly
    // three a thousands separator, anything else no amount.
    std::size_t last = length;
    while (last > 0 && !isSeparator(cleaned[last - 1]))
        --last;
    std::size_t integerEnd = length;
    std::string_view fraction;
    if (last > 0) {
        const std::size_t separator = last - 1;
        const std::size_t after = length - last;
        if (after == 1 || after == 2) {
            integerEnd = separator;
            fraction = std::string_view(cleaned + last, after);
            for (std::size_t i = 0; i < integerEnd; ++i)
                if (cleaned[i] == cleaned[separator])
                    return std::nullopt;
        } else if (after != 3) {
            return std::nullopt;
        }
    }

    // Groups of the integer part: with separators, one to three digits first and then exactly three.
    Scratch numberBuffer(integerEnd + fraction.size() + 3);
    char* number = numberBuffer.data();
    std::size_t n = 0;
    std::size_t groupStart = 0;
    bool grouped = false;
    for (std::size_t i = 0; i <= integerEnd; ++i) {
        if (i < integerEnd && !isSeparator(cleaned[i])) {
            number[n++] = cleaned[i];
            continue;
        }
        const std::size_t groupLength = i - groupStart;
        if (i < integerEnd || grouped) {
            const bool first = groupStart == 0;
            if (first ? (groupLength < 1 || groupLength > 3) : groupLength != 3)
                return std::nullopt;
        }
        grouped = grouped || i < integerEnd;
        groupStart = i + 1;
    }
    if (n == 0)
        number[n++] = '0';
    number[n++] = '.';
    if (fraction.empty()) {
        number[n++] = '0';
    } else {
        for (char c : fraction)
            number[n++] = c;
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
