// Every list of rows on every page, over a book with several rows in each: the keys on a control of the
// last row, then of a middle one, and the item that row shows removed through the model. The keys land
// by the one rule for lists: the same control of the row now in its place, else of the row now last,
// else what adds a row, else the page's next control. Lists of widget rows say who they are through
// their RowList; item views through their object name. The sidebar's saved searches follow the model's
// own rule: the search shown, deleted, gives way to the plain search, whose row keeps the keys.

#include "app/ui/shell/sidebar_model.h"
#include "app/ui/widgets/focus_keeping.h"
#include "core/smart_alerts.h"
#include "core/subscriptions.h"
#include "tests/app/ui/shell/page_walk_support.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <set>

using namespace orvanta;
using namespace orvanta::ui;
using Page = SidebarItem::Page;

namespace {

// One thing a row shows, and how the model removes it.
struct Item {
    QString name; // what the row shows of it; empty: told by the row's place (`place`)
    std::function<void(LedgerViewModel&)> remove;
    int place = -1;
    QString key = {}; // what a view's row holds of it besides, telling apart items that look alike
};

using Items = std::function<std::vector<Item>(LedgerViewModel&)>;

// A removal through the book.
template <typename Change> std::function<void(LedgerViewModel&)> inBook(Change change)
{
    return [change](LedgerViewModel& model) {
        ASSERT_EQ(model.attemptChange([&](Ledger& book) { change(book); }), std::nullopt);
    };
}

Items movements()
{
    return [](LedgerViewModel& model) {
        std::vector<Item> items;
        for (const Transaction& t : model.ledger().transactions)
            items.push_back({QString::fromStdString(t.note.str()), inBook([id = t.id](Ledger& b) { b.deleteTransaction(id); }),
                -1, QString::fromStdString(t.id.toString())});
        return items;
    };
}

Items alerts()
{
    return [](LedgerViewModel& model) {
        std::vector<Item> items;
        for (const SmartAlert& alert : model.alerts())
            items.push_back({QString::fromStdString(alert.message), inBook([id = alert.id](Ledger& b) { dismissAlert(b, id); })});
        return items;
    };
}

// The lists each page has, by the names they go by (a RowList's, else an item view's object name), and
// how to remove what their rows show. Lists of widget rows are expected as RowList (`rowList`).
struct Expected {
    Page page;
    std::vector<QString> names;
    bool rowList;
    Items items;
};

const std::vector<Expected>& expectedLists()
{
    static const std::vector<Expected> all {
        {Page::accounts, {"accounts"}, true,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const Account& a : model.ledger().accounts)
                    if (a.id != Account::mainID)
                        items.push_back({QString::fromStdString(a.name), inBook([id = a.id](Ledger& b) { deleteAccount(b, id); })});
                return items;
            }},
        {Page::categories, {"categories"}, true,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const TransactionCategory& c : model.ledger().customCategories)
                    items.push_back({QString::fromStdString(c.name), inBook([id = c.id](Ledger& b) { deleteCustomCategory(b, id); })});
                return items;
            }},
        {Page::budgets, {"budgets"}, true,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const auto& [id, amount] : model.ledger().budgets)
                    if (const auto category = model.ledger().category(id))
                        items.push_back({QString::fromStdString(category->name),
                            inBook([id = std::string(id)](Ledger& b) { setBudget(b, std::nullopt, id); })});
                return items;
            }},
        {Page::recurring, {"recurring", "recurringList"}, false,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const RecurringRule& r : model.ledger().recurringRules)
                    items.push_back({QString::fromStdString(r.note), inBook([id = r.id](Ledger& b) { deleteRecurringRule(b, id); })});
                return items;
            }},
        {Page::rules, {"rules", "rulesList"}, false,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const CategoryRule& r : model.ledger().categoryRules)
                    items.push_back({QString::fromStdString(r.pattern), inBook([id = r.id](Ledger& b) { deleteCategoryRule(b, id); })});
                return items;
            }},
        {Page::goals, {"goals"}, true,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const SavingsGoal& g : model.ledger().savingsGoals)
                    items.push_back({QString::fromStdString(g.name), inBook([id = g.id](Ledger& b) { deleteSavingsGoal(b, id); })});
                return items;
            }},
        {Page::goals, {"contributions", "contributionHistory"}, false,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const SavingsGoal& g : model.ledger().savingsGoals)
                    for (const SavingsGoal::Contribution& c : g.contributions)
                        items.push_back({QString::fromStdString(c.note),
                            inBook([id = c.id, goal = g.id](Ledger& b) { deleteContribution(b, id, goal); })});
                return items;
            }},
        {Page::scenarios, {"scenarioChanges"}, true,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                const std::vector<ScenarioAdjustment> changes = model.scenarioAdjustments();
                for (std::size_t i = 0; i < changes.size(); ++i)
                    items.push_back({{}, [changes, i](LedgerViewModel& m) {
                                         std::vector<ScenarioAdjustment> left = changes;
                                         left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                                         m.setScenarioAdjustments(left);
                                     },
                        static_cast<int>(i)});
                return items;
            }},
        {Page::subscriptions, {"subscriptions"}, true,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const DetectedSubscription& s : model.subscriptions())
                    items.push_back({QString::fromStdString(s.name), inBook([id = s.id](Ledger& b) { ignoreSubscription(b, id); })});
                return items;
            }},
        {Page::work, {"workPeriods"}, true,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const UnemploymentPeriod& p : model.ledger().unemploymentPeriods)
                    items.push_back({QString::fromStdString(p.note), inBook([id = p.id](Ledger& b) { deleteUnemploymentPeriod(b, id); })});
                return items;
            }},
        {Page::alerts, {"alerts"}, true, alerts()},
        {Page::transactions, {"movementAlerts"}, true, alerts()},
        {Page::transactions, {"transactionsList"}, false, movements()},
        {Page::search, {"searchResults"}, false, movements()},
        {Page::wealth, {"loans"}, true,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const Loan& l : model.ledger().loans)
                    items.push_back({QString::fromStdString(l.name), inBook([id = l.id](Ledger& b) { deleteLoan(b, id); })});
                return items;
            }},
        {Page::wealth, {"assets"}, true,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const Asset& a : model.ledger().assets)
                    items.push_back({QString::fromStdString(a.name), inBook([id = a.id](Ledger& b) { deleteAsset(b, id); })});
                return items;
            }},
        {Page::shared, {"people", "peopleList"}, false,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const Person& p : model.ledger().people)
                    items.push_back({QString::fromStdString(p.name), inBook([id = p.id](Ledger& b) { deletePerson(b, id); })});
                return items;
            }},
        {Page::shared, {"history", "historyList"}, false,
            [](LedgerViewModel& model) {
                std::vector<Item> items;
                for (const SharedEntry& e : model.ledger().sharedEntries)
                    items.push_back({QString::fromStdString(e.note), inBook([id = e.id](Ledger& b) { deleteSharedEntry(b, id); })});
                return items;
            }},
    };
    return all;
}

// Views that show no items the user removes: a loan's plan of payments.
const std::set<QString> notListsOfItems {"planTable"};

// Lists whose keys land against the rule today, being mended on their pages: each must still fail, so
// that the set empties as they are.
// The movements' list, which selects many, moves its current row to the one above the removed one (Qt's selection model does so).
const std::set<std::pair<QString, std::string>> knownFaults {{"transactionsList", "middle row"}};

// Lists not found yet, passed over; found, they must come off this set.
const std::set<QString> registeredElsewhere {};

// Lists whose rows stand whatever the book holds: every expense category has its budget row.
const std::set<QString> rowsThatStay {"budgets"};

// The Tab stops inside a row, in the order Tab meets them.
std::vector<QWidget*> stopsIn(QWidget* row)
{
    std::vector<QWidget*> stops;
    if (isTabStop(row))
        stops.push_back(row);
    for (QWidget* at = row->nextInFocusChain(); at && at != row; at = at->nextInFocusChain())
        if (row->isAncestorOf(at) && isTabStop(at) && std::find(stops.begin(), stops.end(), at) == stops.end())
            stops.push_back(at);
    return stops;
}

// What a row shows and says: its labels, its controls' texts and names.
QString textsOf(QWidget* row)
{
    QStringList texts {row->accessibleName()};
    for (QWidget* widget : row->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        texts << widget->accessibleName();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        if (auto* field = qobject_cast<QLineEdit*>(widget))
            texts << field->text();
    }
    return texts.join(QLatin1Char('\n'));
}

QString textsOf(const QAbstractItemView& view, int row)
{
    QStringList texts;
    const QAbstractItemModel* model = view.model();
    for (int column = 0; column < model->columnCount(view.rootIndex()); ++column) {
        const QModelIndex index = model->index(row, column, view.rootIndex());
        texts << index.data().toString() << index.data(Qt::AccessibleTextRole).toString()
              << index.data(Qt::UserRole + 1).toString();
    }
    return texts.join(QLatin1Char('\n'));
}

// The item a row shows: the longest name among the items that the row's texts hold.
const Item* itemShown(const std::vector<Item>& items, const QString& texts, int row)
{
    for (const Item& item : items)
        if (!item.key.isEmpty() && texts.contains(item.key))
            return &item;
    const Item* found = nullptr;
    for (const Item& item : items) {
        if (item.place >= 0 ? item.place == row : !item.name.isEmpty() && texts.contains(item.name))
            if (!found || item.name.size() > found->name.size())
                found = &item;
    }
    return found;
}

class RowListsWalkTest : public test::PageWalkTest {
public:
    Ledger original;

    // The page shown afresh over the book as it started.
    void reopen(const SidebarItem& item)
    {
        ASSERT_EQ(model().attemptChange([&](Ledger& book) { book = original; }), std::nullopt);
        model().setSidebarSelection(SidebarItem(item.page() == Page::charts ? Page::budgets : Page::charts));
        settle();
        open(item);
    }

    RowList* rowList(const std::vector<QString>& names, std::size_t nth) const
    {
        std::size_t seen = 0;
        for (RowList* list : page()->findChildren<RowList*>())
            if (std::find(names.begin(), names.end(), list->objectName()) != names.end() && seen++ == nth)
                return list;
        return nullptr;
    }

    QAbstractItemView* itemView(const std::vector<QString>& names, std::size_t nth) const
    {
        std::size_t seen = 0;
        for (QAbstractItemView* view : page()->findChildren<QAbstractItemView*>())
            if (view->isVisible() && std::find(names.begin(), names.end(), view->objectName()) != names.end()
                && seen++ == nth)
                return view;
        return nullptr;
    }

    // The keys on a control of the last row (its last stop) or of a middle one (its first), the item it
    // shows removed; answers where the keys landed against the rule, or nothing when they landed by it.
    std::string removeUnderTheKeys(const Expected& expected, const SidebarItem& item, std::size_t nth, bool last)
    {
        reopen(item);
        RowList* list = rowList(expected.names, nth);
        if (!list)
            return "the list is not there";
        std::vector<QWidget*> rows = list->rows();
        // The movements page shows two alerts at most: the last row is then also the middle one.
        EXPECT_GE(rows.size(), 2u) << "too few rows to walk";
        if (rows.size() < 2)
            return {};
        const std::size_t at = last ? rows.size() - 1 : rows.size() / 2;
        const std::vector<QWidget*> stops = stopsIn(rows[at]);
        if (stops.empty())
            return "the row has no control";
        QWidget* control = last ? stops.back() : stops.front();
        const std::size_t stop = last ? stops.size() - 1 : 0;
        const QString controlName = control->objectName();
        control->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), control);
        const std::vector<Item> items = expected.items(model());
        const Item* shown = itemShown(items, textsOf(rows[at]), static_cast<int>(at));
        EXPECT_NE(shown, nullptr) << "no item of the book in the row: " << textsOf(rows[at]).toStdString();
        if (!shown)
            return {};
        shown->remove(model());
        settle();

        list = rowList(expected.names, nth);
        if (!list)
            return "the list went with its row";
        rows = list->rows();
        QWidget* focus = QApplication::focusWidget();
        QWidget* want = nullptr;
        if (rows.empty()) {
            if (isTabStop(list->adder()))
                want = list->adder();
            else if (focus && page()->isAncestorOf(focus) && isTabStop(focus))
                return {};
        } else {
            const std::vector<QWidget*> nowStops = stopsIn(rows[std::min(at, rows.size() - 1)]);
            for (QWidget* candidate : nowStops)
                if (!controlName.isEmpty() && candidate->objectName() == controlName)
                    want = candidate;
            if (!want && stop < nowStops.size())
                want = nowStops[stop];
        }
        return focus == want ? std::string() : "the keys on " + describe(focus) + ", not " + describe(want);
    }

    std::string removeUnderTheKeysInView(const Expected& expected, const SidebarItem& item, std::size_t nth, bool last)
    {
        reopen(item);
        QAbstractItemView* view = itemView(expected.names, nth);
        if (!view)
            return "the view is not there";
        const int count = view->model()->rowCount(view->rootIndex());
        EXPECT_GE(count, 3) << "too few rows to walk";
        if (count < 3)
            return {};
        const int at = last ? count - 1 : count / 2;
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(view->model()->index(at, 0, view->rootIndex()));
        EXPECT_EQ(QApplication::focusWidget(), view);
        const std::vector<Item> items = expected.items(model());
        const Item* shown = itemShown(items, textsOf(*view, at), at);
        EXPECT_NE(shown, nullptr) << "no item of the book in the row: " << textsOf(*view, at).toStdString();
        if (!shown)
            return {};
        shown->remove(model());
        settle();

        view = itemView(expected.names, nth);
        if (!view)
            return "the view went with its row";
        const int left = view->model()->rowCount(view->rootIndex());
        EXPECT_EQ(left, count - 1) << "the row is still there";
        QWidget* focus = QApplication::focusWidget();
        if (focus != view)
            return "the keys on " + describe(focus) + ", not on the list";
        if (view->currentIndex().row() != std::min(at, left - 1))
            return "the current row is " + std::to_string(view->currentIndex().row()) + ", not "
                + std::to_string(std::min(at, left - 1));
        return {};
    }
};

TEST_F(RowListsWalkTest, RemovingTheLastOrAMiddleRowLeavesTheKeysByTheOneRuleOnEveryList)
{
    startRich();
    original = model().ledger();
    std::set<QString> found;
    for (const SidebarItem& item : pages()) {
        if (item.isSavedSearch())
            continue;
        SCOPED_TRACE(title(item, model()));
        open(item);
        // Every list of the page is one the walk knows.
        std::vector<std::pair<const Expected*, std::size_t>> lists;
        std::map<QString, std::size_t> instances;
        for (RowList* list : page()->findChildren<RowList*>()) {
            const auto known = std::find_if(expectedLists().begin(), expectedLists().end(), [&](const Expected& e) {
                return e.page == item.page() && e.rowList
                    && std::find(e.names.begin(), e.names.end(), list->objectName()) != e.names.end();
            });
            EXPECT_NE(known, expectedLists().end()) << "a list the walk does not know: " << list->objectName().toStdString();
            if (known != expectedLists().end())
                lists.emplace_back(&*known, instances[list->objectName()]++);
        }
        for (QAbstractItemView* view : page()->findChildren<QAbstractItemView*>()) {
            if (qobject_cast<QHeaderView*>(view) || !view->isVisible() || !view->model()
                || view->model()->rowCount(view->rootIndex()) == 0 || notListsOfItems.contains(view->objectName()))
                continue;
            const auto known = std::find_if(expectedLists().begin(), expectedLists().end(), [&](const Expected& e) {
                return e.page == item.page() && std::find(e.names.begin(), e.names.end(), view->objectName()) != e.names.end();
            });
            EXPECT_NE(known, expectedLists().end()) << "a list the walk does not know: " << describe(view) << " in "
                                                    << describe(view->parentWidget());
            if (known != expectedLists().end())
                lists.emplace_back(&*known, instances[view->objectName()]++);
        }
        for (const auto& [expected, nth] : lists) {
            const QString& name = expected->names.front();
            found.insert(name);
            if (rowsThatStay.contains(name))
                continue;
            for (const bool last : {true, false}) {
                const std::string which = last ? "last row" : "middle row";
                SCOPED_TRACE(::testing::Message() << name.toStdString() << " " << nth << " " << which);
                const bool isView = !rowList(expected->names, nth);
                const std::string fault = isView ? removeUnderTheKeysInView(*expected, item, nth, last)
                                                 : removeUnderTheKeys(*expected, item, nth, last);
                if (knownFaults.contains({name, which}))
                    EXPECT_FALSE(fault.empty()) << "mended: to be taken off the known faults";
                else
                    EXPECT_EQ(fault, "");
            }
        }
    }
    for (const Expected& expected : expectedLists()) {
        const QString& name = expected.names.front();
        if (registeredElsewhere.contains(name))
            EXPECT_FALSE(found.contains(name)) << "found now, to be taken off the lists registered elsewhere: "
                                               << name.toStdString();
        else
            EXPECT_TRUE(found.contains(name)) << "not found on its page: " << name.toStdString();
    }
}

// The saved search shown, deleted while the sidebar has the keys: the model shows the plain search
// instead, and the sidebar keeps the keys on its row; the last saved search and a middle one alike.
TEST_F(RowListsWalkTest, DeletingTheSavedSearchShownLeavesTheKeysOnTheSearchRow)
{
    startRich();
    original = model().ledger();
    SidebarView* sidebar = window().sidebar();
    for (const bool last : {true, false}) {
        SCOPED_TRACE(last ? "the last" : "a middle one");
        ASSERT_EQ(model().attemptChange([&](Ledger& book) { book = original; }), std::nullopt);
        settle();
        const std::vector<SavedSearch>& searches = model().ledger().savedSearches;
        ASSERT_GE(searches.size(), 3u);
        const SavedSearch gone = searches[last ? searches.size() - 1 : searches.size() / 2];
        // Chosen with the keys: arrowed to from "Cerca".
        model().setSidebarSelection(SidebarItem(Page::search));
        sidebar->setFocus(Qt::TabFocusReason);
        while (model().sidebarSelection() != SidebarItem::savedSearch(gone.id)) {
            const auto before = model().sidebarSelection();
            QTest::keyClick(sidebar, Qt::Key_Down);
            ASSERT_NE(model().sidebarSelection(), before);
        }
        settle();
        model().deleteSavedSearch(gone.id);
        settle();
        model().disk().waitUntilIdle();
        EXPECT_EQ(bookOnDisk().savedSearches.size(), original.savedSearches.size() - 1);
        EXPECT_EQ(model().sidebarSelection(), SidebarItem(Page::search));
        EXPECT_EQ(QApplication::focusWidget(), sidebar) << describe(QApplication::focusWidget());
        EXPECT_EQ(sidebar->currentIndex().row(), *sidebar->rows()->row(SidebarItem(Page::search)));
        EXPECT_TRUE(sidebar->selectionModel()->isSelected(sidebar->currentIndex()));
    }
}

} // namespace
