#include "app/ui/search/search_content.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_results_model.h"
#include "app/ui/search/search_view.h"
#include "app/ui/shell/detail_column.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using Page = SidebarItem::Page;

namespace {

class DetailColumnTest : public test::ShellTest {
public:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        LedgerData book;
        book.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt},
            {"risparmi", "Risparmi", "banknote", Decimal(0), std::nullopt}};
        book.transactions = {marchExpense("Pane", 2, 2), marchExpense("Latte & <b>uova</b>", 3, 3),
            marchExpense("Affitto", 700, 5)};
        writeBook(book);
    }

    static std::vector<SearchView*> searchPages()
    {
        std::vector<SearchView*> found;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* page = qobject_cast<SearchView*>(widget))
                found.push_back(page);
        return found;
    }

    // What a user or a screen reader meets on the search page: every named control with its state, and
    // the rows listed.
    QStringList shown(SearchView& page) const
    {
        QStringList lines;
        for (QWidget* widget : page.findChildren<QWidget*>()) {
            if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QString line = widget->objectName() + QLatin1Char(' ') + QLatin1String(widget->metaObject()->className())
                + (widget->isVisibleTo(&page) ? QStringLiteral(" shown") : QStringLiteral(" hidden"))
                + QStringLiteral(" «") + widget->accessibleName() + QStringLiteral("»");
            if (auto* field = qobject_cast<QLineEdit*>(widget))
                line += QStringLiteral(" text ") + field->text() + QStringLiteral(" placeholder ")
                    + field->placeholderText();
            if (auto* combo = qobject_cast<QComboBox*>(widget))
                line += QStringLiteral(" current ") + combo->currentText() + QStringLiteral(" of ")
                    + QString::number(combo->count());
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                line += QStringLiteral(" text ") + button->text()
                    + (button->isChecked() ? QStringLiteral(" checked") : QString());
            if (auto* label = qobject_cast<QLabel*>(widget))
                line += QStringLiteral(" text ") + label->text();
            lines.append(line);
        }
        const SearchResultsModel& rows = *page.content()->results();
        for (int row = 0; row < rows.rowCount(); ++row)
            for (int column = 0; column < rows.columnCount(); ++column)
                lines.append(rows.index(row, column).data().toString());
        lines.sort();
        return lines;
    }

    // The search page as the first visit of "Cerca" shows it, once its rows are there.
    QStringList firstVisit()
    {
        model().setSidebarSelection(SidebarItem(Page::search));
        auto* page = qobject_cast<SearchView*>(window().detail()->page());
        EXPECT_TRUE(page);
        if (!page)
            return {};
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->content()->isSearching(); }, 10'000));
        QCoreApplication::processEvents();
        EXPECT_EQ(searchPages().size(), 1u);
        return shown(*page);
    }
};

// The page built while the window is idle, in turns of its own, is the page a first visit would build:
// the same controls in the same state, the same rows.
TEST_F(DetailColumnTest, ThePreparedSearchPageShowsWhatAFreshOneShows)
{
    start();
    // Visited at once, before the window has been idle long enough to prepare it: built there and then.
    const QStringList fresh = firstVisit();
    ASSERT_FALSE(fresh.isEmpty());

    restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchPages().size() == 1; }, 10'000));
    QPointer<SearchView> prepared = searchPages().front();
    EXPECT_FALSE(prepared->isVisible());
    EXPECT_EQ(firstVisit(), fresh);
    EXPECT_EQ(window().detail()->page(), prepared.data());
}

// The book changes while the page is being prepared, between two of its turns: the page lists the book
// as it is then.
TEST_F(DetailColumnTest, TheBookChangedWhileThePageIsPreparedIsTheOneItShows)
{
    start();
    struct ChangeBeforeNextStep : QObject {
        std::function<void()> change;
        int steps = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Timer && ++steps == 2)
                change();
            return false;
        }
    } between;
    between.change = [&] {
        model().applyChange([](Ledger& book) {
            book.accounts.push_back({"carta", "Carta prepagata", "creditcard", Decimal(0), std::nullopt});
        });
    };
    window().detail()->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)->installEventFilter(&between);
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchPages().size() == 1; }, 10'000));
    model().setSidebarSelection(SidebarItem(Page::search));
    QCoreApplication::processEvents();
    const QComboBox* accounts = searchPages().front()->content()->filters()->accountPicker();
    EXPECT_GE(between.steps, 2);
    EXPECT_EQ(accounts->count(), 4);
    EXPECT_NE(accounts->findText(QStringLiteral("Carta prepagata")), -1);
}

} // namespace
