/*
 * Converts a goal and its contributions to and from JSON and works out its figures: amounts saved
 * and missing, pace, status and projected end. Nothing is cached; the amounts go back to
 * savedAmount, which walks all contributions on each call. The dated figures rest on differences
 * between calendar months, using the caller's `now` and calendar. averageMonthlySaving supplies
 * the pace that both status and projectedCompletionDate extrapolate.
 */
#include "core/savings_goal.h"

#include "core/amount_parser.h"
#include "core/hash_combine.h"
#include "core/json_support.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {
std::size_t hashInstant(Instant t)
{
    return std::hash<long long> {}(t.time_since_epoch().count());
}

// Goals read leniently: the text must be a string, but one that holds no number counts as 0.
Decimal lenientDecimal(const Json& json, std::string_view key)
{
    return Decimal::parse(json::requiredString(json, key)).value_or(Decimal {});
}
} // namespace

Json SavingsGoal::Contribution::encode() const
{
    return Json {
        {"id", id.toString()}, {"date", encodeDate(date)}, {"amount", DecimalText::encode(amount)}, {"note", note}};
}

SavingsGoal::Contribution SavingsGoal::Contribution::decode(const Json& json)
{
    Contribution contribution;
    contribution.id = json::requiredUuid(json, "id");
    contribution.date = json::requiredDate(json, "date");
    // An amount text without a number becomes 0, so the entry stays in the history without moving
    // the saved sum.
    contribution.amount = lenientDecimal(json, "amount");
    contribution.note = json::optionalString(json, "note").value_or(std::string {});
    return contribution;
}

Json SavingsGoal::encode() const
{
    Json list = Json::array();
    for (const auto& contribution : contributions)
        list.push_back(contribution.encode());
    Json json {{"id", id.toString()}, {"name", name}, {"symbol", symbol}, {"target", DecimalText::encode(target)},
        {"createdAt", encodeDate(createdAt)}, {"contributions", std::move(list)}};
    if (deadline)
        json["deadline"] = encodeDate(*deadline);
    return json;
}

SavingsGoal SavingsGoal::decode(const Json& json)
{
    SavingsGoal goal;
    goal.id = json::requiredUuid(json, "id");
    goal.name = json::requiredString(json, "name");
    goal.symbol = json::optionalString(json, "symbol").value_or("star");
    goal.target = lenientDecimal(json, "target");
    goal.deadline = json::optionalDate(json, "deadline");
    goal.createdAt = json::requiredDate(json, "createdAt");
    // Keeps the order of the array: a list written in date order comes back in date order.
    if (const Json* list = json::optional(json, "contributions")) {
        json::expectArray(*list, "contributions");
        goal.contributions.reserve(list->size());
        for (const auto& element : *list)
            goal.contributions.push_back(Contribution::decode(element));
    }
    return goal;
}

Decimal SavingsGoal::savedAmount() const
{
    Decimal saved;
    for (const auto& contribution : contributions)
        saved += contribution.amount;
    return saved;
}

Decimal SavingsGoal::remainingAmount() const
{
    const Decimal remaining = target - savedAmount();
    // Saving beyond the target leaves nothing missing: a target of 100 with 130 saved gives -30,
    // returned as 0.
    return remaining.isNegative() ? Decimal {} : remaining;
}

double SavingsGoal::progress() const
{
    // Rules out a zero divisor, and a negative target that would flip the sign of the quotient.
    if (target <= Decimal(0))
        return 0;
    const Decimal saved = savedAmount();
    // Deciding the ends first keeps the quotient inside (0, 1), where it cannot overflow.
    if (saved <= Decimal(0))
        return 0;
    if (saved >= target)
        return 1;
    // With 100 saved towards 400 this is 0.25. A quotient extremely close to 1 could become
    // exactly 1.0 as a double, so use isCompleted, not progress, to decide whether the target is
    // met.
    const double fraction = (saved / target).doubleValue();
    return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

std::optional<int> SavingsGoal::monthsUntilDeadline(Instant now, const Calendar& calendar) const
{
    if (!deadline)
        return std::nullopt;
    // From January to a deadline in April the difference is 3. A deadline in the current month or
    // an earlier one gives 0 or less, which the floor turns into 1, so callers can divide by the
    // result.
    return std::max(1, calendar.monthNumberDifference(now, *deadline));
}

std::optional<Decimal> SavingsGoal::monthlyAmountNeeded(Instant now, const Calendar& calendar) const
{
    if (isCompleted() || !deadline)
        return std::nullopt;
    // With 100 missing and 3 months left, 33.333... becomes 33.34, and three payments make 100.02;
    // 33.33 would leave a cent missing. Dereferencing the month count is valid because the
    // deadline was tested above.
    return (remainingAmount() / Decimal(*monthsUntilDeadline(now, calendar))).rounded(2, Decimal::RoundingMode::up);
}

Decimal SavingsGoal::averageMonthlySaving(Instant now, const Calendar& calendar) const
{
    // The added 1 counts the creation month itself: created in January and seen in March gives 3
    // months, so 300 saved averages 100. A creation month after `now` gives 0 or less, which the
    // floor below raises to 1.
    const int months = calendar.monthNumberDifference(createdAt, now) + 1;
    return savedAmount() / Decimal(std::max(1, months));
}

SavingsGoal::Status SavingsGoal::status(Instant now, const Calendar& calendar) const
{
    const Decimal saved = savedAmount();
    // Tested before the deadline, so a goal that reached its target stays completed after the
    // deadline has passed.
    if (saved >= target)
        return Status::completed;
    if (!deadline)
        return Status::noDeadline;
    // Whole days are compared, so the goal is not yet overdue at any hour of the deadline day
    // itself.
    if (calendar.startOfDay(now) > calendar.startOfDay(*deadline))
        return Status::overdue;
    const int months = monthsUntilDeadline(now, calendar).value_or(1);
    // Extrapolates the average pace to the deadline. With a target of 1200, 500 saved and an
    // average of 100, 6 months left reach only 1100, so the goal is behind; 7 months reach 1200
    // and it is on track.
    if (saved + averageMonthlySaving(now, calendar) * Decimal(months) < target)
        return Status::behind;
    return Status::onTrack;
}

std::optional<Instant> SavingsGoal::projectedCompletionDate(Instant now, const Calendar& calendar) const
{
    // Scans for the latest date without relying on the order of the list; among equal dates the
    // first entry is kept. A goal that counts as completed without contributions, as with a target
    // of 0, has no date to give.
    if (isCompleted()) {
        const Contribution* latest = nullptr;
        for (const auto& contribution : contributions) {
            if (!latest || contribution.date > latest->date)
                latest = &contribution;
        }
        return latest ? std::optional<Instant>(latest->date) : std::nullopt;
    }
    const Decimal average = averageMonthlySaving(now, calendar);
    // Past this test the average is a valid divisor and the month count comes out positive.
    if (average <= Decimal(0))
        return std::nullopt;
    const Decimal remaining = remainingAmount();
    // A tiny average against a large remainder would give a month count beyond any calendar (and a
    // quotient beyond the decimal range): past the cap the target is never reached at this pace.
    if (remaining > average * Decimal(maxProjectedMonths))
        return std::nullopt;
    // A started month counts whole: 250 missing at 100 a month is 2.5, so 3 months. The cap tested
    // above also keeps the value well within int for the cast.
    const double months = std::ceil((remaining / average).doubleValue());
    return calendar.addingMonths(now, static_cast<int>(months));
}

} // namespace orvanta

std::size_t std::hash<orvanta::SavingsGoal::Contribution>::operator()(
    const orvanta::SavingsGoal::Contribution& contribution) const noexcept
{
    std::size_t seed = std::hash<orvanta::Uuid> {}(contribution.id);
    orvanta::hashCombine(seed, orvanta::hashInstant(contribution.date));
    orvanta::hashCombine(seed, contribution.amount.hash());
    orvanta::hashCombine(seed, std::hash<std::string> {}(contribution.note));
    return seed;
}

std::size_t std::hash<orvanta::SavingsGoal>::operator()(const orvanta::SavingsGoal& goal) const noexcept
{
    std::size_t seed = std::hash<orvanta::Uuid> {}(goal.id);
    orvanta::hashCombine(seed, std::hash<std::string> {}(goal.name));
    orvanta::hashCombine(seed, std::hash<std::string> {}(goal.symbol));
    orvanta::hashCombine(seed, goal.target.hash());
    orvanta::hashCombine(seed, goal.deadline ? 1 : 0);
    if (goal.deadline)
        orvanta::hashCombine(seed, orvanta::hashInstant(*goal.deadline));
    orvanta::hashCombine(seed, orvanta::hashInstant(goal.createdAt));
    orvanta::hashCombine(seed, goal.contributions.size());
    // Contributions are fed in list order, matching the vector comparison in operator==: the same
    // entries in another order are a different goal.
    for (const auto& contribution : goal.contributions)
        orvanta::hashCombine(seed, std::hash<orvanta::SavingsGoal::Contribution> {}(contribution));
    return seed;
}
