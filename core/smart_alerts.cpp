/*
 * Builds the alerts of a ledger at a given moment: unusual spending, possible duplicates, low
 * balances and a negative forecast, in that order and each only if the settings enable it.
 * smartAlerts creates one Collector and passes it to each check, and the Collector drops alerts
 * whose id has been dismissed. Ids therefore have to come out the same on each run. Three kinds
 * end in the month key, so a dismissal holds for that month only, while a duplicate's id is made
 * of its two movements and stays dismissed. The settings' JSON form and the matching of dismissed
 * ids are here too.
 */
#include "core/smart_alerts.h"

#include "core/accounts.h"
#include "core/core_texts.h"
#include "core/formatting.h"
#include "core/hash_combine.h"
#include "core/interned_text.h"
#include "core/json_support.h"
#include "core/month_forecast.h"
#include "core/subscriptions.h"
#include "core/text.h"
#include "core/transaction_blocks.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>

namespace orvanta {

namespace {

// Indexed by the numeric value of the kind in toText, so the order must follow the enum's. The
// settings are saved with these texts.
constexpr std::string_view kindTexts[] = {"unusualSpending", "possibleDuplicate", "lowBalance", "negativeForecast"};

constexpr std::chrono::seconds duplicateLookBack {2'592'000}; // 30 days
constexpr std::chrono::seconds duplicateLookAhead {86'400}; // one day
// The longest gap between two movements of a pair; a gap of exactly this length still counts.
constexpr std::chrono::seconds duplicateWindow {259'200}; // 3 days

// Expense totals per category id of one month, and whether the month holds any movement at all.
// The ids are the movements' interned ones, compared by pointer; a book has a few dozen categories,
// so a flat list is quicker than a map.
struct MonthSums {
    DateInterval interval;
    bool hasMovement = false;
    std::vector<std::pair<InternedText, Decimal>> byCategory;
    // Position of the entry used last, tried first by the next `add`, so a run of movements of one
    // category costs one comparison each.
    std::size_t last = 0;

    void add(InternedText id, const Decimal& amount)
    {
        // The bounds test comes first because the list starts empty. Whichever way this goes,
        // `last` ends on the entry for `id`, which the addition below relies on.
        if (last >= byCategory.size() || byCategory[last].first != id) {
            last = 0;
            while (last < byCategory.size() && byCategory[last].first != id) {
                ++last;
            }
            if (last == byCategory.size()) {
                byCategory.emplace_back(id, Decimal());
            }
        }
        byCategory[last].second += amount;
    }
    // As the month's category totals report it: nothing when its expenses sum to zero or less.
    bool hasTotals() const
    {
        Decimal total;
        for (const auto& entry : byCategory) {
            // Amounts of opposite sign cancel out: 50 in one category and -50 in another leave 0,
            // and the month has no totals.
            total += entry.second;
        }
        return total > Decimal(0);
    }
};

// Keeps a reference to the ledger's dismissed set, so the ledger must outlive it. Alerts stay in
// the order in which they are added.
class Collector {
public:
    explicit Collector(const Ledger& ledger)
        : dismissed_(ledger.dismissedAlerts)
    { }

    void add(SmartAlert alert)
    {
        if (!isDismissed(dismissed_, alert.id)) {
            alerts_.push_back(std::move(alert));
        }
    }
    // Moves the list out, so it is meant to be called once, after the last check.
    std::vector<SmartAlert> take() { return std::move(alerts_); }

private:
    const TextSet& dismissed_;
    std::vector<SmartAlert> alerts_;
};

// Raises a category when this month's spending is more than 1.5 times its monthly average and at
// least 20 above it. With an average of 100, 150 raises nothing and 160 does. With an average of
// 10, 25 is well over the factor but only 15 more, so it raises nothing.
void addUnusualSpending(
    const Ledger& ledger, const DateInterval& month, const std::string& key, const Calendar& calendar, Collector& out)
{
    // This month and the three before it, gathered in one pass over the book.
    std::array<MonthSums, 4> months;
    months[0].interval = month;
    for (std::size_t k = 1; k < months.size(); ++k) {
        months[k].interval = calendar.monthInterval(calendar.addingMonths(month.start, -static_cast<int>(k)));
    }
    Instant first = month.start;
    Instant end = month.end;
    for (const MonthSums& m : months) {
        first = std::min(first, m.interval.start);
        end = std::max(end, m.interval.end);
    }
    forEachBlockMeeting(ledger.transactions, DateInterval {first, end}, [&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            // The interval passed above serves to choose blocks; this test keeps movements outside
            // the four months out of the sums.
            if (t.date < first || t.date >= end) {
                continue;
            }
            // Calendar months follow one another without gaps: the month is the latest one started.
            std::size_t k = 0;
            // If the month is June, a date of 10 April is before the start of June and of May but
            // not of April, so k stops at 2. The last month needs no test, because earlier dates
            // were skipped above.
            while (k + 1 < months.size() && t.date < months[k].interval.start) {
                ++k;
            }
            MonthSums& m = months[k];
            // Set for income and transfers too: they add nothing to the sums, but they make the
            // month count in the average.
            m.hasMovement = true;
            if (t.kind == TransactionKind::expense && !t.isTransfer()) {
                m.add(t.categoryID, t.amount);
            }
        }
    });
    if (!months[0].hasTotals()) {
        return;
    }
    std::vector<std::pair<InternedText, Decimal>> previous;
    const auto previousOf = [&](InternedText id) {
        return std::find_if(previous.begin(), previous.end(), [&](const auto& entry) { return entry.first == id; });
    };
    int counted = 0;
    for (std::size_t k = 1; k < months.size(); ++k) {
        if (!months[k].hasMovement) {
            continue; // a month without any movement is passed over
        }
        // Counted before the totals are looked at, so a month with movements but no spending
        // lowers the average. With 90 spent in one month, only income in another and nothing at
        // all in the third, the average is 90 / 2 = 45.
        ++counted;
        if (!months[k].hasTotals()) {
            continue;
        }
        for (const auto& [id, total] : months[k].byCategory) {
            const auto found = previousOf(id);
            if (found == previous.end()) {
                previous.emplace_back(id, total);
            } else {
                found->second += total;
            }
        }
    }
    // Without an earlier month to compare with there is no average, and the division below would
    // be by zero.
    if (counted == 0) {
        return;
    }
    static const Decimal factor = Decimal::fromParts(15, -1);
    static const Decimal minimumExcess(20);
    // Raised in the order of the month's category totals: larger spending first, equal by name.
    struct Raised {
        Decimal total;
        std::string name;
        SmartAlert alert;
    };
    std::vector<Raised> raised;
    for (const auto& [id, c] : months[0].byCategory) {
        const auto found = previousOf(id);
        if (found == previous.end()) {
            continue; // an average of 0
        }
        const Decimal a = found->second / Decimal(counted);
        // The average must be above 0 also because the excess is divided by it further down.
        if (!(a > Decimal(0)) || !(c > a * factor) || !(c - a >= minimumExcess)) {
            continue;
        }
        // The alert needs the category's name, so spending under an id the ledger does not know is
        // passed over.
        const auto category = ledger.category(id);
        if (!category) {
            continue;
        }
        // A fraction, not a percentage: 160 against an average of 100 gives 0.6.
        const double excess = ((c - a) / a).doubleValue();
        raised.push_back(Raised {c, category->name,
            SmartAlert {"spesa-anomala-" + category->id + "-" + key, SmartAlert::Kind::unusualSpending,
                coreText("Spesa insolita: %@", {category->name}),
                coreText("Questo mese hai già speso %@ in %@, il %@ in più della tua media mensile (%@).",
                    {format::euro(c), category->name, format::percent(excess), format::euro(a)}),
                {}}});
    }
    std::stable_sort(raised.begin(), raised.end(), [](const Raised& x, const Raised& y) {
        if (x.total != y.total) {
            return x.total > y.total;
        }
        return text::namesLess(x.name, y.name);
    });
    for (Raised& r : raised) {
        out.add(std::move(r.alert));
    }
}

// Finds pairs of expenses with equal amount and equal folded note at most duplicateWindow apart.
// It narrows down in steps: filter by date and kind, keep those with a near neighbour of the same
// amount hash, fold only their notes, then compare within groups of equal combined hash. Hashes
// only select; the real amounts and keys decide at the end.
void addPossibleDuplicates(const Ledger& ledger, Instant now, const Calendar& calendar, Collector& out)
{
    std::vector<const Transaction*> candidates;
    // The end of the interval is exclusive, while the test below accepts a movement exactly one
    // day ahead, hence the one extra tick.
    const DateInterval window {now - duplicateLookBack, now + duplicateLookAhead + Instant::duration(1)};
    forEachBlockMeeting(ledger.transactions, window, [&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            // The date first: it rules out nearly every movement without reading past its first fields.
            if (now - t.date <= duplicateLookBack && t.date - now <= duplicateLookAhead
                && t.kind == TransactionKind::expense && !t.isTransfer() && !t.recurringRuleID && !t.note.empty()) {
                // Points into the ledger's own storage, which stays valid because nothing here
                // changes the ledger.
                candidates.push_back(&t);
            }
        }
    });
    // From here on an index into `candidates` stands for date order, and the later sorts by index
    // depend on it.
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Transaction* a, const Transaction* b) { return a->date < b->date; });
    // Only movements of one amount can pair, and few share theirs with another a few days apart: those
    // are found first, by amount hash in date order, and only their notes are folded.
    std::vector<std::pair<std::size_t, std::size_t>> byAmount(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        byAmount[i] = {candidates[i]->amount.hash(), i};
    }
    // Pairs compare by hash, then by index, so equal hashes end up side by side in date order.
    std::sort(byAmount.begin(), byAmount.end());
    std::vector<std::size_t> pairable;
    // Whether the movement at q in that order shares the amount hash of the one at p, just before it,
    // and is at most the window later.
    const auto near = [&](std::size_t p, std::size_t q) {
        return byAmount[q].first == byAmount[p].first
            && candidates[byAmount[q].second]->date - candidates[byAmount[p].second]->date <= duplicateWindow;
    };
    // Looking at direct neighbours is enough, since others with the same hash are at least as far
    // away. For one amount on days 1, 3 and 20, the first two are kept and the third is dropped. A
    // hash collision can only let an extra movement through.
    for (std::size_t p = 0; p < byAmount.size(); ++p) {
        if ((p > 0 && near(p - 1, p)) || (p + 1 < byAmount.size() && near(p, p + 1))) {
            pairable.push_back(byAmount[p].second);
        }
    }
    // Back to date order, so that a smaller position in `pairable` again means an earlier or equal
    // date.
    std::sort(pairable.begin(), pairable.end());
    // Each note is folded once, not once per comparison, and the keys share one text.
    std::string keyText;
    // Where each key ends in the shared text: the keys "bar" and "gas" are stored as "bargas" with
    // ends 3 and 6.
    std::vector<std::size_t> keyEnd(pairable.size());
    for (std::size_t k = 0; k < pairable.size(); ++k) {
        appendSubscriptionKey(candidates[pairable[k]]->note, keyText);
        keyEnd[k] = keyText.size();
    }
    // Gives a view into keyText, so it may be used only once the loop above has finished
    // appending; a later append could move the text.
    const auto keyOf = [&](std::size_t k) {
        const std::size_t start = k == 0 ? 0 : keyEnd[k - 1];
        return std::string_view(keyText).substr(start, keyEnd[k] - start);
    };
    // Only movements of one amount and one note can pair: each is compared with the later ones of
    // its run of equal hashes of both, not with every movement of its days (a month of many movements
    // would be quadratic). Sorting by hash, then by index, keeps each run in date order.
    std::vector<std::pair<std::size_t, std::size_t>> byHash(pairable.size());
    for (std::size_t k = 0; k < pairable.size(); ++k) {
        byHash[k] = {
            candidates[pairable[k]]->amount.hash() ^ (std::hash<std::string_view> {}(keyOf(k)) * 0x9E3779B97F4A7C15ULL),
            k};
    }
    std::sort(byHash.begin(), byHash.end());
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t runStart = 0, runEnd = 0; runStart < byHash.size(); runStart = runEnd) {
        while (runEnd < byHash.size() && byHash[runEnd].first == byHash[runStart].first) {
            ++runEnd;
        }
        for (std::size_t p = runStart; p < runEnd; ++p) {
            const std::size_t k = byHash[p].second;
            const Transaction& a = *candidates[pairable[k]];
            for (std::size_t q = p + 1; q < runEnd; ++q) {
                const std::size_t l = byHash[q].second;
                const Transaction& b = *candidates[pairable[l]];
                // The subtraction cannot be negative, because members of a run are in date order.
                if (b.date - a.date > duplicateWindow) {
                    break; // in date order: no later member is closer
                }
                // Equal combined hashes do not prove equal contents, so both are compared. Three
                // equal movements on days 1, 2 and 3 give three pairs: 1-2, 1-3 and 2-3.
                if (b.amount == a.amount && keyOf(k) == keyOf(l)) {
                    pairs.emplace_back(pairable[k], pairable[l]);
                }
            }
        }
    }
    // In the order of the earlier movement's date, then of the later one's.
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [i, j] : pairs) {
        const Transaction& a = *candidates[i];
        const Transaction& b = *candidates[j];
        out.add(SmartAlert {duplicateAlertID(a.id, b.id), SmartAlert::Kind::possibleDuplicate,
            coreText("Possibile addebito doppio"),
            coreText("«%@» da %@ compare due volte, il %@ e il %@.",
                {a.note.str(), format::euro(a.amount), format::dateAbbreviated(a.date, calendar),
                    format::dateAbbreviated(b.date, calendar)}),
            {a.id, b.id}});
    }
}

// Raises an account whose balance at `now` is strictly below its threshold: with a threshold of
// 100, a balance of 100 raises nothing and 99.99 does.
void addLowBalances(const Ledger& ledger, Instant now, const std::string& key, Collector& out)
{
    const bool anyThreshold = std::any_of(ledger.accounts.begin(), ledger.accounts.end(),
        [](const Account& account) { return account.lowBalanceThreshold.has_value(); });
    // Saves computing the balances when no account has a threshold.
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
        // An account absent from the result counts as 0, so it is still reported if its threshold
        // is above 0.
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

void addNegativeForecast(const MonthForecast& forecast, const std::string& key, Collector& out)
{
    const Decimal f = forecast.projectedBalance();
    // A forecast of exactly 0 raises nothing.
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
    // The count goes in before the ids, so lists of different length feed different data.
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
        // A sum does not depend on the order in which the kinds are visited; with none enabled it
        // is 0.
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
        // One unknown kind fails the whole decoding instead of being dropped.
        if (!kind) {
            throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "enabled",
                "Cannot initialize Kind from invalid String value " + element.get<std::string>());
        }
        // Inserting into a set makes a kind listed twice count once.
        enabled.insert(*kind);
    }
    return AlertSettings(std::move(enabled));
}

std::string monthKey(Instant date, const Calendar& calendar)
{
    const DateComponents c = calendar.components(date);
    char buffer[32];
    // Zero padding gives keys of one shape, such as 2024-03. The key becomes part of alert ids, so
    // changing the format would bring dismissed alerts back.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d", c.year, c.month);
    return buffer;
}

std::vector<SmartAlert> smartAlerts(
    const Ledger& ledger, Instant now, const Calendar& calendar, const AlertSettings& settings)
{
    // The forecast is passed as a function, not a value, so it is not computed when its alert is
    // disabled. Capturing by reference is fine, as it is called before this returns.
    return smartAlerts(ledger, now, calendar, settings,
        [&] { return monthForecast(ledger, now, calendar, alertForecastBasisMonths); });
}

std::vector<SmartAlert> smartAlerts(const Ledger& ledger, Instant now, const Calendar& calendar,
    const AlertSettings& settings, const std::function<MonthForecast()>& forecast)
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
        // The only call of `forecast`, made at most once.
        addNegativeForecast(forecast(), key, out);
    }
    return out.take();
}

std::string duplicateAlertID(const Uuid& first, const Uuid& second)
{
    std::string a = first.toString();
    std::string b = second.toString();
    // Sorting the two texts gives one id for the pair, whichever movement is passed first.
    if (b < a)
        std::swap(a, b);
    return std::string(duplicatePrefix) + a + "-" + b;
}

// For a duplicate alert, gives the id itself and the one with the two movements swapped; for other
// ids, just the id. This lets a dismissal match even if it was stored with the movements in the
// other order.
std::vector<std::string> sameAlertIDs(std::string_view id)
{
    std::vector<std::string> ids {std::string(id)};
    // A UUID in text form has 32 hex digits and 4 hyphens. Because of those hyphens the halves are
    // cut at fixed positions, not at the first hyphen.
    constexpr std::size_t uuidLength = 36;
    if (id.size() == duplicatePrefix.size() + 2 * uuidLength + 1 && id.starts_with(duplicatePrefix)
        && id[duplicatePrefix.size() + uuidLength] == '-') {
        const std::string_view a = id.substr(duplicatePrefix.size(), uuidLength);
        const std::string_view b = id.substr(duplicatePrefix.size() + uuidLength + 1);
        // Two equal halves read the same when swapped, so the id is not listed twice.
        if (a != b)
            ids.push_back(std::string(duplicatePrefix) + std::string(b) + "-" + std::string(a));
    }
    return ids;
}

bool isDismissed(const TextSet& dismissed, std::string_view id)
{
    for (const std::string& same : sameAlertIDs(id))
        if (dismissed.contains(same))
            return true;
    return false;
}

void dismissAlert(Ledger& ledger, std::string id)
{
    // The id is stored as given, with no need to put it in order, because isDismissed tries both.
    // Dismissing it again changes nothing.
    ledger.dismissedAlerts.insert(std::move(id));
}

} // namespace orvanta
