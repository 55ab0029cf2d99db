/*
 * Builds a ten-year ledger of a chosen size by adding recurring rules and one unemployment period
 * to a generated book. The calendar and the current moment are fixed as well, so results do not
 * depend on the day of the run.
 */
#include "bench/support/engine_book.h"

#include "core/recurring_rule.h"
#include "core/unemployment_period.h"

#include <optional>
#include <string>

namespace orvanta {

namespace {

RecurringRule makeRule(SplitMix64& random, Instant start, RecurringRule::Frequency frequency, TransactionKind kind,
    const char* amount, const char* category, std::optional<std::string> to = std::nullopt)
{
    RecurringRule rule;
    rule.id = random.uuid();
    rule.kind = kind;
    // Dereferenced unchecked, so amount must be a valid decimal literal.
    rule.amount = *Decimal::parse(amount);
    rule.categoryID = category;
    rule.note = "Ricorrenza";
    rule.frequency = frequency;
    rule.startDate = start;
    rule.transferToAccountID = std::move(to);
    return rule;
}

} // namespace

const Calendar& engineBookCalendar()
{
    static const Calendar calendar = *Calendar::named("Europe/Rome");
    return calendar;
}

Instant engineBookNow()
{
    // Two weeks before the generated book ends, so some movements lie after this moment.
    return engineBookCalendar().date(2026, 2, 15, 18, 30);
}

Ledger engineBook(std::size_t movements)
{
    BookShape shape;
    shape.movements = movements;
    shape.years = 10;
    Ledger l(generateBook(shape));
    const Calendar& c = engineBookCalendar();
    // A different seed from the book's: the same one would replay its stream and repeat its first
    // ids.
    SplitMix64 random(shape.seed + 1);
    const Instant start = c.date(2016, 3, 1, 12);
    using F = RecurringRule::Frequency;
    using K = TransactionKind;
    // generateBook puts the savings account last.
    const std::string savings = l.accounts.back().id;
    for (RecurringRule rule : {
             makeRule(random, c.addingDays(start, 26), F::monthly, K::income, "2150", "stipendio"),
             makeRule(random, start, F::monthly, K::expense, "850", "casa"),
             makeRule(random, c.addingDays(start, 14), F::monthly, K::expense, "12.99", "abbonamenti"),
             makeRule(random, c.addingDays(start, 4), F::weekly, K::expense, "25", "spesa"),
             makeRule(random, c.addingDays(start, 40), F::yearly, K::expense, "480", "trasporti"),
             makeRule(random, c.addingDays(start, 27), F::monthly, K::expense, "300", "giroconto", savings),
         }) {
        // Sets 15 January 2026, a month before engineBookNow. The loop takes rules by value
        // because initializer list elements are const.
        rule.lastGenerated = c.addingMonths(engineBookNow(), -1);
        l.recurringRules.push_back(rule);
    }
    l.unemploymentPeriods.push_back(
        UnemploymentPeriod {random.uuid(), c.date(2019, 4, 1, 12), c.date(2019, 9, 30, 12), "Contratto scaduto"});
    return l;
}

} // namespace orvanta
