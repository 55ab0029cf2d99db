// Saved searches from the search page: the "Azioni" menu on the plain page and on a saved search,
// saving (trimmed, selected, on disk) and refusing a blank name, saving as new, updating, deleting,
// moving between saved searches, and exporting the rows shown under a safe file name.

#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_name_dialog.h"
#include "tests/app/ui/search/search_test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace orvanta;

namespace {

void choose(QComboBox* picker, const QString& text)
{
    const int index = picker->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    picker->setCurrentIndex(index);
}

class SavedSearchesTest : public test::SearchTest {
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
    writeBook(data);
    auto model = makeModel();
    QWidget window;
    ui::SearchView* page = show(*model, window);
    EXPECT_EQ(entries(*page->content()), (QStringList {"Salva la ricerca…", "-", "Esporta i risultati in CSV…"}));

    model->setSidebarSelection(SidebarItem::savedSearch(search.id));
    settle();
    EXPECT_EQ(entries(*page->content()),
        (QStringList {"Aggiorna «Casa & Auto»", "Salva come nuova…", "-", "Elimina la ricerca", "-",
            "Esporta i risultati in CSV…"}));
}

TEST_F(SavedSearchesTest, SavingStoresTheTrimmedNameAndShowsTheNewSearch)
{
    writeBook(book());
    auto model = makeModel();
    QWidget window;
    ui::SearchView* page = show(*model, window);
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
    writeBook(book());
    auto model = makeModel();
    QWidget window;
    ui::SearchView* page = show(*model, window);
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
    writeBook(data);
    auto model = makeModel();
    QWidget window;
    ui::SearchView* page = show(*model, window, SidebarItem::savedSearch(first.id));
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
    EXPECT_NE(page->content(), content);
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
    writeBook(data);
    auto model = makeModel();
    QWidget window;
    ui::SearchView* page = show(*model, window, SidebarItem::savedSearch(search.id));
    entry(*page->content(), "deleteSearchAction")->trigger();
    settle();
    EXPECT_EQ(model->sidebarSelection(), SidebarItem(SidebarItem::Page::search));
    EXPECT_FALSE(page->content()->savedSearchID());
    EXPECT_TRUE(page->content()->filter().isEmpty());
    model->disk().waitUntilIdle();
    EXPECT_TRUE(bookOnDisk().savedSearches.empty());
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
        writeBook(data);
        auto model = makeModel();
        QWidget window;
        ui::SearchView* page = show(
            *model, window, search ? SidebarItem::savedSearch(search->id) : SidebarItem(SidebarItem::Page::search));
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
