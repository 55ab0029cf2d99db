// Shots of the insight pages: the subscriptions of the sample book with a price increase, a charge that
// has not arrived and one already recurring; the page with nothing found; the alerts page with its
// alerts and switches. Each shot works on a model of its own over a copy of the sample book.

#include "app/model/ledger_view_model.h"
#include "app/tools/shot_registry.h"
#include "app/ui/insights/alerts_view.h"
#include "app/ui/insights/subscriptions_view.h"
#include "core/account.h"

using namespace orvanta;
using namespace orvanta::ui;
using orvanta::tools::ShotContext;

namespace {

LedgerViewModel* ownModel(ShotContext& context, Ledger book)
{
    const Instant now = context.model.now();
    auto* model = new LedgerViewModel(
        std::nullopt, std::nullopt, std::nullopt, context.settings, context.model.calendar(), [now] { return now; });
    model->setLedger(std::move(book));
    return model;
}

template <typename Widget> Widget* owning(Widget* widget, LedgerViewModel* model)
{
    model->setParent(widget);
    return widget;
}

Transaction charge(const Calendar& calendar, int year, int month, int day, const char* amount, const char* note,
    const char* category)
{
    Transaction t;
    t.id = Uuid::random();
    t.kind = TransactionKind::expense;
    t.amount = *Decimal::parse(amount);
    t.date = calendar.date(year, month, day, 12);
    t.categoryID = category;
    t.note = note;
    return t;
}

// The sample book with a gym that raised its price, a newspaper whose last charge is late and a
// cloud plan already made recurring.
QWidget* subscriptionsPage(ShotContext& context)
{
    Ledger book = context.model.ledger();
    const Calendar& calendar = context.model.calendar();
    for (int month = 9; month <= 12; ++month)
        book.transactions.push_back(charge(calendar, 2025, month, 3, "39", "Palestra <Fit & Go>", "svago"));
    for (int month = 1; month <= 3; ++month)
        book.transactions.push_back(charge(calendar, 2026, month, 3, month == 3 ? "44" : "39", "Palestra <Fit & Go>",
            "svago"));
    for (int month = 10; month <= 12; ++month)
        book.transactions.push_back(charge(calendar, 2025, month, 20, "14.99", "Giornale digitale", "abbonamenti"));
    auto* model = ownModel(context, std::move(book));
    for (const DetectedSubscription& s : model->subscriptions())
        if (s.name == "Musica")
            model->makeRecurring(s);
    auto* page = owning(new SubscriptionsView(*model), model);
    page->setMinimumHeight(520);
    return page;
}

QWidget* subscriptionsEmpty(ShotContext& context)
{
    auto* model = ownModel(context, Ledger());
    auto* page = owning(new SubscriptionsView(*model), model);
    page->setMinimumHeight(420);
    return page;
}

// Alerts of the sample book with an account under its threshold and a charge entered twice.
QWidget* alertsPage(ShotContext& context)
{
    Ledger book = context.model.ledger();
    Account card;
    card.id = "carta-viaggi";
    card.name = "Carta <viaggi>";
    card.symbol = "creditcard";
    card.lowBalanceThreshold = Decimal(50);
    book.accounts.push_back(card);
    const Calendar& calendar = context.model.calendar();
    for (int i = 0; i < 2; ++i)
        book.transactions.push_back(charge(calendar, 2026, 3, 12, "86.40", "Ristorante & Pizzeria", "ristoranti"));
    auto* model = ownModel(context, std::move(book));
    auto* page = owning(new AlertsView(*model), model);
    page->setMinimumHeight(600);
    return page;
}

const tools::ShotArea insights(QStringLiteral("insights"),
    {
        {QStringLiteral("subscriptions"), 900, subscriptionsPage, true, tools::pageVariants},
        {QStringLiteral("subscriptions_empty"), 900, subscriptionsEmpty},
        {QStringLiteral("alerts"), 900, alertsPage, true, tools::pageVariants},
    });

} // namespace
