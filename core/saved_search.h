#pragma once
// The search criteria (TransactionFilter) and a set of criteria saved under a name (SavedSearch).

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/transaction.h"
#include "core/uuid.h"

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace orvanta {

using Json = nlohmann::json;

struct TransactionFilter {
    enum class Period : std::uint8_t { all, thisMonth, thisYear, last12Months, custom };
    static constexpr std::array<Period, 5> allPeriods {
        Period::all, Period::thisMonth, Period::thisYear, Period::last12Months, Period::custom};

    std::string text;
    Period period = Period::all;
    std::optional<Instant> customStart; // first day of a custom period; absent: no lower bound
    std::optional<Instant> customEnd; // last day of a custom period; absent: no upper bound
    std::optional<TransactionKind> kind;
    std::set<std::string> categoryIDs; // empty admits every category; ordered, so written sorted
    std::optional<Decimal> minAmount; // inclusive
    std::optional<Decimal> maxAmount; // inclusive
    bool onlyWithAttachments = false;
    std::optional<std::string> accountID;

    bool operator==(const TransactionFilter&) const = default;

    // The filter's text prepared once per search (core/search.h).
    struct Query;
    // True exactly when every field holds its default (a text of spaces is not empty).
    bool isEmpty() const { return *this == TransactionFilter {}; }
    // The half-open interval the period admits at `now`; nothing when dates are not tested
    // (core/search.cpp).
    std::optional<DateInterval> dateInterval(Instant now, const Calendar& calendar) const;
    // Whether the movement passes every criterion (core/search.cpp).
    bool matches(const Transaction& transaction, const Query& query, const std::optional<DateInterval>& interval) const;

    // Every key optional on reading (absent: the default). "text", "period", "categoryIDs" (sorted)
    // and "onlyWithAttachments" always written; the others only when set. A bound text that holds
    // no number reads as no bound; a wrong JSON type or an unknown period or kind fails.
    Json encode() const;
    static TransactionFilter decode(const Json& json);
};

// "all", "thisMonth", "thisYear", "last12Months", "custom".
std::string_view toText(TransactionFilter::Period period);
// Exact text form only; anything else gives no period.
std::optional<TransactionFilter::Period> parsePeriod(std::string_view text);

struct SavedSearch {
    Uuid id;
    std::string name; // stored trimmed
    TransactionFilter filter;

    bool operator==(const SavedSearch&) const = default;

    // {"id", "name", "filter"}: all written, all required.
    Json encode() const;
    static SavedSearch decode(const Json& json);
};

} // namespace orvanta

template <> struct std::hash<orvanta::TransactionFilter> {
    std::size_t operator()(const orvanta::TransactionFilter& filter) const noexcept;
};
template <> struct std::hash<orvanta::SavedSearch> {
    std::size_t operator()(const orvanta::SavedSearch& search) const noexcept;
};
