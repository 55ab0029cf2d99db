// Shots of the search page: the plain page over the sample book, a saved search with results, a search
// without results, and the naming prompt. Each shot works on a model of its own holding the sample
// book, so the saved searches added here reach no other area.

#include "app/model/ledger_view_model.h"
#include "app/tools/shot_registry.h"
#include "app/ui/search/search_content.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_name_dialog.h"
#include "app/ui/search/search_view.h"

#include <QComboBox>
#include <QLineEdit>

using namespace orvanta;
using namespace orvanta::ui;
using orvanta::tools::ShotContext;

namespace {

// A model without stores over a copy of the sample book; it goes with the widget it is handed to.
LedgerViewModel* ownModel(ShotContext& context)
{
    const Instant now = context.model.now();
    auto* model = new LedgerViewModel(
        std::nullopt, std::nullopt, std::nullopt, context.settings, context.model.calendar(), [now] { return now; });
    model->setLedger(context.model.ledger());
    return model;
}

SearchView* page(LedgerViewModel* model, SidebarItem item)
{
    model->setSidebarSelection(item);
    auto* view = new SearchView(*model);
    model->setParent(view);
    view->setMinimumHeight(760);
    return view;
}

QWidget* plainPage(ShotContext& context)
{
    return page(ownModel(context), SidebarItem(SidebarItem::Page::search));
}

// Groceries and restaurants of this year from 20 euro, on both accounts.
QWidget* savedSearch(ShotContext& context)
{
    LedgerViewModel* model = ownModel(context);
    TransactionFilter filter;
    filter.period = TransactionFilter::Period::thisYear;
    filter.kind = TransactionKind::expense;
    filter.categoryIDs = {"spesa", "ristoranti"};
    filter.minAmount = Decimal(20);
    const SavedSearch search {Uuid::random(), "Spesa & ristoranti", filter};
    model->saveSearch(search);
    SearchView* view = page(model, SidebarItem::savedSearch(search.id));
    return view;
}

QWidget* noResults(ShotContext& context)
{
    SearchView* view = page(ownModel(context), SidebarItem(SidebarItem::Page::search));
    view->content()->filters()->searchField()->setText(QStringLiteral("abbonamento palestra"));
    view->content()->refreshNow();
    return view;
}

// A narrow window with every filter shown: the rows wrap.
QWidget* narrowPage(ShotContext& context)
{
    SearchView* view = page(ownModel(context), SidebarItem(SidebarItem::Page::search));
    QComboBox* period = view->content()->filters()->periodPicker();
    period->setCurrentIndex(period->count() - 1);
    view->content()->refreshNow();
    return view;
}

// A saved search, an account and a category with names of 300 characters, and notes of 110.
QWidget* longNames(ShotContext& context)
{
    LedgerViewModel* model = ownModel(context);
    std::string name;
    while (name.size() < 300)
        name += "Spese di casa e della famiglia allargata ";
    name.resize(300);
    Ledger book = model->ledger();
    // A second account, so the account picker shows, named at length.
    Account card;
    card.id = "conto-lungo";
    card.name = name;
    card.symbol = "creditcard";
    book.accounts.push_back(card);
    const std::string note = "Pagamento POS presso supermercato di quartiere, carta di debito terminante in 1234, "
                             "rif. operazione 0042";
    for (int day = 2; day <= 12; day += 5) {
        Transaction t;
        t.id = Uuid::random();
        t.kind = TransactionKind::expense;
        t.amount = Decimal::parse("12.40").value();
        t.date = model->calendar().date(2026, 3, day, 12);
        t.categoryID = "spesa";
        t.note = note;
        t.accountID = card.id;
        book.addTransaction(std::move(t));
    }
    model->setLedger(std::move(book));
    const SavedSearch search {Uuid::random(), name, TransactionFilter {}};
    model->saveSearch(search);
    SearchView* view = page(model, SidebarItem::savedSearch(search.id));
    view->content()->filters()->searchField()->setText(QStringLiteral("supermercato"));
    QComboBox* accounts = view->content()->filters()->accountPicker();
    accounts->setCurrentIndex(accounts->count() - 1);
    view->content()->refreshNow();
    return view;
}

QWidget* namingPrompt(ShotContext&)
{
    return new SearchNameDialog(QStringLiteral("Spese 2025/26"));
}

const tools::ShotArea search(QStringLiteral("search"),
    {
        {QStringLiteral("search_plain"), 980, plainPage, true, tools::pageVariants},
        {QStringLiteral("search_saved"), 980, savedSearch},
        {QStringLiteral("search_no_results"), 980, noResults},
        {QStringLiteral("search_narrow"), 600, narrowPage},
        {QStringLiteral("search_long_names"), 980, longNames},
        {QStringLiteral("search_name_prompt"), 0, namingPrompt, false},
    });

} // namespace
