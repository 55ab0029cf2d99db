/*
 * Estimates how a book's monthly income, expenses and savings goals would change under a list of
 * adjustments. scenarioResult averages the recent full months that hold movements, applies the
 * adjustments to that baseline, then projects both monthly savings over a year and compares the
 * dates on which open goals are reached. The helpers pick the months that count, scale an amount
 * and turn a saving pace into a date. The ledger is only read, and the outcome goes into a fresh
 * result.
 */
#include "core/scenarios.h"

#include "core/amount_parser.h"
#include "core/hash_combine.h"
#include "core/period_reports.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace orvanta {

namespace {

// Which of the basis months hold a movement other than a transfer, in one pass over the book.
std::vector<bool> monthsWithMovements(const Ledger& ledger, const std::vector<DateInterval>& months)
{
    // The months follow each other: sorted by start, a movement's month is found by a binary search.
    std::vector<std::size_t> order(months.size());
    // `order` leads from a position in the sorted list back to the caller's index. Months given as
    // March, February, January yield 2, 1, 0, with starts running from January to March.
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return months[a].start < months[b].start; });
    std::vector<Instant> starts;
    starts.reserve(order.size());
    for (const std::size_t i : order) {
        starts.push_back(months[i].start);
    }
    std::vector<bool> found(months.size(), false);
    std::size_t missing = months.size();
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        // Once every month has its movement, the chunks still handed over are passed by without
        // looking at their contents.
        if (missing == 0) {
            return;
        }
        for (const Transaction& t : chunk) {
            // Dropping dates before the earliest start also protects the search below: upper_bound
            // would return the first position, and subtracting 1 would wrap around the unsigned
            // index.
            if (t.isTransfer() || t.date < starts.front()) {
                continue;
            }
            // Finds the last start not after the date. With starts on 1 January, 1 February and 1
            // March, 10 February stops at position 2, and minus 1 gives 1, February.
            const auto at
                = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), t.date) - starts.begin()) - 1;
            const std::size_t month = order[at];
            // The interval still has to be checked, because a date after the end of the latest
            // month also lands on that month.
            if (!found[month] && months[month].contains(t.date)) {
                found[month] = true;
                --missing;
            }
        }
    });
    return found;
}

// (1 + percent) × value in cents; nothing when the factor is not a finite number or the product
// leaves the decimal range.
std::optional<Decimal> scaled(const Decimal& value, double percent)
{
    // `percent` is a fraction: -0.2 gives a factor of 0.8 and turns 150.00 into 120.00.
    const std::optional<Decimal> factor = Decimal::fromDouble(1.0 + percent);
    if (!factor) {
        return std::nullopt;
    }
    try {
        return roundedToCents(value * *factor);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

// `now` plus the months that `remaining` needs at `pace` a month, rounded up; nothing for a pace not
// above zero or one that needs more than the longest projection (the quotient may exceed any integer).
std::optional<Instant> reachedOn(const Decimal& remaining, const Decimal& pace, Instant now, const Calendar& calendar)
{
    if (!(pace > Decimal(0))) {
        return std::nullopt;
    }
    double months = 0;
    try {
        // 250 missing at 100 a month is 2.5, so 3 months. A quotient too large for the decimal
        // type means a pace far too slow, so the overflow is answered like any other unreachable
        // goal.
        months = std::ceil((remaining / pace).doubleValue());
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
    // Exactly the maximum still gives a date. The negated comparison would also turn away a NaN,
    // so only a value that fits an int reaches the cast.
    if (!(months <= SavingsGoal::maxProjectedMonths)) {
        return std::nullopt;
    }
    return calendar.addingMonths(now, static_cast<int>(months));
}

} // namespace

ScenarioResult scenarioResult(const Ledger& ledger, std::span<const ScenarioAdjustment> adjustments, Instant now,
    const Calendar& calendar, int basisMonths)
{
    ScenarioResult result;
    const Instant monthStart = calendar.monthInterval(now).start;

    // The basis: the full months before the current one, nearest first.
    const int requested = std::max(basisMonths, 1);
    std::vector<DateInterval> months;
    months.reserve(static_cast<std::size_t>(requested));
    for (int k = 1; k <= requested; ++k) {
        // Stepping back from the start of the month, not from `now`, keeps the varying lengths of
        // months out of the calculation.
        months.push_back(calendar.monthInterval(calendar.addingMonths(monthStart, -k)));
    }
    // The floor of 1 on the requested count means the list is never empty, which
    // monthsWithMovements needs because it reads the first start untested.
    const std::vector<bool> counted = monthsWithMovements(ledger, months);

    Decimal incomeSum;
    // Category id -> expenses over the counted months, in the order the categories were met.
    std::vector<std::pair<std::string, Decimal>> categorySums;
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (!counted[i]) {
            continue;
        }
        // Counts the months actually used. If 6 are requested and 4 hold movements, the sums are
        // divided by 4, so empty months do not pull the averages down.
        ++result.basisMonths;
        incomeSum += periodTotals(ledger, months[i]).income;
        for (const CategoryTotal& total : categoryTotals(ledger, months[i])) {
            const auto it = std::find_if(
                categorySums.begin(), categorySums.end(), [&](const auto& entry) { return entry.first == total.id(); });
            if (it == categorySums.end()) {
                categorySums.emplace_back(total.id(), total.total);
            } else {
                it->second += total.total;
            }
        }
    }

    // With no counted month the sums are all 0, and the floor of 1 avoids dividing by zero.
    const Decimal divisor(std::max(result.basisMonths, 1));
    result.baselineIncome = roundedToCents(incomeSum / divisor);
    for (auto& [id, sum] : categorySums) {
        // Each category is rounded before it is added, so the baseline total equals the sum of the
        // category figures. Two categories of 10.00 over 3 months give 3.33 each and a total of
        // 6.66, whereas rounding 20 / 3 at once would give 6.67.
        sum = roundedToCents(sum / divisor);
        result.baselineExpenses += sum;
    }

    // The scenario month, changes applied in order.
    Decimal income = result.baselineIncome;
    Decimal added;
    // Changes to the same figure compound: two of +10% take 100.00 to 110.00 and then to 121.00.
    for (const ScenarioAdjustment& adjustment : adjustments) {
        if (const auto* category = std::get_if<ScenarioAdjustment::Category>(&adjustment.change)) {
            auto it = std::find_if(categorySums.begin(), categorySums.end(),
                [&](const auto& entry) { return entry.first == category->categoryID; });
            const Decimal current = it == categorySums.end() ? Decimal() : it->second;
            // When scaling gives nothing, the category keeps its previous amount and the remaining
            // adjustments still apply. A category absent from the basis starts from 0, so a
            // percentage adds an entry of 0 and leaves the total as it was.
            if (const auto changed = scaled(current, category->percent)) {
                if (it == categorySums.end()) {
                    categorySums.emplace_back(category->categoryID, *changed);
                } else {
                    it->second = *changed;
                }
            }
        } else if (const auto* change = std::get_if<ScenarioAdjustment::Income>(&adjustment.change)) {
            if (const auto changed = scaled(income, change->percent)) {
                income = *changed;
            }
        } else {
            // Fixed expenses are summed apart from the categories, so no percentage scales them,
            // whatever the order of the adjustments.
            added += std::get<ScenarioAdjustment::MonthlyExpense>(adjustment.change).amount;
        }
    }
    result.scenarioIncome = income;
    for (const auto& entry : categorySums) {
        result.scenarioExpenses += entry.second;
    }
    result.scenarioExpenses += added;

    const Decimal baselineSaving = result.baselineSaving();
    const Decimal scenarioSaving = result.scenarioSaving();
    result.projection.reserve(12);
    for (int k = 1; k <= 12; ++k) {
        // The savings are cumulative from zero and leave out what is already put aside: at 200 a
        // month, the point for k = 3 shows 600.
        result.projection.push_back(ScenarioResult::ProjectionPoint {
            calendar.addingMonths(monthStart, k), baselineSaving * Decimal(k), scenarioSaving * Decimal(k)});
    }

    // A scenario that saves less does not slow the goals down.
    const Decimal difference = scenarioSaving - baselineSaving;
    const Decimal extra = difference > Decimal(0) ? difference : Decimal();
    for (const SavingsGoal& goal : ledger.savingsGoals) {
        if (!(goal.savedAmount() < goal.target)) {
            continue;
        }
        const Decimal average = goal.averageMonthlySaving(now, calendar);
        const Decimal remaining = goal.remainingAmount();
        // Each open goal receives the whole extra, not a share of it. With 600 missing, an average
        // of 100 and an extra of 50, the dates lie 6 and 4 months from `now`.
        result.goals.push_back(ScenarioResult::GoalImpact {
            goal, reachedOn(remaining, average, now, calendar), reachedOn(remaining, average + extra, now, calendar)});
    }
    return result;
}

} // namespace orvanta

std::size_t std::hash<orvanta::ScenarioAdjustment>::operator()(
    const orvanta::ScenarioAdjustment& adjustment) const noexcept
{
    using orvanta::ScenarioAdjustment;
    std::size_t seed = std::hash<orvanta::Uuid> {}(adjustment.id);
    // The index of the alternative goes in first, so an income change and a monthly expense with
    // the same number feed different sequences.
    orvanta::hashCombine(seed, adjustment.change.index());
    if (const auto* category = std::get_if<ScenarioAdjustment::Category>(&adjustment.change)) {
        orvanta::hashFeed(seed, category->categoryID);
        orvanta::hashFeed(seed, category->percent);
    } else if (const auto* income = std::get_if<ScenarioAdjustment::Income>(&adjustment.change)) {
        orvanta::hashFeed(seed, income->percent);
    } else {
        orvanta::hashFeed(seed, std::get<ScenarioAdjustment::MonthlyExpense>(adjustment.change).amount);
    }
    return seed;
}
