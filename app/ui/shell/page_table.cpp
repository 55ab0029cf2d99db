/*
 * Maps each sidebar page to the function that builds its screen and, for some pages, to one that
 * resets it. The table is indexed directly by the enum value, and a check at compile time keeps
 * the two in the same order. Having a reset function is also what marks a page as kept while away,
 * so the two facts cannot disagree. The functions at the end read the model to decide which page
 * is shown and under what title.
 */
#include "app/ui/shell/page_table.h"

#include "app/model/ledger_view_model.h"
#include "app/ui/charts/charts_view.h"
#include "app/ui/goals/goals_view.h"
#include "app/ui/insights/alerts_view.h"
#include "app/ui/insights/subscriptions_view.h"
#include "app/ui/movements/transactions_page.h"
#include "app/ui/organisation/accounts_view.h"
#include "app/ui/organisation/budget_view.h"
#include "app/ui/organisation/categories_view.h"
#include "app/ui/organisation/recurring_view.h"
#include "app/ui/organisation/rules_view.h"
#include "app/ui/people/shared_view.h"
#include "app/ui/scenarios/scenarios_view.h"
#include "app/ui/search/search_view.h"
#include "app/ui/wealth/wealth_view.h"
#include "app/ui/work/work_view.h"

#include <array>

namespace orvanta::ui {

namespace {

using Page = SidebarItem::Page;

// A screen constructed as Screen(model, parent).
template <typename Screen> QWidget* make(LedgerViewModel& model, QWidget* parent)
{
    // Qt's parent ownership applies: the parent deletes the screen, and with a null parent the
    // caller has to.
    return new Screen(model, parent);
}

// A kept screen's way of dropping what the user left on it.
template <typename Screen> void startAfresh(QWidget* screen)
{
    // The cast is unchecked, so the widget must really be a Screen.
    static_cast<Screen*>(screen)->startAfresh();
}

struct PageEntry {
    Page page;
    PageFactory make;
    // Only for the pages kept while away.
    void (*setAside)(QWidget* screen) = nullptr;
};

// One line per page, in the order of SidebarItem::Page.
constexpr std::array<PageEntry, SidebarItem::pageCount> pages {{
    {Page::transactions, make<TransactionsPage>, startAfresh<TransactionsPage>},
    {Page::charts, make<ChartsView>, startAfresh<ChartsView>},
    {Page::budgets, make<BudgetView>},
    {Page::categories, make<CategoriesView>},
    {Page::accounts, make<AccountsView>},
    {Page::recurring, make<RecurringView>},
    {Page::rules, make<RulesView>},
    {Page::work, make<WorkView>},
    {Page::search, make<SearchView>, startAfresh<SearchView>},
    {Page::savedSearch, make<SearchView>, startAfresh<SearchView>},
    {Page::goals, make<GoalsView>},
    {Page::wealth, make<WealthView>},
    {Page::subscriptions, make<SubscriptionsView>},
    {Page::alerts, make<AlertsView>},
    {Page::shared, make<SharedView>},
    {Page::scenarios, make<ScenariosView>},
}};

// Compares each entry's page with its index: were charts and budgets swapped, entry 1 would hold
// the value 2 and the build would stop. A missing line is caught too, since the array's last entry
// would then be zero-filled and its page 0 would not match index 15.
constexpr bool inPageOrder()
{
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (static_cast<std::size_t>(pages[i].page) != i)
            return false;
    return true;
}
static_assert(inPageOrder(), "the page table follows the order of SidebarItem::Page");

} // namespace

PageFactory pageFactory(SidebarItem::Page page)
{
    return pages[static_cast<std::size_t>(page)].make;
}

// To keep another page alive while away, give its line a reset function; nothing else here needs
// to change.
bool keptWhileAway(SidebarItem::Page page)
{
    return pages[static_cast<std::size_t>(page)].setAside != nullptr;
}

// Does nothing for a page that is not kept. `screen` must be the one made for this same page,
// because the reset casts it to that page's type.
void setPageAside(SidebarItem::Page page, QWidget* screen)
{
    if (const auto setAside = pages[static_cast<std::size_t>(page)].setAside)
        setAside(screen);
}

QWidget* makePage(SidebarItem::Page page, LedgerViewModel& model, QWidget* parent)
{
    return pageFactory(page)(model, parent);
}

SidebarItem shownPage(const LedgerViewModel& model)
{
    return model.sidebarSelection().value_or(SidebarItem(Page::transactions));
}

QString detailTitle(const LedgerViewModel& model)
{
    // A saved search deleted while selected matches nothing in the loop, and the page's general
    // title is used instead.
    const SidebarItem page = shownPage(model);
    if (page.isSavedSearch())
        for (const SavedSearch& search : model.ledger().savedSearches)
            if (search.id == page.savedSearchID())
                return QString::fromStdString(search.name);
    return page.titleAndSymbol().title;
}

} // namespace orvanta::ui
