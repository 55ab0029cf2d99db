/*
 * Builds a book of 3,000 movements and checks that the same shape gives equal data, that another
 * seed gives different data, and that the outcome passes the ledger's own validation, runs in date
 * order and mixes categories, accounts, transfers, shared expenses and incomes.
 */
#include "bench/support/book_generator.h"

#include <gtest/gtest.h>
#include <set>

using namespace orvanta;

TEST(BookGenerator, DeterministicValidAndVaried)
{
    BookShape shape;
    shape.movements = 3000;
    shape.years = 2;
    const LedgerData data = generateBook(shape);
    EXPECT_EQ(data, generateBook(shape));
    shape.seed += 1;
    EXPECT_NE(data, generateBook(shape));

    ASSERT_EQ(data.transactions.size(), 3000u);
    const Ledger book(data);
    EXPECT_EQ(book.accounts[0].id, "principale");
    std::set<std::string> categories;
    std::set<std::string> accounts;
    std::set<Uuid> ids;
    std::size_t transfers = 0, shared = 0, incomes = 0;
    Instant previous {};
    for (const Transaction& t : book.transactions) {
        EXPECT_NO_THROW(book.validate(t)) << t.note;
        EXPECT_GE(t.date, previous);
        previous = t.date;
        categories.insert(t.categoryID);
        accounts.insert(t.accountID);
        ids.insert(t.id);
        transfers += t.isTransfer() ? 1 : 0;
        shared += t.shares().empty() ? 0 : 1;
        incomes += t.kind == TransactionKind::income ? 1 : 0;
    }
    // The set keeps one entry per distinct id, so its size equals the number of movements only if
    // no two share an id.
    EXPECT_EQ(ids.size(), 3000u);
    EXPECT_GE(accounts.size(), 3u);
    EXPECT_GE(categories.size(), 15u);
    EXPECT_TRUE(categories.contains(book.customCategories[0].id));
    EXPECT_GT(transfers, 50u);
    EXPECT_GT(shared, 0u);
    EXPECT_GT(incomes, 24u);
    EXPECT_FALSE(book.budgets.empty());
    EXPECT_FALSE(book.sharedEntries.empty());
}
