#pragma once
// A possession whose value is estimated from time to time, and the book's operations on assets.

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

    // The value of the last valuation of the list; 0 without valuations.
    Decimal latestValue() const;
    // The value of the last valuation in the list dated at or before `date`; 0 before the first.
    Decimal value(Instant date) const;

    // {"id", "name", "symbol", "valuations"}: all written, all required. Reading keeps the
    // valuations in the file's order.
    Json encode() const;
    static Asset decode(const Json& json);
};

class Ledger;

// Trims the name, refuses an empty one (WealthError emptyName) and the first negative valuation
// (negativeValue), sorts the valuations by date and stores the asset in place of the one with its id
// or at the end.
void saveAsset(Ledger& ledger, Asset asset);
// Refuses a negative value (negativeValue) even for an unknown asset; an unknown asset is otherwise
// ignored. The new valuation goes after those of the same date, so it is the one that counts.
void addValuation(Ledger& ledger, const Decimal& value, const Uuid& assetID, Instant date);
// Removes every asset with that id. Never fails.
void deleteAsset(Ledger& ledger, const Uuid& id);

} // namespace orvanta

template <> struct std::hash<orvanta::Asset::Valuation> {
    std::size_t operator()(const orvanta::Asset::Valuation& valuation) const noexcept;
};
template <> struct std::hash<orvanta::Asset> {
    std::size_t operator()(const orvanta::Asset& asset) const noexcept;
};
