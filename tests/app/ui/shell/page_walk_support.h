#pragma once
// The shell over the rich book, and what a walk of every page needs: the pages in the sidebar's order,
// each made ready to show all its lists (every goal's contributions open, a person chosen, what-if
// changes of every kind), the Tab stops a keyboard meets on the page, and how a screen reader names them.

#include "app/model/app_texts.h"
#include "app/ui/scenarios/scenarios_view.h"
#include "app/ui/people/shared_view.h"
#include "app/ui/shell/detail_column.h"
#include "app/ui/shell/main_window.h"
#include "app/ui/shell/sidebar_model.h"
#include "app/ui/shell/sidebar_view.h"
#include "tests/app/ui/shell/rich_book.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QScrollBar>
#include <string>
#include <vector>

namespace orvanta::test {

class PageWalkTest : public ShellTest {
public:
    // A 1024×640 screen under a desktop's title bar, and the window's size on a first launch there.
    static inline const QSize smallScreen = ui::MainWindow::openingGeometry(QRect(0, 0, 1024, 640), QMargins(0, 32, 0, 0)).size();
    static constexpr QSize largeScreen {1400, 900};

    RichBook rich = makeRichBook(calendar);

    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The rich book on disk, the shell around it, the window with the keyboard.
    void startRich()
    {
        writeBook(rich.book.snapshot());
        restart();
        giveWindowTheKeyboard();
    }

    // Every page in the sidebar's order, the saved searches after "Cerca".
    std::vector<SidebarItem> pages() const
    {
        std::vector<SidebarItem> all;
        ui::SidebarModel& rows = *window().sidebar()->rows();
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.kind(row) != ui::SidebarModel::RowKind::header)
                all.push_back(rows.item(row));
        return all;
    }

    static std::string title(const SidebarItem& page, const LedgerViewModel& model)
    {
        if (page.isSavedSearch())
            for (const SavedSearch& search : model.ledger().savedSearches)
                if (search.id == page.savedSearchID())
                    return search.name;
        return page.titleAndSymbol().title.toStdString();
    }

    QWidget* page() const { return window().detail()->page(); }

    // Shows the page with all its lists open.
    void open(const SidebarItem& item)
    {
        if (item.page() == SidebarItem::Page::scenarios)
            model().setScenarioAdjustments(scenarioChanges());
        model().setSidebarSelection(item);
        settle();
        switch (item.page()) {
        case SidebarItem::Page::goals:
            for (const std::string& goal : rich.goals)
                if (QAbstractButton* show = button(appText("Mostra i versamenti di «%@»", {goal})))
                    show->click();
            break;
        case SidebarItem::Page::shared:
            if (auto* shared = qobject_cast<ui::SharedView*>(page()); shared && !model().ledger().people.empty())
                shared->select(model().ledger().people.front().id);
            break;
        default:
            break;
        }
        settle();
    }

    // What-if changes of every kind, two of the first.
    std::vector<ScenarioAdjustment> scenarioChanges() const
    {
        const auto made = [](ScenarioAdjustment::Change change) { return ScenarioAdjustment {Uuid::random(), change}; };
        std::string palestra;
        for (const TransactionCategory& category : model().ledger().customCategories)
            if (category.name == rich.expenseCategories.front())
                palestra = category.id;
        return {made(ScenarioAdjustment::Category {"spesa", 0.1}), made(ScenarioAdjustment::Category {palestra, -0.5}),
            made(ScenarioAdjustment::Income {0.05}), made(ScenarioAdjustment::MonthlyExpense {Decimal(80)})};
    }

    // The shown button of the page with that accessible name or text.
    QAbstractButton* button(const QString& name) const
    {
        for (QAbstractButton* found : page()->findChildren<QAbstractButton*>())
            if (found->isVisible() && (found->accessibleName() == name || found->text() == name))
                return found;
        return nullptr;
    }

    // The page's Tab stops, in the order Tab (or Shift+Tab) meets them from the sidebar; empty, with a
    // failure, when the keyboard never comes back to the sidebar.
    std::vector<QWidget*> pageStops(bool backwards) const
    {
        ui::SidebarView* sidebar = window().sidebar();
        sidebar->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> stops;
        for (int step = 0; step < 400; ++step) {
            QWidget* from = QApplication::focusWidget();
            if (!from) {
                ADD_FAILURE() << "the focus left the window";
                return {};
            }
            QTest::keyClick(from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget* now = QApplication::focusWidget();
            if (now == sidebar)
                return stops;
            if (now && page()->isAncestorOf(now))
                stops.push_back(now);
        }
        ADD_FAILURE() << "Tab never comes back to the sidebar";
        return {};
    }

    // What a screen reader reads as the control's name.
    static QString spokenName(QWidget* widget)
    {
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(widget);
        return readable ? readable->text(QAccessible::Name) : widget->accessibleName();
    }

    static std::string describe(QWidget* widget)
    {
        if (!widget)
            return "nothing";
        return "«" + spokenName(widget).toStdString() + "» (" + widget->metaObject()->className()
            + (widget->objectName().isEmpty() ? std::string() : "#" + widget->objectName().toStdString()) + ")";
    }

    // Where the widgets stand on the page with every scroll area of the page at its start: their places
    // in the page's reading, wherever the walk left the page scrolled.
    std::vector<QRect> placesOnPage(const std::vector<QWidget*>& widgets) const
    {
        for (QAbstractScrollArea* area : page()->findChildren<QAbstractScrollArea*>())
            for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
                bar->setValue(bar->minimum());
        settle();
        std::vector<QRect> places;
        for (QWidget* widget : widgets)
            places.emplace_back(widget->mapTo(page(), QPoint(0, 0)), widget->size());
        return places;
    }
};

} // namespace orvanta::test
