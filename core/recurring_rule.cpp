/*
 * Expands repeating rules into dated occurrences and uses them to post what is due, project what
 * lies ahead and find the next date. A single private walker, forEachOccurrence, steps from the
 * start date and passes each date in a window to a callback; its callers differ in the window and
 * in what the callback does. The progress mark they share is lastGenerated: posting moves it
 * forward and later walks begin after it, so no occurrence is handled twice. For that reason,
 * saving an edited rule must preserve the mark.
 */
#include "core/recurring_rule.h"

#include "core/amount_parser.h"
#include "core/hash_combine.h"
#include "core/json_support.h"
#include "core/ledger.h"
#include "core/unemployment_period.h"

#include <algorithm>

namespace orvanta {

namespace {
std::size_t hashInstant(Instant t)
{
    return std::hash<long long> {}(t.time_since_epoch().count());
}
} // namespace

std::string_view toText(RecurringRule::Frequency frequency)
{
    switch (frequency) {
    case RecurringRule::Frequency::weekly:
        return "weekly";
    case RecurringRule::Frequency::monthly:
        return "monthly";
    case RecurringRule::Frequency::yearly:
        return "yearly";
    }
    // Only a value outside the enumerators gets here; the three cases above return.
    return "monthly";
}

// Compares against toText so that each word is spelled in one place. A new frequency needs both a
// case there and an entry in allFrequencies, or it could be written but not read back.
std::optional<RecurringRule::Frequency> parseFrequency(std::string_view text)
{
    for (auto frequency : RecurringRule::allFrequencies)
        if (toText(frequency) == text)
            return frequency;
    return std::nullopt;
}

Json RecurringRule::encode() const
{
    Json json {{"id", id.toString()}, {"kind", toText(kind)}, {"amount", DecimalText::encode(amount)},
        {"category", categoryID}, {"account", accountID}, {"note", note}, {"frequency", toText(frequency)},
        {"startDate", encodeDate(startDate)}};
    if (transferToAccountID)
        json["transferTo"] = *transferToAccountID;
    if (endDate)
        json["endDate"] = encodeDate(*endDate);
    if (lastGenerated)
        json["lastGenerated"] = encodeDate(*lastGenerated);
    return json;
}

// Does not repeat the checks of saveRecurringRule. A rule whose end lies on a day before its start
// still decodes and simply yields no occurrences.
RecurringRule RecurringRule::decode(const Json& json)
{
    RecurringRule rule;
    rule.id = json::requiredUuid(json, "id");
    const std::string kindText = json::requiredString(json, "kind");
    const auto kind = parseTransactionKind(kindText);
    if (!kind)
        throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "kind",
            "Cannot initialize TransactionKind from invalid String value " + kindText);
    rule.kind = *kind;
    rule.amount = json::requiredDecimal(json, "amount");
    rule.categoryID = json::requiredString(json, "category");
    rule.accountID = json::optionalString(json, "account").value_or("principale");
    rule.note = json::optionalString(json, "note").value_or(std::string {});
    rule.transferToAccountID = json::optionalString(json, "transferTo");
    const std::string frequencyText = json::requiredString(json, "frequency");
    const auto frequency = parseFrequency(frequencyText);
    if (!frequency)
        throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "frequency",
            "Cannot initialize Frequency from invalid String value " + frequencyText);
    rule.frequency = *frequency;
    rule.startDate = json::requiredDate(json, "startDate");
    rule.endDate = json::optionalDate(json, "endDate");
    rule.lastGenerated = json::optionalDate(json, "lastGenerated");
    return rule;
}

namespace {

// Calls `f(date)` for each occurrence in (after, through], ascending, until it returns false.
// Stepping starts from noon of the start day, so a rule read with another time of day behaves as
// one made by the application: every test compares the same 12:00 instants that get stored.
template <typename F>
void forEachOccurrence(
    const RecurringRule& rule, std::optional<Instant> after, Instant through, const Calendar& calendar, F&& f)
{
    const Instant base = calendar.noonOfDay(rule.startDate);
    // Counting begins at the start date on every call, even when `after` is years later, so
    // skipped steps use up the limit too. For a weekly rule 2000 steps span about 38 years.
    for (int n = 0; n < RecurringRule::maxSteps; ++n) {
        Instant d;
        switch (rule.frequency) {
        case RecurringRule::Frequency::weekly:
            d = calendar.addingWeeks(base, n);
            break;
        case RecurringRule::Frequency::monthly:
            // Adding n months to the base, not one month to the previous date, keeps the day: from
            // 31 January come 28 February (29 in a leap year) and then 31 March. Stepping from the
            // previous date would stay on the 28th.
            d = calendar.addingMonths(base, n);
            break;
        case RecurringRule::Frequency::yearly:
            d = calendar.addingYears(base, n);
            break;
        }
        // Dates grow with n, so the first one past either bound ends the walk. Both bounds are
        // inclusive.
        if ((rule.endDate && d > *rule.endDate) || d > through) {
            return;
        }
        // The equality makes the lower bound exclusive: passing lastGenerated does not yield that
        // same occurrence again.
        if (after && d <= *after) {
            continue;
        }
        if (!f(calendar.noonOfDay(d))) {
            return;
        }
    }
}

} // namespace

bool RecurringRule::isSalary() const
{
    return kind == TransactionKind::income && categoryID == salaryCategoryID;
}

std::vector<Instant> RecurringRule::occurrences(
    std::optional<Instant> after, Instant through, const Calendar& calendar) const
{
    std::vector<Instant> dates;
    forEachOccurrence(*this, after, through, calendar, [&](Instant d) {
        dates.push_back(d);
        return true;
    });
    return dates;
}

std::optional<Instant> RecurringRule::nextOccurrence(Instant now, const Calendar& calendar) const
{
    // Two years is longer than the widest step, so a yearly rule that is already running and has
    // not ended finds a date inside the window.
    const Instant horizon = calendar.addingYears(now, 2);
    // When the mark lies ahead of now, the search starts from it, so an occurrence already handled
    // is not announced as the next one.
    const Instant lower = lastGenerated && *lastGenerated >= now ? *lastGenerated : now;
    std::optional<Instant> next;
    forEachOccurrence(*this, lower, horizon, calendar, [&](Instant d) {
        next = d;
        // Stops the walk at the first hit, which is the earliest because the dates ascend.
        return false;
    });
    return next;
}

// Builds the movement without checking it; callers that post or save pass it to ledger.validate.
// The id is new on each call, so two projections of the same date differ in id and match by rule
// id and date.
Transaction RecurringRule::transaction(Instant date) const
{
    Transaction t;
    t.id = Uuid::random();
    t.kind = kind;
    t.amount = amount;
    t.date = date;
    t.categoryID = categoryID;
    t.note = note;
    t.accountID = accountID;
    t.recurringRuleID = id;
    t.transferToAccountID = transferToAccountID;
    return t;
}

// Returns a copy: changing it has no effect on the book until it goes through saveRecurringRule.
std::optional<RecurringRule> recurringRule(const Ledger& ledger, const Uuid& id)
{
    for (const auto& rule : ledger.recurringRules) {
        if (rule.id == id) {
            return rule;
        }
    }
    return std::nullopt;
}

void saveRecurringRule(Ledger& ledger, RecurringRule rule)
{
    // A trial movement, built for the check and then discarded. This and the date test run before
    // the rules are touched, so a refusal leaves the book unchanged. An end equal to the start is
    // accepted.
    ledger.validate(rule.transaction(rule.startDate));
    if (rule.endDate && *rule.endDate < rule.startDate) {
        throw KestrinError(KestrinError::Code::invalidRecurrence);
    }
    auto& rules = ledger.recurringRules;
    const auto stored
        = std::find_if(rules.begin(), rules.end(), [&](const RecurringRule& r) { return r.id == rule.id; });
    if (stored != rules.end()) {
        // The stored mark wins over whatever the caller passed. Without it, the next run would
        // post again everything since the start date.
        rule.lastGenerated = stored->lastGenerated;
        *stored = std::move(rule);
    } else {
        rules.push_back(std::move(rule));
    }
}

void deleteRecurringRule(Ledger& ledger, const Uuid& id)
{
    std::erase_if(ledger.recurringRules, [&](const RecurringRule& r) { return r.id == id; });
}

// Works in two passes: walk the rules collecting movements, then append them, so each validation
// sees the book's movements as they were before the run. For example, a monthly rule from 10
// January marked at 10 February and run on 20 April posts 10 March and 10 April, returns 2 and
// moves the mark to 10 April.
std::size_t applyDueRecurringRules(Ledger& ledger, Instant now, const Calendar& calendar)
{
    std::vector<Transaction> posting;
    for (RecurringRule& rule : ledger.recurringRules) {
        const bool salary = rule.isSalary();
        std::optional<Instant> handled;
        forEachOccurrence(rule, rule.lastGenerated, now, calendar, [&](Instant date) {
            // Set before the tests below, so a salary skipped while out of work, or a movement the
            // book refuses, also counts as handled. Later runs do not retry it, even if the
            // unemployment periods change.
            handled = date;
            // Asks about the occurrence's own day, not about now, so a late run treats past months
            // by their own situation.
            if (salary && isUnemployed(ledger, date, calendar)) {
                return true;
            }
            Transaction t = rule.transaction(date);
            try {
                ledger.validate(t);
            } catch (const CoreError&) {
                return true;
            }
            posting.push_back(std::move(t));
            return true;
        });
        // With nothing due the old mark stays; assigning unconditionally would clear it and make
        // the rule start over.
        if (handled) {
            rule.lastGenerated = handled;
        }
    }
    // Each movement has a fresh random version-4 id, so the book's refusal of an id it already holds
    // cannot trigger here; appending without searching the book keeps a run linear in what it posts.
    for (Transaction& t : posting) {
        ledger.transactions.push_back(std::move(t));
    }
    return posting.size();
}

std::vector<Transaction> projectedRecurringTransactions(
    const Ledger& ledger, Instant from, Instant through, const Calendar& calendar)
{
    std::vector<Transaction> projected;
    for (const RecurringRule& rule : ledger.recurringRules) {
        const Instant lower = rule.lastGenerated && *rule.lastGenerated >= from ? *rule.lastGenerated : from;
        const bool salary = rule.isSalary();
        forEachOccurrence(rule, lower, through, calendar, [&](Instant date) {
            if (!salary || !isUnemployed(ledger, date, calendar)) {
                projected.push_back(rule.transaction(date));
            }
            return true;
        });
    }
    return projected;
}

} // namespace orvanta

// Feeds the fields that the defaulted equality compares, so equal rules hash alike. Leaving a
// field out would cost only collisions, but adding something equality ignores would break
// unordered containers.
std::size_t std::hash<orvanta::RecurringRule>::operator()(const orvanta::RecurringRule& rule) const noexcept
{
    using orvanta::hashCombine;
    using orvanta::hashFeed;
    using orvanta::hashInstant;
    std::size_t seed = std::hash<orvanta::Uuid> {}(rule.id);
    hashFeed(seed, rule.kind);
    hashCombine(seed, rule.amount.hash());
    hashFeed(seed, rule.categoryID);
    hashFeed(seed, rule.accountID);
    hashFeed(seed, rule.note);
    // The presence flag goes in before the value, so an absent account and a present but empty one
    // feed different data. The two optional dates follow the same pattern.
    hashCombine(seed, rule.transferToAccountID ? 1 : 0);
    if (rule.transferToAccountID)
        hashFeed(seed, *rule.transferToAccountID);
    hashCombine(seed, static_cast<std::size_t>(rule.frequency));
    hashCombine(seed, hashInstant(rule.startDate));
    hashCombine(seed, rule.endDate ? 1 : 0);
    if (rule.endDate)
        hashCombine(seed, hashInstant(*rule.endDate));
    hashCombine(seed, rule.lastGenerated ? 1 : 0);
    if (rule.lastGenerated)
        hashCombine(seed, hashInstant(*rule.lastGenerated));
    return seed;
}
