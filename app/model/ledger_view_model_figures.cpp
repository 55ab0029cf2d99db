// The book's headline figures as the screens read them: each computed by one engine of the core and
// kept in the memo under its key, plus the plain readers built on them, the search and the captions
// of the movements page.

#include "app/model/ledger_view_model.h"
#include "core/formatting.h"
#include "core/net_worth.h"
#include "core/scenarios.h"
#include "core/search.h"
#include "core/smart_alerts.h"
#include "core/transaction_blocks.h"
#include "core/unemployment_period.h"

#include <QString>
#include <algorithm>
#include <span>

namespace orvanta {

namespace {

// Serves the figures derived from the book, passing each costly one through a memo whose key names
// what the result depends on: the ledger revision and, where they matter, the minute, month,
// account filter or settings. A change of the book that left ledgerRevision_ alone would therefore
// keep serving old figures. Clock-dependent figures read now_() once and use that instant for both
// key and computation. Month figures read visibleLedger(), while whole-book figures read ledger_
// directly. The plain readers loop over those results, and the search functions share one memo
// that can be computed into, looked up or filled by a caller.
constexpr int forecastBasisMonths = 3;
// Independent of forecastBasisMonths, which alerts() ties at compile time to
// alertForecastBasisMonths; this one can change alone.
constexpr int scenarioBasisMonths = 3;
constexpr int trendMonths = 12;
constexpr int netWorthTrendMonths = 12;

// Each word's first letter upper-cased and the rest lower-cased, so a month name starts with a capital.
QString capitalisedWords(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // True at the start so that the first word is capitalised without a space before it: "MARZO
    // 2025" becomes "Marzo 2025".
    bool wordStart = true;
    for (qsizetype i = 0; i < text.size();) {
        // A letter outside the basic plane takes two UTF-16 units, and both must be cut out
        // together for the case change to see the whole letter. A high surrogate in last position
        // counts as one unit, so the index stays within the text.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (character.at(0).isSpace()) {
            result += character;
            wordStart = true;
        } else {
            // Case is changed on a string, not a single QChar, because one letter can become
            // several. A digit also ends the word start, so in "2nd" the "n" stays lower case.
            result += wordStart ? character.toUpper() : character.toLower();
            wordStart = false;
        }
        i += length;
    }
    return result;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Figures over the whole book

const BalanceDictionary& LedgerViewModel::accountBalances()
{
    // At the end of time, so future-dated movements count too.
    return *memoised(accountBalancesMemo_, memo::RevisionKey {ledgerRevision_},
        [&] { return orvanta::accountBalances(ledger_, Instant::max()); });
}

// The minute is in the key because net worth depends on the present instant: reads within one
// minute share a result, and a later minute computes it again even if the book is unchanged.
const NetWorth& LedgerViewModel::netWorth()
{
    const Instant at = now_();
    return *memoised(netWorthMemo_, MinuteKey {ledgerRevision_, memo::minuteOf(at)},
        [&] { return currentNetWorth(ledger_, at, calendar_); });
}

const std::vector<NetWorthPoint>& LedgerViewModel::netWorthTrend()
{
    const Instant at = now_();
    return *memoised(netWorthTrendMemo_, MinuteKey {ledgerRevision_, memo::minuteOf(at)}, [&] {
        // Two memos, one inside the other. This inner one is keyed by the transactions and
        // accounts themselves instead of the revision, so a change that touches only an asset or a
        // loan rebuilds the outer result but, within the same minute, reuses the account history.
        const std::vector<NetWorthPoint>& accounts = *memoised(accountsTrendMemo_,
            MovementsWorthKey {ledger_.transactions, ledger_.accounts, memo::minuteOf(at)},
            [&] { return accountsWorthHistory(ledger_, netWorthTrendMonths, at, calendar_); });
        return withAssetsAndDebts(ledger_, accounts, calendar_);
    });
}

void LedgerViewModel::setScenarioAdjustments(std::vector<ScenarioAdjustment> adjustments)
{
    // No memo has to be cleared here: the adjustments are part of the key in scenarioResult(), so
    // the next read misses on its own.
    assignField(scenarioAdjustments_, std::move(adjustments), &LedgerViewModel::scenarioAdjustmentsChanged);
}

const ScenarioResult& LedgerViewModel::scenarioResult()
{
    const Instant at = now_();
    // The tuple copies the adjustments into the key, so assigning the field later cannot alter a
    // key already made.
    return *memoised(scenarioResultMemo_, std::tuple {ledgerRevision_, scenarioAdjustments_, memo::minuteOf(at)},
        [&] { return orvanta::scenarioResult(ledger_, scenarioAdjustments_, at, calendar_, scenarioBasisMonths); });
}

const std::vector<DetectedSubscription>& LedgerViewModel::subscriptions()
{
    const Instant at = now_();
    return *memoised(subscriptionsMemo_, MinuteKey {ledgerRevision_, memo::minuteOf(at)},
        [&] { return detectedSubscriptions(ledger_, at, calendar_); });
}

const std::vector<SmartAlert>& LedgerViewModel::alerts()
{
    // The sample book raises no alert; nothing is stored for it.
    static const std::vector<SmartAlert> none;
    // The method returns a reference, so the empty answer needs an object that outlives the call,
    // hence the static.
    if (isDemo_)
        return none;
    const Instant at = now_();
    // The forecast is the one the page reads without an account filter, under the same key: a change
    // of the book computes it once for both (the visible book is then the whole book).
    static_assert(forecastBasisMonths == alertForecastBasisMonths);
    // Passed to smartAlerts() as a function, not a value, so a forecast is computed only if the
    // alerts ask for it.
    const auto forecast = [&]() -> MonthForecast {
        return *memoised(forecastMemo_, AccountMinuteKey {ledgerRevision_, std::nullopt, memo::minuteOf(at)},
            [&] { return monthForecast(ledger_, at, calendar_, forecastBasisMonths); });
    };
    return *memoised(alertsMemo_, std::tuple {ledgerRevision_, memo::minuteOf(at), alertSettings_},
        [&] { return smartAlerts(ledger_, at, calendar_, alertSettings_, forecast); });
}

void LedgerViewModel::setAlertSettings(AlertSettings settings)
{
    // The field is set before persisting, because persistAlertSettings() takes no argument. The
    // settings are also part of the alerts() key, so changed settings lead to newly computed
    // alerts.
    assignField(alertSettings_, std::move(settings), &LedgerViewModel::alertSettingsChanged);
    persistAlertSettings();
}

// ---------------------------------------------------------------------------------------------------
// Month figures over the book seen through the account filter

const std::vector<BudgetStatus>& LedgerViewModel::monthBudgets()
{
    // The computation reads visibleLedger() and monthInterval(), so monthMemoKey() has to change
    // whenever either of them does. The same holds for the other figures of this section that use
    // this key.
    return *memoised(
        monthBudgetsMemo_, monthMemoKey(), [&] { return budgetStatuses(visibleLedger(), monthInterval()); });
}

const PeriodTotals& LedgerViewModel::monthTotals()
{
    return *memoised(monthTotalsMemo_, monthMemoKey(), [&] { return periodTotals(visibleLedger(), monthInterval()); });
}

const std::vector<CategoryTotal>& LedgerViewModel::monthExpensesByCategory()
{
    return *memoised(
        monthExpensesByCategoryMemo_, monthMemoKey(), [&] { return categoryTotals(visibleLedger(), monthInterval()); });
}

const std::vector<MonthTotals>& LedgerViewModel::trend()
{
    // The series is anchored on the selected month and not on the clock, so the key needs no
    // minute.
    return *memoised(trendMemo_, monthMemoKey(),
        [&] { return monthlyTotals(visibleLedger(), trendMonths, selectedMonth_, calendar_); });
}

const std::optional<PeriodTotals>& LedgerViewModel::previousMonthTotals()
{
    // An empty result means that the previous month has no movement in the visible book, which a
    // caller can tell apart from totals that come to zero.
    return *memoised(previousMonthTotalsMemo_, monthMemoKey(), [&]() -> std::optional<PeriodTotals> {
        const DateInterval previous = calendar_.monthInterval(calendar_.addingMonths(selectedMonth_, -1));
        const Ledger& visible = visibleLedger();
        bool anyMovement = false;
        // A block that meets the interval may also hold dates outside it, so each date is tested
        // as well. Once a movement is found, the remaining blocks are visited but not scanned.
        forEachBlockMeeting(visible.transactions, previous, [&](std::span<const Transaction> block) {
            anyMovement = anyMovement || std::any_of(block.begin(), block.end(), [&](const Transaction& t) {
                return previous.contains(t.date);
            });
        });
        if (!anyMovement)
            return std::nullopt;
        return periodTotals(visible, previous);
    });
}

std::optional<MonthForecast> LedgerViewModel::forecast()
{
    // One reading of the clock serves the month check, the key and the computation, so a call at
    // the turn of the month cannot pass the check for one month and forecast another.
    const Instant at = now_();
    // Only the month in progress has a forecast; nothing is stored for another month.
    if (monthStart(selectedMonth_) != monthStart(at))
        return std::nullopt;
    return *memoised(forecastMemo_, AccountMinuteKey {ledgerRevision_, effectiveAccountFilter(), memo::minuteOf(at)},
        [&] { return monthForecast(visibleLedger(), at, calendar_, forecastBasisMonths); });
}

// ---------------------------------------------------------------------------------------------------
// Readers built on the figures

Decimal LedgerViewModel::spentInMonth(std::string_view categoryID)
{
    for (const CategoryTotal& total : monthExpensesByCategory())
        if (total.id() == categoryID)
            return total.total;
    // A category without an entry in the month's totals has spent zero, so an unknown id also
    // gives zero.
    return Decimal();
}

std::set<Instant> LedgerViewModel::unemploymentMonths()
{
    std::set<Instant> months;
    const std::vector<MonthTotals> series = trend();
    for (const MonthTotals& entry : series) {
        const DateInterval interval = calendar_.monthInterval(entry.month);
        // The months come from trend(), which follows the account filter, but the periods are read
        // from the whole book.
        for (const UnemploymentPeriod& period : ledger_.unemploymentPeriods) {
            if (period.overlaps(interval, calendar_)) {
                // The entry's own instant is inserted, so a caller can look up a trend() month in
                // the set by exact equality.
                months.insert(entry.month);
                break;
            }
        }
    }
    return months;
}

QString LedgerViewModel::monthTitle() const
{
    std::string locale = format::currentLocale();
    // A one-entry memo: either another month or another locale rebuilds the text, so a change of
    // language is picked up without any signal.
    if (!monthTitleMemo_ || monthTitleMemo_->month != selectedMonth_ || monthTitleMemo_->locale != locale) {
        QString text = capitalisedWords(
            QString::fromStdString(format::dateWithSkeleton(selectedMonth_, calendar_, "MMMMy", locale)));
        // The locale is moved only now because the formatting above still needed it.
        monthTitleMemo_ = MonthTitle {selectedMonth_, std::move(locale), std::move(text)};
    }
    return monthTitleMemo_->text;
}

QString LedgerViewModel::previousMonthTitle() const
{
    // With January selected this is December of the year before. The name carries no year and
    // keeps the formatter's own casing, unlike monthTitle().
    const Instant previous = calendar_.addingMonths(selectedMonth_, -1);
    return QString::fromStdString(format::dateWithSkeleton(previous, calendar_, "MMMM"));
}

// ---------------------------------------------------------------------------------------------------
// Search and the movements page

LedgerViewModel::SearchKey LedgerViewModel::searchKey(
    memo::Revision revision, const TransactionFilter& filter, Instant at) const
{
    // The key holds the dates the filter resolves to, not the clock. A filter with relative dates
    // thus keeps its result until its interval moves, rather than for one minute.
    return {revision, filter, filter.dateInterval(at, calendar_)};
}

Snapshot<FoundTransactions> LedgerViewModel::searchSnapshot(const TransactionFilter& filter)
{
    const Instant at = now_();
    // The whole book: the filter carries its own account criterion.
    return memoised(searchMemo_, searchKey(ledgerRevision_, filter, at),
        [&] { return findTransactions(ledger_, filter, at, calendar_); });
}

// Looks up only and never computes: null means that this search is not in the memo for the current
// revision and interval.
Snapshot<FoundTransactions> LedgerViewModel::memoisedSearch(const TransactionFilter& filter) const
{
    const Snapshot<FoundTransactions>* found = searchMemo_.find(searchKey(ledgerRevision_, filter, now_()));
    return found ? *found : nullptr;
}

void LedgerViewModel::keepSearch(
    std::int64_t revision, const TransactionFilter& filter, Instant at, Snapshot<FoundTransactions> found)
{
    // A result found on revision 7 is dropped if the book has reached 8 meanwhile. The instant
    // must be the one the search ran with, or the result would be stored under another interval.
    if (revision == ledgerRevision_ && found)
        searchMemo_.store(searchKey(revision, filter, at), std::move(found));
}

std::vector<BudgetStatus> LedgerViewModel::overBudgetStatuses()
{
    std::vector<BudgetStatus> over;
    for (const BudgetStatus& status : monthBudgets())
        if (status.level() == BudgetStatus::Level::over)
            over.push_back(status);
    return over;
}

QString LedgerViewModel::accountCaption(const Transaction& transaction) const
{
    // A missing id and an id the book does not know both give an empty name, while the arrow
    // stays: a movement without a destination reads "Conto → ".
    const auto nameOf = [&](const std::optional<std::string>& id) {
        if (!id)
            return QString();
        const std::optional<Account> account = ledger_.account(*id);
        return account ? QString::fromStdString(account->name) : QString();
    };
    return nameOf(transaction.accountID) + QStringLiteral(" \u2192 ") + nameOf(transaction.transferToAccountID);
}

std::optional<TransactionCategory> LedgerViewModel::category(std::string_view id) const
{
    return ledger_.category(id);
}

} // namespace orvanta
