#pragma once
// Subscriptions found among the expenses: charges whose notes share a description key, whose amounts
// stay close and whose days follow a weekly, monthly or yearly rhythm. Computed on demand, never
// stored; the book keeps only the keys the user chose to ignore.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/ledger.h"
#include "core/recurring_rule.h"
#include "core/transaction.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// The description key of a note: folded (case and diacritics), every non-letter a space, words of
// fewer than two characters dropped, the rest joined by single spaces. "Streaming 03/2024" and
// "STREAMING" both give "streaming". ASCII text takes a bytewise path with the same result.
std::string subscriptionKey(std::string_view note);
// The same key appended to `out`, for callers keying many notes into one text.
void appendSubscriptionKey(std::string_view note, std::string& out);
// The general path of the key, for any text (the bytewise path must agree with it on ASCII).
std::string normalizedDescription(std::string_view note);

struct DetectedSubscription {
    std::string id; // the group's description key; also what ignoring stores
    std::string name; // note of the latest charge, as typed
    std::string categoryID; // of the latest charge
    std::string accountID; // of the latest charge
    RecurringRule::Frequency frequency = RecurringRule::Frequency::monthly;
    Decimal amount; // of the latest charge
    std::optional<Decimal> previousAmount; // of the charge before it
    long long occurrences = 0;
    Instant lastDate {};
    Instant nextExpected {}; // lastDate plus one period
    bool isRecurring = false; // the latest charge was posted by a recurring rule

    // Weekly: amount × 52 / 12 rounded to cents; monthly: amount; yearly: amount / 12 rounded to cents.
    Decimal monthlyAmount() const;
    // Weekly: amount × 52; monthly: amount × 12; yearly: amount. Never rounded.
    Decimal yearlyAmount() const;
    // The latest amount is more than 2 % above a previous amount above zero.
    bool hasPriceIncrease() const;
    // Later than nextExpected plus 3, 7 or 20 days (weekly, monthly, yearly).
    bool isOverdue(Instant on, const Calendar& calendar) const;

    bool operator==(const DetectedSubscription&) const = default;
    std::size_t hash() const;
};

// The test of one group of charges (expenses sharing `key`, in book order): the subscription they
// form, or nothing.
std::optional<DetectedSubscription> detectSubscription(
    const Ledger& ledger, std::string_view key, std::span<const Transaction* const> charges, const Calendar& calendar);

// Every subscription among the expenses dated at or before `now` (transfers left out), larger yearly
// amounts first, equal ones by name.
std::vector<DetectedSubscription> detectedSubscriptions(const Ledger& ledger, Instant now, const Calendar& calendar);

// Hides the subscription with that key until the ignored keys are restored.
void ignoreSubscription(Ledger& ledger, std::string id);
// Brings every ignored subscription back.
void restoreIgnoredSubscriptions(Ledger& ledger);
// Saves a new recurring expense rule for the subscription, starting at its next expected date; throws
// what saving the rule throws, leaving the book unchanged.
void createRecurringRule(Ledger& ledger, const DetectedSubscription& subscription);

} // namespace orvanta

template <> struct std::hash<orvanta::DetectedSubscription> {
    std::size_t operator()(const orvanta::DetectedSubscription& s) const noexcept { return s.hash(); }
};
