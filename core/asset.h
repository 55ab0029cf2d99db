#pragma once
// A possession whose value is estimated from time to time.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/uuid.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace orvanta {

using Json = nlohmann::json;

struct Asset {
    struct Valuation {
        Instant date {};
        Decimal value;

        bool operator==(const Valuation&) const = default;

        // {"date", "value"}: both written, both required; "value" is a decimal text.
        Json encode() const;
        static Valuation decode(const Json& json);
    };

    Uuid id;
    std::string name;
    std::string symbol;
    std::vector<Valuation> valuations; // by date, oldest first

    Asset() = default;
    // Sorts the valuations by date, oldest first; equal dates keep their given order.
    Asset(Uuid id, std::string name, std::string symbol, std::vector<Valuation> valuations);

    bool operator==(const Asset&) const = default;

    // {"id", "name", "symbol", "valuations"}: all written, all required. Reading keeps the
    // valuations in the file's order.
    Json encode() const;
    static Asset decode(const Json& json);
};

} // namespace orvanta

template <> struct std::hash<orvanta::Asset::Valuation> {
    std::size_t operator()(const orvanta::Asset::Valuation& valuation) const noexcept;
};
template <> struct std::hash<orvanta::Asset> {
    std::size_t operator()(const orvanta::Asset& asset) const noexcept;
};
