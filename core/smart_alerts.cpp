#include "core/smart_alerts.h"

#include "core/accounts.h"
#include "core/core_texts.h"
#include "core/formatting.h"
#include "core/hash_combine.h"
#include "core/json_support.h"
#include "core/month_forecast.h"
#include "core/period_reports.h"
#include "core/subscriptions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <span>

namespace orvanta {

namespace {

constexpr std::string_view kindTexts[] = {"unusualSpending", "possibleDuplicate", "lowBalance", "negativeForecast"};

constexpr std::chrono::seconds duplicateLookBack {2'592'000}; // 30 days
constexpr std::chrono::seconds duplicateLookAhead {86'400}; // one day
constexpr std::chrono::seconds duplicateWindow {259'200}; // 3 days

// Stops at the first movement dated in the interval.
bool hasMovement(const Ledger& ledger, const DateInterval& interval)
{
    for (std::size_t c = 0; c < ledger.transactions.chunkCount(); ++c) {
        for (const Transaction& t : ledger.transactions.chunk(c)) {
            if (interval.contains(t.date)) {
                return true;
            }
        }
    }
    return false;
}

class Collector {
public:
    explicit Collector(const Ledger& ledger)
        : dismissed_(ledger.dismissedAlerts)
    { }

    void add(SmartAlert alert)
    {
        if (!dismissed_.contains(alert.id)) {
            alerts_.push_back(std::move(alert));
        }
    }
    std::vector<SmartAlert> take() { return std::move(alerts_); }

private:
    const TextSet& dismissed_;
    std::vector<SmartAlert> alerts_;
};

void addUnusualSpending(
    const Ledger& ledger, const DateInterval& month, const std::string& key, const Calendar& calendar, Collector& out)
{
    const std::vector<CategoryTotal> current = categoryTotals(ledger, month);
    if (current.empty()) {
        return;
    }
    std::map<std::string, Decimal, std::less<>> previous;
    int counted = 0;
    for (int k = 1; k <= 3; ++k) {
        const DateInterval p = calendar.monthInterval(calendar.addingMonths(month.start, -k));
        if (!hasMovement(ledger, p)) {
            continue;
        }
        ++counted;
        for (const CategoryTotal& entry : categoryTotals(ledger, p)) {
            previous[entry.id()] += entry.total;
        }
    }
    if (counted == 0) {
        return;
    }
    static const Decimal factor = Decimal::fromParts(15, -1);
    static const Decimal minimumExcess(20);
    for (const CategoryTotal& entry : current) {
        const auto found = previous.find(entry.id());
        if (found == previous.end()) {
            continue;
        }
        const Decimal& c = entry.total;
        const Decimal a = found->second / Decimal(counted);
        if (!(a > Decimal(0)) || !(c > a * factor) || !(c - a >= minimumExcess)) {
            continue;
        }
        const double excess = ((c - a) / a).doubleValue();
        const std::string& name = entry.category.name;
        out.add(SmartAlert {"spesa-anomala-" + entry.id() + "-" + key, SmartAlert::Kind::unusualSpending,
            coreText("Spesa insolita: %@", {name}),
            coreText("Questo mese hai già speso %@ in %@, il %@ in più della tua media mensile (%@).",
                {format::euro(c), name, format::percent(excess), format::euro(a)}),
            {}});
    }
}

void addPossibleDuplicates(const Ledger& ledger, Instant now, const Calendar& calendar, Collector& out)
{
    struct Candidate {
        const Transaction* transaction;
        std::string key;
    };
    std::vector<Candidate> candidates;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (t.kind == TransactionKind::expense && !t.isTransfer() && !t.recurringRuleID && !t.note.empty()
                && now - t.date <= duplicateLookBack && t.date - now <= duplicateLookAhead) {
                candidates.push_back({&t, {}});
            }
        }
    });
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.transaction->date < b.transaction->date; });
    // Each note is folded once, not once per comparison.
    for (Candidate& c : candidates) {
        c.key = subscriptionKey(c.transaction->note);
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Transaction& a = *candidates[i].transaction;
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            const Transaction& b = *candidates[j].transaction;
            if (b.date - a.date > duplicateWindow) {
                break; // sorted by date: no later candidate is closer
            }
            if (b.amount != a.amount || candidates[j].key != candidates[i].key) {
                continue;
            }
            out.add(SmartAlert {"doppio-" + a.id.toString() + "-" + b.id.toString(),
                SmartAlert::Kind::possibleDuplicate, coreText("Possibile addebito doppio"),
                coreText("«%@» da %@ compare due volte, il %@ e il %@.",
                    {a.note, format::euro(a.amount), format::dateAbbreviated(a.date, calendar),
                        format::dateAbbreviated(b.date, calendar)}),
                {a.id, b.id}});
        }
    }
}

void addLowBalances(const Ledger& ledger, Instant now, const std::string& key, Collector& out)
{
    const bool anyThreshold = std::any_of(ledger.accounts.begin(), ledger.accounts.end(),
        [](const Account& account) { return account.lowBalanceThreshold.has_value(); });
    if (!anyThreshold) {
        return;
    }
    // One pass for every account, rather than one per account with a threshold.
    const BalanceDictionary balances = accountBalances(ledger, now);
    for (const Account& account : ledger.accounts) {
        if (!account.lowBalanceThreshold) {
            continue;
        }
        const auto found = balances.find(account.id);
        const Decimal b = found == balances.end() ? Decimal() : found->second;
        const Decimal& threshold = *account.lowBalanceThreshold;
        if (!(b < threshold)) {
            continue;
        }
        out.add(SmartAlert {"saldo-basso-" + account.id + "-" + key, SmartAlert::Kind::lowBalance,
            coreText("Saldo basso: %@", {account.name}),
            coreText(
                "Il saldo è %@, sotto la soglia di %@ che hai scelto.", {format::euro(b), format::euro(threshold)}),
            {}});
    }
}

void addNegativeForecast(
    const Ledger& ledger, Instant now, const Calendar& calendar, const std::string& key, Collector& out)
{
    const Decimal f = monthForecast(ledger, now, calendar, 3).projectedBalance();
    if (!(f < Decimal(0))) {
        return;
    }
    out.add(SmartAlert {"previsione-negativa-" + key, SmartAlert::Kind::negativeForecast,
        coreText("Previsione di fine mese negativa"),
        coreText("Al ritmo attuale il mese chiude a %@.", {format::euro(f)}), {}});
}

} // namespace

std::string_view toText(SmartAlert::Kind kind)
{
    return kindTexts[static_cast<std::size_t>(kind)];
}

std::optional<SmartAlert::Kind> parseAlertKind(std::string_view text)
{
    for (const SmartAlert::Kind kind : SmartAlert::allKinds) {
        if (toText(kind) == text) {
            return kind;
        }
    }
    return std::nullopt;
}

std::size_t SmartAlert::hash() const
{
    std::size_t seed = std::hash<std::string> {}(id);
    hashFeed(seed, toText(kind));
    hashFeed(seed, title);
    hashFeed(seed, message);
    hashFeed(seed, transactionIDs.size());
    for (const Uuid& transactionID : transactionIDs) {
        hashFeed(seed, transactionID);
    }
    return seed;
}

std::size_t AlertSettings::hash() const
{
    std::size_t sum = 0;
    for (const SmartAlert::Kind kind : enabled) {
        sum += std::hash<SmartAlert::Kind> {}(kind);
    }
    return sum;
}

Json AlertSettings::encode() const
{
    Json kinds = Json::array();
    for (const SmartAlert::Kind kind : enabled) {
        kinds.push_back(std::string(toText(kind)));
    }
    return Json {{"enabled", std::move(kinds)}};
}

AlertSettings AlertSettings::decode(const Json& json)
{
    const Json& kinds = json::required(json, "enabled");
    json::expectArray(kinds, "enabled");
    std::set<SmartAlert::Kind> enabled;
    for (const Json& element : kinds) {
        if (!element.is_string()) {
            throw JsonDecodingError(
                JsonDecodingError::Kind::typeMismatch, "enabled", "Expected to decode String but found another type.");
        }
        const auto kind = parseAlertKind(element.get_ref<const std::string&>());
        if (!kind) {
            throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "enabled",
                "Cannot initialize Kind from invalid String value " + element.get<std::string>());
        }
        enabled.insert(*kind);
    }
    return AlertSettings(std::move(enabled));
}

std::string monthKey(Instant date, const Calendar& calendar)
{
    const DateComponents c = calendar.components(date);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d", c.year, c.month);
    return buffer;
}

std::vector<SmartAlert> smartAlerts(
    const Ledger& ledger, Instant now, const Calendar& calendar, const AlertSettings& settings)
{
    Collector out(ledger);
    const std::string key = monthKey(now, calendar);
    if (settings.isEnabled(SmartAlert::Kind::unusualSpending)) {
        addUnusualSpending(ledger, calendar.monthInterval(now), key, calendar, out);
    }
    if (settings.isEnabled(SmartAlert::Kind::possibleDuplicate)) {
        addPossibleDuplicates(ledger, now, calendar, out);
    }
    if (settings.isEnabled(SmartAlert::Kind::lowBalance)) {
        addLowBalances(ledger, now, key, out);
    }
    if (settings.isEnabled(SmartAlert::Kind::negativeForecast)) {
        addNegativeForecast(ledger, now, calendar, key, out);
    }
    return out.take();
}

void dismissAlert(Ledger& ledger, std::string id)
{
    ledger.dismissedAlerts.insert(std::move(id));
}

} // namespace orvanta
