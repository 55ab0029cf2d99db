#pragma once
// A categorisation rule: movements whose note contains `pattern` take `categoryID`.

#include "core/uuid.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace orvanta {

using Json = nlohmann::json;

struct CategoryRule {
    Uuid id;
    std::string pattern;
    std::string categoryID;

    bool operator==(const CategoryRule&) const = default;

    // Whether the pattern, trimmed of spaces and tabs, occurs in `text` ignoring case and diacritics;
    // an empty pattern never matches.
    bool matches(std::string_view text) const;

    // {"id", "pattern", "categoryID"}: all written, all required.
    Json encode() const;
    static CategoryRule decode(const Json& json);
};

} // namespace orvanta

template <> struct std::hash<orvanta::CategoryRule> {
    std::size_t operator()(const orvanta::CategoryRule& rule) const noexcept;
};
