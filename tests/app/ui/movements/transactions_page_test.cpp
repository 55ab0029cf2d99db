// The movements page: which blocks show for which book, the list's deletion with its confirmation, and
// the quick-add buttons.

#include "app/model/app_texts.h"
#include "app/ui/movements/budget_alert.h"
#include "app/ui/movements/empty_month_view.h"
#include "app/ui/movements/quick_add_button.h"
#include "app/ui/movements/start_card.h"
#include "app/ui/movements/summary_tiles.h"
#include "app/ui/movements/transaction_list_model.h"
#include "app/ui/movements/transaction_table_view.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/notice_banner.h"
#include "tests/app/ui/movements/accessible_tree.h"
#include "tests/app/ui/movements/movements_test_support.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <climits>
#include <functional>
#include <set>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Writes the books these tests need and drives the table as a user would. The members are public
// because the lambdas in blocksCases, which are not members, call writeTwoAccountBook() on the
// fixture.
class TransactionsPageTest : public test::MovementsTest {
public:
    // Three movements in March on the main account, one in February on the card.
    void writeTwoAccountBook()
    {
        LedgerData book;
        book.accounts = {account("principale", "Conto principale", "building.columns"), account("carta", "Carta")};
        // Newest first, March shows the income of the 4th in row 0, the 20 in row 1 and the 10 in
        // row 2; the tests below pick rows by these numbers.
        book.transactions.push_back(expense("10", march(2)));
        book.transactions.push_back(expense("20", march(3)));
        book.transactions.push_back(income("30", march(4)));
        book.transactions.push_back(expense("40", february(10), "spesa", "carta"));
        writeBook(book);
    }

    // Replaces the selection with exactly these rows. Select adds to what is already there, so the
    // clearing comes first, and Rows extends the cell in column 0 to its whole row.
    static void selectRows(ui::TransactionTableView& table, std::initializer_list<int> rows)
    {
        table.selectionModel()->clearSelection();
        for (int row : rows)
            table.selectionModel()->select(
                table.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Callers look for the confirmation right after this, with no settle() between, so the page
    // has to open it while it handles the key.
    static void pressDelete(ui::TransactionTableView& table)
    {
        table.setFocus();
        QTest::keyClick(&table, Qt::Key_Delete);
    }
};

// One book and the blocks the page must show for it. The book is written before the view model
// exists, and prepare runs on the view model before the page is built.
struct BlocksCase {
    const char* name;
    std::function<void(TransactionsPageTest&)> book;
    std::function<void(LedgerViewModel&)> prepare;
    bool tiles;
    // Also tells which half of the page shows: the table when true, the empty view when false.
    bool countRow;
    bool welcome; // the empty view's face; ignored when the list shows
    // Start cards visible in the empty view; not checked when the list shows.
    int cards;
    bool accountColumn;
    // Compared only when the list shows; with the empty view the value has no effect.
    bool transferButton;
    bool unemployment;
};

// GoogleTest finds this by argument lookup and prints the case's name when it fails, instead of
// the bytes of the struct.
void PrintTo(const BlocksCase& c, std::ostream* out)
{
    *out << c.name;
}

// For cases that look at the book just as it opens.
const auto none = [](LedgerViewModel&) {};

// Stepping five months back from March 2026 reaches October 2025, where the two-account book has
// no movement: that is how a book with contents gets an empty month.
const std::vector<BlocksCase> blocksCases {
    {"empty book: the welcome and four cards", [](TransactionsPageTest& t) { t.writeBook(LedgerData {}); }, none, false,
        false, true, 4, false, false, false},
    {"empty month: zero tiles and two cards", [](TransactionsPageTest& t) { t.writeTwoAccountBook(); },
        [](LedgerViewModel& m) { m.stepMonth(-5); }, true, false, false, 2, true, true, false},
    {"one account: no account column, no transfer button",
        [](TransactionsPageTest& t) {
            // The accounts stay as LedgerData makes them, which the page must treat as a single
            // account.
            LedgerData book;
            book.transactions.push_back(expense("10", t.march(2)));
            t.writeBook(book);
        },
        none, true, true, false, 0, false, false, false},
    {"two accounts: both", [](TransactionsPageTest& t) { t.writeTwoAccountBook(); }, none, true, true, false, 0, true,
        true, false},
    {"two accounts with a filter: the column hides, the button stays",
        [](TransactionsPageTest& t) { t.writeTwoAccountBook(); },
        [](LedgerViewModel& m) { m.setSelectedAccountID("principale"); }, true, true, false, 0, false, true, false},
    {"an open period out of work: the notice whatever the month",
        [](TransactionsPageTest& t) {
            t.writeTwoAccountBook();
            // Reads back the book just written and adds to it, so the two-account book stays
            // defined in one place.
            LedgerData book = LedgerStore(t.ledgerFile()).load();
            // With no end date the period is still open, and the notice must show even in a month
            // before its start.
            book.unemploymentPeriods.push_back({Uuid::random(), t.calendar.date(2026, 1, 10), std::nullopt, ""});
            t.writeBook(book);
        },
        [](LedgerViewModel& m) { m.stepMonth(-5); }, true, false, false, 2, true, true, true},
};

class PageBlocksSuite : public TransactionsPageTest, public ::testing::WithParamInterface<BlocksCase> { };

TEST_P(PageBlocksSuite, TheBookDecidesWhichBlocksShow)
{
    const BlocksCase& c = GetParam();
    // The order matters: the file has to be there when the view model is made, and the month or
    // filter is set before the page first lays itself out.
    c.book(*this);
    auto model = makeModel();
    c.prepare(*model);
    auto page = makePage(*model);

    EXPECT_EQ(page->summaryTiles()->isVisible(), c.tiles);
    EXPECT_EQ(page->countRow()->isVisible(), c.countRow);
    EXPECT_EQ(page->table()->isVisible(), c.countRow);
    // The table and the empty view exclude each other: exactly one of them shows.
    EXPECT_EQ(page->emptyMonthView()->isVisible(), !c.countRow);
    EXPECT_EQ(page->unemploymentNotice()->isVisible(), c.unemployment);
    // Both sides are false when the list is hidden, so the button is really compared only beside a
    // list. The empty month case expects a transfer button, yet here it compares false with false.
    EXPECT_EQ(page->quickAddButton(2)->isVisible() && c.countRow, c.transferButton && c.countRow);
    EXPECT_EQ(page->showsAccountColumn(), c.accountColumn);
    if (c.countRow) {
        // The page's answer and the table's real column must agree, or the page would report a
        // column the user cannot see.
        EXPECT_EQ(page->table()->isColumnHidden(ui::TransactionListModel::accountColumn), !c.accountColumn);
        EXPECT_EQ(page->countLabel()->text(),
            appTextN("%lld movimento", "%lld movimenti", page->listModel().rowCount()));
    } else {
        ui::EmptyMonthView* empty = page->emptyMonthView();
        EXPECT_EQ(empty->showsWelcome(), c.welcome);
        EXPECT_EQ(empty->badge()->symbol(), c.welcome ? QStringLiteral("tray.full.fill") : QStringLiteral("calendar"));
        EXPECT_EQ(empty->titleLabel()->text(),
            c.welcome ? QStringLiteral("Benvenuto in Orvanta") : QStringLiteral("Nessun movimento in questo mese"));
        // Counts the visible ones among the four cards: the welcome keeps them all, an empty month
        // two.
        int cards = 0;
        for (int i = 0; i < 4; ++i)
            cards += empty->card(i)->isVisible() ? 1 : 0;
        EXPECT_EQ(cards, c.cards);
    }
    // A month with no movements still shows a figure, zero, and not a blank tile. A no-break space
    // stands before the euro sign.
    if (c.tiles && !c.countRow) {
        EXPECT_EQ(page->summaryTiles()->incomeTile()->amountLabel()->text(), QStringLiteral("0,00\u00A0€"));
    }
    // The whole sentence is compared, so the date written out in words must come from the period
    // added to the book.
    if (c.unemployment) {
        EXPECT_EQ(page->unemploymentNotice()->accessibleName(),
            QStringLiteral(
                "In disoccupazione dal 10 gennaio 2026: lo stipendio ricorrente e il promemoria sono sospesi."));
    }
}

INSTANTIATE_TEST_SUITE_P(Movements, PageBlocksSuite, ::testing::ValuesIn(blocksCases));

TEST_F(TransactionsPageTest, TheStartCardsStayWithinTheirGridAtEveryWidth)
{
    writeBook(LedgerData {});
    auto model = makeModel();
    auto page = makePage(*model);
    struct Case {
        int pageWidth;
        int columns;
    };
    // The page's 20-point margins and the view's 24 leave the grid 88 points less than the page.
    for (const Case c : {Case {1600, 4}, Case {848, 4}, Case {600, 2}, Case {340, 1}}) {
        // At 848 the grid gets 760 points, and four cards of 170 take 680 of them. At 600 it gets
        // 512, where three cards would leave 2 points for both gaps, so there are two columns. At
        // 340 it gets 252, too little for two cards.
        page->resize(c.pageWidth, 900);
        settle();
        ui::EmptyMonthView* empty = page->emptyMonthView();
        // Starting from the opposite extremes lets the first card set both edges.
        int left = INT_MAX, right = INT_MIN;
        std::set<int> rowsTops;
        for (int i = 0; i < 4; ++i) {
            const QRect card = empty->card(i)->geometry();
            left = std::min(left, card.left());
            // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the edge
            // and make right - left a true width.
            right = std::max(right, card.right() + 1);
            rowsTops.insert(card.top());
            EXPECT_GE(card.width(), 170) << c.pageWidth;
            EXPECT_LE(card.width(), 230) << c.pageWidth;
        }
        // The cards stop growing here: at 1600 the grid could take 1512 points, but they stay
        // within 760.
        EXPECT_LE(right - left, 760) << c.pageWidth;
        // Cards in one row share their top, so the number of different tops is the number of rows:
        // one top gives 4 columns, two give 2, four give 1.
        EXPECT_EQ(4 / static_cast<int>(rowsTops.size()), c.columns) << c.pageWidth;
    }
}

TEST_F(TransactionsPageTest, TheEmptyMonthKeepsItsBadgeTextsAndCardsApartEvenAtTheSmallestWindow)
{
    struct Case {
        const char* name;
        bool welcome;
        QSize page;
    };
    // 572 by 500: the page beside the sidebar in the smallest window (820 by 560), under the toolbar.
    for (const Case c : {Case {"welcome", true, {572, 500}}, Case {"emptyMonth", false, {572, 500}},
             Case {"welcomeRoomy", true, {1000, 900}}}) {
        LedgerData book;
        // The welcome needs a book with no movements at all. The empty month needs one in March,
        // and is then reached by stepping back to February.
        if (!c.welcome)
            book.transactions.push_back(expense("10", march(2)));
        writeBook(book);
        auto model = makeModel();
        if (!c.welcome)
            model->stepMonth(-1);
        // The window holds the page to its size, whatever the page would like.
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout hands the page to the host, which is declared after the view model and so is
        // destroyed before it, taking the page along while its model still exists.
        auto* page = new ui::TransactionsPage(*model);
        layout->addWidget(page);
        host.setFixedSize(c.page);
        host.show();
        settle();
        ui::EmptyMonthView* empty = page->emptyMonthView();
        ASSERT_EQ(empty->showsWelcome(), c.welcome) << c.name;
        // Brings the widgets into the page's coordinates, since geometry() is relative to a
        // widget's own parent and could not be compared across different parents.
        const auto onPage = [&](const QWidget* widget) {
            return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
        };
        const QRect badge = onPage(empty->badge());
        const QRect title = onPage(empty->titleLabel());
        const QRect text = onPage(empty->textLabel());
        const QRect card = onPage(empty->card(0));
        // The badge must keep its full height when space runs short, rather than be squeezed to
        // make room for the cards.
        EXPECT_EQ(badge.height(), 64) << c.name;
        // bottom() is the last pixel inside, so the free space is top - bottom - 1: a badge at 100
        // ends at 163, and a title at 186 leaves 22.
        EXPECT_GE(title.top() - badge.bottom() - 1, 22) << c.name;
        EXPECT_GE(title.height(), empty->titleLabel()->sizeHint().height()) << c.name;
        EXPECT_GE(text.top(), title.bottom() + 1) << c.name;
        // A wrapped text needs more height the narrower it gets, so its height is checked against
        // the width it really received.
        EXPECT_GE(text.height(), empty->textLabel()->heightForWidth(text.width())) << c.name;
        EXPECT_GE(card.top() - text.bottom() - 1, 22) << c.name;
    }
}

TEST_F(TransactionsPageTest, EveryBlockAndRowIsHeardWithTheValuesItShows)
{
    LedgerData book;
    book.accounts = {account("principale", "Conto principale", "building.columns"), account("carta", "Carta")};
    // One movement carries everything a row can add to its plain amount here: another currency
    // with its original amount, a recurring rule and two attachments.
    Transaction trip = expense("46.3", march(10), "spesa");
    trip.setCurrency("USD");
    trip.setOriginalAmount(dec("50"));
    trip.recurringRuleID = Uuid::random();
    trip.setAttachments(
        {{Uuid::random(), "a.pdf", "a.pdf", 10, march(10)}, {Uuid::random(), "b.pdf", "b.pdf", 10, march(10)}});
    book.transactions.push_back(trip);
    book.transactions.push_back(income("1000", march(1)));
    // Lies outside March, so it must not enter the month's expenses, which stay at 46,30.
    book.transactions.push_back(expense("100", february(10)));
    // The 46.30 spent in March goes over this budget, which brings the alert onto the page.
    book.budgets["spesa"] = dec("20");
    writeBook(book);
    auto model = makeModel();
    auto page = makePage(*model);
    // If the alert were hidden, the search for unnamed elements below would pass without having
    // looked at it.
    ASSERT_TRUE(page->budgetAlert()->isVisible());

    // Compared with an empty list instead of tested for emptiness, so a failure prints the
    // elements that have no name.
    EXPECT_EQ(test::unnamedAccessibles(page.get()), QStringList());
    const QStringList names = test::accessibleNames(page.get());
    // The row in another currency says both amounts; the symbols of its note and attachments are words.
    EXPECT_TRUE(names.contains(QStringLiteral("50,00\u00A0USD, -46,30\u00A0€"))) << names.join(u'|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("2 allegati")));
    EXPECT_TRUE(names.contains(QStringLiteral("Movimento ricorrente")));
    // Each summary card carries its figure.
    EXPECT_TRUE(names.contains(QStringLiteral("Entrate, 1.000,00\u00A0€")));
    EXPECT_TRUE(names.contains(QStringLiteral("Uscite, 46,30\u00A0€")));
}

TEST_F(TransactionsPageTest, TheFirstMovementTurnsTheWelcomeIntoTheList)
{
    writeBook(LedgerData {});
    auto model = makeModel();
    auto page = makePage(*model);
    // The fourth card fills the book with sample movements, as isDemo() confirms after the click.
    ui::StartCard* sample = page->emptyMonthView()->card(3);
    EXPECT_GE(sample->height(), 150);
    // Clicks near the lower left corner, 8 points in and 4 above the edge, to show that the whole
    // card answers and not just its texts.
    QTest::mouseClick(sample, Qt::LeftButton, {}, QPoint(8, sample->height() - 4));
    settle();
    EXPECT_TRUE(model->isDemo());
    EXPECT_TRUE(page->table()->isVisible());
    EXPECT_GT(page->listModel().rowCount(), 0);
}

// Runs twice, with one row and with three, since the question's wording changes with the count. In
// each pass the same selection is first cancelled and then confirmed.
TEST_F(TransactionsPageTest, DeletionAsksWithTheCountAndRemovesOnlyWhatWasConfirmed)
{
    struct Case {
        std::initializer_list<int> rows;
        const char* title;
    };
    for (const Case& c : {Case {{1}, "Eliminare il movimento?"}, Case {{0, 1, 2}, "Eliminare 3 movimenti?"}}) {
        SCOPED_TRACE(c.title);
        // Written again for each case, because the pass before it has deleted movements from the
        // file.
        writeTwoAccountBook();
        auto model = makeModel();
        auto page = makePage(*model);
        // Reading the counter starts it afresh, so writes made while the model and page were set
        // up do not count below.
        writesSinceLastLook(*model);
        ui::TransactionTableView& table = *page->table();
        selectRows(table, c.rows);
        // Ids are kept, not rows, because the rows shift once something is deleted.
        const std::set<Uuid> chosen = table.selectedIDs();

        // Escape: nothing deleted, the selection stays.
        pressDelete(table);
        ASSERT_TRUE(page->deletionConfirmation());
        EXPECT_EQ(page->deletionConfirmation()->text(), QString::fromUtf8(c.title));
        QTest::keyClick(page->deletionConfirmation(), Qt::Key_Escape);
        settle();
        EXPECT_FALSE(page->deletionConfirmation());
        // The ids waiting for an answer must go with the dialog, or a later confirmation could
        // delete a choice the user had dropped.
        EXPECT_TRUE(page->pendingDeletion().empty());
        EXPECT_EQ(model->ledger().transactions.size(), 4u);
        EXPECT_EQ(table.selectedIDs(), chosen);
        // A cancelled deletion must not touch the disk at all.
        EXPECT_EQ(writesSinceLastLook(*model), 0u);

        // Confirmed: the ids leave the book, on disk at one write, and the list.
        pressDelete(table);
        ASSERT_TRUE(page->deletionConfirmation());
        // The button is found by its object name, so the test does not depend on its label.
        page->deletionConfirmation()->findChild<QPushButton*>(QStringLiteral("confirm"))->click();
        settle();
        // Three deletions still make a single write, so the file never holds just a part of what
        // was confirmed.
        EXPECT_EQ(writesSinceLastLook(*model), 1u);
        const Ledger onDisk = bookOnDisk();
        EXPECT_EQ(onDisk.transactions.size(), 4u - chosen.size());
        for (const Uuid& id : chosen)
            EXPECT_FALSE(onDisk.transaction(id));
        // The list counts March alone: 3 - 1 leaves two rows and 3 - 3 none, while the file also
        // keeps February's movement.
        EXPECT_EQ(page->listModel().rowCount(), 3 - static_cast<int>(chosen.size()));
        EXPECT_TRUE(table.selectedIDs().empty());
    }
}

TEST_F(TransactionsPageTest, RowsSelectedInAnotherMonthAreNotDeleted)
{
    writeTwoAccountBook();
    auto model = makeModel();
    auto page = makePage(*model);
    ui::TransactionTableView& table = *page->table();
    // Selects March's three rows, which are gone from the list after the step back. Were their ids
    // kept, Delete would act on movements the user no longer sees.
    table.selectAll();
    model->stepMonth(-1);
    settle();
    ASSERT_EQ(page->listModel().rowCount(), 1);
    pressDelete(table);
    EXPECT_FALSE(page->deletionConfirmation()); // nothing of February was selected
    table.selectAll();
    pressDelete(table);
    ASSERT_TRUE(page->deletionConfirmation());
    EXPECT_EQ(page->deletionConfirmation()->text(), QStringLiteral("Eliminare il movimento?"));
    page->deletionConfirmation()->findChild<QPushButton*>(QStringLiteral("confirm"))->click();
    settle();
    // The file is written apart from the deletion, so reading it before the disk is idle could
    // still find the old book.
    model->disk().waitUntilIdle();
    EXPECT_EQ(bookOnDisk().transactions.size(), 3u); // March's three stay
}

TEST_F(TransactionsPageTest, ReturnOpensTheCurrentRowAndQuickAddStartsADraft)
{
    writeTwoAccountBook();
    auto model = makeModel();
    auto page = makePage(*model);
    ui::TransactionTableView& table = *page->table();
    table.setFocus();
    // Return acts on the current row, so it is the current index that gets set here, through the
    // view.
    table.setCurrentIndex(table.model()->index(2, 0));
    QTest::keyClick(&table, Qt::Key_Return);
    ASSERT_TRUE(model->draft());
    EXPECT_EQ(model->draft()->id(), page->listModel().transactionAt(2).id);
    // Closes the draft so that the buttons start from none; a typed one would be kept, as the next
    // test shows.
    model->setDraft(std::nullopt);

    // A transfer has no kind of its own: it is an expense that also names a destination account,
    // so the third button differs from the first just in that field.
    const struct {
        int button;
        TransactionKind kind;
        bool transfer;
    } buttons[] = {
        {0, TransactionKind::expense, false}, {1, TransactionKind::income, false}, {2, TransactionKind::expense, true}};
    for (const auto& b : buttons) {
        page->quickAddButton(b.button)->click();
        ASSERT_TRUE(model->draft());
        EXPECT_TRUE(model->draft()->isNew());
        EXPECT_EQ(model->draft()->kind, b.kind);
        EXPECT_EQ(model->draft()->transferToAccountID.has_value(), b.transfer);
        model->setDraft(std::nullopt);
    }
}

// With a half-typed draft open, neither a quick-add button nor Return on a row may replace it.
// Both ask for the editor's focus instead, so the user is led back to what was typed.
TEST_F(TransactionsPageTest, OpenersKeepTheTypedDraftAndAskForTheEditor)
{
    writeTwoAccountBook();
    auto model = makeModel();
    auto page = makePage(*model);
    model->newTransaction(TransactionEditorMode::expense);
    // draft() is copied, edited and set back, the way the editor's text gets into the model.
    TransactionDraft typed = *model->draft();
    typed.amountText = "12,50";
    model->setDraft(typed);
    // Placed after the draft is set up, so the two openers below are the only source of the count
    // of 2.
    QSignalSpy focus(model.get(), &LedgerViewModel::draftFocusRequested);

    page->quickAddButton(1)->click();
    ui::TransactionTableView& table = *page->table();
    table.setFocus();
    table.setCurrentIndex(table.model()->index(0, 0));
    QTest::keyClick(&table, Qt::Key_Return);

    EXPECT_EQ(model->draft(), typed);
    EXPECT_EQ(focus.count(), 2);
}

namespace {

// Pixels of the row band `rect` in `image` close to `color`.
int pixelsNear(const QImage& image, const QRect& rect, const QColor& color)
{
    int count = 0;
    // QRect's bottom and right are inside the rectangle, hence <=. An empty rectangle has bottom
    // above top, so the loop does not run and the count is 0. The caller keeps the rectangle
    // within the image.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // Adds up the differences of the three channels: 13 off in each makes 39 and counts,
            // 14 in each makes 42 and does not. This lets in the softened edges of a drawn line.
            if (std::abs(p.red() - color.red()) + std::abs(p.green() - color.green())
                    + std::abs(p.blue() - color.blue())
                < 40)
                ++count;
        }
    return count;
}

} // namespace

TEST_F(TransactionsPageTest, TheKeyboardsRowShowsARingWhileTheListHasTheFocus)
{
    writeTwoAccountBook();
    auto model = makeModel();
    auto page = makePage(*model);
    page->activateWindow();
    // A widget has the focus only in an active window, so the test waits for that before it looks
    // for the ring.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    ui::TransactionTableView& table = *page->table();
    table.setFocus(Qt::TabFocusReason);
    table.selectionModel()->clearSelection();
    // NoUpdate moves the current index without selecting the row, so the accent pixels found there
    // cannot come from a selection's background.
    table.selectionModel()->setCurrentIndex(table.model()->index(1, 0), QItemSelectionModel::NoUpdate);
    settle();
    const QColor accent = ui::themePalette().accent.color();
    const auto ringPixels = [&](int row) {
        const QImage shot = table.viewport()->grab().toImage();
        // visualRect() covers the first column alone. The band is widened by a whole viewport to
        // take in the full row, and the part past the image is cut off before counting.
        const QRect band = table.visualRect(table.model()->index(row, 0)).adjusted(0, 0, table.viewport()->width(), 0);
        return pixelsNear(shot, band.intersected(shot.rect()), accent);
    };
    // The current row, not selected: a ring as wide as the list; the others none.
    EXPECT_GT(ringPixels(1), table.viewport()->width());
    EXPECT_EQ(ringPixels(0), 0);
    // Without the focus, no ring.
    page->quickAddButton(0)->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(ringPixels(1), 0);
}

// A click on a selected row keeps the selection, so two rows are asked about and the edit action
// is left out. A click on row 2 first makes it the selection, and both actions are offered for it.
TEST_F(TransactionsPageTest, TheContextMenuActsOnTheSelectionOrOnTheUnselectedRowUnderIt)
{
    struct Case {
        const char* name;
        int clicked; // the row under the pointer; rows 0 and 1 are selected
        QStringList actions;
        std::set<int> asked; // the rows whose deletion is asked by "Elimina…"
        const char* title;
    };
    const Case cases[] = {
        {"on the selection", 1, {QStringLiteral("Elimina…")}, {0, 1}, "Eliminare 2 movimenti?"},
        {"on another row", 2, {QStringLiteral("Modifica…"), QStringLiteral("Elimina…")}, {2},
            "Eliminare il movimento?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeTwoAccountBook();
        auto model = makeModel();
        auto page = makePage(*model);
        ui::TransactionTableView& table = *page->table();
        selectRows(table, {0, 1});
        std::set<Uuid> asked;
        // Turned into ids before the menu opens, for comparison with the selection and with the
        // pending deletion.
        for (int row : c.asked)
            asked.insert(page->listModel().transactionAt(row).id);

        // The signal is raised by hand at the middle of the clicked row, in viewport coordinates.
        // The menu must open without a loop of its own, or this line would not return until it
        // closed.
        Q_EMIT table.customContextMenuRequested(table.visualRect(table.model()->index(c.clicked, 1)).center());
        auto* menu = table.findChild<QMenu*>(QStringLiteral("transactionsContextMenu"));
        ASSERT_TRUE(menu);
        QStringList shown;
        for (QAction* action : menu->actions())
            shown << action->text();
        EXPECT_EQ(shown, c.actions);
        // In the second case the selection goes from rows 0 and 1 to row 2 before any action is
        // chosen, so the user can see what the menu will act on.
        EXPECT_EQ(table.selectedIDs(), asked);

        // The deletion is last in both menus, whether or not the edit action comes before it.
        menu->actions().back()->trigger();
        ASSERT_TRUE(page->deletionConfirmation());
        EXPECT_EQ(page->deletionConfirmation()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(page->pendingDeletion(), asked);
        QTest::keyClick(page->deletionConfirmation(), Qt::Key_Escape);
        // Triggering an action from code does not close its menu, so it is closed here before the
        // page goes away.
        menu->close();
        settle();
        EXPECT_EQ(model->ledger().transactions.size(), 4u);
    }
}

TEST_F(TransactionsPageTest, ACustomThemeLaysTheListOnTheCardWithoutAlternatingRows)
{
    writeTwoAccountBook();
    // Nothing calls the manager after this: it picks up a theme from the settings store it shares
    // with storeAppTheme(), so it has to stay alive for the whole test.
    ui::ThemeManager manager(settings.store(), ui::ThemeManager::SystemAppearanceSource::manual);
    auto model = makeModel();
    auto page = makePage(*model);
    ui::TransactionTableView& table = *page->table();
    EXPECT_TRUE(table.alternatingRowColors());

    // The theme changes while the page is shown.
    ui::storeAppTheme(settings.store(), ui::AppTheme::solarizedDark);
    settle();
    // Makes sure the new theme has arrived; otherwise the checks below would compare the old
    // colours.
    ASSERT_TRUE(ui::themePalette().isCustom);
    EXPECT_FALSE(table.alternatingRowColors());
    EXPECT_EQ(table.palette().color(QPalette::Base), ui::themePalette().cardBackground.color());

    ui::storeAppTheme(settings.store(), ui::AppTheme::light);
    settle();
    EXPECT_TRUE(table.alternatingRowColors());
    // Compared with the fixed dark palette, because themePalette() already gives the light one
    // here. The colour set for the custom theme must not stay on the table.
    EXPECT_NE(table.palette().color(QPalette::Base), ui::ThemePalette::solarizedDark().cardBackground.color());
}

} // namespace
