// The figures the screens read from the model: served from the memo while their key holds, computed
// again when the revision, the month, the account filter, the minute or their own input changes; and
// the values and readers built on them.

#include "core/accounts.h"
#include "core/budget_status.h"
#include "core/month_forecast.h"
#include "core/period_reports.h"
#include "core/smart_alerts.h"
#include "tests/app/model/model_test_support.h"

#include <gmock/gmock.h>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Checks the model's figures in two ways: by their values, worked out by hand or computed afresh
// with the core functions, and by memoComputations(), a counter that stands still when a read is
// served from the memo. Tests write a book, open a model on it, then change the book, filter,
// month or clock and read again. The parameterised suite applies one sequence of changes to a
// table of figures, while the other tests cover single rules. The order of reads matters
// throughout, since a read fills the memo that later checks rely on.
class ModelFiguresTest : public test::ModelTest {
protected:
    // A book of two accounts with movements in February and March 2026 (clock: 15 March 2026).
    LedgerData twoAccountBook()
    {
        // Movements that name no account fall on "principale". In March "spesa" reaches exactly
        // its budget of 40 and "ristoranti" passes its 20 with 25, which gives one budget on each
        // side of the limit.
        LedgerData book;
        book.accounts.push_back(Account {"conto-carta", "Carta", "creditcard", dec("100"), std::nullopt});
        book.transactions.push_back(expense("40", at(calendar, 2026, 3, 2), "spesa"));
        book.transactions.push_back(expense("25", at(calendar, 2026, 3, 5), "ristoranti", "conto-carta"));
        book.transactions.push_back(income("1500", at(calendar, 2026, 3, 1), "stipendio"));
        book.transactions.push_back(expense("10", at(calendar, 2026, 2, 20), "spesa", "conto-carta"));
        book.budgets["spesa"] = dec("40");
        book.budgets["ristoranti"] = dec("20");
        return book;
    }
};

// Reads a figure; each entry also says which inputs its key holds.
struct FigureCase {
    const char* name;
    // The value read is thrown away; the suite looks at the counter alone.
    std::function<void(LedgerViewModel&)> read;
    // False for the forecast although it follows the account filter, because it does not follow
    // the month in the same way; IsComputedOncePerKey names it apart.
    bool byMonth; // month and account filter
    bool byMinute;
};

// Failure messages name the case.
inline void PrintTo(const FigureCase& c, std::ostream* out)
{
    *out << c.name;
}

// The flags are checked in both directions: a figure marked false must be served from the memo
// after that change, so a key that holds too much fails as well as one that holds too little.
std::vector<FigureCase> figureCases()
{
    return {
        {"accountBalances", [](LedgerViewModel& m) { m.accountBalances(); }, false, false},
        {"subscriptions", [](LedgerViewModel& m) { m.subscriptions(); }, false, true},
        {"alerts", [](LedgerViewModel& m) { m.alerts(); }, false, true},
        {"monthBudgets", [](LedgerViewModel& m) { m.monthBudgets(); }, true, false},
        {"monthTotals", [](LedgerViewModel& m) { m.monthTotals(); }, true, false},
        {"monthExpensesByCategory", [](LedgerViewModel& m) { m.monthExpensesByCategory(); }, true, false},
        {"trend", [](LedgerViewModel& m) { m.trend(); }, true, false},
        {"previousMonthTotals", [](LedgerViewModel& m) { m.previousMonthTotals(); }, true, false},
        {"forecast", [](LedgerViewModel& m) { m.forecast(); }, false, true},
        // Every date: the clock does not change what it finds.
        {"search", [](LedgerViewModel& m) { m.search(TransactionFilter {}); }, false, false},
    };
}

class MemoisedFigureTest : public ModelFiguresTest, public ::testing::WithParamInterface<FigureCase> {
protected:
    // How many figures were computed by one read.
    std::uint64_t computationsOf(LedgerViewModel& model)
    {
        // The difference can exceed one, since a figure may be built from others that are memoised
        // too, as the alerts are from the forecast. That is why the tests ask for at least one
        // computation, or for exactly none.
        const std::uint64_t before = model.memoComputations();
        GetParam().read(model);
        return model.memoComputations() - before;
    }
};

// Each read also refills the memo, so the next check sees the effect of one change alone. Moving
// or dropping a read would mix two changes together.
TEST_P(MemoisedFigureTest, IsComputedOncePerKey)
{
    const FigureCase& c = GetParam();
    writeBook(twoAccountBook());
    auto model = makeModel();

    EXPECT_GE(computationsOf(*model), 1u);
    EXPECT_EQ(computationsOf(*model), 0u) << "a second read with the same key";

    // Any assignment of the book, even of an equal one.
    model->setLedger(model->ledger());
    EXPECT_GE(computationsOf(*model), 1u);
    EXPECT_EQ(computationsOf(*model), 0u);

    // Another minute.
    clock += std::chrono::seconds(59 - calendar.components(clock).second + 1);
    // The clock now stands at second 0 of the next minute: from second 30 the step is 59 - 30 + 1
    // = 30 seconds. The month is still March, so figures keyed by month must not be computed
    // again.
    EXPECT_EQ(computationsOf(*model) > 0, c.byMinute);

    // Another account filter; forecast keeps it too, but not the month.
    model->setSelectedAccountID("conto-carta");
    EXPECT_EQ(computationsOf(*model) > 0, c.byMonth || std::string(c.name) == "forecast");

    // Another month and back: the cache keeps only the newest entry per figure.
    if (c.byMonth) {
        model->stepMonth(-1);
        EXPECT_GE(computationsOf(*model), 1u);
        model->stepMonth(1);
        EXPECT_GE(computationsOf(*model), 1u);
    }
}

// The name becomes part of the test's name, so it must be unique in the table and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Figures, MemoisedFigureTest, ::testing::ValuesIn(figureCases()),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelFiguresTest, MonthFiguresFollowTheAccountFilterAndTheMonth)
{
    writeBook(twoAccountBook());
    auto model = makeModel();

    // March expenses are 40 + 25 = 65; the 10 of February shows up in the previous month instead.
    EXPECT_EQ(model->monthTotals(), (PeriodTotals {dec("1500"), dec("65")}));
    ASSERT_TRUE(model->previousMonthTotals());
    EXPECT_EQ(*model->previousMonthTotals(), (PeriodTotals {dec("0"), dec("10")}));
    EXPECT_EQ(model->spentInMonth("ristoranti"), dec("25"));
    EXPECT_EQ(model->spentInMonth("svago"), dec("0"));
    // Twelve months, oldest first, ending with the selected one.
    ASSERT_EQ(model->trend().size(), 12u);
    EXPECT_EQ(model->trend().back().month, calendar.date(2026, 3, 1));
    EXPECT_EQ(model->trend().back().expenses, dec("65"));

    model->setSelectedAccountID("conto-carta");
    EXPECT_EQ(model->monthTotals(), (PeriodTotals {dec("0"), dec("25")}));
    // The 40 spent on "spesa" in March is on the other account.
    EXPECT_EQ(model->spentInMonth("spesa"), dec("0"));

    // A budget exactly used up is not over; one above is.
    model->setSelectedAccountID(std::nullopt);
    ASSERT_EQ(model->monthBudgets().size(), 2u);
    const std::vector<BudgetStatus> over = model->overBudgetStatuses();
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0].id(), "ristoranti");
}

// The month figures of each account filter stay memoised side by side; after every change below they
// must still equal the figures computed afresh from the book seen through the filter.
TEST_F(ModelFiguresTest, MonthFiguresKeptPerAccountFilterMatchAFreshComputation)
{
    writeBook(twoAccountBook());
    auto model = makeModel();
    // Reads the figures compared below, so one pass after a step shows whether that step made
    // anything compute.
    const auto readAll = [](LedgerViewModel& m) {
        m.monthTotals();
        m.previousMonthTotals();
        m.monthTransactions();
        m.monthBudgets();
        m.monthExpensesByCategory();
        m.trend();
        m.forecast();
    };
    readAll(*model);

    struct Step {
        const char* what;
        std::function<void(LedgerViewModel&)> apply;
        bool memoised; // every figure read back without computing
    };
    // The steps build on each other and cannot be reordered. "Back to March" computes again
    // because the card's February figures took the place of its March ones: a filter keeps one
    // month. "The card after the deletion" is memoised because the deletion was made, and the
    // figures read, with the card selected, and the unknown account in between does not push them
    // out.
    const Step steps[] {
        {"the card", [](LedgerViewModel& m) { m.setSelectedAccountID("conto-carta"); }, false},
        {"no filter again", [](LedgerViewModel& m) { m.setSelectedAccountID(std::nullopt); }, true},
        {"the card again", [](LedgerViewModel& m) { m.setSelectedAccountID("conto-carta"); }, true},
        {"a movement added on the card",
            [this](LedgerViewModel& m) {
                ASSERT_EQ(m.attemptChange([this](Ledger& book) {
                    book.addTransaction(expense("7", at(calendar, 2026, 3, 10), "svago", "conto-carta"));
                }),
                    std::nullopt);
            },
            false},
        {"no filter after the change", [](LedgerViewModel& m) { m.setSelectedAccountID(std::nullopt); }, false},
        {"the month before", [](LedgerViewModel& m) { m.stepMonth(-1); }, false},
        {"the card that month", [](LedgerViewModel& m) { m.setSelectedAccountID("conto-carta"); }, false},
        {"back to March", [](LedgerViewModel& m) { m.stepMonth(1); }, false},
        {"a movement of the card deleted",
            [](LedgerViewModel& m) { m.deleteTransactions({m.monthTransactions().front().id}); }, false},
        {"an account the book lacks", [](LedgerViewModel& m) { m.setSelectedAccountID("conto-perso"); }, false},
        {"the card after the deletion", [](LedgerViewModel& m) { m.setSelectedAccountID("conto-carta"); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply(*model);
        // Taken after the step, so whatever the step itself computes is not counted.
        const std::uint64_t before = model->memoComputations();
        readAll(*model);
        EXPECT_EQ(model->memoComputations() == before, step.memoised);

        // Kept in a local because the string_view passed to filtered points into it.
        const std::optional<std::string> filter = model->effectiveAccountFilter();
        const Ledger fresh
            = filtered(model->ledger(), filter ? std::optional<std::string_view>(*filter) : std::nullopt);
        const DateInterval month = calendar.monthInterval(model->selectedMonth());
        EXPECT_EQ(model->monthTotals(), periodTotals(fresh, month));
        EXPECT_EQ(model->monthTransactions(), transactions(fresh, month));
        EXPECT_EQ(model->monthBudgets(), budgetStatuses(fresh, month));
        EXPECT_EQ(model->monthExpensesByCategory(), categoryTotals(fresh, month));
        EXPECT_EQ(model->trend(), monthlyTotals(fresh, 12, model->selectedMonth(), calendar));
        const DateInterval previous = calendar.monthInterval(calendar.addingMonths(model->selectedMonth(), -1));
        // A month without movements gives no totals rather than zeros: for the card in February
        // the previous month is January, which is empty, while in March it is February with its
        // expense of 10.
        EXPECT_EQ(model->previousMonthTotals(),
            transactions(fresh, previous).empty() ? std::nullopt : std::optional(periodTotals(fresh, previous)));
        // The steps that move to February expect no forecast, as the clock stays in March.
        if (month.contains(clock)) {
            EXPECT_EQ(model->forecast(), monthForecast(fresh, clock, calendar, 3));
        } else {
            EXPECT_EQ(model->forecast(), std::nullopt);
        }
    }
}

// The budget and the rent rule starting in April are there to show that neither makes February
// count as a month with data.
TEST_F(ModelFiguresTest, PreviousMonthTotalsAreNoneWithoutMovementsThatMonth)
{
    LedgerData book;
    book.transactions.push_back(expense("40", at(calendar, 2026, 3, 2)));
    book.budgets["spesa"] = dec("100");
    RecurringRule rent;
    rent.id = Uuid::random();
    rent.amount = dec("700");
    rent.categoryID = "casa";
    rent.startDate = at(calendar, 2026, 4, 1);
    book.recurringRules.push_back(rent);
    writeBook(book);
    auto model = makeModel();

    EXPECT_EQ(model->previousMonthTotals(), std::nullopt);
}

TEST_F(ModelFiguresTest, WithOneAccountTheFilterChangesNoMonthFigure)
{
    writeBook(LedgerData {});
    auto model = makeModel();
    model->monthTotals();
    const std::uint64_t computed = model->memoComputations();

    // This is the book's one account, so the filter leaves the whole book in view and the totals
    // already read must serve again.
    model->setSelectedAccountID("principale");
    model->monthTotals();
    model->monthBudgets();
    EXPECT_EQ(model->memoComputations(), computed + 1); // monthBudgets' first read only
}

TEST_F(ModelFiguresTest, ForecastOnlyForTheMonthInProgressAndNothingStoredOtherwise)
{
    writeBook(twoAccountBook());
    auto model = makeModel();
    model->stepMonth(-1);
    // Counted after the move to February, so the check below shows that the month is tested before
    // anything is computed or stored.
    const std::uint64_t before = model->memoComputations();

    EXPECT_EQ(model->forecast(), std::nullopt);
    EXPECT_EQ(model->memoComputations(), before);

    model->goToCurrentMonth();
    const std::optional<MonthForecast> forecast = model->forecast();
    ASSERT_TRUE(forecast);
    EXPECT_EQ(forecast->actual, (PeriodTotals {dec("1500"), dec("65")}));
}

// The alerts' negative forecast and the page's forecast without a filter are one figure: after a change
// the two are computed once between them, and a filtered page still leaves the alert the whole book's.
TEST_F(ModelFiguresTest, TheAlertsAndThePageShareTheWholeBooksForecast)
{
    LedgerData book = twoAccountBook();
    // The whole book ends March in the red, by another sum than the card alone.
    book.transactions.push_back(expense("2000", at(calendar, 2026, 3, 12), "casa"));
    writeBook(book);
    auto model = makeModel();
    // A copy, so the expected values stay tied to this book while the model's own is assigned
    // again below.
    const Ledger whole = model->ledger();
    const MonthForecast expected = monthForecast(whole, clock, calendar, 3);
    // Without a negative projection there would be no such alert, and the checks on it would prove
    // nothing.
    ASSERT_LT(expected.projectedBalance(), dec("0"));

    // Assigning the book outdates anything the model computed at start, so the alerts have to take
    // a new forecast themselves.
    model->setLedger(model->ledger());
    model->alerts();
    std::uint64_t before = model->memoComputations();
    EXPECT_EQ(model->forecast(), expected);
    EXPECT_EQ(model->memoComputations(), before) << "the forecast the alerts took";

    model->setSelectedAccountID("conto-carta");
    const std::optional<MonthForecast> card = model->forecast();
    ASSERT_TRUE(card);
    EXPECT_EQ(*card, monthForecast(filtered(whole, std::string_view("conto-carta")), clock, calendar, 3));
    EXPECT_NE(card->projectedBalance(), expected.projectedBalance());
    // Now the other way round: the card's forecast is read first, and the alerts must not pick it
    // up in place of the whole book's.
    model->setLedger(model->ledger());
    model->forecast();
    const auto negative = [](const std::vector<SmartAlert>& alerts) {
        return std::count_if(alerts.begin(), alerts.end(),
            [](const SmartAlert& alert) { return alert.kind == SmartAlert::Kind::negativeForecast; });
    };
    EXPECT_EQ(negative(model->alerts()), 1);
    EXPECT_EQ(model->alerts(), smartAlerts(whole, clock, calendar));

    // Back to the whole book: the forecast the alerts took is there.
    model->setSelectedAccountID(std::nullopt);
    before = model->memoComputations();
    EXPECT_EQ(model->forecast(), expected);
    EXPECT_EQ(model->memoComputations(), before);
}

TEST_F(ModelFiguresTest, AccountBalancesCountFutureMovementsOfEveryAccount)
{
    LedgerData book = twoAccountBook();
    book.transactions.push_back(expense("1", at(calendar, 2027, 6, 1), "spesa", "conto-carta"));
    writeBook(book);
    auto model = makeModel();
    model->setSelectedAccountID("conto-carta");

    const BalanceDictionary& balances = model->accountBalances();
    // 1500 - 40 = 1460, listed although the filter is on the card. The card starts at 100 and
    // loses 25, 10 and the 1 dated 2027, which leaves 64.
    EXPECT_EQ(balances.at("principale"), dec("1460"));
    EXPECT_EQ(balances.at("conto-carta"), dec("64"));
}

TEST_F(ModelFiguresTest, AlertsFollowTheirSettingsAndDismissals)
{
    LedgerData book;
    book.accounts.push_back(Account {"conto-carta", "Carta", "creditcard", dec("50"), dec("100")});
    writeBook(book);
    auto model = makeModel();
    ASSERT_EQ(model->alerts().size(), 1u);
    EXPECT_EQ(model->alerts()[0].kind, SmartAlert::Kind::lowBalance);
    // Kept as a copy, since the alerts are computed again before it is used; the same alert must
    // come back under the same id.
    const std::string id = model->alerts()[0].id;

    QSignalSpy settingsChanged(model.get(), &LedgerViewModel::alertSettingsChanged);
    // The set names the kinds to show, so the low balance alert goes away.
    model->setAlertSettings(AlertSettings({SmartAlert::Kind::possibleDuplicate}));
    EXPECT_TRUE(model->alerts().empty());
    model->setAlertSettings(AlertSettings());
    model->setAlertSettings(AlertSettings());
    // Three calls but two signals: setting equal settings a second time announces nothing.
    EXPECT_EQ(settingsChanged.count(), 2);
    EXPECT_EQ(model->alerts().size(), 1u);

    model->dismissAlert(id);
    EXPECT_TRUE(model->alerts().empty());
    // The dismissal is part of the book, so it is saved with it.
    EXPECT_TRUE(model->ledger().dismissedAlerts.contains(id));
}

// "Ignora" on a possible duplicate holds after a restart, which reads the two same-day charges back in
// the file's order (by id text) rather than the order they were added in.
TEST_F(ModelFiguresTest, AnIgnoredDuplicateStaysIgnoredAfterARestart)
{
    auto model = makeModel();
    model->setAlertSettings(AlertSettings({SmartAlert::Kind::possibleDuplicate}));
    // The id starting with F is added first but sorts after the one starting with 0A, so the
    // restarted model meets the pair in the opposite order. An alert id built from the order of
    // the two charges would no longer match the dismissal.
    for (const char* id : {"F0000000-0000-4000-8000-000000000000", "0A000000-0000-4000-8000-000000000000"}) {
        model->applyChange([&](Ledger& book) {
            Transaction charge = expense("9.90", at(calendar, 2026, 3, 10), "svago");
            charge.id = *Uuid::parse(id);
            charge.note = "Streaming";
            book.addTransaction(charge);
        });
    }
    ASSERT_EQ(model->alerts().size(), 1u);
    model->dismissAlert(model->alerts()[0].id);
    EXPECT_TRUE(model->alerts().empty());
    // The saved file must hold the charges and the dismissal before the second model reads it.
    model->disk().waitUntilIdle();
    model.reset();

    auto restarted = makeModel();
    // Both charges are still there, so the empty alert list is due to the dismissal and not to a
    // lost movement.
    EXPECT_EQ(restarted->ledger().transactions.size(), 2u);
    EXPECT_TRUE(restarted->alerts().empty());
}

TEST_F(ModelFiguresTest, UnemploymentMonthsAreTheTrendMonthsAPeriodOverlaps)
{
    LedgerData book;
    UnemploymentPeriod period;
    period.id = Uuid::random();
    period.start = at(calendar, 2025, 11, 20);
    period.end = at(calendar, 2026, 1, 1);
    book.unemploymentPeriods.push_back(period);
    writeBook(book);
    auto model = makeModel();

    // A month counts even when partly covered: November from the 20th, and January through its
    // first day alone. Months are named by their first instant, as in the trend.
    EXPECT_EQ(model->unemploymentMonths(),
        (std::set<Instant> {calendar.date(2025, 11, 1), calendar.date(2025, 12, 1), calendar.date(2026, 1, 1)}));
}

TEST_F(ModelFiguresTest, MonthTitles)
{
    auto model = makeModel();
    EXPECT_EQ(model->monthTitle(), QStringLiteral("Marzo 2026"));
    // The previous month is lower case and without a year, and from January it goes back over the
    // year's end to December.
    EXPECT_EQ(model->previousMonthTitle(), QStringLiteral("febbraio"));
    model->setSelectedMonth(calendar.date(2026, 1, 1));
    EXPECT_EQ(model->monthTitle(), QStringLiteral("Gennaio 2026"));
    EXPECT_EQ(model->previousMonthTitle(), QStringLiteral("dicembre"));
}

TEST_F(ModelFiguresTest, ThisMonthSearchFollowsTheMinuteAcrossTheMonthEnd)
{
    LedgerData book;
    book.transactions.push_back(expense("5", at(calendar, 2026, 3, 31)));
    book.transactions.push_back(expense("6", at(calendar, 2026, 4, 1)));
    writeBook(book);
    // One second before April, so the next tick changes the minute and the month together. A
    // result kept from March would still show the 5 instead of the 6.
    clock = calendar.date(2026, 3, 31, 23, 59, 59);
    auto model = makeModel();
    TransactionFilter thisMonth;
    thisMonth.period = TransactionFilter::Period::thisMonth;

    ASSERT_EQ(model->search(thisMonth).size(), 1u);
    EXPECT_EQ(model->search(thisMonth)[0].amount, dec("5"));
    clock += std::chrono::seconds(1);
    ASSERT_EQ(model->search(thisMonth).size(), 1u);
    EXPECT_EQ(model->search(thisMonth)[0].amount, dec("6"));
}

TEST_F(ModelFiguresTest, SearchIgnoresTheAccountFilterAndRecomputesForAnotherFilter)
{
    writeBook(twoAccountBook());
    auto model = makeModel();
    model->setSelectedAccountID("conto-carta");
    TransactionFilter spesa;
    spesa.categoryIDs = {"spesa"};

    EXPECT_EQ(model->search(spesa).size(), 2u); // both accounts
    const std::uint64_t computed = model->memoComputations();
    TransactionFilter card;
    card.accountID = "conto-carta";
    EXPECT_EQ(model->search(card).size(), 2u);
    // The book and the minute are unchanged, so the one computation comes from the different
    // filter, and reading the result again below adds none.
    EXPECT_EQ(model->memoComputations(), computed + 1);
    EXPECT_EQ(model->search(card)[0].amount, dec("25")); // newest first
}

TEST_F(ModelFiguresTest, TransferCaptionAndCategoryLookup)
{
    LedgerData book = twoAccountBook();
    writeBook(book);
    auto model = makeModel();
    const QString main = QString::fromStdString(model->ledger().accounts[0].name);

    EXPECT_EQ(
        model->accountCaption(transfer("5", clock, "principale", "conto-carta")), main + QString::fromUtf8(" → Carta"));
    // Accounts the book lacks give empty names around the arrow, not an error or their raw ids.
    EXPECT_EQ(model->accountCaption(transfer("5", clock, "conto-sparito", "conto-perso")), QString::fromUtf8(" → "));

    // The test's book adds no categories, yet "giroconto" is found; an id that matches nothing
    // gives nullopt.
    ASSERT_TRUE(model->category(std::string_view("giroconto")));
    EXPECT_EQ(model->category(std::string_view("giroconto"))->id, "giroconto");
    EXPECT_EQ(model->category(std::string_view("spesa"))->kind, TransactionKind::expense);
    EXPECT_EQ(model->category(std::string_view("nessuna")), std::nullopt);
}

} // namespace
