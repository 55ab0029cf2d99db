// The categorisation rules page: order of precedence changed with the arrows (buttons and Ctrl+Up or
// Ctrl+Down) and their enabled states, deletion at once, the placeholder, and applying the rules with
// the alert that counts the movements moved (0 the second time; transfers never touched).

#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/rule_editor.h"
#include "app/ui/organisation/rule_list_model.h"
#include "app/ui/organisation/rule_row_delegate.h"
#include "app/ui/organisation/rules_view.h"
#include "app/ui/widgets/empty_state_view.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QAbstractItemModelTester>
#include <QMessageBox>
#include <QPushButton>
#include <map>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Works the rules page with keys and clicks, and checks the order of the rules both as shown
// (`shownIDs`, from the list model) and as saved (`idsOnDisk`, from the book). One test moves and
// deletes three rules down to none, reading the state of the arrows through the list's delegate.
// Another applies the rules to six movements and follows them to the saved book. The last starts
// without a book and opens the editor from the two buttons that add a rule.
class RulesViewTest : public test::OrganisationTest {
public:
    static CategoryRule rule(const char* pattern, const char* category) { return {Uuid::random(), pattern, category}; }

    std::vector<Uuid> idsOnDisk(LedgerViewModel& model) const
    {
        // Saving goes through `disk()`, so reading the book before it is idle could give the order
        // from before the last change.
        model.disk().waitUntilIdle();
        std::vector<Uuid> ids;
        for (const CategoryRule& r : bookOnDisk().categoryRules)
            ids.push_back(r.id);
        return ids;
    }

    static std::vector<Uuid> shownIDs(ui::RulesView& page)
    {
        std::vector<Uuid> ids;
        for (int i = 0; i < page.listModel()->rowCount(); ++i)
            ids.push_back(page.listModel()->ruleAt(i).id);
        return ids;
    }

    // Which of the row's arrows are enabled: up, down.
    static std::pair<bool, bool> arrows(ui::RulesView& page, int row)
    {
        const auto actions = page.list()->actionsDelegate()->actions(page.listModel()->index(row, 0));
        // The delegate's first two actions are up and down, in that order.
        return {actions[0].enabled, actions[1].enabled};
    }

    // GoogleTest makes a new fixture for each test, so these three rules get new ids every time;
    // the expected orders are written in terms of them.
    CategoryRule a = rule("esselunga", "spesa");
    CategoryRule b = rule("netflix", "abbonamenti");
    CategoryRule c = rule("rimborso", "stipendio");
};

TEST_F(RulesViewTest, ArrowsMoveARuleAndAreDisabledAtTheEnds)
{
    LedgerData book;
    book.categoryRules = {a, b, c};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RulesView>(*model, window);
    // Watches the model's signals from here on and aborts the test if a move or removal is
    // announced in a way that breaks the rules for Qt models.
    QAbstractItemModelTester tester(page->listModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_FALSE(page->showsEmptyState());
    EXPECT_EQ(arrows(*page, 0), std::make_pair(false, true));
    EXPECT_EQ(arrows(*page, 1), std::make_pair(true, true));
    EXPECT_EQ(arrows(*page, 2), std::make_pair(true, false));

    // Ctrl+Down twice on the first rule takes it to the end; it stays the current row.
    ui::ActionListView* list = page->list();
    list->setFocus();
    list->setCurrentIndex(page->listModel()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    // From a, b, c the first press gives b, a, c and this one b, c, a. It acts on the current row,
    // so that row has to follow the rule from 0 to 1; had it stayed at 0, the second press would
    // bring back a, b, c.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    settle();
    EXPECT_EQ(shownIDs(*page), (std::vector<Uuid> {b.id, c.id, a.id}));
    EXPECT_EQ(idsOnDisk(*model), (std::vector<Uuid> {b.id, c.id, a.id}));
    EXPECT_EQ(list->currentIndex().row(), 2);
    // Past the end nothing moves (the arrow is disabled).
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    settle();
    EXPECT_EQ(shownIDs(*page), (std::vector<Uuid> {b.id, c.id, a.id}));

    // The up button of the middle row, clicked.
    const QRect row = list->visualRect(page->listModel()->index(1, 0));
    // `visualRect` answers in the coordinates of the viewport, so the click goes there and not to
    // the list itself. The middle rule moves up: b, c, a becomes c, b, a.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, ui::RowActionsDelegate::buttonRect(row, 4, 0).center());
    settle();
    EXPECT_EQ(idsOnDisk(*model), (std::vector<Uuid> {c.id, b.id, a.id}));

    // Deleting the first rule at once: the next one becomes first and loses its up arrow.
    list->setCurrentIndex(page->listModel()->index(0, 0));
    // Removes c and leaves b, a, with no question to answer on the way.
    QTest::keyClick(list, Qt::Key_Delete);
    settle();
    EXPECT_EQ(idsOnDisk(*model), (std::vector<Uuid> {b.id, a.id}));
    EXPECT_EQ(arrows(*page, 0), std::make_pair(false, true));
    list->setCurrentIndex(page->listModel()->index(1, 0));
    // This time the last row goes. What is left is b, at once the first and the last.
    QTest::keyClick(list, Qt::Key_Delete);
    settle();
    // A single rule has neither arrow.
    EXPECT_EQ(arrows(*page, 0), std::make_pair(false, false));
    list->setCurrentIndex(page->listModel()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Delete);
    settle();
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_TRUE(idsOnDisk(*model).empty());
}

TEST_F(RulesViewTest, ApplyingSaysHowManyMovedThenZeroAndLeavesTransfersAlone)
{
    LedgerData book;
    book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt},
        {"carta", "Carta", "creditcard", dec("0"), std::nullopt}};
    // Takes the movement by value and gives back a copy with the text, so it can wrap the helpers
    // that build movements.
    auto note = [](Transaction t, const char* text) {
        t.note = text;
        return t;
    };
    // Matches two rules: "milano", which stands first but whose category is gone, and "esselunga".
    // It ends in "spesa", so the unusable rule does not keep a later one from applying. It also
    // shows that letter case does not matter and that the pattern may be just a part of the text.
    book.transactions.push_back(note(expense("30", march(2), "altre-uscite"), "ESSELUNGA Milano"));
    // On the second account and in another month, so applying the rules is not limited to the main
    // account or to March.
    book.transactions.push_back(note(expense("9", february(2), "altre-uscite", "carta"), "Netflix.com"));
    book.transactions.push_back(note(income("50", march(3), "altre-entrate"), "rimborso spese"));
    // Already categorised, a transfer, and an income whose text matches an expense rule: none moves.
    book.transactions.push_back(note(expense("12", march(4), "svago"), "esselunga"));
    // The text matches the rule for "spesa", yet a transfer has to keep its own category.
    book.transactions.push_back(note(transfer("100", march(5), "principale", "carta"), "esselunga"));
    // "netflix" leads to an expense category, which an income cannot take.
    book.transactions.push_back(note(income("5", march(6), "altre-entrate"), "netflix"));
    // A rule whose category is gone moves nothing.
    book.categoryRules = {rule("milano", "custom-gone"), a, b, c};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RulesView>(*model, window);
    EXPECT_EQ(page->listModel()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
        QString::fromUtf8("«milano», Senza categoria"));

    page->applyButton()->click();
    QMessageBox* alert = page->appliedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Regole applicate"));
    // The three are 30 to "spesa", 9 to "abbonamenti" and 50 to "stipendio". They start in
    // "altre-uscite" or "altre-entrate"; the 12 already in "svago" stays there although its text
    // matches.
    EXPECT_EQ(alert->text(), QStringLiteral("Movimenti spostati in una nuova categoria: 3."));
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    QTest::keyClick(alert, Qt::Key_Return);
    settle();
    // Return closes the alert, and the page then no longer answers with one; the second
    // application below has to bring up its own.
    EXPECT_FALSE(page->appliedAlert());

    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    EXPECT_EQ(disk, model->ledger());
    // Each movement by its amount.
    const std::map<std::string, std::string> categories {{"30", "spesa"}, {"9", "abbonamenti"}, {"50", "stipendio"},
        {"12", "svago"}, {"100", "giroconto"}, {"5", "altre-entrate"}};
    // The loop checks only the movements it finds, so the count comes first to catch one that was
    // lost.
    ASSERT_EQ(disk.transactions.size(), 6u);
    for (const Transaction& t : disk.transactions) {
        SCOPED_TRACE(t.note);
        EXPECT_EQ(t.categoryID, categories.at(t.amount.toString()));
        EXPECT_EQ(t.isTransfer(), t.amount == dec("100"));
    }

    page->applyButton()->click();
    ASSERT_TRUE(page->appliedAlert());
    // The three moved before have left the categories they could be moved from, so nothing is
    // counted now. The alert comes up all the same.
    EXPECT_EQ(page->appliedAlert()->text(), QStringLiteral("Movimenti spostati in una nuova categoria: 0."));
}

TEST_F(RulesViewTest, AnEmptyBookShowsThePlaceholderAndBothButtonsOpenANewRule)
{
    // No book is written beforehand, so the page opens with no rules.
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RulesView>(*model, window);
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_EQ(page->emptyState()->accessibleName(), QStringLiteral("Nessuna regola"));
    // Cancelling leaves the book without rules, so the second button is tried from the same empty
    // page as the first.
    for (QPushButton* button : {page->emptyNewButton(), page->newButton()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        button->click();
        ui::RuleEditor* editor = page->editor();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->draft().categoryID, "spesa");
        EXPECT_TRUE(editor->draft().isNew);
        editor->cancelButton()->click();
        settle();
        EXPECT_FALSE(page->editor());
    }
    // Opening and cancelling twice must not leave an unfinished rule in the book.
    EXPECT_TRUE(model->ledger().categoryRules.empty());
}

} // namespace
