// The accounts page: counts and balances per account (a transfer counts on both of its accounts), the
// total as the sum of the rows, the main account's row, and deletion after the question, which moves
// the account's movements and recurring movements to the main account.

#include "app/ui/organisation/account_row.h"
#include "app/ui/organisation/accounts_view.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

class AccountsViewTest : public test::OrganisationTest {
public:
    // Main account (opening 1000), a card (opening -200) and a savings book with nothing on it; a
    // transfer from the main account to the card, a transfer the other way, and a monthly rule on the
    // card.
    void writeBook()
    {
        LedgerData book;
        book.accounts = {{"principale", "Conto", "building.columns", dec("1000"), std::nullopt},
            {"carta", "Carta", "creditcard", dec("-200"), dec("50")},
            {"libretto", "Libretto", "banknote", dec("300"), std::nullopt}};
        book.transactions.push_back(expense("40", march(2)));
        book.transactions.push_back(expense("60.25", march(3), "spesa", "carta"));
        book.transactions.push_back(income("1500", february(27)));
        book.transactions.push_back(transfer("100", march(5), "principale", "carta"));
        book.transactions.push_back(transfer("30", march(6), "carta", "principale"));
        RecurringRule rule;
        rule.id = Uuid::random();
        rule.amount = dec("9.99");
        rule.categoryID = "svago";
        rule.accountID = "carta";
        rule.startDate = calendar.date(2026, 3, 25, 12);
        book.recurringRules.push_back(rule);
        ModelTest::writeBook(book);
    }

    static QPushButton* confirmButton(QMessageBox* box)
    {
        return box->findChild<QPushButton*>(QStringLiteral("confirm"));
    }
};

TEST_F(AccountsViewTest, RowsShowCountsAndBalancesAndTheTotalIsTheirSum)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::AccountsView>(*model, window);

    EXPECT_EQ(page->shownIDs(), (std::vector<std::string> {"principale", "carta", "libretto"}));
    struct Case {
        std::string id;
        const char* count;
        const char* balance;
        bool main;
    };
    const Case cases[] = {
        // 1000 - 40 + 1500 - 100 + 30
        {"principale", "4 movimenti", "2.390,00\u00a0€", true},
        // -200 - 60,25 + 100 - 30: negative, with the minus sign only
        {"carta", "3 movimenti", "-190,25\u00a0€", false},
        {"libretto", "0 movimenti", "300,00\u00a0€", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ui::AccountRow* row = page->row(c.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->countLabel()->text(), QString::fromUtf8(c.count));
        EXPECT_EQ(row->balanceLabel()->text(), QString::fromUtf8(c.balance));
        EXPECT_EQ(row->mainBadge()->isVisible(), c.main);
        EXPECT_EQ(row->deleteButton()->isEnabled(), !c.main);
        EXPECT_TRUE(row->editButton()->isEnabled());
        EXPECT_EQ(
            row->balanceLabel()->palette().color(QPalette::WindowText), page->palette().color(QPalette::WindowText));
    }
    EXPECT_EQ(page->totalLabel()->text(), QString::fromUtf8("Totale 2.499,75\u00a0€"));

    // Another account gone: the rows and the total follow together.
    ASSERT_EQ(model->deleteAccount("libretto"), std::nullopt);
    settle();
    EXPECT_EQ(page->shownIDs(), (std::vector<std::string> {"principale", "carta"}));
    EXPECT_FALSE(page->row("libretto"));
    EXPECT_EQ(page->totalLabel()->text(), QString::fromUtf8("Totale 2.199,75\u00a0€"));
}

TEST_F(AccountsViewTest, DeletingAsksFirstThenMovesMovementsAndRecurringToTheMainAccount)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::AccountsView>(*model, window);
    const Ledger before = model->ledger();

    page->row("carta")->deleteButton()->click();
    QMessageBox* box = page->confirmation();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QString::fromUtf8("Eliminare «Carta»?"));
    EXPECT_EQ(
        box->informativeText(), QStringLiteral("I suoi 3 movimenti e le sue ricorrenze passano al conto principale."));
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Annulla"));
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    QTest::keyClick(box, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(page->confirmation());
    EXPECT_EQ(model->ledger(), before);

    page->row("carta")->deleteButton()->click();
    ASSERT_TRUE(page->confirmation());
    confirmButton(page->confirmation())->click();
    settle();
    EXPECT_FALSE(model->errorMessage());
    EXPECT_FALSE(page->row("carta"));
    EXPECT_EQ(page->row("principale")->countLabel()->text(), QStringLiteral("5 movimenti"));
    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    EXPECT_EQ(disk, model->ledger());
    ASSERT_EQ(disk.accounts.size(), 2u);
    for (const Transaction& t : disk.transactions) {
        EXPECT_EQ(t.accountID, "principale");
        // The transfers left from the main account to itself became expenses.
        EXPECT_FALSE(t.isTransfer());
    }
    ASSERT_EQ(disk.recurringRules.size(), 1u);
    EXPECT_EQ(disk.recurringRules[0].accountID, "principale");
    // The card's opening is gone with it; its movements and both transfers now lower the main account:
    // 1000 - 40 + 1500 - 60,25 - 100 - 30, and the savings book's 300.
    EXPECT_EQ(page->row("principale")->balanceLabel()->text(), QString::fromUtf8("2.269,75\u00a0€"));
    EXPECT_EQ(page->totalLabel()->text(), QString::fromUtf8("Totale 2.569,75\u00a0€"));
}

TEST_F(AccountsViewTest, ARefusedDeletionBecomesTheWindowsError)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::AccountsView>(*model, window);
    page->row("libretto")->deleteButton()->click();
    ASSERT_TRUE(page->confirmation());
    // The account goes elsewhere while the question is open.
    ASSERT_EQ(model->deleteAccount("libretto"), std::nullopt);
    confirmButton(page->confirmation())->click();
    settle();
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Il conto non esiste."));
}

TEST_F(AccountsViewTest, ABookWithOnlyTheMainAccountShowsOneRowAndItsBalanceAsTotal)
{
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::AccountsView>(*model, window);
    ASSERT_EQ(page->shownIDs().size(), 1u);
    ui::AccountRow* row = page->row("principale");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->countLabel()->text(), QStringLiteral("0 movimenti"));
    EXPECT_FALSE(row->deleteButton()->isEnabled());
    EXPECT_EQ(page->totalLabel()->text(), QString::fromUtf8("Totale 0,00\u00a0€"));
    EXPECT_EQ(page->totalLabel()->text(), QStringLiteral("Totale ") + row->balanceLabel()->text());
}

} // namespace
