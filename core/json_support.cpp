/*
 * Reads typed fields out of parsed JSON objects, reporting bad input as a JsonDecodingError that
 * names the key, and converts instants to and from ISO 8601 text. Lookups go through member;
 * required then throws for an absent or null field, while optional turns both into nullptr.
 * Integers, dates, UUIDs and decimals share one converter between their required and optional
 * readers, so both accept the same input. Nothing is kept between calls.
 */
#include "core/json_support.h"

#include "core/amount_parser.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace orvanta {

namespace {

const char* kindName(JsonDecodingError::Kind kind)
{
    switch (kind) {
    case JsonDecodingError::Kind::typeMismatch:
        return "typeMismatch";
    case JsonDecodingError::Kind::keyNotFound:
        return "keyNotFound";
    case JsonDecodingError::Kind::valueNotFound:
        return "valueNotFound";
    case JsonDecodingError::Kind::dataCorrupted:
        return "dataCorrupted";
    }
    // Reached only by a value outside the enumerators. Leaving default out of the switch lets a
    // compiler warn when a kind is added without a name.
    return "dataCorrupted";
}

// Builds the what() text, for example: typeMismatch: "amount": Expected to decode String but found
// array instead. An empty key drops the quoted part along with its colon.
std::string message(JsonDecodingError::Kind kind, const std::string& key, const std::string& description)
{
    std::string text = kindName(kind);
    text += ": ";
    if (!key.empty()) {
        text += '"' + key + '"';
        if (!description.empty())
            text += ": ";
    }
    return text + description;
}

// The platform decoder's names for JSON types.
std::string typeName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "bool";
    case Json::value_t::string:
        return "string";
    case Json::value_t::object:
        return "dictionary";
    case Json::value_t::array:
        return "array";
    // The parser's three ways of storing a number are one JSON type to the reader of an error.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "number";
    default:
        return "unknown";
    }
}

// Being noreturn, it can end a branch of a function that returns a value, as in the default case
// of integerValue.
[[noreturn]] void mismatch(std::string_view key, const char* expected, const Json& found)
{
    throw JsonDecodingError(JsonDecodingError::Kind::typeMismatch, std::string(key),
        std::string("Expected to decode ") + expected + " but found " + typeName(found) + " instead.");
}

// For a value of the right JSON type whose content cannot be used; a wrong type goes to mismatch.
[[noreturn]] void corrupted(std::string_view key, std::string description)
{
    throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, std::string(key), std::move(description));
}

// Returns nullptr only for an absent key; a JSON null comes back as a pointer to that null, which
// lets required tell the two apart. The pointer leads into object, so it must not outlive it.
const Json* member(const Json& object, std::string_view key)
{
    if (!object.is_object())
        mismatch(key, "dictionary", object);
    const auto& members = object.get_ref<const Json::object_t&>();
    const auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
}

// Reads exactly count ASCII digits, with no sign or space allowed. The length is checked first, so
// callers may ask beyond the end of the text. On false, value may be unset or half built and must
// not be used.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& value)
{
    if (at + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

long long integerValue(const Json& value, std::string_view key)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get_ref<const Json::number_integer_t&>();
    case Json::value_t::number_unsigned: {
        const auto u = value.get_ref<const Json::number_unsigned_t&>();
        // Compared while still unsigned: converting first would turn 2^63 and above into negative
        // numbers.
        if (u > static_cast<Json::number_unsigned_t>(std::numeric_limits<long long>::max()))
            corrupted(key, "Parsed JSON number <" + std::to_string(u) + "> does not fit in Int.");
        return static_cast<long long>(u);
    }
    case Json::value_t::number_float: {
        // An integral float (3.0) is the integer; anything else does not fit.
        const double d = value.get_ref<const Json::number_float_t&>();
        // The largest long long, 2^63 - 1, has no exact double and would round up to 2^63. Hence
        // the strict comparison at the top, while -2^63 is exact and allowed.
        constexpr double limit = 9223372036854775808.0; // 2^63
        if (std::isfinite(d) && std::trunc(d) == d && d >= -limit && d < limit)
            return static_cast<long long>(d);
        char buffer[64];
        // Seventeen significant digits are enough to identify any double, so the message shows the
        // value actually held: 3.5 stays 3.5, but 0.1 prints as 0.10000000000000001.
        std::snprintf(buffer, sizeof buffer, "%.17g", d);
        corrupted(key, std::string("Parsed JSON number <") + buffer + "> does not fit in Int.");
    }
    default:
        mismatch(key, "Int", value);
    }
}

// A value that is not a string is a typeMismatch; a string that parseDateText rejects is
// dataCorrupted.
Instant dateValue(const Json& value, std::string_view key)
{
    if (!value.is_string())
        mismatch(key, "String", value);
    if (auto date = parseDateText(value.get_ref<const std::string&>()))
        return *date;
    corrupted(key, "Expected date string to be ISO8601-formatted.");
}

Uuid uuidValue(const Json& value, std::string_view key)
{
    if (!value.is_string())
        mismatch(key, "String", value);
    if (auto uuid = Uuid::parse(value.get_ref<const std::string&>()))
        return *uuid;
    corrupted(key, "Attempted to decode UUID from invalid UUID string.");
}

Decimal decimalValue(const Json& value, std::string_view key)
{
    try {
        return DecimalText::decode(value);
    } catch (const JsonDecodingError& error) {
        // The decoder is not given the key, so its error is thrown again with the key added and
        // its kind and description kept.
        throw JsonDecodingError(error.kind(), std::string(key), error.description());
    } catch (const nlohmann::json::exception&) {
        // Turns the JSON library's own exceptions into the error type the other readers throw, so
        // callers need to catch only one.
        mismatch(key, "String", value);
    }
}

} // namespace

// The base class is initialised first, so the message is built while key and description are still
// whole; only then are they moved into the members.
JsonDecodingError::JsonDecodingError(Kind kind, std::string key, std::string description)
    : std::runtime_error(message(kind, key, description))
    , kind_(kind)
    , key_(std::move(key))
    , description_(std::move(description))
{ }

// Writes UTC in whole seconds, as in "2026-03-14T09:05:07Z", a form parseDateText reads back.
std::string encodeDateText(Instant t)
{
    const auto c = Calendar::utc().components(t);
    char buffer[48];
    std::snprintf(
        buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return buffer;
}

// yyyy-MM-ddTHH:mm:ss, optional fraction (dropped), then Z or ±HH:mm. Nothing else is accepted.
std::optional<Instant> parseDateText(std::string_view text)
{
    int year, month, day, hour, minute, second;
    // The order of the tests matters: the length check comes before the first direct index, and 19
    // characters cover positions up to 18, the last digit of the seconds.
    if (!digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !digits(text, 5, 2, month) || text[7] != '-'
        || !digits(text, 8, 2, day) || text[10] != 'T' || !digits(text, 11, 2, hour) || text[13] != ':'
        || !digits(text, 14, 2, minute) || text[16] != ':' || !digits(text, 17, 2, second))
        return std::nullopt;
    std::size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        // A point needs at least one digit after it, so "09:05:07.Z" is refused, while
        // "09:05:07.999Z" gives the same instant as "09:05:07Z".
        const std::size_t first = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == first)
            return std::nullopt;
    }
    int offsetSeconds = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int offsetHours, offsetMinutes;
        // The bounds test on at + 3 must precede reading the colon, as digits only vouches for the
        // two characters before it.
        if (!digits(text, at + 1, 2, offsetHours) || at + 3 >= text.size() || text[at + 3] != ':'
            || !digits(text, at + 4, 2, offsetMinutes) || offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        // The sign is read before at moves on. "+01:30" gives 5400 and "-01:30" gives -5400.
        offsetSeconds = (offsetHours * 60 + offsetMinutes) * 60 * (text[at] == '-' ? -1 : 1);
        at += 6;
    } else {
        return std::nullopt;
    }
    // Anything left after the zone makes the whole text invalid.
    if (at != text.size())
        return std::nullopt;
    // Plain arithmetic rather than a Calendar: every movement of a book being loaded comes here, on
    // several threads at once, and a Calendar's shared state would be a point they all contend on.
    using namespace std::chrono;
    const year_month_day date {std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
        std::chrono::day(static_cast<unsigned>(day))};
    // digits lets through any two-digit number, so the ranges are checked here: ok() refuses month
    // 13, day 0 and 30 February, and a leap second written as 60 is refused too.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // The text holds local time, so the offset is subtracted to reach UTC: 10:00:00+01:00 becomes
    // 09:00:00Z.
    return Instant(sys_days(date)) + hours(hour) + minutes(minute) + seconds(second - offsetSeconds);
}

Json encodeDate(Instant t)
{
    return Json(encodeDateText(t));
}

// For a value the caller already holds; key serves only to name it in an error.
Instant decodeDate(const Json& value, std::string_view key)
{
    return dateValue(value, key);
}

namespace json {

// The reference leads into object and is valid only as long as object is alive and unchanged. A
// missing key and an explicit null throw different kinds.
const Json& required(const Json& object, std::string_view key)
{
    const Json* value = member(object, key);
    if (!value) {
        throw JsonDecodingError(JsonDecodingError::Kind::keyNotFound, std::string(key),
            "No value associated with key \"" + std::string(key) + "\".");
    }
    if (value->is_null()) {
        throw JsonDecodingError(
            JsonDecodingError::Kind::valueNotFound, std::string(key), "Expected a value but found null instead.");
    }
    return *value;
}

// Absent and null look the same to the caller, but an object argument that is not a JSON object
// still throws.
const Json* optional(const Json& object, std::string_view key)
{
    const Json* value = member(object, key);
    return value && !value->is_null() ? value : nullptr;
}

std::string requiredString(const Json& object, std::string_view key)
{
    const Json& value = required(object, key);
    if (!value.is_string())
        mismatch(key, "String", value);
    return value.get_ref<const std::string&>();
}

// Optional covers absence, not a wrong type: {"note": 5} throws rather than giving nullopt. The
// other optional readers behave alike.
std::optional<std::string> optionalString(const Json& object, std::string_view key)
{
    const Json* value = optional(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        mismatch(key, "String", *value);
    return value->get_ref<const std::string&>();
}

long long requiredInteger(const Json& object, std::string_view key)
{
    return integerValue(required(object, key), key);
}

std::optional<long long> optionalInteger(const Json& object, std::string_view key)
{
    const Json* value = optional(object, key);
    if (!value)
        return std::nullopt;
    return integerValue(*value, key);
}

// Integers are accepted as well, since a whole number may be written without a point. Beyond 2^53
// they can lose their last digits: 9007199254740993 becomes 9007199254740992.
double requiredDouble(const Json& object, std::string_view key)
{
    const Json& value = required(object, key);
    switch (value.type()) {
    case Json::value_t::number_integer:
        return static_cast<double>(value.get_ref<const Json::number_integer_t&>());
    case Json::value_t::number_unsigned:
        return static_cast<double>(value.get_ref<const Json::number_unsigned_t&>());
    case Json::value_t::number_float:
        return value.get_ref<const Json::number_float_t&>();
    default:
        mismatch(key, "Double", value);
    }
}

// Only true and false pass; 0, 1 and "true" are type mismatches.
bool requiredBool(const Json& object, std::string_view key)
{
    const Json& value = required(object, key);
    if (!value.is_boolean())
        mismatch(key, "Bool", value);
    return value.get_ref<const Json::boolean_t&>();
}

// Has three outcomes besides an error: true, false, and nullopt for an absent or null field, so
// callers must not take nullopt for false.
std::optional<bool> optionalBool(const Json& object, std::string_view key)
{
    const Json* value = optional(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        mismatch(key, "Bool", *value);
    return value->get_ref<const Json::boolean_t&>();
}

Instant requiredDate(const Json& object, std::string_view key)
{
    return dateValue(required(object, key), key);
}

std::optional<Instant> optionalDate(const Json& object, std::string_view key)
{
    const Json* value = optional(object, key);
    if (!value)
        return std::nullopt;
    return dateValue(*value, key);
}

Uuid requiredUuid(const Json& object, std::string_view key)
{
    return uuidValue(required(object, key), key);
}

std::optional<Uuid> optionalUuid(const Json& object, std::string_view key)
{
    const Json* value = optional(object, key);
    if (!value)
        return std::nullopt;
    return uuidValue(*value, key);
}

// Null is stopped by required and reported as valueNotFound, so decimalValue never sees it.
Decimal requiredDecimal(const Json& object, std::string_view key)
{
    return decimalValue(required(object, key), key);
}

std::optional<Decimal> optionalDecimal(const Json& object, std::string_view key)
{
    const Json* value = optional(object, key);
    if (!value)
        return std::nullopt;
    return decimalValue(*value, key);
}

// Returns quietly on success. Null is refused like any other type, reported as found "null".
void expectObject(const Json& value, std::string_view key)
{
    if (!value.is_object())
        mismatch(key, "dictionary", value);
}

void expectArray(const Json& value, std::string_view key)
{
    if (!value.is_array())
        mismatch(key, "array", value);
}

} // namespace json

} // namespace orvanta
