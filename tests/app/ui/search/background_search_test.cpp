// Criteria typed on a large book: searched on the worker, the keystroke never waits for the search, an
// answer that newer criteria or a newer book made moot is never shown, and what settles is the list the
// model's own search gives.

#include "app/ui/search/result_totals.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/widgets/empty_state_view.h"
#include "tests/app/ui/search/search_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace orvanta;

namespace {

class BackgroundSearchTest : public test::SearchTest {
public:
    static constexpr std::size_t size = ui::SearchContent::backgroundSearchThreshold + 500;

    // Notes that share prefixes, so each letter typed changes the results: "Pane …", "Pasta …", "Spesa …".
    LedgerData largeBook() const
    {
        LedgerData data;
        data.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt}};
        const char* notes[] = {"Pane", "Pasta", "Spesa", "Spese condominio", "Regalo"};
        for (std::size_t i = 0; i < size; ++i) {
            const std::string note = std::string(notes[i % 5]) + " " + std::to_string(i);
            data.transactions.push_back(movement(Uuid::random(), TransactionKind::expense, "1.25",
                day(2025, 1 + static_cast<int>(i % 12), 1 + static_cast<int>(i % 28)), "spesa", note.c_str()));
        }
        return data;
    }

    // The search page made in a window not shown yet, as the shell makes it ahead of its first visit.
    static ui::SearchView* makePage(LedgerViewModel& model, QWidget& window)
    {
        model.setSidebarSelection(SidebarItem(SidebarItem::Page::search));
        return new ui::SearchView(model, &window);
    }

    static void waitForAnswer(ui::SearchContent& content)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !content.isSearching(); }, 60'000));
        settle();
    }

    // The list the model's own search gives for the criteria shown, in order.
    static std::vector<Uuid> searchedIDs(LedgerViewModel& model, const ui::SearchContent& content)
    {
        std::vector<Uuid> ids;
        for (const Transaction& t : model.search(content.filter()))
            ids.push_back(t.id);
        return ids;
    }
};

TEST_F(BackgroundSearchTest, AKeystrokeLeavesTheRowsShownAndOnlyTheNewestCriteriaAreAnswered)
{
    writeBook(largeBook());
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    ASSERT_EQ(content->results()->rowCount(), static_cast<int>(size));
    QSignalSpy resets(content->results(), &QAbstractItemModel::modelReset);

    QLineEdit* field = content->filters()->searchField();
    type(field, QStringLiteral("zzz"));
    // The keystroke's own turn: the field shows the letters, the rows stay until the answer, and so does
    // "Azzera i filtri" (shown now, it would make the letter's repaint wait on the X server).
    QCoreApplication::sendPostedEvents(content, QEvent::MetaCall);
    QPushButton* reset = content->filters()->resetButton();
    EXPECT_EQ(field->text(), QStringLiteral("zzz"));
    EXPECT_EQ(content->results()->rowCount(), static_cast<int>(size));
    EXPECT_TRUE(content->isSearching());
    EXPECT_FALSE(reset->isVisible());

    // Newer criteria before the first answer was taken: only theirs is ever shown.
    field->clear();
    type(field, QStringLiteral("pas"));
    waitForAnswer(*content);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(content->results()->rowCount(), static_cast<int>(size / 5));
    EXPECT_EQ(shownIDs(*content), searchedIDs(*model, *content));
    EXPECT_EQ(content->totals()->countLabel()->text(), QStringLiteral("1.100 movimenti"));
    EXPECT_TRUE(reset->isVisible());

    // Emptied, the field's answer takes the button away again.
    field->clear();
    waitForAnswer(*content);
    EXPECT_FALSE(reset->isVisible());
}

struct TypingCase {
    const char* name;
    std::vector<QString> keys; // letters typed, or "\b" for Backspace
};

class BackgroundSearchTypingTest : public BackgroundSearchTest, public ::testing::WithParamInterface<TypingCase> { };

TEST_P(BackgroundSearchTypingTest, EachSettledListIsTheModelsOwnSearch)
{
    writeBook(largeBook());
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    QLineEdit* field = content->filters()->searchField();
    field->setFocus();
    for (const QString& key : GetParam().keys) {
        if (key == QStringLiteral("\b"))
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            type(field, key);
        waitForAnswer(*content);
        SCOPED_TRACE(field->text().toStdString());
        EXPECT_EQ(shownIDs(*content), searchedIDs(*model, *content));
        EXPECT_EQ(content->noResults()->isVisible(), content->results()->rowCount() == 0);
    }
}

const TypingCase typingCases[] = {
    {"NarrowingLetterByLetter", {"s", "p", "e", "s", "e"}},
    {"BackspaceWidensAgain", {"p", "a", "s", "\b", "\b", "\b"}},
    {"NothingFoundAndBack", {"q", "\b", "r", "e"}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, BackgroundSearchTypingTest, ::testing::ValuesIn(typingCases),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST_F(BackgroundSearchTest, ABookChangedDuringTheSearchIsTheOneShown)
{
    writeBook(largeBook());
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    const Uuid fresh = Uuid::random();

    type(content->filters()->searchField(), QStringLiteral("pane"));
    // The worker searches the book as it was; the book changes before its answer is taken.
    model->applyChange([&](Ledger& book) {
        book.addTransaction(movement(fresh, TransactionKind::expense, "3", day(2026, 3, 14), "spesa", "Pane fresco"));
    });
    waitForAnswer(*content);
    const std::vector<Uuid> shown = shownIDs(*content);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), fresh);
    EXPECT_EQ(shown, searchedIDs(*model, *content));
}

// Opening the page on a large book leaves the search to the worker: the page is there at once with no
// rows, and the answer, when it comes, is the model's own search and is kept for the next opening.
TEST_F(BackgroundSearchTest, OpeningOnALargeBookSearchesOnTheWorkerAndKeepsTheAnswer)
{
    writeBook(largeBook());
    auto model = makeModel();
    QWidget window;
    ui::SearchView* first = makePage(*model, window);
    EXPECT_TRUE(first->content()->isSearching());
    EXPECT_EQ(first->content()->results()->rowCount(), 0);
    window.show();
    waitForAnswer(*first->content());
    EXPECT_EQ(first->content()->results()->rowCount(), static_cast<int>(size));
    EXPECT_EQ(shownIDs(*first->content()), searchedIDs(*model, *first->content()));
    EXPECT_EQ(first->content()->totals()->countLabel()->text(), QStringLiteral("5.500 movimenti"));
    EXPECT_NE(model->memoisedSearch(first->content()->filter()), nullptr);

    ui::SearchView* second = makePage(*model, window);
    EXPECT_FALSE(second->content()->isSearching());
    EXPECT_EQ(shownIDs(*second->content()), shownIDs(*first->content()));
}

// A book changed while the opening search runs on a page not shown: the page catches up when shown.
TEST_F(BackgroundSearchTest, APageOpenedHiddenShowsTheBookAsItIsWhenShown)
{
    writeBook(largeBook());
    auto model = makeModel();
    QWidget window;
    ui::SearchView* page = makePage(*model, window);
    const Uuid fresh = Uuid::random();
    model->applyChange([&](Ledger& book) {
        book.addTransaction(movement(fresh, TransactionKind::expense, "3", day(2026, 3, 14), "spesa", "Pane fresco"));
    });
    waitForAnswer(*page->content());
    window.show();
    settle();
    waitForAnswer(*page->content());
    const std::vector<Uuid> shown = shownIDs(*page->content());
    ASSERT_EQ(shown.size(), size + 1);
    EXPECT_EQ(shown.front(), fresh);
    EXPECT_EQ(shown, searchedIDs(*model, *page->content()));
}

TEST_F(BackgroundSearchTest, ThePageGoesWhileItsSearchRuns)
{
    writeBook(largeBook());
    auto model = makeModel();
    QWidget window;
    ui::SearchView* page = show(*model, window);
    type(page->content()->filters()->searchField(), QStringLiteral("spesa"));
    delete page;
    settle();
    SUCCEED();
}

} // namespace
