#pragma once
// A loan repaid in equal monthly instalments with interest on the remaining debt, its amortisation
// plan, and the book's operations on loans. Its constraints (principal above zero, rate not negative,
// 1 to 1200 months) are checked when the ledger saves it, not by the record: every figure is defined
// for a loan read from a file that breaks them.

#include "core/calendar.h"
#include "core/core_error.h"
#include "core/decimal.h"
#include "core/uuid.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvanta {

using Json = nlohmann::json;

struct Loan {
    // One row of the plan.
    struct Payment {
        int number = 0; // 1 for the first instalment
        Instant date {};
        Decimal amount; // principal + interest
        Decimal interest; // in cents
        Decimal principal;
        Decimal remaining; // debt left after this payment

        bool operator==(const Payment&) const = default;
    };

    // Most instalments a loan may have. Saving refuses more; a larger stored count is read as this
    // many by every figure, so a typed or corrupted count can never build an endless plan.
    static constexpr int maxMonths = 1200;

    Uuid id;
    std::string name;
    Decimal principal;
    Decimal annualRate; // percent a year: 5 means 5 %
    int months = 1;
    Instant firstPayment {};
    std::string accountID;
    std::string categoryID;
    std::optional<Uuid> recurringRuleID; // the rule that posts the instalments

    bool operator==(const Loan&) const = default;

    // The instalments the figures use: `months` capped at maxMonths.
    int plannedMonths() const;

    // The constant monthly instalment, in cents (French amortisation; without interest the principal
    // shared out evenly; the principal itself with fewer than one month). When the floating-point
    // formula has no finite, representable result it falls back to principal ÷ months.
    Decimal instalment() const;
    // The whole plan in payment order: at least one payment, the k-th due k − 1 months after the
    // first (clamped to shorter months). Interest is cents of the remaining debt; the last payment
    // empties the debt. A plan whose figures leave the decimal range is empty.
    std::vector<Payment> schedule(const Calendar& calendar) const;
    // The first payments of schedule(), those due at or before `through`: a figure at a date needs no
    // more of the plan. Empty whenever schedule() is.
    std::vector<Payment> scheduleThrough(Instant through, const Calendar& calendar) const;
    // The debt left after the last payment due at or before `date`; the principal before the first.
    Decimal remainingBalance(Instant date, const Calendar& calendar) const;
    // Interest of the payments due at or before `through`.
    Decimal interestPaid(Instant through, const Calendar& calendar) const;
    // The sum of the plan's cent-rounded interests.
    Decimal totalInterest(const Calendar& calendar) const;
    // Due date of the last instalment.
    Instant lastPaymentDate(const Calendar& calendar) const;

    // The same figures read from this loan's plan computed once, for callers that need several.
    Decimal remainingBalance(Instant date, std::span<const Payment> plan) const;
    static Decimal interestPaid(Instant through, std::span<const Payment> plan);

    // Every key written and required except "recurringRuleID" (only when set; absent or null: none).
    // "principal" and "annualRate" are decimal texts, "months" an integer.
    Json encode() const;
    static Loan decode(const Json& json);
};

enum class WealthErrorCode {
    emptyName,
    invalidLoan,
    negativeValue,
    tooManyMonths, // more than Loan::maxMonths instalments
};
std::string describeWealthError(WealthErrorCode code, const std::string& detail);

// Errors of loans and assets.
class WealthError : public CodedError<WealthErrorCode, &describeWealthError> {
public:
    using Code = WealthErrorCode;
    using CodedError::CodedError;
    bool operator==(const WealthError& other) const { return code() == other.code(); }
};

class Ledger;

// Trims the name, checks it (emptyName), then principal, months and rate (invalidLoan, tooManyMonths),
// moves the first payment to noon, and stores the loan in place of the one with its id or at the end.
// With `createRule` the instalments become a monthly recurring expense (the loan's rule id is kept
// across saves, so instalments already posted are not posted again; a rule made anew starts after the
// latest instalment the book already holds; the rule's errors pass through);
// without it a rule the loan had is deleted.
void saveLoan(Ledger& ledger, Loan loan, bool createRule, const Calendar& calendar);
// Removes the loan and its recurring rule; the movements the rule posted stay. Never fails.
void deleteLoan(Ledger& ledger, const Uuid& id);

} // namespace orvanta

template <> struct std::hash<orvanta::Loan::Payment> {
    std::size_t operator()(const orvanta::Loan::Payment& payment) const noexcept;
};
template <> struct std::hash<orvanta::Loan> {
    std::size_t operator()(const orvanta::Loan& loan) const noexcept;
};
