// Tab on the organisation and goals pages, in the program's window as a user opens them: it meets the
// controls as they read, top to bottom and, within a row, leading to trailing, from the first visit on
// (rows made with the page as well as rows added later), and no two of its stops are heard alike.

#include "app/ui/goals/goal_card.h"
#include "app/ui/goals/goals_view.h"
#include "app/ui/shell/detail_column.h"
#include "app/ui/shell/sidebar_model.h"
#include "app/ui/shell/sidebar_view.h"
#include "app/ui/widgets/focus_keeping.h"
#include "core/core_texts.h"
#include "core/formatting.h"
#include "tests/app/ui/shell/shell_test_support.h"
#include "tests/app/ui/widgets/tab_stops.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QSet>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing_support;
using Page = SidebarItem::Page;

namespace {

class ReadingOrderTest : public test::ShellTest {
public:
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Several rows of every kind the pages list.
    void writeFullBook() const
    {
        LedgerData book;
        book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt},
            {"carta", "Carta", "creditcard", dec("0"), std::nullopt},
            {"risparmi", "Risparmi", "banknote", dec("0"), std::nullopt}};
        book.customCategories = {{"custom-palestra", "Palestra", "tag", TransactionKind::expense},
            {"custom-cinema", "Cinema", "tag", TransactionKind::expense},
            {"custom-regali", "Regali", "gift", TransactionKind::income},
            {"custom-vinted", "Vinted", "tag", TransactionKind::income}};
        book.budgets = {{"spesa", dec("300")}, {"custom-palestra", dec("40")}};
        for (const char* note : {"Affitto", "Palestra", "Internet"}) {
            RecurringRule rule;
            rule.id = Uuid::random();
            rule.amount = dec("40");
            rule.categoryID = "casa";
            rule.accountID = "principale";
            rule.note = note;
            rule.frequency = RecurringRule::Frequency::monthly;
            rule.startDate = calendar.date(2026, 5, 1, 12);
            book.recurringRules.push_back(rule);
        }
        for (const char* pattern : {"esselunga", "netflix", "enel"})
            book.categoryRules.push_back({Uuid::random(), pattern, "spesa"});
        for (const char* name : {"Vacanza", "Viaggio", "Casa"}) {
            SavingsGoal goal;
            goal.id = Uuid::random();
            goal.name = name;
            goal.symbol = "star";
            goal.target = dec("1000");
            goal.createdAt = calendar.date(2026, 3, 1, 12);
            goal.contributions = {{Uuid::random(), calendar.date(2026, 3, 2, 12), dec("100"), "Regalo"},
                {Uuid::random(), calendar.date(2026, 3, 3, 12), dec("50"), ""}};
            book.savingsGoals.push_back(goal);
        }
        writeBook(book);
    }

    // Where a stop stands on its page as the page reads: inside a scroll area, from the top of the
    // content, wherever it is scrolled to.
    static QRect placeOnPage(const QWidget* stop, const QWidget* page)
    {
        QPoint at;
        for (const QWidget* w = stop; w && w != page;) {
            const QWidget* viewport = w->parentWidget();
            auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
            if (area && area->widget() == w) {
                at += viewport->pos();
                w = area;
                continue;
            }
            at += w->pos();
            w = w->parentWidget();
        }
        return {at, stop->size()};
    }

    static QString heard(const QWidget* stop)
    {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(stop));
        return reader ? reader->text(QAccessible::Name) : QString();
    }

    // Tab from the sidebar into the page and through it: its stops in the order Tab meets them.
    std::vector<QWidget*> walkPage(QWidget* page) const
    {
        window().sidebar()->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> stops;
        for (int step = 0; step < 300; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            const bool inPage = now && page->isAncestorOf(now);
            if (!inPage && !stops.empty())
                break;
            if (!inPage && now == window().sidebar())
                break;
            if (inPage)
                stops.push_back(now);
        }
        return stops;
    }

    // What is wrong with the walk: a stop above the one before it (unless to its right in the same row
    // band), two stops heard alike, a stop of the page Tab never meets.
    static QStringList faults(QWidget* page, const std::vector<QWidget*>& stops)
    {
        QStringList found;
        QSet<QString> names;
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const QString name = heard(stops[i]);
            if (names.contains(name))
                found << QStringLiteral("two stops heard as «%1»").arg(name);
            names.insert(name);
            if (i == 0)
                continue;
            const QRect before = placeOnPage(stops[i - 1], page);
            const QRect now = placeOnPage(stops[i], page);
            const bool sameBand = now.top() < before.bottom() && before.top() < now.bottom();
            if (sameBand ? now.left() < before.left() : now.top() < before.top())
                found << QStringLiteral("%1 after %2").arg(test::describeStop(stops[i]), test::describeStop(stops[i - 1]));
        }
        for (QWidget* control : page->findChildren<QWidget*>())
            if (ui::isTabStop(control) && std::find(stops.begin(), stops.end(), control) == stops.end())
                found << QStringLiteral("never met: %1").arg(test::describeStop(control));
        return found;
    }
};

TEST_F(ReadingOrderTest, TabReadsEveryOrganisationAndGoalsPageInOrderWithStopsHeardApart)
{
    writeFullBook();
    const std::string language = textLanguage();
    const std::string locale = format::currentLocale();
    for (const auto& [code, localeName] : {std::pair {"it", "it_IT"}, std::pair {"en", "en_US"}}) {
        SCOPED_TRACE(code);
        setTextLanguage(code);
        format::setLocale(localeName);
        if (shell)
            restart();
        else
            start();
        giveWindowTheKeyboard();
        for (const QSize size : {QSize(1400, 900), QSize(1024, 640)}) {
            SCOPED_TRACE(size.width());
            window().resize(size);
            for (const Page page :
                {Page::accounts, Page::categories, Page::budgets, Page::recurring, Page::rules, Page::goals}) {
                SCOPED_TRACE(SidebarItem(page).titleAndSymbol().title.toStdString());
                // Made anew on each visit, as the window makes it.
                model().setSidebarSelection(SidebarItem(Page::transactions));
                settle();
                model().setSidebarSelection(SidebarItem(page));
                settle();
                QWidget* shown = window().detail()->page();
                ASSERT_TRUE(shown);
                if (auto* goals = qobject_cast<ui::GoalsView*>(shown)) {
                    for (const Uuid& id : goals->shownIDs())
                        goals->card(id)->setShowsHistory(true);
                    settle();
                }
                const std::vector<QWidget*> stops = walkPage(shown);
                ASSERT_FALSE(stops.empty());
                const QStringList found = faults(shown, stops);
                EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
            }
        }
    }
    setTextLanguage(language);
    format::setLocale(locale);
}

} // namespace
