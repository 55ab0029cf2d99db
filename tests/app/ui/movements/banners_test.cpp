// The page's banners: the salary reminder, the smart-alert card with its rows, and the over-budget
// banner; and the account picker the editors share.

#include "app/ui/movements/account_picker.h"
#include "app/ui/movements/alert_row.h"
#include "app/ui/movements/alerts_banner.h"
#include "app/ui/movements/budget_alert.h"
#include "app/ui/movements/salary_due_banner.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/widgets/notice_banner.h"
#include "tests/app/ui/movements/accessible_tree.h"
#include "tests/app/ui/movements/movements_test_support.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Tests the banners through the movements page, over books written to raise the wanted alerts, and
// the account picker alone on a bare model. Control runs in a ring: a button or the test changes
// the model, the change reaches the page, settle() lets replaced widgets go, and the banner is
// looked at again. The alert tests choose the alert kinds before making the page, so that their
// counts hold just the alerts they mean to raise.
class BannersTest : public test::MovementsTest {
public:
    // `lowAccounts` accounts below their threshold, one low-balance alert each; and a possible
    // duplicate (two equal expenses with one note two days apart) when asked.
    void writeAlertBook(int lowAccounts, bool duplicate)
    {
        LedgerData book;
        book.transactions.push_back(income("2000", march(1)));
        addLowAccounts(book, lowAccounts);
        if (duplicate)
            addPossibleDuplicate(book);
        writeBook(book);
    }
};

// The card shows at most two rows. With five alerts the link says 5, the count of all of them and
// not of the three left out; with one or two there is no link at all. Rows follow the order of the
// model's alerts.
TEST_F(BannersTest, TheAlertCardShowsTwoRowsAndLeadsToTheRest)
{
    struct Case {
        int low;
        int rows;
        const char* link; // empty: none
    };
    for (const Case& c : {Case {1, 1, ""}, Case {2, 2, ""}, Case {5, 2, "Vedi tutti (5)"}}) {
        SCOPED_TRACE(c.low);
        writeAlertBook(c.low, false);
        auto model = makeModel();
        // Only low balances are let through, so the number of alerts equals the number of accounts
        // written below their threshold.
        model->setAlertSettings(AlertSettings({SmartAlert::Kind::lowBalance}));
        auto page = makePage(*model);
        ui::AlertsBanner* banner = page->alertsBanner();
        ASSERT_TRUE(banner->isVisible());
        EXPECT_EQ(static_cast<int>(banner->rows().size()), c.rows);
        EXPECT_EQ(banner->rows().front()->alert(), model->alerts().front());
        if (*c.link == '\0') {
            EXPECT_EQ(banner->showAllButton(), nullptr);
            continue;
        }
        ASSERT_NE(banner->showAllButton(), nullptr);
        EXPECT_EQ(banner->showAllButton()->text(), QString::fromUtf8(c.link));
        banner->showAllButton()->click();
        EXPECT_EQ(model->sidebarSelection(), SidebarItem(SidebarItem::Page::alerts));
    }
}

// A new alert further down leaves the rows above it, and the focus in them, where they were; rows made
// anew still come in the tab order in the order they are shown.
TEST_F(BannersTest, ANewAlertLeavesTheRowsAboveItAndTheirFocus)
{
    writeAlertBook(2, false);
    auto model = makeModel();
    model->setAlertSettings(AlertSettings({SmartAlert::Kind::lowBalance}));
    auto page = makePage(*model);
    ui::AlertsBanner* banner = page->alertsBanner();
    ASSERT_EQ(banner->rows().size(), 2u);
    // A QPointer turns null when its row is deleted, so a row built anew cannot pass for the old
    // one by landing at the same address.
    const QPointer<ui::AlertRow> first = banner->rows()[0];
    const QPointer<ui::AlertRow> second = banner->rows()[1];
    first->dismissButton()->setFocus();
    ASSERT_EQ(page->focusWidget(), first->dismissButton());

    // Changes a copy of the book and hands the whole of it back. Without a threshold an account
    // can raise no low-balance alert, so passing nullopt takes its alert away.
    const auto setThreshold = [&](const char* id, std::optional<Decimal> threshold) {
        Ledger book = model->ledger();
        for (Account& a : book.accounts)
            if (a.id == id)
                a.lowBalanceThreshold = threshold;
        model->setLedger(book);
        settle();
    };
    // Adds an account with no movements and a threshold of 100, which raises one more alert after
    // those already there.
    const auto withLowAccount = [&](int i) {
        Ledger book = model->ledger();
        Account low = account(("conto-" + std::to_string(i)).c_str(), ("Conto " + std::to_string(i)).c_str());
        low.lowBalanceThreshold = dec("100");
        book.accounts.push_back(low);
        model->setLedger(book);
        settle();
    };
    withLowAccount(2);
    ASSERT_EQ(banner->rows().size(), 2u);
    EXPECT_EQ(banner->rows()[0], first.data());
    EXPECT_EQ(banner->rows()[1], second.data());
    EXPECT_EQ(page->focusWidget(), first->dismissButton());
    const QPointer<QPushButton> showAll = banner->showAllButton();
    ASSERT_NE(showAll, nullptr);
    EXPECT_EQ(showAll->text(), QStringLiteral("Vedi tutti (3)"));

    // A fourth alert changes only the count: the link must be the same button with a new text, and
    // its accessible name must follow.
    withLowAccount(3);
    EXPECT_EQ(banner->showAllButton(), showAll.data());
    EXPECT_EQ(showAll->text(), QStringLiteral("Vedi tutti (4)"));
    EXPECT_EQ(showAll->accessibleName(), QStringLiteral("Vedi tutti (4)"));

    // The first alert goes: both rows show other alerts now, in the tab order as on screen.
    setThreshold("conto-0", std::nullopt);
    // With the first alert gone three are left, so the card is still full and both rows have to
    // move up by one alert.
    const std::vector<ui::AlertRow*> rows = banner->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->alert(), model->alerts()[0]);
    EXPECT_EQ(rows[1]->alert(), model->alerts()[1]);
    EXPECT_EQ(showAll->text(), QStringLiteral("Vedi tutti (3)"));
    int upper = -1;
    int lower = -1;
    int at = 0;
    // The focus chain is a ring, so the walk starts after the page and ends on coming back to it,
    // with `at` counting the steps. A button not met keeps -1: the check on `upper` catches the
    // first, and a missing `lower` fails the comparison because -1 is below any position found.
    for (QWidget* w = page->nextInFocusChain(); w != page.get(); w = w->nextInFocusChain(), ++at) {
        if (w == rows[0]->dismissButton())
            upper = at;
        if (w == rows[1]->dismissButton())
            lower = at;
    }
    ASSERT_GE(upper, 0);
    EXPECT_LT(upper, lower);

    // Down to two: no link.
    setThreshold("conto-3", std::nullopt);
    EXPECT_EQ(banner->rows().size(), 2u);
    EXPECT_EQ(banner->showAllButton(), nullptr);
    // The link is deleted, not just hidden, once two alerts are left.
    EXPECT_TRUE(showAll.isNull());
}

// The possible duplicate comes before the low balance, and the rows are told apart by that order.
// Showing an alert opens a draft of the first movement it names; ignoring it stores its id in the
// book, so that it stays away.
TEST_F(BannersTest, AnAlertRowOpensItsMovementOrIsIgnoredForGood)
{
    writeAlertBook(1, true);
    auto model = makeModel();
    model->setAlertSettings(AlertSettings({SmartAlert::Kind::lowBalance, SmartAlert::Kind::possibleDuplicate}));
    auto page = makePage(*model);
    std::vector<ui::AlertRow*> rows = page->alertsBanner()->rows();
    ASSERT_EQ(rows.size(), 2u);
    ui::AlertRow* duplicate = rows[0];
    ui::AlertRow* low = rows[1];
    EXPECT_EQ(duplicate->alert().kind, SmartAlert::Kind::possibleDuplicate);
    EXPECT_EQ(ui::AlertRow::tint(SmartAlert::Kind::possibleDuplicate), ui::namedColor(ui::NamedColor::alertAmber));
    EXPECT_EQ(ui::AlertRow::tint(SmartAlert::Kind::lowBalance), ui::namedColor(ui::NamedColor::alertRed));
    EXPECT_EQ(ui::AlertRow::symbol(SmartAlert::Kind::lowBalance), QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ(low->showButton(), nullptr); // no movement to show
    // A reader hears each button with the alert it acts on, and the movements it is about (alerts of one
    // title are told apart by them), and no unnamed symbol.
    const QString title = QString::fromStdString(duplicate->alert().title);
    // The movement's name, amount and both dates follow the alert's title. The space before the
    // euro sign is a non-breaking one, and an ordinary space would not match.
    const QString movements = QStringLiteral("«Abbonamento», 9,99\u00A0€, 3 mar 2026 e 5 mar 2026");
    ASSERT_NE(duplicate->showButton(), nullptr);
    EXPECT_EQ(duplicate->showButton()->accessibleName(), QStringLiteral("Vedi «%1»: %2").arg(title, movements));
    EXPECT_EQ(duplicate->dismissButton()->accessibleName(), QStringLiteral("Ignora «%1»: %2").arg(title, movements));
    EXPECT_EQ(low->dismissButton()->accessibleName(),
        QStringLiteral("Ignora «%1»").arg(QString::fromStdString(low->alert().title)));
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // role and object name of each unnamed element.
    EXPECT_EQ(test::unnamedAccessibles(page->alertsBanner()), QStringList());

    ASSERT_NE(duplicate->showButton(), nullptr);
    duplicate->showButton()->click();
    ASSERT_TRUE(model->draft());
    EXPECT_EQ(model->draft()->id(), duplicate->alert().transactionIDs.front());
    model->setDraft(std::nullopt);

    // Copied now, because the row and its alert may be gone after the click.
    const std::string dismissed = low->alert().id;
    // Called for its side effect: it uses up the writes made so far, so that the count of 1 below
    // belongs to the click alone.
    writesSinceLastLook(*model);
    low->dismissButton()->click();
    settle();
    EXPECT_EQ(writesSinceLastLook(*model), 1u);
    EXPECT_TRUE(bookOnDisk().dismissedAlerts.contains(dismissed));
    ASSERT_EQ(page->alertsBanner()->rows().size(), 1u);
    EXPECT_EQ(page->alertsBanner()->rows().front()->alert().kind, SmartAlert::Kind::possibleDuplicate);
}

// The book is empty, so this month's salary is not recorded, and the reminder day, the 10th, has
// passed. Adding opens a draft already in the salary category; the draft is cleared again before
// the other button is tried.
TEST_F(BannersTest, TheSalaryBannerWaitsUntilTomorrowOrOpensTheSalary)
{
    writeBook(LedgerData {});
    auto model = makeModel();
    model->setSalaryReminder(SalaryReminder(true, 10, 9));
    auto page = makePage(*model);
    ui::SalaryDueBanner* banner = page->salaryBanner();
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->accessibleName(),
        QStringLiteral("È passato il giorno dello stipendio (il 10): non l'hai ancora registrato questo mese."));

    banner->addButton()->click();
    ASSERT_TRUE(model->draft());
    EXPECT_EQ(model->draft()->categoryID, "stipendio");
    model->setDraft(std::nullopt);

    banner->laterButton()->click();
    settle();
    EXPECT_FALSE(banner->isVisible());
    // Moving the clock tells the page nothing, so refreshNow() makes it look again. No settle()
    // follows: the banner must be back as soon as that call returns.
    clock = calendar.date(2026, 3, 16, 8, 0);
    page->refreshNow();
    EXPECT_TRUE(banner->isVisible());
}

// The banner gives the excess, not the amount spent: 112.50 against 100 is +12,50 and 53 against
// 50 is +3,00.
TEST_F(BannersTest, TheBudgetBannerListsEachCategoryOverItsBudget)
{
    LedgerData book;
    book.transactions.push_back(expense("112.5", march(2), "spesa"));
    book.transactions.push_back(expense("53", march(3), "svago"));
    book.budgets["spesa"] = dec("100");
    book.budgets["svago"] = dec("50");
    writeBook(book);
    auto model = makeModel();
    auto page = makePage(*model);
    ui::BudgetAlert* banner = page->budgetAlert();
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->accessibleName(),
        QStringLiteral("Budget superato: Spesa alimentare (+12,50\u00A0€) e Svago (+3,00\u00A0€)"));
    banner->budgetsButton()->click();
    EXPECT_EQ(model->sidebarSelection(), SidebarItem(SidebarItem::Page::budgets));
}

// The picker keeps the chosen id apart from the list's index. An id the book lacks gives index -1
// while selection() still returns it, so merely showing an entry of a removed account does not
// move it to another one.
TEST_F(BannersTest, TheAccountPickerOffersTheBookAccountsAndLeavesAnUnknownIdUnchosen)
{
    LedgerData book;
    book.accounts = {account("principale", "Conto principale", "building.columns"), account("carta", "<b>Carta</b>")};
    writeBook(book);
    auto model = makeModel();
    ui::AccountPicker picker(*model);
    ASSERT_EQ(picker.count(), 2);
    EXPECT_EQ(picker.itemText(1), QStringLiteral("<b>Carta</b>"));
    EXPECT_EQ(picker.itemData(1).toString(), QStringLiteral("carta"));
    picker.setSelection(QStringLiteral("carta"));
    EXPECT_EQ(picker.currentIndex(), 1);
    picker.setSelection(QStringLiteral("sparito"));
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_EQ(picker.selection(), QStringLiteral("sparito")); // never corrected

    // Set up after the setSelection() calls, so it counts only what the next two lines cause.
    QSignalSpy chosen(&picker, &ui::AccountPicker::selectionChanged);
    picker.setCurrentIndex(0);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the test
    // emits it itself. The two steps together must report the selection once.
    Q_EMIT picker.activated(0);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(picker.selection(), QStringLiteral("principale"));

    // A new account joins the list; the choice stays.
    model->applyChange([](Ledger& b) { b.accounts.push_back(account("cassa", "Cassa")); });
    // Checked without running events: the list must have grown by the time applyChange() returns.
    EXPECT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.currentIndex(), 0);
}

} // namespace

// "Ignora" takes the focused row away: the keyboard goes to the same button of the row now in its place,
// and with the last alert, to the page's next control; never out of the page.
TEST_F(BannersTest, IgnoringAnAlertFromTheKeyboardKeepsTheKeyboardOnThePage)
{
    writeAlertBook(3, false);
    auto model = makeModel();
    model->setAlertSettings(AlertSettings({SmartAlert::Kind::lowBalance}));
    auto page = makePage(*model);
    ui::AlertsBanner* banner = page->alertsBanner();
    ASSERT_EQ(banner->rows().size(), 2u);
    // Asks the window rather than the page, so that focus which has left the page is seen too.
    const auto focused = [&] { return page->window()->focusWidget(); };
    // Runs for 3 and 2 alerts, leaving 2 and then 1. Each time the clicked row goes, and the focus
    // must be on the dismiss button of the row now first.
    for (std::size_t left = 3; left > 1; --left) {
        SCOPED_TRACE(left);
        banner->rows().front()->dismissButton()->setFocus();
        banner->rows().front()->dismissButton()->click();
        settle();
        ASSERT_EQ(model->alerts().size(), left - 1);
        EXPECT_EQ(focused(), banner->rows().front()->dismissButton());
    }
    // The last alert is dismissed without setting the focus, which the loop has left on this very
    // button.
    banner->rows().front()->dismissButton()->click();
    settle();
    ASSERT_TRUE(model->alerts().empty());
    EXPECT_FALSE(banner->isVisible());
    QWidget* now = focused();
    // With the banner hidden, the focus must have passed to a visible control inside the page; the
    // object name in the last check tells where it went instead.
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->isVisible());
    EXPECT_TRUE(page->isAncestorOf(now)) << now->objectName().toStdString();
}
