#include "core/loan.h"

#include "core/amount_parser.h"
#include "core/core_texts.h"
#include "core/hash_combine.h"
#include "core/json_support.h"
#include "core/ledger.h"
#include "core/recurring_rule.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orvanta {

namespace {
std::size_t hashInstant(Instant t)
{
    return std::hash<long long> {}(t.time_since_epoch().count());
}

const Decimal monthsPerYearInPercent(1200);
} // namespace

int Loan::plannedMonths() const
{
    return std::min(months, maxMonths);
}

Decimal Loan::instalment() const
{
    const int n = plannedMonths();
    if (n < 1) {
        return principal;
    }
    const Decimal evenShare = roundedToCents(principal / Decimal(n));
    if (!(Decimal(0) < annualRate)) {
        return evenShare;
    }
    const double r = (annualRate / monthsPerYearInPercent).doubleValue();
    const double p = principal.doubleValue();
    // A rate so small that 1 + r rounds to 1 leaves a zero denominator, and a huge one overflows the
    // product: neither may reach a decimal, so both pay the principal back evenly.
    const double x = (r * p) / (1 - std::pow(r + 1, -static_cast<double>(n)));
    const std::optional<Decimal> exact = Decimal::fromDouble(x);
    if (!exact) {
        return evenShare;
    }
    return roundedToCents(*exact);
}

namespace {

// The plan's payments in order, up to the last one due at or before `through` when there is one (the due
// dates only grow). Throws std::overflow_error when a figure leaves the decimal range.
std::vector<Loan::Payment> payments(const Loan& loan, const Calendar& calendar, std::optional<Instant> through)
{
    const int n = loan.plannedMonths();
    const int count = std::max(n, 1);
    std::vector<Loan::Payment> plan;
    if (!through)
        plan.reserve(static_cast<std::size_t>(count));
    const Decimal monthlyRate = loan.annualRate / monthsPerYearInPercent;
    const Decimal regularAmount = loan.instalment();
    Decimal remaining = loan.principal;
    // Summed as the plan grows so that every figure adding interests stays in range too.
    Decimal interestSoFar;
    for (int k = 1; k <= count; ++k) {
        const Instant date = calendar.addingMonths(loan.firstPayment, k - 1);
        if (through && *through < date)
            break;
        const Decimal interest = roundedToCents(remaining * monthlyRate);
        const Decimal regular = regularAmount - interest;
        Decimal repaid;
        if (k == n) {
            repaid = remaining;
        } else {
            repaid = remaining < regular ? remaining : regular;
        }
        remaining -= repaid;
        interestSoFar += interest;
        plan.push_back(Loan::Payment {k, date, repaid + interest, interest, repaid, remaining});
    }
    return plan;
}

// Whether no figure of the plan can leave the decimal range after those of its first payment. So it is
// when the debt, the rate and the first payment's share of principal are not negative and the amounts
// are far from the range's end: the debt then only shrinks, the interest with it, the share of principal
// only grows, and no later figure (the interests' sum included) exceeds 1200 times the first ones. A
// plan cut at a date is then the start of the whole plan, which is not empty.
bool laterPaymentsStayInRange(const Loan& loan)
{
    static const Decimal far = Decimal::fromParts(1, 100);
    if (loan.principal < Decimal(0) || loan.annualRate < Decimal(0) || !(loan.principal < far))
        return false;
    try {
        const Decimal instalment = loan.instalment();
        const Decimal firstInterest = roundedToCents(loan.principal * (loan.annualRate / monthsPerYearInPercent));
        return !(instalment < firstInterest) && instalment < far;
    } catch (const std::overflow_error&) {
        return false;
    }
}

} // namespace

std::vector<Loan::Payment> Loan::schedule(const Calendar& calendar) const
{
    try {
        return payments(*this, calendar, std::nullopt);
    } catch (const std::overflow_error&) {
        // Amounts beyond the decimal range (a corrupted file): no plan rather than a failing figure.
        return {};
    }
}

std::vector<Loan::Payment> Loan::scheduleThrough(Instant through, const Calendar& calendar) const
{
    if (!laterPaymentsStayInRange(*this)) {
        // A payment after `through` may still leave the range and empty the whole plan.
        std::vector<Payment> plan = schedule(calendar);
        std::erase_if(plan, [&](const Payment& payment) { return through < payment.date; });
        return plan;
    }
    try {
        return payments(*this, calendar, through);
    } catch (const std::overflow_error&) {
        return {};
    }
}

Decimal Loan::remainingBalance(Instant date, std::span<const Payment> plan) const
{
    for (auto it = plan.rbegin(); it != plan.rend(); ++it) {
        if (it->date <= date) {
            return it->remaining;
        }
    }
    return principal;
}

Decimal Loan::interestPaid(Instant through, std::span<const Payment> plan)
{
    Decimal sum;
    for (const Payment& payment : plan) {
        if (payment.date <= through) {
            sum += payment.interest;
        }
    }
    return sum;
}

Decimal Loan::remainingBalance(Instant date, const Calendar& calendar) const
{
    return remainingBalance(date, scheduleThrough(date, calendar));
}

Decimal Loan::interestPaid(Instant through, const Calendar& calendar) const
{
    return interestPaid(through, scheduleThrough(through, calendar));
}

Decimal Loan::totalInterest(const Calendar& calendar) const
{
    Decimal sum;
    for (const Payment& payment : schedule(calendar)) {
        sum += payment.interest;
    }
    return sum;
}

Instant Loan::lastPaymentDate(const Calendar& calendar) const
{
    return calendar.addingMonths(firstPayment, std::max(plannedMonths(), 1) - 1);
}

Json Loan::encode() const
{
    Json json {{"id", id.toString()}, {"name", name}, {"principal", DecimalText::encode(principal)},
        {"annualRate", DecimalText::encode(annualRate)}, {"months", months}, {"firstPayment", encodeDate(firstPayment)},
        {"accountID", accountID}, {"categoryID", categoryID}};
    if (recurringRuleID)
        json["recurringRuleID"] = recurringRuleID->toString();
    return json;
}

Loan Loan::decode(const Json& json)
{
    Loan loan;
    loan.id = json::requiredUuid(json, "id");
    loan.name = json::requiredString(json, "name");
    loan.principal = json::requiredDecimal(json, "principal");
    loan.annualRate = json::requiredDecimal(json, "annualRate");
    const long long months = json::requiredInteger(json, "months");
    if (months < std::numeric_limits<int>::min() || months > std::numeric_limits<int>::max())
        throw JsonDecodingError(
            JsonDecodingError::Kind::dataCorrupted, "months", "Number " + std::to_string(months) + " does not fit.");
    loan.months = static_cast<int>(months);
    loan.firstPayment = json::requiredDate(json, "firstPayment");
    loan.accountID = json::requiredString(json, "accountID");
    loan.categoryID = json::requiredString(json, "categoryID");
    loan.recurringRuleID = json::optionalUuid(json, "recurringRuleID");
    return loan;
}

std::string describeWealthError(WealthErrorCode code, const std::string&)
{
    switch (code) {
    case WealthErrorCode::emptyName:
        return coreText("Scrivi un nome.");
    case WealthErrorCode::invalidLoan:
        return coreText(
            "Controlla capitale, tasso e numero di rate: devono essere maggiori di zero (il tasso può essere zero).");
    case WealthErrorCode::negativeValue:
        return coreText("Il valore non può essere negativo.");
    case WealthErrorCode::tooManyMonths:
        return coreText("Il prestito può avere al massimo 1200 rate.");
    }
    return {};
}

namespace {

// A rule made anew for a loan (the toggle turned on again, or its rule deleted elsewhere) must not post
// the instalments the book already holds: it starts after the latest of them, an expense on an
// instalment's day carrying the rule's note.
std::optional<Instant> latestRecordedInstalment(const Ledger& ledger, const RecurringRule& rule, const Calendar& calendar)
{
    std::vector<Instant> days;
    for (const Transaction& movement : ledger.transactions)
        if (movement.kind == TransactionKind::expense && movement.note == rule.note)
            days.push_back(calendar.startOfDay(movement.date));
    if (days.empty() || !rule.endDate)
        return std::nullopt;
    std::sort(days.begin(), days.end());
    const std::vector<Instant> instalments = rule.occurrences(std::nullopt, *rule.endDate, calendar);
    for (auto it = instalments.rbegin(); it != instalments.rend(); ++it)
        if (std::binary_search(days.begin(), days.end(), calendar.startOfDay(*it)))
            return *it;
    return std::nullopt;
}

} // namespace

void saveLoan(Ledger& ledger, Loan loan, bool createRule, const Calendar& calendar)
{
    loan.name = text::trimmed(loan.name);
    if (loan.name.empty()) {
        throw WealthError(WealthError::Code::emptyName);
    }
    if (!(Decimal(0) < loan.principal) || loan.months < 1 || loan.annualRate < Decimal(0)) {
        throw WealthError(WealthError::Code::invalidLoan);
    }
    if (loan.months > Loan::maxMonths) {
        throw WealthError(WealthError::Code::tooManyMonths);
    }
    loan.firstPayment = noonOfDay(loan.firstPayment, calendar);

    if (!createRule) {
        if (loan.recurringRuleID) {
            deleteRecurringRule(ledger, *loan.recurringRuleID);
            loan.recurringRuleID.reset();
        }
    } else {
        RecurringRule rule;
        rule.id = loan.recurringRuleID.value_or(Uuid::random());
        rule.kind = TransactionKind::expense;
        rule.amount = loan.instalment();
        rule.categoryID = loan.categoryID;
        rule.accountID = loan.accountID;
        rule.note = coreText("Rata %@", {loan.name});
        rule.transferToAccountID.reset();
        rule.frequency = RecurringRule::Frequency::monthly;
        rule.startDate = loan.firstPayment;
        rule.endDate = loan.lastPaymentDate(calendar);
        rule.lastGenerated.reset();
        if (!recurringRule(ledger, rule.id))
            rule.lastGenerated = latestRecordedInstalment(ledger, rule, calendar);
        saveRecurringRule(ledger, rule);
        loan.recurringRuleID = rule.id;
    }

    auto& loans = ledger.loans;
    const auto stored = std::find_if(loans.begin(), loans.end(), [&](const Loan& l) { return l.id == loan.id; });
    if (stored != loans.end()) {
        *stored = std::move(loan);
    } else {
        loans.push_back(std::move(loan));
    }
}

void deleteLoan(Ledger& ledger, const Uuid& id)
{
    auto& loans = ledger.loans;
    const auto stored = std::find_if(loans.begin(), loans.end(), [&](const Loan& l) { return l.id == id; });
    if (stored == loans.end()) {
        return;
    }
    if (stored->recurringRuleID) {
        deleteRecurringRule(ledger, *stored->recurringRuleID);
    }
    std::erase_if(loans, [&](const Loan& l) { return l.id == id; });
}

} // namespace orvanta

std::size_t std::hash<orvanta::Loan::Payment>::operator()(const orvanta::Loan::Payment& payment) const noexcept
{
    std::size_t seed = std::hash<int> {}(payment.number);
    orvanta::hashCombine(seed, orvanta::hashInstant(payment.date));
    orvanta::hashCombine(seed, payment.amount.hash());
    orvanta::hashCombine(seed, payment.interest.hash());
    orvanta::hashCombine(seed, payment.principal.hash());
    orvanta::hashCombine(seed, payment.remaining.hash());
    return seed;
}

std::size_t std::hash<orvanta::Loan>::operator()(const orvanta::Loan& loan) const noexcept
{
    std::size_t seed = std::hash<orvanta::Uuid> {}(loan.id);
    orvanta::hashCombine(seed, std::hash<std::string> {}(loan.name));
    orvanta::hashCombine(seed, loan.principal.hash());
    orvanta::hashCombine(seed, loan.annualRate.hash());
    orvanta::hashCombine(seed, std::hash<int> {}(loan.months));
    orvanta::hashCombine(seed, orvanta::hashInstant(loan.firstPayment));
    orvanta::hashCombine(seed, std::hash<std::string> {}(loan.accountID));
    orvanta::hashCombine(seed, std::hash<std::string> {}(loan.categoryID));
    orvanta::hashCombine(seed, loan.recurringRuleID ? 1 : 0);
    if (loan.recurringRuleID)
        orvanta::hashCombine(seed, std::hash<orvanta::Uuid> {}(*loan.recurringRuleID));
    return seed;
}
