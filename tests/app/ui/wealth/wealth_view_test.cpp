// The wealth page on a real model: the tiles and their colours, the chart's last point, dividers between
// loan rows, rows kept across saves (an unfolded plan stays unfolded), deleting an asset, and the
// drafts the buttons hand to the editors.

#include "app/ui/format/screen_format.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/wealth/asset_row.h"
#include "app/ui/wealth/loan_editor.h"
#include "app/ui/wealth/loan_row.h"
#include "app/ui/wealth/net_worth_chart.h"
#include "app/ui/wealth/wealth_tile.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/support/paint_counter.h"
#include "tests/app/ui/wealth/wealth_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

using WealthViewTest = test::WealthTest;
using Tile = ui::WealthView::Tile;

// Expected amounts are taken from model->netWorth() instead of being written out, so what is
// tested is the sign, the format and the colour of the tiles, and their agreement with the chart,
// not the accounting itself.
TEST_F(WealthViewTest, TilesShowTheNetWorthWithDebtsNegativeAndOnlyNegativesInTheExpenseColour)
{
    struct Case {
        const char* name;
        const char* balance; // income on the main account, or nothing
        const char* assetValue;
        bool loan;
    };
    // With the loan's 10000 still owed, the second book nets 1000 + 500 - 10000 = -8500, so both
    // the debts and the net worth are negative. The third nets 10000 - 10000 = 0: its debts tile
    // is negative while its net worth is not, which pins the colour change to values strictly
    // below zero.
    const std::vector<Case> cases {
        {"empty book", nullptr, nullptr, false},
        {"debts beyond the rest", "1000", "500", true},
        {"exactly zero", "10000", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData book;
        if (c.balance)
            book.transactions.push_back(income(c.balance, calendar.date(2026, 3, 1, 12)));
        if (c.assetValue)
            book.assets.push_back(asset("Auto", {{calendar.date(2026, 2, 1, 12), c.assetValue}}));
        if (c.loan) {
            // At rate 0 over ten months the debt is the bare principal, with no interest to blur
            // the sums.
            Loan loan = yearLoan("10000", "0", 10);
            // June lies after the fixed clock of 15 March 2026, so the full 10000 counts as debt.
            loan.firstPayment = calendar.date(2026, 6, 1, 12); // nothing repaid yet
            book.loans.push_back(loan);
        }
        auto model = modelWith(book);
        auto page = makePage(*model);
        const NetWorth figures = model->netWorth();
        const Decimal net = figures.accounts + figures.assets - figures.debts;
        // NetWorth holds debts as a positive figure, hence the subtraction above and the negation
        // here. In the empty book the negated debts are still zero, so that tile must keep the
        // primary text colour.
        const std::vector<std::pair<Tile, Decimal>> shown {{Tile::accounts, figures.accounts},
            {Tile::assets, figures.assets}, {Tile::debts, Decimal(0) - figures.debts}, {Tile::netWorth, net}};
        for (const auto& [tile, value] : shown) {
            EXPECT_EQ(page->tile(tile)->shownAmount(), ui::fmt::euro(value)) << tile;
            EXPECT_EQ(page->tile(tile)->amountColor(), value < Decimal(0) ? ui::themePalette().expense.color()
                                                                          : ui::themePalette().primaryText.color())
                << tile;
        }
        const std::vector<double>& values = page->chart()->values();
        // An assertion, because back() below needs a value to read. The chart has twelve values
        // even for the empty book.
        ASSERT_EQ(values.size(), 12u);
        // Compared without tolerance: the sums here are whole euros (0, -8500 and 0), which a
        // double holds exactly.
        EXPECT_EQ(values.back(), net.doubleValue());
        EXPECT_EQ(page->chart()->annotation(), ui::fmt::wholeEuro(net.doubleValue()));
        // A card's note must show exactly when that card has no rows. isVisibleTo asks about the
        // widget relative to the page, whatever the state of the page's own window.
        EXPECT_EQ(page->loansNote()->isVisibleTo(page.get()), !c.loan);
        EXPECT_EQ(page->assetsNote()->isVisibleTo(page.get()), c.assetValue == nullptr);
    }
}

TEST_F(WealthViewTest, RowsAreKeptAcrossSavesAndDividersStandOnlyBetweenLoans)
{
    LedgerData book;
    Loan first = yearLoan();
    first.name = "Mutuo";
    book.loans.push_back(first);
    auto model = modelWith(book);
    auto page = makePage(*model);
    EXPECT_EQ(page->shownLoanDividers(), 0);
    // A QPointer turns null if its widget is destroyed, so the identity check after the saves
    // cannot match a dead row's address.
    QPointer<ui::LoanRow> row = page->loanRows().at(0);
    row->setShowsSchedule(true);

    Loan second = yearLoan("5000", "2", 24);
    second.name = "Auto & moto";
    ASSERT_EQ(model->saveLoan(second, false), std::nullopt);
    // The copy keeps the id of `first`, so saving it renames the existing loan, while `second` has
    // an id of its own and adds a row. The two rows expected below depend on this.
    Loan renamed = first;
    renamed.name = "Mutuo casa";
    ASSERT_EQ(model->saveLoan(renamed, false), std::nullopt);
    settle();
    ASSERT_EQ(page->loanRows().size(), 2u);
    EXPECT_EQ(page->loanRows()[0], row.data());
    EXPECT_TRUE(row->showsSchedule());
    EXPECT_TRUE(row->planView()->isVisibleTo(page.get()));
    EXPECT_EQ(row->nameLabel()->text(), QStringLiteral("Mutuo casa"));
    EXPECT_EQ(page->loanRows()[1]->nameLabel()->text(), QStringLiteral("Auto & moto"));
    EXPECT_FALSE(page->loanRows()[1]->showsSchedule());
    // Two loans need one divider between them; a single loan, before and after, needs none.
    EXPECT_EQ(page->shownLoanDividers(), 1);

    // This removes the row that was first and unfolded. The one left is recognised by its id, and
    // the divider must go although its own loan stayed.
    model->deleteLoan(first.id);
    settle();
    ASSERT_EQ(page->loanRows().size(), 1u);
    EXPECT_EQ(page->loanRows()[0]->loan().id, second.id);
    EXPECT_EQ(page->shownLoanDividers(), 0);
}

TEST_F(WealthViewTest, DeletingTheOnlyAssetAtOnceBringsBackTheNoteAndChangesTheTiles)
{
    LedgerData book;
    book.assets.push_back(asset("Auto", {{calendar.date(2026, 1, 1, 12), "15000"}}));
    book.assets.push_back(asset("Quadro", {}));
    auto model = modelWith(book);
    auto page = makePage(*model);
    ASSERT_EQ(page->assetRows().size(), 2u);
    // "Quadro" was made without valuations: its row shows a zero amount instead of a blank and
    // hides the date label, as there is no date to give. The pointer is used only before the
    // deletions below.
    ui::AssetRow* bare = page->assetRows()[1];
    EXPECT_FALSE(bare->dateLabel()->isVisibleTo(bare));
    EXPECT_EQ(bare->valueLabel()->text(), ui::fmt::euro(Decimal(0)));
    EXPECT_EQ(page->tile(Tile::assets)->shownAmount(), ui::fmt::euro(dec("15000")));

    // Index 0 is right both times, because the rows move up: the first click deletes "Auto", the
    // second "Quadro". The row is looked up again in each round, after settle() has let the page
    // catch up.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(page->assetRows()[0]->deleteButton(), Qt::LeftButton);
        settle();
    }
    EXPECT_TRUE(model->ledger().assets.empty());
    EXPECT_TRUE(page->assetRows().empty());
    EXPECT_TRUE(page->assetsNote()->isVisibleTo(page.get()));
    EXPECT_EQ(page->tile(Tile::assets)->shownAmount(), ui::fmt::euro(Decimal(0)));
    writesSinceLastLook(*model);
    EXPECT_TRUE(bookOnDisk().assets.empty());
}

TEST_F(WealthViewTest, TheButtonsHandTheEditorsTheirDrafts)
{
    LedgerData book;
    Loan withRule = yearLoan("1000", "0", 10);
    book.loans.push_back(withRule);
    auto model = modelWith(book);
    // Saving the same loan again with true is what the edit draft later shows as createRecurring;
    // the book written to disk holds only the loan.
    ASSERT_EQ(model->saveLoan(withRule, true), std::nullopt);
    auto page = makePage(*model);

    QTest::mouseClick(page->newLoanButton(), Qt::LeftButton);
    settle();
    ui::LoanEditor* editor = page->loanEditor();
    ASSERT_NE(editor, nullptr);
    const ui::LoanDraft& fresh = editor->draft();
    EXPECT_TRUE(fresh.isNew);
    // A new draft needs an id of its own, since saving under an existing id changes that loan
    // instead of adding one.
    EXPECT_NE(fresh.id, withRule.id);
    EXPECT_EQ(fresh.months, 240);
    // `clock` is the fixture's fixed time, so a new loan's first payment starts out as the model's
    // present moment.
    EXPECT_EQ(fresh.firstPayment, clock);
    EXPECT_EQ(fresh.accountID, "principale");
    EXPECT_EQ(fresh.categoryID, "casa");
    EXPECT_TRUE(fresh.createRecurring);
    EXPECT_EQ(editor->confirmButton()->text(), QStringLiteral("Crea"));
    // A new loan's rate is left empty, whereas the saved loan's zero rate must read "0" further
    // down: a rate not yet entered and a rate of zero stay distinct.
    EXPECT_EQ(editor->rateField()->text(), QString());
    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    settle();

    QTest::mouseClick(page->loanRows().at(0)->editButton(), Qt::LeftButton);
    settle();
    // The editor is fetched again, as the earlier pointer belongs to the one just cancelled.
    editor = page->loanEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->draft().isNew);
    EXPECT_EQ(editor->draft().id, withRule.id);
    EXPECT_TRUE(editor->draft().createRecurring);
    EXPECT_EQ(editor->principalField()->text(), QStringLiteral("1000"));
    EXPECT_EQ(editor->rateField()->text(), QStringLiteral("0"));
}

} // namespace

TEST_F(WealthViewTest, ALongNameGivesWayAndEveryControlStaysInViewNamingItsRow)
{
    // The name opens with 70 letters without a space, so its start cannot be broken at a word;
    // with the rest it comes to 122 characters.
    const std::string longName = std::string(70, 'M') + " prestito per la ristrutturazione della casa al mare";
    ASSERT_GE(longName.size(), 110u);
    LedgerData book;
    Loan loan = yearLoan();
    loan.name = longName;
    book.loans.push_back(loan);
    book.assets.push_back(asset(longName, {{calendar.date(2026, 2, 1, 12), "245000"}}));
    auto model = modelWith(book);
    auto page = makePage(*model);
    page->resize(560, 900);
    settle();

    const QWidget* viewport = page->findChild<QScrollArea*>()->viewport();
    // Only the horizontal extent is checked, since a control may lie further down the scrolled
    // page. QRect::right() is left + width - 1, hence the strict comparison: in a viewport 560
    // wide, a control 60 wide at x = 500 ends at 559 and passes, and one at 501 fails.
    const auto inView = [&](const QWidget* control) {
        const QRect area(control->mapTo(viewport, QPoint(0, 0)), control->size());
        return control->isVisibleTo(page.get()) && area.left() >= 0 && area.right() < viewport->width();
    };
    ASSERT_EQ(page->loanRows().size(), 1u);
    ASSERT_EQ(page->assetRows().size(), 1u);
    const ui::LoanRow* loanRow = page->loanRows()[0];
    const ui::AssetRow* assetRow = page->assetRows()[0];
    const std::vector<const QWidget*> controls {page->newLoanButton(), page->newAssetButton(), page->chart(),
        loanRow->instalmentLabel(), loanRow->editButton(), loanRow->deleteButton(), assetRow->valueLabel(),
        assetRow->valuateButton(), assetRow->editButton(), assetRow->deleteButton()};
    for (const QWidget* control : controls)
        EXPECT_TRUE(inView(control)) << control->objectName().toStdString();

    // The names are cut short on screen and whole for a screen reader and in the tooltip.
    const QString name = QString::fromStdString(longName);
    for (const ui::ElidedLabel* label : {loanRow->nameLabel(), assetRow->nameLabel()}) {
        EXPECT_TRUE(label->isElided());
        EXPECT_EQ(label->text(), name);
        EXPECT_TRUE(label->toolTip().contains(QStringLiteral("prestito per la ristrutturazione")));
    }
    // The accessible names carry the whole name, not the shortened one, so that buttons with the
    // same action can be told apart from row to row.
    EXPECT_EQ(loanRow->editButton()->accessibleName(), QStringLiteral("Modifica «%1»").arg(name));
    EXPECT_EQ(loanRow->deleteButton()->accessibleName(), QStringLiteral("Elimina «%1»").arg(name));
    EXPECT_EQ(assetRow->valuateButton()->accessibleName(), QStringLiteral("Aggiorna valore di «%1»…").arg(name));
    EXPECT_EQ(assetRow->accessibleName(), name + QStringLiteral(", ") + ui::fmt::euro(dec("245000")));
    EXPECT_EQ(page->tile(Tile::assets)->accessibleName(), QStringLiteral("Beni, ") + ui::fmt::euro(dec("245000")));

    // Given room again, the whole name shows.
    page->resize(2400, 900);
    // The labels learn their new width only once the pending layout events have run.
    settle();
    EXPECT_FALSE(page->assetRows()[0]->nameLabel()->isElided());
}

namespace {

// The window as its own repaints left it, against the page painted afresh: the page repaints only what
// changed and moved, and nothing stale may stay behind.
void expectRepaintedAsFresh(QWidget& page)
{
    // processEvents() alone does not reliably run deleteLater() here, outside a running event
    // loop, so the deferred deletions are sent explicitly. Removing a widget can post new layout
    // and paint events, hence several rounds.
    for (int i = 0; i < 3; ++i) {
        test::WealthTest::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The window's pixels must be read before page.grab(), which paints the page anew. Both images
    // are brought to one format because QImage's comparison treats images of different formats as
    // unequal.
    const QImage shown = page.screen()->grabWindow(page.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A size mismatch stops this helper with its own message, but not the calling test, which goes
    // on to its next step.
    ASSERT_EQ(shown.size(), fresh.size());
    EXPECT_TRUE(shown == fresh);
}

TEST_F(WealthViewTest, TheWindowShowsThePageAsAFreshPaintAfterRowsComeGoAndUnfold)
{
    LedgerData book;
    // The three loans share a name and figures but get random ids, so they count as separate rows.
    for (int i = 0; i < 3; ++i)
        book.loans.push_back(yearLoan());
    for (const char* name : {"Auto", "Casa", "Moto", "Barca"})
        book.assets.push_back(asset(name, {{calendar.date(2026, 2, 1, 12), "12000"}}));
    auto model = modelWith(book);
    auto page = makePage(*model);
    expectRepaintedAsFresh(*page);

    // `book` is the test's own copy, so it still holds "Casa" after the model has dropped it;
    // saving that copy at the end brings the row back.
    model->deleteAsset(book.assets[1].id);
    expectRepaintedAsFresh(*page);
    ui::LoanRow* first = page->loanRows().front();
    first->setShowsSchedule(true);
    expectRepaintedAsFresh(*page);
    first->setShowsSchedule(false);
    expectRepaintedAsFresh(*page);
    model->saveAsset(book.assets[1]);
    expectRepaintedAsFresh(*page);
}

// Unfolding the last plan grows the loans card: the rows above keep what they drew, their bars included.
// Folding it again leaves the page as a fresh paint.
TEST_F(WealthViewTest, AGrowingCardLeavesTheRowsAboveAsTheyWere)
{
    LedgerData book;
    for (int i = 0; i < 4; ++i)
        book.loans.push_back(yearLoan());
    book.assets.push_back(asset("Auto", {{calendar.date(2026, 2, 1, 12), "12000"}}));
    auto model = modelWith(book);
    auto page = makePage(*model);
    // This also lets the first paints finish before the counter is installed, so they are not
    // counted.
    expectRepaintedAsFresh(*page);
    const std::vector<ui::LoanRow*> rows = page->loanRows();
    test::PaintCounter above;
    // With four loans the filters sit on rows 0 to 2, leaving out the last one, which is meant to
    // repaint. An event filter sees only its own object's events, so each bar needs one besides
    // its row.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        rows[i]->installEventFilter(&above);
        rows[i]->bar()->installEventFilter(&above);
    }
    rows.back()->setShowsSchedule(true);
    // Only events are run here: the fresh-paint check would itself paint the rows, so the count
    // has to be read before it.
    for (int i = 0; i < 3; ++i)
        test::WealthTest::settle();
    EXPECT_EQ(above.paints, 0);
    // Grabbing the page paints it all again.
    expectRepaintedAsFresh(*page);
    rows.back()->setShowsSchedule(false);
    expectRepaintedAsFresh(*page);
}

// The figures follow the clock: a page shown again in a later minute takes them again, one shown again
// in the same minute keeps what it shows.
TEST_F(WealthViewTest, APageShownAgainTakesTheFiguresAtTheTimeItComesIntoView)
{
    LedgerData book;
    // At the starting clock, 15 March 10:30, the valuation of 16 March at 09:00 is still to come,
    // so the tile shows 500 and not 800.
    book.assets.push_back(asset("Auto", {{calendar.date(2026, 3, 1, 12), "500"}, {calendar.date(2026, 3, 16, 9), "800"}}));
    auto model = modelWith(book);
    auto page = makePage(*model);
    EXPECT_EQ(page->tile(Tile::assets)->shownAmount(), ui::fmt::euro(dec("500")));

    page->hide();
    // 10:30:20 is still the same minute as the first showing.
    clock = clock + std::chrono::seconds(20);
    page->show();
    settle();
    EXPECT_EQ(page->tile(Tile::assets)->shownAmount(), ui::fmt::euro(dec("500")));

    page->hide();
    // Now past 09:00 on the 16th, so the second valuation counts. The clock is moved while the
    // page is hidden, and showing it is the only thing that can prompt the new figure, as the book
    // has not changed.
    clock = calendar.date(2026, 3, 16, 10);
    page->show();
    settle();
    EXPECT_EQ(page->tile(Tile::assets)->shownAmount(), ui::fmt::euro(dec("800")));
}

} // namespace
