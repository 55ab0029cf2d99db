// The screenshot tool's long-name book: long everywhere it promises, and still a book the screens can
// show (every movement's account and category exist, subscriptions are still found).

#include "app/tools/long_name_book.h"
#include "core/sample_book.h"
#include "core/subscriptions.h"

#include <QString>
#include <gtest/gtest.h>
#include <set>

using namespace orvanta;

namespace {

// Counts UTF-16 units rather than bytes, so an accented letter such as "è" is one although it
// takes two bytes in UTF-8.
qsizetype characters(const std::string& text)
{
    return QString::fromStdString(text).size();
}

// A sample ledger and its long-named counterpart, built from a fixed date so that the results do
// not depend on the day of the run. The calendar must stay declared before now, because members
// are initialised in that order and now is computed from it. The sample has to be filled before
// withLongNames reads it.
struct Books {
    Books()
        : calendar(*Calendar::named("Europe/Rome"))
        , now(calendar.date(2026, 3, 15, 10, 30))
    {
        for (Transaction& t : SampleData::makeSampleTransactions(12, now, calendar, 42))
            sample.transactions.push_back(std::move(t));
        sample.accounts = {Account::main()};
        longBook = tools::withLongNames(sample, calendar, now);
    }
    Calendar calendar;
    Instant now;
    Ledger sample;
    Ledger longBook;
};

TEST(LongNameBook, EveryKindOfNameIsBetweenSixtyAndThreeHundredCharacters)
{
    Books b;
    std::vector<std::pair<const char*, std::string>> names;
    for (const Account& a : b.longBook.accounts)
        names.push_back({"account", a.name});
    for (const TransactionCategory& c : b.longBook.customCategories)
        names.push_back({"category", c.name});
    for (const SavingsGoal& g : b.longBook.savingsGoals)
        names.push_back({"goal", g.name});
    for (const Person& p : b.longBook.people)
        names.push_back({"person", p.name});
    for (const Loan& l : b.longBook.loans)
        names.push_back({"loan", l.name});
    for (const Asset& a : b.longBook.assets)
        names.push_back({"asset", a.name});
    for (const SavedSearch& s : b.longBook.savedSearches)
        names.push_back({"saved search", s.name});
    std::set<std::string> kinds;
    qsizetype longest = 0;
    for (const auto& [kind, name] : names) {
        SCOPED_TRACE(std::string(kind) + ": " + name);
        kinds.insert(kind);
        EXPECT_GE(characters(name), 60);
        EXPECT_LE(characters(name), 300);
        EXPECT_EQ(QString::fromStdString(name).trimmed(), QString::fromStdString(name));
        longest = std::max(longest, characters(name));
    }
    // An empty list would pass the loop unnoticed; seven kinds prove that each list gave at least
    // one name.
    EXPECT_EQ(kinds.size(), 7u);
    // The upper limit must be reached, not just respected, so that screens meet the longest name.
    EXPECT_EQ(longest, 300);
}

TEST(LongNameBook, DescriptionsAreOneHundredAndTenCharactersAndKeepTheirGroups)
{
    Books b;
    std::set<std::string> before;
    std::set<std::string> after;
    for (const Transaction& t : b.sample.transactions)
        before.insert(t.note.str());
    for (const Transaction& t : b.longBook.transactions) {
        after.insert(t.note.str());
        EXPECT_EQ(characters(t.note.str()), 110) << t.note.str();
        EXPECT_TRUE(b.longBook.account(t.accountID.view()).has_value());
        EXPECT_TRUE(b.longBook.category(t.categoryID.view()).has_value()) << t.categoryID.str();
    }
    // Compares the number of distinct notes: two different notes shortened to the same 110
    // characters would make the second set smaller, and one note lengthened in two ways would make
    // it larger.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(b.longBook.transactions.size(), b.sample.transactions.size());

    // The same subscriptions, now with names as long as the descriptions.
    const auto sampleSubscriptions = detectedSubscriptions(b.sample, b.now, b.calendar);
    const auto longSubscriptions = detectedSubscriptions(b.longBook, b.now, b.calendar);
    // Without any subscription in the sample, the comparison below would pass as zero against
    // zero.
    ASSERT_FALSE(sampleSubscriptions.empty());
    EXPECT_EQ(longSubscriptions.size(), sampleSubscriptions.size());
    for (const DetectedSubscription& s : longSubscriptions)
        EXPECT_EQ(characters(s.name), 110);
}

TEST(LongNameBook, LongTextIsExactlyAsLongAsAsked)
{
    for (std::size_t length : {60u, 110u, 111u, 300u}) {
        const std::string text = tools::longText("Conto", length);
        EXPECT_EQ(characters(text), static_cast<qsizetype>(length));
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(text.rfind("Conto", 0), 0u);
        // A cut that falls just after a word must still fill the length with something other than
        // a space.
        EXPECT_NE(text.back(), ' ');
    }
}

} // namespace
