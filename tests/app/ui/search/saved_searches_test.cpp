// Saved searches from the search page: the "Azioni" menu on the plain page and on a saved search,
// saving (trimmed, selected, on disk) and refusing a blank name, saving as new, updating, deleting,
// moving between saved searches, and exporting the rows shown under a safe file name.

#include "app/ui/search/actions_menu_button.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_name_dialog.h"
#include "app/ui/search/search_results_view.h"
#include "app/ui/widgets/day_field.h"
#include "tests/app/ui/search/search_test_support.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace orvanta;

namespace {

using test::choose;

class SavedSearchesTest : public test::SearchPageTest {
public:
    // The texts of the menu's entries as shown, "-" for a divider.
    static QStringList entries(const ui::SearchContent& content)
    {
        QStringList texts;
        for (QAction* action : content.actionsMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->iconText());
        return texts;
    }

    static QAction* entry(const ui::SearchContent& content, const char* name)
    {
        return content.actionsMenu()->findChild<QAction*>(QLatin1String(name));
    }

    // Saves through the naming prompt with the text typed over whatever it held.
    static void nameAndSave(ui::SearchContent& content, const QString& name)
    {
        ui::SearchNameDialog* prompt = content.namingPrompt();
        ASSERT_TRUE(prompt);
        prompt->nameField()->clear();
        type(prompt->nameField(), name);
        prompt->saveButton()->click();
        settle();
    }
};

TEST_F(SavedSearchesTest, TheMenuOffersSavingOnThePlainPageAndUpdatingOnASavedSearch)
{
    const SavedSearch search = saved("Casa & Auto", {});
    LedgerData data = book();
    data.savedSearches = {search};
    ui::SearchView* page = showOn(data);
    EXPECT_EQ(entries(*page->content()), (QStringList {"Salva la ricerca…", "-", "Esporta i risultati in CSV…"}));

    model->setSidebarSelection(SidebarItem::savedSearch(search.id));
    settle();
    EXPECT_EQ(entries(*page->content()),
        (QStringList {"Aggiorna «Casa & Auto»", "Salva come nuova…", "-", "Elimina la ricerca", "-",
            "Esporta i risultati in CSV…"}));
}

// "Azioni" is the shared menu button: its arrow drawn beside the icon and label (not Qt's corner arrow
// under them), heard as "Azioni" with the menu's entries under it, and opened from the keyboard or the
// bus without waiting inside the menu, its first entry chosen.
TEST_F(SavedSearchesTest, TheActionsButtonIsAMenuButtonHeardAsAzioni)
{
    ui::SearchContent* content = showOn(book())->content();
    ui::MenuButton* button = content->filters()->actionsButton();
    ASSERT_TRUE(qobject_cast<ui::MenuButton*>(button));
    EXPECT_EQ(button->menu(), content->actionsMenu());

    // Columns holding ink against the face: the last run is the arrow, apart from the label and
    // centred on it.
    const QImage image = button->grab().toImage();
    const QColor face = image.pixelColor(3, image.height() / 2);
    const auto inked = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return std::abs(c.lightness() - face.lightness()) > 60;
    };
    std::vector<std::pair<int, int>> runs;
    for (int x = 3; x < image.width() - 3; ++x) {
        bool ink = false;
        for (int y = 3; y < image.height() - 3 && !ink; ++y)
            ink = inked(x, y);
        if (!ink)
            continue;
        if (!runs.empty() && runs.back().second >= x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    ASSERT_GE(runs.size(), 2u);
    const auto arrow = runs.back();
    EXPECT_LE(arrow.second - arrow.first + 1, 10);
    EXPECT_GE(arrow.first - runs[runs.size() - 2].second, 3);
    int top = image.height();
    int bottom = -1;
    for (int x = arrow.first; x <= arrow.second; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (inked(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_LE(std::abs((top + bottom) / 2 - image.height() / 2), 3);

    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Azioni"));
    ASSERT_EQ(reader->childCount(), 1);
    QAccessibleInterface* menu = reader->child(0);
    ASSERT_TRUE(menu);
    QStringList heard;
    for (int i = 0; i < menu->childCount(); ++i)
        if (const QString name = menu->child(i)->text(QAccessible::Name); !name.isEmpty())
            heard << name;
    EXPECT_EQ(heard, (QStringList {"Salva la ricerca…", "Esporta i risultati in CSV…"}));

    // From the bus: answered at once, the menu up on the next turn.
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(content->actionsMenu()->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(content->actionsMenu()->isVisible());
    content->actionsMenu()->hide();
    // From the keyboard: up without waiting, its first entry chosen.
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_TRUE(content->actionsMenu()->isVisible());
    EXPECT_EQ(content->actionsMenu()->activeAction(), entry(*content, "saveSearchAction"));
    content->actionsMenu()->hide();
}

TEST_F(SavedSearchesTest, SavingStoresTheTrimmedNameAndShowsTheNewSearch)
{
    ui::SearchView* page = showOn(book());
    type(page->content()->filters()->searchField(), QStringLiteral("pane"));
    settle();

    entry(*page->content(), "saveSearchAction")->trigger();
    nameAndSave(*page->content(), QStringLiteral("  Spesa di casa "));
    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.savedSearches.size(), 1u);
    const SavedSearch& stored = disk.savedSearches.front();
    EXPECT_EQ(stored.name, "Spesa di casa");
    EXPECT_EQ(stored.filter.text, "pane");
    EXPECT_EQ(model->sidebarSelection(), SidebarItem::savedSearch(stored.id));
    EXPECT_EQ(page->content()->savedSearchID(), stored.id);
    EXPECT_EQ(page->content()->filter().text, "pane");
}

TEST_F(SavedSearchesTest, ABlankNameGoesToTheAlertAndTheTextWaitsForTheNextPrompt)
{
    ui::SearchView* page = showOn(book());
    entry(*page->content(), "saveSearchAction")->trigger();
    nameAndSave(*page->content(), QStringLiteral("   "));
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Scrivi un nome per la ricerca."));
    EXPECT_TRUE(model->ledger().savedSearches.empty());
    EXPECT_EQ(model->sidebarSelection(), SidebarItem(SidebarItem::Page::search));

    entry(*page->content(), "saveSearchAction")->trigger();
    ASSERT_TRUE(page->content()->namingPrompt());
    EXPECT_EQ(page->content()->namingPrompt()->nameField()->text(), QStringLiteral("   "));
    // The prompt opens with its text chosen: typing replaces it, and "Annulla" keeps what was typed.
    type(page->content()->namingPrompt()->nameField(), QStringLiteral("Bollette"));
    page->content()->namingPrompt()->cancelButton()->click();
    settle();
    EXPECT_EQ(page->content()->pendingName(), QStringLiteral("Bollette"));
    EXPECT_TRUE(model->ledger().savedSearches.empty());
}

TEST_F(SavedSearchesTest, UpdatingKeepsTheWorkingStateAndSavingAsNewLeavesTheFirstAlone)
{
    TransactionFilter incomeOnly;
    incomeOnly.kind = TransactionKind::income;
    const SavedSearch first = saved("Entrate", incomeOnly);
    const SavedSearch other = saved("Regali", {});
    LedgerData data = book();
    data.savedSearches = {first, other};
    ui::SearchView* page = showOn(data, SidebarItem::savedSearch(first.id));
    ui::SearchContent* content = page->content();
    EXPECT_EQ(content->filter(), incomeOnly);

    // The reset and a text, then the update: stored in place under the same name.
    content->filters()->resetButton()->click();
    type(content->filters()->searchField(), QStringLiteral("sti"));
    settle();
    entry(*content, "updateSearchAction")->trigger();
    settle();
    EXPECT_EQ(page->content(), content);
    EXPECT_EQ(content->filters()->searchField()->text(), QStringLiteral("sti"));
    model->disk().waitUntilIdle();
    Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.savedSearches.size(), 2u);
    EXPECT_EQ(disk.savedSearches[0].id, first.id);
    EXPECT_EQ(disk.savedSearches[0].name, "Entrate");
    EXPECT_EQ(disk.savedSearches[0].filter.text, "sti");
    EXPECT_FALSE(disk.savedSearches[0].filter.kind);

    // Another saved search seeds its own criteria; coming back seeds the stored ones.
    model->setSidebarSelection(SidebarItem::savedSearch(other.id));
    settle();
    // The same screen, seeded again.
    EXPECT_EQ(page->content(), content);
    EXPECT_TRUE(page->content()->filter().isEmpty());
    model->setSidebarSelection(SidebarItem::savedSearch(first.id));
    settle();
    content = page->content();
    EXPECT_EQ(content->filter().text, "sti");

    choose(content->filters()->kindPicker(), QStringLiteral("Uscite"));
    entry(*content, "saveAsNewAction")->trigger();
    ASSERT_TRUE(content->namingPrompt());
    EXPECT_EQ(content->namingPrompt()->nameField()->text(), QString());
    nameAndSave(*content, QStringLiteral("Entrate"));
    model->disk().waitUntilIdle();
    disk = bookOnDisk();
    ASSERT_EQ(disk.savedSearches.size(), 3u);
    EXPECT_EQ(disk.savedSearches[0].filter.kind, std::nullopt);
    const SavedSearch& copy = disk.savedSearches[2];
    EXPECT_EQ(copy.name, "Entrate"); // two searches may share a name
    EXPECT_NE(copy.id, first.id);
    EXPECT_EQ(copy.filter.kind, TransactionKind::expense);
    EXPECT_EQ(copy.filter.text, "sti");
    EXPECT_EQ(model->sidebarSelection(), SidebarItem::savedSearch(copy.id));
    EXPECT_EQ(page->content()->savedSearchID(), copy.id);
}

TEST_F(SavedSearchesTest, DeletingTheShownSearchReturnsToThePlainPage)
{
    const SavedSearch search = saved("Cene", {});
    LedgerData data = book();
    data.savedSearches = {search};
    ui::SearchView* page = showOn(data, SidebarItem::savedSearch(search.id));
    entry(*page->content(), "deleteSearchAction")->trigger();
    settle();
    EXPECT_EQ(model->sidebarSelection(), SidebarItem(SidebarItem::Page::search));
    EXPECT_FALSE(page->content()->savedSearchID());
    EXPECT_TRUE(page->content()->filter().isEmpty());
    model->disk().waitUntilIdle();
    EXPECT_TRUE(bookOnDisk().savedSearches.empty());
}

// Whatever a user left on the page (criteria, bounds, a chosen row, an open prompt) is gone when they
// come back from another page: the plain page opens on the default criteria, a saved search on its
// stored ones, and the rows are those of the book now.
TEST_F(SavedSearchesTest, ComingBackFromAnotherPageOpensTheSearchAsNew)
{
    TransactionFilter incomeOnly;
    incomeOnly.kind = TransactionKind::income;
    const SavedSearch stored = saved("Entrate", incomeOnly);
    LedgerData data = book();
    data.savedSearches = {stored};
    ui::SearchView* page = showOn(data);
    ui::SearchContent* content = page->content();

    for (const SidebarItem& visit : {SidebarItem(SidebarItem::Page::search), SidebarItem::savedSearch(stored.id)}) {
        SCOPED_TRACE(visit.isSavedSearch() ? "saved search" : "plain page");
        model->setSidebarSelection(visit);
        settle();
        ui::SearchFilterBar* bar = content->filters();
        // A row chosen, then criteria that keep it, a bound, and the naming prompt left open.
        content->resultsView()->selectRow(0);
        type(bar->searchField(), QStringLiteral("e"));
        choose(bar->periodPicker(), QStringLiteral("Dal… al…"));
        type(bar->minField(), QStringLiteral("5"));
        settle();
        entry(*content, visit.isSavedSearch() ? "saveAsNewAction" : "saveSearchAction")->trigger();
        ASSERT_TRUE(content->namingPrompt());
        type(content->namingPrompt()->nameField(), QStringLiteral("Bozza"));
        ASSERT_FALSE(content->selection().empty());

        model->setSidebarSelection(SidebarItem(SidebarItem::Page::charts));
        settle();
        const Uuid fresh = Uuid::random();
        model->applyChange([&](Ledger& book) {
            book.addTransaction(movement(fresh, TransactionKind::income, "9", day(2026, 3, 14), "stipendio", "Rimborso"));
        });
        model->setSidebarSelection(visit);
        settle();

        ASSERT_EQ(page->content(), content);
        const TransactionFilter expected = visit.isSavedSearch() ? incomeOnly : TransactionFilter {};
        EXPECT_EQ(content->filter(), expected);
        EXPECT_EQ(bar->searchField()->text(), QString());
        EXPECT_EQ(bar->periodPicker()->currentText(), QStringLiteral("Sempre"));
        EXPECT_FALSE(bar->startField()->isVisibleTo(page));
        EXPECT_EQ(bar->minField()->text(), QString());
        EXPECT_EQ(bar->kindPicker()->currentText(),
            visit.isSavedSearch() ? QStringLiteral("Entrate") : QStringLiteral("Entrate e uscite"));
        EXPECT_EQ(bar->resetButton()->isVisibleTo(page), visit.isSavedSearch());
        EXPECT_FALSE(content->namingPrompt());
        EXPECT_EQ(content->pendingName(), visit.isSavedSearch() ? QStringLiteral("Entrate") : QString());
        EXPECT_TRUE(content->selection().empty());
        EXPECT_FALSE(content->resultsView()->selectionModel()->hasSelection());
        std::vector<Uuid> found;
        for (const Transaction& t : model->search(expected))
            found.push_back(t.id);
        EXPECT_EQ(shownIDs(*content), found);
        const std::vector<Uuid> shown = shownIDs(*content);
        EXPECT_NE(std::find(shown.begin(), shown.end(), fresh), shown.end());
    }
}

struct ExportCase {
    const char* name; // none: the plain page
    const char* fileName;
};

TEST_F(SavedSearchesTest, ExportingHandsTheShownRowsUnderASafeName)
{
    TransactionFilter expenses;
    expenses.kind = TransactionKind::expense;
    const ExportCase cases[] = {{nullptr, "Orvanta ricerca"}, {"Spese 2025/26", "Orvanta Spese 2025-26"},
        {"Casa & Auto", "Orvanta Casa & Auto"}};
    for (const ExportCase& c : cases) {
        LedgerData data = book();
        std::optional<SavedSearch> search;
        if (c.name) {
            search = saved(c.name, expenses);
            data.savedSearches = {*search};
        }
        ui::SearchView* page
            = showOn(data, search ? SidebarItem::savedSearch(search->id) : SidebarItem(SidebarItem::Page::search));
        entry(*page->content(), "exportAction")->trigger();
        ASSERT_TRUE(model->exportRequest());
        EXPECT_EQ(model->exportRequest()->fileName, c.fileName);
        // One line per shown row under the header.
        const std::string& text = model->exportRequest()->document.text;
        const auto lines = std::count(text.begin(), text.end(), '\n');
        EXPECT_EQ(lines, page->content()->results()->rowCount() + 1) << c.fileName;
        EXPECT_EQ(page->content()->results()->rowCount(), search ? 4 : 5);
    }
}

} // namespace
