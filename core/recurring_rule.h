#pragma once
// A movement that repeats weekly, monthly or yearly from its start date, and the book's operations on
// its rules: saving, deleting, posting what has fallen due and projecting what is still to come.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/transaction.h"
#include "core/uuid.h"

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

using Json = nlohmann::json;

struct RecurringRule {
    enum class Frequency : std::uint8_t { weekly, monthly, yearly };
    static constexpr std::array<Frequency, 3> allFrequencies {Frequency::weekly, Frequency::monthly, Frequency::yearly};

    Uuid id;
    TransactionKind kind = TransactionKind::expense;
    Decimal amount;
    std::string categoryID;
    std::string accountID = "principale"; // the main account
    std::string note;
    std::optional<std::string> transferToAccountID;
    Frequency frequency = Frequency::monthly;
    Instant startDate {};
    std::optional<Instant> endDate; // no occurrence after it
    std::optional<Instant> lastGenerated; // the last occurrence already handled

    // Most steps an occurrence list takes per call, skipped ones included.
    static constexpr int maxSteps = 2000;

    bool operator==(const RecurringRule&) const = default;

    // An income in the category "stipendio": not posted or projected on days out of work.
    bool isSalary() const;

    // The occurrences after `after` (exclusive) and through `through` (inclusive), never past
    // `endDate`, ascending, each at 12:00 of its day. Step n is the start plus n weeks, months or
    // years, computed from the start each time (months clamp to a shorter month's last day).
    std::vector<Instant> occurrences(std::optional<Instant> after, Instant through, const Calendar& calendar) const;
    // The first occurrence after now (or after `lastGenerated` when that is later), within two years.
    std::optional<Instant> nextOccurrence(Instant now, const Calendar& calendar) const;
    // A new movement (new random id) for the occurrence on `date`, carrying this rule's id.
    Transaction transaction(Instant date) const;

    // "id", "kind", "amount" (decimal text), "category", "frequency", "startDate" required;
    // "account" (absent: "principale") and "note" (absent: "") always written;
    // "transferTo", "endDate", "lastGenerated" only when set.
    Json encode() const;
    static RecurringRule decode(const Json& json);
};

// "weekly" / "monthly" / "yearly".
std::string_view toText(RecurringRule::Frequency frequency);
// Exact text form only; anything else gives no frequency.
std::optional<RecurringRule::Frequency> parseFrequency(std::string_view text);

class Ledger;

std::optional<RecurringRule> recurringRule(const Ledger& ledger, const Uuid& id);
// Validates the movement of the start date, refuses an end before the start, then replaces the
// stored rule with the same id in place (keeping its `lastGenerated`) or appends.
void saveRecurringRule(Ledger& ledger, RecurringRule rule);
// Removes every rule with that id; the movements it posted stay.
void deleteRecurringRule(Ledger& ledger, const Uuid& id);
// Posts every occurrence due since each rule's `lastGenerated` up to now, skipping salary on days out
// of work and dropping movements the book refuses; every handled occurrence advances
// `lastGenerated`. Returns the number of movements posted; never throws.
std::size_t applyDueRecurringRules(Ledger& ledger, Instant now, const Calendar& calendar);
// The movements the rules would post after `from` (or after their `lastGenerated`, when later) and
// through `through`, rule by rule, each rule's in date order; the book is not changed.
std::vector<Transaction> projectedRecurringTransactions(
    const Ledger& ledger, Instant from, Instant through, const Calendar& calendar);

} // namespace orvanta

template <> struct std::hash<orvanta::RecurringRule> {
    std::size_t operator()(const orvanta::RecurringRule& rule) const noexcept;
};
