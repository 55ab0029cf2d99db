#pragma once
// JSON coding helpers shared by every record: decoding errors that name the key, ISO 8601 dates,
// and typed field access. nlohmann::json (object keys sorted) is the JSON value.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/uuid.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvanta {

using Json = nlohmann::json;

// A decoding failure, as the platform decoder reports it: the kind, the key path and a description.
class JsonDecodingError : public std::runtime_error {
public:
    enum class Kind { typeMismatch, keyNotFound, valueNotFound, dataCorrupted };
    JsonDecodingError(Kind kind, std::string key, std::string description);
    Kind kind() const noexcept { return kind_; }
    const std::string& key() const noexcept { return key_; }
    const std::string& description() const noexcept { return description_; }

private:
    Kind kind_;
    std::string key_;
    std::string description_;
};

// "2026-03-14T11:00:00Z": UTC, whole seconds.
std::string encodeDateText(Instant t);
// Accepts "Z" or an offset ("+01:00"); fractional seconds are dropped. nullopt when unreadable.
std::optional<Instant> parseDateText(std::string_view text);

Json encodeDate(Instant t);
Instant decodeDate(const Json& value, std::string_view key);

namespace json {
    // The member `key` of an object. Missing -> keyNotFound; null -> valueNotFound;
    // wrong type -> typeMismatch; all name the key.
    const Json& required(const Json& object, std::string_view key);
    // nullptr when the key is absent or null.
    const Json* optional(const Json& object, std::string_view key);

    std::string requiredString(const Json& object, std::string_view key);
    std::optional<std::string> optionalString(const Json& object, std::string_view key);
    long long requiredInteger(const Json& object, std::string_view key);
    std::optional<long long> optionalInteger(const Json& object, std::string_view key);
    double requiredDouble(const Json& object, std::string_view key);
    bool requiredBool(const Json& object, std::string_view key);
    std::optional<bool> optionalBool(const Json& object, std::string_view key);
    Instant requiredDate(const Json& object, std::string_view key);
    std::optional<Instant> optionalDate(const Json& object, std::string_view key);
    Uuid requiredUuid(const Json& object, std::string_view key);
    std::optional<Uuid> optionalUuid(const Json& object, std::string_view key);
    // Decimal stored as a decimal text string ("Importo non valido: " on unreadable text).
    Decimal requiredDecimal(const Json& object, std::string_view key);
    std::optional<Decimal> optionalDecimal(const Json& object, std::string_view key);
    // The value must be an object / array (typeMismatch naming `key` otherwise).
    void expectObject(const Json& value, std::string_view key);
    void expectArray(const Json& value, std::string_view key);
} // namespace json

} // namespace orvanta
