// The model's operations on goals, loans, assets and people, and the net-worth and scenario figures:
// the change road (a success stores, saves and reaches the file; a refusal answers the message and
// touches nothing), the loan's instalments posted after saving, and figures that follow the book, the
// minute and the what-if changes.

#include "app/model/app_texts.h"
#include "core/asset.h"
#include "core/loan.h"
#include "core/savings_goals.h"
#include "core/scenarios.h"
#include "core/shared_expense.h"
#include "tests/app/model/model_test_support.h"

#include <gmock/gmock.h>

namespace orvanta {
// Failure messages show the three sums.
inline void PrintTo(const NetWorth& value, std::ostream* out)
{
    *out << "accounts " << value.accounts.toString() << ", assets " << value.assets.toString() << ", debts "
         << value.debts.toString();
}
} // namespace orvanta

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

using WealthPlanningTest = test::ModelTest;

// The record builders and the case tables below are free functions with no fixture object at hand,
// so they take their zone from here instead of from the fixture's calendar.
const Calendar rome = zone("Europe/Rome");

// Builds the expected message from the same error type and code the core uses, so a reworded text
// in the core needs no edit here. Only the choice of error is pinned by these tests.
QString coreMessage(const CoreError& error)
{
    return QString::fromStdString(error.what());
}

// The name is passed on untouched, blanks included, because the cases below check the trimming and
// the refusal of blank names. Each call draws a new id, so a test that needs the stored goal must
// take its id from the book and not build the goal again.
SavingsGoal goal(std::string name, std::string_view target)
{
    SavingsGoal g;
    g.id = Uuid::random();
    g.name = std::move(name);
    g.target = dec(target);
    g.createdAt = at(rome, 2026, 1, 1);
    return g;
}

SavingsGoal::Contribution contribution(std::string_view amount, Instant date)
{
    return SavingsGoal::Contribution {Uuid::random(), date, dec(amount), ""};
}

// 12,000 € over twelve months without interest: 1,000 € an instalment, the first on `first`.
Loan loan(std::string name, Instant first)
{
    // No rule id is set here: whether the loan gets an instalment rule is decided by the second
    // argument of saveLoan.
    Loan l;
    l.id = Uuid::random();
    l.name = std::move(name);
    l.principal = dec("12000");
    // With a rate of zero an instalment is exactly 12,000 / 12 = 1,000, so the expected debts and
    // balances below are whole thousands without rounding.
    l.annualRate = dec("0");
    l.months = 12;
    l.firstPayment = first;
    l.accountID = "principale";
    // The instalment rule takes over this category, and it must be one the book knows: the case
    // that swaps it for an unknown one is refused.
    l.categoryID = "casa";
    return l;
}

Asset asset(std::string name, std::string_view value)
{
    // The single valuation is dated June 2025, well before the tests' clock in March 2026, so it
    // already counts in today's net worth.
    return Asset(Uuid::random(), std::move(name), "car", {{at(rome, 2025, 6, 1), dec(value)}});
}

Person person(std::string name)
{
    return Person {Uuid::random(), std::move(name)};
}

SharedEntry entry(const Person& who, std::string_view amount)
{
    // The entry keeps the person's id only. The caller has to put the person into the same book,
    // as everyRecord does.
    SharedEntry e;
    e.id = Uuid::random();
    e.personID = who.id;
    e.kind = SharedEntry::Kind::paymentReceived;
    e.amount = dec(amount);
    e.date = at(rome, 2026, 3, 1);
    return e;
}

// ---------------------------------------------------------------------------------------------------
// Operations that answer a message

using test::AttemptCase;

// Each row holds a name, a change to the starting book, the call under test, the expected answer
// and a check of the book afterwards. Rows that expect a refusal pass no check, since the book
// must then be what it was. The call also receives the starting book, which is where it finds the
// random ids of the records prepared for it.
std::vector<AttemptCase> attemptCases()
{
    const auto noBook = [](LedgerData&) {};
    // Marks the rows that expect no message. The operations themselves answer nullopt on success,
    // as the loan tests further down compare directly.
    const auto success = [] { return QString(); };
    const auto oneAsset = [](LedgerData& b) { b.assets.push_back(asset("Auto", "15000")); };
    // One person is already in the book, so that adding "marco" meets the same name in another
    // case and is refused as a duplicate.
    const auto marco = [](LedgerData& b) { b.people.push_back(person("Marco")); };
    // Saved without instalment rule: nothing falls due.
    const Instant april = at(rome, 2026, 4, 10);
    return {
        {"SaveGoal", noBook,
            [](LedgerViewModel& m, const LedgerData&) { return m.saveGoal(goal(" Vacanza ", "1000")); }, success,
            [](const Ledger& l) {
                // The name goes in as " Vacanza " and must be stored without the blanks around it.
                // The next case hands in blanks alone, which leaves no name and is refused.
                ASSERT_EQ(l.savingsGoals.size(), 1u);
                EXPECT_EQ(l.savingsGoals[0].name, "Vacanza");
            }},
        {"SaveGoalWithoutName", noBook,
            [](LedgerViewModel& m, const LedgerData&) { return m.saveGoal(goal("  ", "1000")); },
            [] { return coreMessage(GoalError(GoalError::Code::emptyName)); }, nullptr},
        {"SaveGoalWithZeroTarget", noBook,
            [](LedgerViewModel& m, const LedgerData&) { return m.saveGoal(goal("Vacanza", "0")); },
            [] { return coreMessage(GoalError(GoalError::Code::targetNotPositive)); }, nullptr},
        {"SaveLoan", noBook,
            [april](LedgerViewModel& m, const LedgerData&) { return m.saveLoan(loan("Mutuo", april), false); }, success,
            [](const Ledger& l) {
                ASSERT_EQ(l.loans.size(), 1u);
                // The second argument was false, so the loan must stand alone: no link to a rule
                // and no rule in the book.
                EXPECT_FALSE(l.loans[0].recurringRuleID);
                EXPECT_TRUE(l.recurringRules.empty());
            }},
        {"SaveLoanWithoutPrincipal", noBook,
            [april](LedgerViewModel& m, const LedgerData&) {
                // Starts from a loan that would be accepted and spoils one field, so the refusal
                // can only come from the principal. Asking for the rule as well shows that a
                // refused loan leaves no rule behind.
                Loan l = loan("Mutuo", april);
                l.principal = dec("0");
                return m.saveLoan(l, true);
            },
            [] { return coreMessage(WealthError(WealthError::Code::invalidLoan)); }, nullptr},
        {"SaveLoanOfTooManyMonths", noBook,
            [april](LedgerViewModel& m, const LedgerData&) {
                Loan l = loan("Mutuo", april);
                // One month over the limit is the smallest term that must be refused. Taking it
                // from maxMonths keeps the case at the edge if the limit moves.
                l.months = Loan::maxMonths + 1;
                return m.saveLoan(l, true);
            },
            [] { return coreMessage(WealthError(WealthError::Code::tooManyMonths)); }, nullptr},
        // The instalment rule is refused: neither the rule nor the loan stays behind.
        {"SaveLoanWhoseRuleIsRefused", noBook,
            [april](LedgerViewModel& m, const LedgerData&) {
                Loan l = loan("Mutuo", april);
                // The loan's own figures stay valid here, so it is the rule's category that fails.
                // This is the case where a save in two steps could leave half of its work in the
                // book.
                l.categoryID = "nessuna";
                return m.saveLoan(l, true);
            },
            [] { return coreMessage(LedgerError::unknownCategory("nessuna")); }, nullptr},
        {"SaveAsset", noBook,
            [](LedgerViewModel& m, const LedgerData&) { return m.saveAsset(asset(" Auto ", "15000")); }, success,
            [](const Ledger& l) {
                ASSERT_EQ(l.assets.size(), 1u);
                EXPECT_EQ(l.assets[0].name, "Auto");
            }},
        {"SaveAssetOfNegativeValue", noBook,
            [](LedgerViewModel& m, const LedgerData&) {
                Asset a = asset("Auto", "15000");
                // Overwrites the value after building a valid asset, so the name and the date
                // cannot be the cause of the refusal.
                a.valuations[0].value = dec("-1");
                return m.saveAsset(a);
            },
            [] { return coreMessage(WealthError(WealthError::Code::negativeValue)); }, nullptr},
        {"AddValuation", oneAsset,
            [](LedgerViewModel& m, const LedgerData& b) {
                // In the typed text the dot groups thousands, so "12.000" means 12000 and not 12.
                // The time 08:45 is given on purpose: only the day may survive, moved to noon.
                return m.addValuation("12.000", at(rome, 2026, 3, 1, 8, 45), b.assets[0].id);
            },
            success,
            [](const Ledger& l) {
                ASSERT_EQ(l.assets[0].valuations.size(), 2u);
                EXPECT_EQ(l.assets[0].valuations[1].value, dec("12000"));
                EXPECT_EQ(l.assets[0].valuations[1].date, at(rome, 2026, 3, 1, 12)); // noon of that day
            }},
        {"AddValuationNotAnAmount", oneAsset,
            [](LedgerViewModel& m, const LedgerData& b) {
                return m.addValuation("dodicimila", at(rome, 2026, 3, 1), b.assets[0].id);
            },
            [] { return appText("Scrivi il valore, per esempio 12.000."); }, nullptr},
        {"AddValuationEmpty", oneAsset,
            [](LedgerViewModel& m, const LedgerData& b) {
                // An empty field gets the same answer as a word that is no number, not a silent
                // success.
                return m.addValuation("", at(rome, 2026, 3, 1), b.assets[0].id);
            },
            [] { return appText("Scrivi il valore, per esempio 12.000."); }, nullptr},
        {"AddPerson", noBook, [](LedgerViewModel& m, const LedgerData&) { return m.addPerson("  Giulia "); }, success,
            [](const Ledger& l) {
                ASSERT_EQ(l.people.size(), 1u);
                EXPECT_EQ(l.people[0].name, "Giulia");
            }},
        {"AddPersonWithoutName", noBook, [](LedgerViewModel& m, const LedgerData&) { return m.addPerson(" \t"); },
            [] { return coreMessage(SharedError(SharedError::Code::emptyName)); }, nullptr},
        {"AddPersonTwice", marco, [](LedgerViewModel& m, const LedgerData&) { return m.addPerson("marco"); },
            [] { return coreMessage(SharedError(SharedError::Code::duplicateName)); }, nullptr},
    };
}

class WealthPlanningAttemptTest : public WealthPlanningTest, public ::testing::WithParamInterface<AttemptCase> { };

// The whole check lies in expectAttempt, shared through the fixture, so a new operation needs only
// a new row in attemptCases.
TEST_P(WealthPlanningAttemptTest, StoresAndSavesOnSuccessOrAnswersTheMessageAndChangesNothing)
{
    expectAttempt(GetParam());
}

// Uses the row's name as the last part of the test name. GoogleTest accepts only letters, digits
// and underscores there and wants each name once, so the names in the table must keep to that.
INSTANTIATE_TEST_SUITE_P(Operations, WealthPlanningAttemptTest, ::testing::ValuesIn(attemptCases()),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Deletions: they cannot fail, and store and save also when nothing was removed

struct DeleteCase {
    const char* name;
    // Receives the model and the book as it was written to disk before the model started, so a
    // case can name records by their random ids.
    std::function<void(LedgerViewModel&, const LedgerData&)> run;
    // False for a deletion that finds nothing. It decides how many ledgerChanged signals are
    // expected and whether the check below runs.
    bool changesBook;
    // Gets the model's book after the deletion first and the starting book second. It may be null
    // only where changesBook is false, because the test calls it without asking.
    std::function<void(const Ledger&, const LedgerData&)> check;
};

// Failure messages name the case.
inline void PrintTo(const DeleteCase& c, std::ostream* out)
{
    *out << c.name;
}

// One book for every deletion: a goal with two contributions, a shared expense of two people with an
// entry each, a loan with its instalment rule and one posted instalment, two assets. Movements in date
// order, as the file keeps them.
LedgerData everyRecord()
{
    LedgerData b;
    SavingsGoal trip = goal("Vacanza", "1000");
    // Two contributions, so that deleting the first leaves the second to compare with. The people,
    // their entries and the assets come in pairs for the same reason.
    trip.contributions = {contribution("100", at(rome, 2026, 1, 10)), contribution("50", at(rome, 2026, 2, 10))};
    b.savingsGoals.push_back(trip);

    const Person marco = person("Marco");
    const Person anna = person("Anna");
    b.people = {marco, anna};
    b.sharedEntries = {entry(marco, "20"), entry(anna, "5")};
    Transaction dinner = expense("90", at(rome, 2026, 3, 2), "ristoranti");
    // The two shares take 60 of the 90, and the amount itself stays 90. Deleting a person must
    // therefore drop one share and leave both the amount and the other share alone.
    dinner.setShares({PersonShare {marco.id, dec("30")}, PersonShare {anna.id, dec("30")}});
    b.transactions.push_back(dinner);

    Loan mortgage = loan("Mutuo", at(rome, 2026, 3, 10));
    RecurringRule instalments;
    instalments.id = Uuid::random();
    instalments.amount = dec("1000");
    instalments.categoryID = "casa";
    instalments.startDate = mortgage.firstPayment;
    instalments.lastGenerated = mortgage.firstPayment; // nothing more due on 15 March
    // The loan and the posted movement both name the rule by its id. That lets the loan's deletion
    // show two different results: the rule goes with the loan, while the movement that came from
    // it stays.
    mortgage.recurringRuleID = instalments.id;
    b.loans.push_back(mortgage);
    b.recurringRules.push_back(instalments);
    Transaction paid = expense("1000", mortgage.firstPayment, "casa");
    paid.recurringRuleID = instalments.id;
    b.transactions.push_back(paid);

    b.assets = {asset("Auto", "15000"), asset("Casa", "200000")};
    return b;
}

// The rows that remove nothing still count as successful deletions: they expect an unchanged book,
// but a new revision and a write all the same.
std::vector<DeleteCase> deleteCases()
{
    return {
        {"DeleteGoal", [](LedgerViewModel& m, const LedgerData& b) { m.deleteGoal(b.savingsGoals[0].id); }, true,
            [](const Ledger& l, const LedgerData&) { EXPECT_TRUE(l.savingsGoals.empty()); }},
        {"DeleteUnknownGoal", [](LedgerViewModel& m, const LedgerData&) { m.deleteGoal(Uuid::random()); }, false,
            nullptr},
        {"DeleteContribution",
            [](LedgerViewModel& m, const LedgerData& b) {
                // The contribution's id comes first and the goal's second. Both are of type Uuid,
                // so the compiler would not notice them swapped.
                m.deleteContribution(b.savingsGoals[0].contributions[0].id, b.savingsGoals[0].id);
            },
            true,
            [](const Ledger& l, const LedgerData& b) {
                EXPECT_EQ(l.savingsGoals[0].contributions,
                    std::vector<SavingsGoal::Contribution> {b.savingsGoals[0].contributions[1]});
            }},
        {"DeleteContributionOfAnotherGoal",
            [](LedgerViewModel& m, const LedgerData& b) {
                // The contribution exists but the goal named does not. Nothing may be removed, so
                // a contribution is found only through its own goal.
                m.deleteContribution(b.savingsGoals[0].contributions[0].id, Uuid::random());
            },
            false, nullptr},
        {"DeleteLoan", [](LedgerViewModel& m, const LedgerData& b) { m.deleteLoan(b.loans[0].id); }, true,
            [](const Ledger& l, const LedgerData& b) {
                EXPECT_TRUE(l.loans.empty());
                EXPECT_TRUE(l.recurringRules.empty()); // its instalment rule goes too
                EXPECT_EQ(l.transactions.size(), b.transactions.size()); // the instalments posted stay
            }},
        {"DeleteAsset", [](LedgerViewModel& m, const LedgerData& b) { m.deleteAsset(b.assets[0].id); }, true,
            [](const Ledger& l, const LedgerData& b) { EXPECT_EQ(l.assets, std::vector<Asset> {b.assets[1]}); }},
        {"DeletePerson", [](LedgerViewModel& m, const LedgerData& b) { m.deletePerson(b.people[0].id); }, true,
            [](const Ledger& l, const LedgerData& b) {
                EXPECT_EQ(l.people, std::vector<Person> {b.people[1]});
                // The person's entry goes along with the person, and the other person's entry
                // stays.
                EXPECT_EQ(l.sharedEntries, std::vector<SharedEntry> {b.sharedEntries[1]});
                // The dinner is at the first place because movements are kept in date order: it is
                // dated 2 March, the posted instalment 10 March.
                const Transaction& dinner = l.transactions.at(0);
                EXPECT_EQ(dinner.amount, dec("90")); // the movement stays, without the person's share
                EXPECT_EQ(dinner.shares(), std::vector<PersonShare> {b.transactions[0].shares()[1]});
            }},
        {"DeleteSharedEntry",
            [](LedgerViewModel& m, const LedgerData& b) { m.deleteSharedEntry(b.sharedEntries[0].id); }, true,
            [](const Ledger& l, const LedgerData& b) {
                EXPECT_EQ(l.sharedEntries, std::vector<SharedEntry> {b.sharedEntries[1]});
                // Removing an entry does not remove its person, even though it was the only entry
                // that person had.
                EXPECT_EQ(l.people.size(), 2u);
            }},
        {"DeleteUnknownSharedEntry", [](LedgerViewModel& m, const LedgerData&) { m.deleteSharedEntry(Uuid::random()); },
            false, nullptr},
    };
}

class WealthPlanningDeleteTest : public WealthPlanningTest, public ::testing::WithParamInterface<DeleteCase> { };

TEST_P(WealthPlanningDeleteTest, StoresAndSavesAndTellsLedgerObserversOnlyOfARealChange)
{
    const DeleteCase& c = GetParam();
    const LedgerData book = everyRecord();
    writeBook(book);
    auto model = makeModel();
    // A precondition for the counts below: a rule posted at start would already have changed the
    // revision and the book before the deletion runs.
    ASSERT_EQ(model->ledger(), Ledger(book)); // nothing fell due at start
    // The result is dropped on purpose. The call moves the mark, so that the next look counts only
    // the writes caused by the deletion.
    writesSinceLastLook(*model);
    const auto revision = model->ledgerRevision();
    // Connected after the model has loaded its book, so signals sent during the start are not
    // counted.
    QSignalSpy ledgerChanged(model.get(), &LedgerViewModel::ledgerChanged);

    c.run(*model, book);

    // The revision moves by one for each assignment of the book, also when the new book equals the
    // old one. The signal in the next line is stricter and is sent only when the contents differ.
    EXPECT_EQ(model->ledgerRevision(), revision + 1);
    EXPECT_EQ(ledgerChanged.count(), c.changesBook ? 1 : 0);
    EXPECT_EQ(writesSinceLastLook(*model), 1u);
    // Reads the file back and compares the whole book, so a write that left out part of the change
    // would show up here.
    EXPECT_EQ(bookOnDisk(), model->ledger());
    if (c.changesBook)
        c.check(model->ledger(), book);
    else {
        EXPECT_EQ(model->ledger(), Ledger(book));
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, WealthPlanningDeleteTest, ::testing::ValuesIn(deleteCases()),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Loans and their instalments

TEST_F(WealthPlanningTest, SavingALoanWithItsRulePostsTheInstalmentsDueOnceAcrossSaves)
{
    auto model = makeModel();
    const auto revision = model->ledgerRevision();
    // The first payment lies before the clock, so three instalments are due: 10 January, 10
    // February and 10 March. The one of 10 April is still to come.
    Loan mortgage = loan("Mutuo", at(calendar, 2026, 1, 10)); // clock: 15 March 2026

    EXPECT_EQ(model->saveLoan(mortgage, true), std::nullopt);
    ASSERT_EQ(model->ledger().loans.size(), 1u);
    ASSERT_EQ(model->ledger().recurringRules.size(), 1u);
    const Uuid ruleID = model->ledger().recurringRules[0].id;
    // The loan must name the rule the save created, since that link is what lets a later save or
    // deletion find it again.
    EXPECT_EQ(model->ledger().loans[0].recurringRuleID, ruleID);
    ASSERT_EQ(model->ledger().transactions.size(), 3u); // January to March
    for (const Transaction& instalment : model->ledger().transactions) {
        EXPECT_EQ(instalment.amount, dec("1000"));
        EXPECT_EQ(instalment.recurringRuleID, ruleID);
    }
    EXPECT_EQ(model->ledgerRevision(), revision + 2); // the save, then the instalments
    writesSinceLastLook(*model);
    EXPECT_EQ(bookOnDisk(), model->ledger());

    // Saving it again (renamed) keeps the rule and posts nothing twice.
    mortgage = model->ledger().loans[0];
    // The working copy was taken from the stored book, so it carries the id of the rule as well. A
    // loan fresh from the helper above has none.
    mortgage.name = "Mutuo casa";
    EXPECT_EQ(model->saveLoan(mortgage, true), std::nullopt);
    EXPECT_EQ(model->ledger().recurringRules.size(), 1u);
    EXPECT_EQ(model->ledger().transactions.size(), 3u);

    // Without the rule the loan stays and its rule goes.
    EXPECT_EQ(model->saveLoan(model->ledger().loans[0], false), std::nullopt);
    EXPECT_TRUE(model->ledger().recurringRules.empty());
    EXPECT_FALSE(model->ledger().loans[0].recurringRuleID);
    // Dropping the rule stops future instalments but does not take back the three already posted.
    EXPECT_EQ(model->ledger().transactions.size(), 3u);
    writesSinceLastLook(*model);
    EXPECT_EQ(bookOnDisk(), model->ledger());
}

TEST_F(WealthPlanningTest, OnTheSampleBookChangesStayInMemoryAndNoInstalmentIsPosted)
{
    auto model = makeModel();
    model->startDemo();
    ASSERT_TRUE(model->isDemo());
    writesSinceLastLook(*model);
    // Counted after the sample book is in place, as that brings movements of its own.
    const std::size_t movements = model->ledger().transactions.size();
    const auto revision = model->ledgerRevision();

    EXPECT_EQ(model->addPerson("Marco"), std::nullopt);
    // The same loan posts three instalments in a real book, as the test before shows, so an
    // unchanged number of movements below means that posting was left out.
    EXPECT_EQ(model->saveLoan(loan("Mutuo", at(calendar, 2026, 1, 10)), true), std::nullopt);

    EXPECT_EQ(model->ledger().people.size(), 1u);
    EXPECT_EQ(model->ledger().loans.size(), 1u);
    EXPECT_EQ(model->ledger().transactions.size(), movements);
    // One step for the person and one for the loan. In a real book the instalments would have
    // added a third.
    EXPECT_EQ(model->ledgerRevision(), revision + 2);
    EXPECT_EQ(writesSinceLastLook(*model), 0u);
    // No book was written before the model started, so the file can exist only if the sample book
    // leaked to disk.
    EXPECT_FALSE(std::filesystem::exists(ledgerFile()));
}

// ---------------------------------------------------------------------------------------------------
// Net worth and scenarios

// Counts the figures one read computed.
template <typename Read> std::uint64_t computationsOf(LedgerViewModel& model, Read read)
{
    // The counter covers every remembered figure, nested ones included. A read of the trend that
    // also has to renew its accounts part therefore counts as 2, and one that finds both stored as
    // 0.
    const std::uint64_t before = model.memoComputations();
    read();
    return model.memoComputations() - before;
}

TEST_F(WealthPlanningTest, NetWorthFiguresAreKeptPerRevisionAndMinuteAndFollowEveryChange)
{
    LedgerData book;
    book.transactions.push_back(income("2000", at(calendar, 2026, 2, 1)));
    writeBook(book);
    auto model = makeModel();
    const auto netWorth = [&] { model->netWorth(); };
    const auto trend = [&] { model->netWorthTrend(); };

    EXPECT_EQ(model->netWorth(), (NetWorth {dec("2000"), dec("0"), dec("0")}));
    // The comparison in the line before has already computed the figure, so this read must find it
    // stored.
    EXPECT_EQ(computationsOf(*model, netWorth), 0u);
    const std::vector<NetWorthPoint>& points = model->netWorthTrend();
    // Eleven month ends and the present moment: April 2025 is at index 0, February 2026 at index
    // 10 and the clock's 15 March at index 11.
    ASSERT_EQ(points.size(), 12u);
    EXPECT_EQ(points[10].date, calendar.date(2026, 3, 1) - std::chrono::seconds(1)); // end of February
    // The only movement is the income of February 2026, so the earliest point must be zero and not
    // today's balance carried back.
    EXPECT_EQ(points[0].value, NetWorth {}); // end of April 2025
    EXPECT_EQ(points.back().date, clock);
    EXPECT_EQ(computationsOf(*model, trend), 0u);

    // A valuation and a loan: both figures are computed again with the new book.
    EXPECT_EQ(model->saveAsset(asset("Auto", "15000")), std::nullopt);
    // Dated yesterday: a valuation stands for its day at noon, and the clock is at 10:30.
    EXPECT_EQ(model->addValuation("12.000", clock - std::chrono::days(1), model->ledger().assets[0].id), std::nullopt);
    EXPECT_EQ(model->saveLoan(loan("Mutuo", at(calendar, 2026, 1, 10)), true), std::nullopt);
    // Three changes were made since the last read, yet only one computation follows: figures are
    // computed when they are asked for, not at each change.
    EXPECT_EQ(computationsOf(*model, netWorth), 1u);
    // Accounts: 2,000 of income less three instalments of 1,000 gives -1,000. Assets: the newer
    // valuation of 12,000 replaces the 15,000. Debts: 12,000 less the three instalments leaves
    // 9,000.
    EXPECT_EQ(model->netWorth(), (NetWorth {dec("-1000"), dec("12000"), dec("9000")}));
    // The loan's instalments are movements: the trend's accounts part is read again too.
    EXPECT_EQ(computationsOf(*model, trend), 2u);
    EXPECT_EQ(model->netWorthTrend().back().value, model->netWorth());

    // The next minute, with the book unchanged: the trend and its accounts part, which counts the
    // movements up to the minute.
    clock += std::chrono::minutes(1);
    EXPECT_EQ(computationsOf(*model, netWorth), 1u);
    EXPECT_EQ(computationsOf(*model, trend), 2u);
    // Reading the trend in between has not pushed the net worth out of its store, so the second
    // read in the same minute costs nothing.
    EXPECT_EQ(computationsOf(*model, netWorth), 0u);

    // Deleting the loan takes its debt off.
    model->deleteLoan(model->ledger().loans[0].id);
    EXPECT_EQ(model->netWorth().debts, dec("0"));
}

// The trend's accounts part reads every movement: a change to the assets or loans keeps it, a change
// to the movements or the accounts computes it again.
TEST_F(WealthPlanningTest, TheNetWorthTrendReadsTheMovementsAgainOnlyWhenTheyOrTheAccountsChange)
{
    LedgerData book;
    // Kept in a variable because its id is needed further down to delete exactly this movement.
    const Transaction salary = income("2000", at(calendar, 2026, 2, 1));
    book.transactions.push_back(salary);
    book.transactions.push_back(income("500", at(calendar, 2026, 3, 2)));
    writeBook(book);
    auto model = makeModel();
    const auto trend = [&] { model->netWorthTrend(); };
    EXPECT_EQ(model->netWorthTrend().back().value, (NetWorth {dec("2500"), dec("0"), dec("0")}));

    // Assets and a loan without its instalments leave the movements as they were.
    EXPECT_EQ(model->saveAsset(asset("Auto", "15000")), std::nullopt);
    // Only the trend itself is computed. A count of 2 would mean that the movements had been read
    // again for a change of the assets.
    EXPECT_EQ(computationsOf(*model, trend), 1u);
    EXPECT_EQ(model->netWorthTrend().back().value, (NetWorth {dec("2500"), dec("15000"), dec("0")}));
    Loan mortgage = loan("Mutuo", at(calendar, 2026, 1, 10));
    // Without a rule nothing is posted, so the accounts stay at 2,500. The debt still falls to
    // 9,000, because it follows the dates of the payments due so far and not the movements in the
    // book.
    EXPECT_EQ(model->saveLoan(mortgage, false), std::nullopt);
    EXPECT_EQ(computationsOf(*model, trend), 1u);
    EXPECT_EQ(model->netWorthTrend().back().value, model->netWorth());
    model->deleteAsset(model->ledger().assets[0].id);
    EXPECT_EQ(computationsOf(*model, trend), 1u);
    EXPECT_EQ(model->netWorthTrend().back().value, (NetWorth {dec("2500"), dec("0"), dec("9000")}));

    // Its instalments are movements: January's, February's and March's are posted at once.
    mortgage.id = model->ledger().loans[0].id;
    // Saved under the id of the stored loan, this changes that loan instead of adding a second
    // one, and now also creates its rule.
    EXPECT_EQ(model->saveLoan(mortgage, true), std::nullopt);
    EXPECT_EQ(computationsOf(*model, trend), 2u);
    // The accounts fall from 2,500 by three times 1,000 to -500. The debt stays at 9,000, since
    // these three payments were already counted by their dates.
    EXPECT_EQ(model->netWorthTrend().back().value, (NetWorth {dec("-500"), dec("0"), dec("9000")}));

    model->deleteTransactions({salary.id});
    EXPECT_EQ(computationsOf(*model, trend), 2u);
    EXPECT_EQ(model->netWorthTrend().back().value, model->netWorth());
    // Taking out the salary of 2,000 lowers -500 to -2,500.
    EXPECT_EQ(model->netWorthTrend().back().value.accounts, dec("-2500"));
    // At the end of February only two instalments had been paid and the income of 2 March had not
    // arrived, so the point stands at -2,000. An earlier point must follow the deletion too, not
    // only the last one.
    EXPECT_EQ(model->netWorthTrend()[10].value.accounts, dec("-2000")); // end of February
}

TEST_F(WealthPlanningTest, ScenarioResultFollowsTheAdjustmentsWhichAreNeverSaved)
{
    LedgerData book;
    for (const int month : {12, 1, 2}) { // the three full months before March 2026
        // December belongs to the year before the other two months.
        const int year = month == 12 ? 2025 : 2026;
        book.transactions.push_back(income("1500", at(calendar, year, month, 1), "stipendio"));
        book.transactions.push_back(expense("500", at(calendar, year, month, 5), "spesa"));
    }
    book.savingsGoals.push_back(goal("Vacanza", "3000"));
    writeBook(book);
    auto model = makeModel();
    writesSinceLastLook(*model);
    const auto result = [&] { model->scenarioResult(); };
    EXPECT_TRUE(model->scenarioAdjustments().empty());

    // Each of the three months has 1,500 of income, so the monthly baseline is 1,500. With no
    // adjustments the scenario must equal it and the difference must be zero.
    EXPECT_EQ(model->scenarioResult().baselineIncome, dec("1500"));
    EXPECT_EQ(model->scenarioResult().scenarioIncome, dec("1500"));
    EXPECT_EQ(model->scenarioResult().monthlyDifference(), dec("0"));
    EXPECT_EQ(computationsOf(*model, result), 0u);

    QSignalSpy adjustmentsChanged(model.get(), &LedgerViewModel::scenarioAdjustmentsChanged);
    // Income up by a tenth gives 1,500 + 150 = 1,650, and half the spending on "spesa" gives 250.
    // The monthly balance rises from 1,000 to 1,400, a difference of 400. The factors are floating
    // point, yet the results are compared as exact decimals.
    const std::vector<ScenarioAdjustment> raise {{Uuid::random(), ScenarioAdjustment::Income {0.1}},
        {Uuid::random(), ScenarioAdjustment::Category {"spesa", -0.5}}};
    const auto revision = model->ledgerRevision();
    model->setScenarioAdjustments(raise);
    EXPECT_EQ(adjustmentsChanged.count(), 1);
    EXPECT_EQ(model->scenarioResult().scenarioIncome, dec("1650"));
    EXPECT_EQ(model->scenarioResult().scenarioExpenses, dec("250"));
    EXPECT_EQ(model->scenarioResult().monthlyDifference(), dec("400"));
    ASSERT_EQ(model->scenarioResult().goals.size(), 1u);

    // An equal list tells nobody and keeps the stored result.
    model->setScenarioAdjustments(raise);
    EXPECT_EQ(adjustmentsChanged.count(), 1);
    EXPECT_EQ(computationsOf(*model, result), 0u);

    // The what-if changes are no change of the book: nothing stored, nothing written.
    EXPECT_EQ(model->ledgerRevision(), revision);
    EXPECT_EQ(writesSinceLastLook(*model), 0u);

    // A change of the book or the minute computes it again.
    model->deleteGoal(book.savingsGoals[0].id);
    EXPECT_EQ(computationsOf(*model, result), 1u);
    EXPECT_TRUE(model->scenarioResult().goals.empty());
    clock += std::chrono::minutes(1);
    EXPECT_EQ(computationsOf(*model, result), 1u);

    // Another model of the same book starts without them.
    model.reset();
    // The first model is destroyed before this one reads the same file, so adjustments found here
    // could only have come from disk.
    EXPECT_TRUE(makeModel()->scenarioAdjustments().empty());
}

} // namespace
