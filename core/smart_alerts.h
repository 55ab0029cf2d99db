#pragma once
// Smart alerts: a category spent well above its recent average, two charges that look like one
// payment entered twice, an account below the threshold the user set, and a month forecast that closes
// in the red. Alerts are recomputed on demand; the book keeps only the ids the user dismissed.

#include "core/calendar.h"
#include "core/ledger.h"
#include "core/month_forecast.h"
#include "core/uuid.h"

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

using Json = nlohmann::json;

struct SmartAlert {
    enum class Kind : std::uint8_t { unusualSpending, possibleDuplicate, lowBalance, negativeForecast };
    static constexpr std::array<Kind, 4> allKinds {
        Kind::unusualSpending, Kind::possibleDuplicate, Kind::lowBalance, Kind::negativeForecast};

    std::string id; // unique within one computation; what a dismissal stores
    Kind kind = Kind::unusualSpending;
    std::string title; // localised
    std::string message; // localised, with the figures
    std::vector<Uuid> transactionIDs; // the two movements of a possible duplicate; empty otherwise

    bool operator==(const SmartAlert&) const = default;
    std::size_t hash() const;
};

// "unusualSpending", "possibleDuplicate", "lowBalance", "negativeForecast".
std::string_view toText(SmartAlert::Kind kind);
// Exact text form only; anything else gives no kind.
std::optional<SmartAlert::Kind> parseAlertKind(std::string_view text);

// Which kinds the user wants; the default has all four.
struct AlertSettings {
    std::set<SmartAlert::Kind> enabled {SmartAlert::allKinds.begin(), SmartAlert::allKinds.end()};

    AlertSettings() = default;
    explicit AlertSettings(std::set<SmartAlert::Kind> enabled)
        : enabled(std::move(enabled))
    { }

    bool isEnabled(SmartAlert::Kind kind) const { return enabled.contains(kind); }
    bool operator==(const AlertSettings&) const = default;
    // Independent of the order of the kinds.
    std::size_t hash() const;

    // {"enabled": ["unusualSpending", …]}. Reading requires the key and fails as a whole on any text
    // that is not a kind; a kind given twice counts once.
    Json encode() const;
    static AlertSettings decode(const Json& json);
};

// "2026-03": the date's year and month in the calendar.
std::string monthKey(Instant date, const Calendar& calendar);

// The current alerts of the whole book: unusual spending, possible duplicates, low balances, then the
// negative forecast, leaving out every id the book holds as dismissed. Never throws on book content.
std::vector<SmartAlert> smartAlerts(
    const Ledger& ledger, Instant now, const Calendar& calendar, const AlertSettings& settings = {});
// The months of spending the negative-forecast alert projects from.
inline constexpr int alertForecastBasisMonths = 3;
// The same, with the book's forecast of the month at `now` (alertForecastBasisMonths months of basis)
// asked of `forecast`, only when that alert is enabled: a caller that keeps the forecast for its own
// screens hands it over instead of having it computed again.
std::vector<SmartAlert> smartAlerts(const Ledger& ledger, Instant now, const Calendar& calendar,
    const AlertSettings& settings, const std::function<MonthForecast()>& forecast);

// The id of a possible duplicate: "doppio-" and the two movements' ids, the smaller text first, so that
// it names the pair whatever order the book holds them in (a restart may read same-day movements in
// another order).
inline constexpr std::string_view duplicatePrefix = "doppio-";
std::string duplicateAlertID(const Uuid& first, const Uuid& second);
// The ids under which the alert with `id` may have been stored: itself and, for a possible duplicate,
// the pair in the other order (as ids were once formed in the book's order).
std::vector<std::string> sameAlertIDs(std::string_view id);
// Whether the alert with `id` is among `dismissed`, under any of its ids.
bool isDismissed(const TextSet& dismissed, std::string_view id);

// Records the alert's id as dismissed; an id already there changes nothing.
void dismissAlert(Ledger& ledger, std::string id);

} // namespace orvanta

template <> struct std::hash<orvanta::SmartAlert::Kind> {
    std::size_t operator()(orvanta::SmartAlert::Kind k) const noexcept
    {
        return std::hash<std::string_view> {}(orvanta::toText(k));
    }
};
template <> struct std::hash<orvanta::SmartAlert> {
    std::size_t operator()(const orvanta::SmartAlert& a) const noexcept { return a.hash(); }
};
template <> struct std::hash<orvanta::AlertSettings> {
    std::size_t operator()(const orvanta::AlertSettings& s) const noexcept { return s.hash(); }
};
