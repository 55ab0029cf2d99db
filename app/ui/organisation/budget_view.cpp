/*
 * Keeps one budget row per expense category in step with the model. A change of the ledger, month
 * or account queues a single refreshNow, which lays out the rows first, then gives the summary the
 * month's statuses and each row its spending, its status and the cue to follow the stored budget.
 * Hiding the page takes the focus from a field being edited, which makes its row commit.
 */
#include "app/ui/organisation/budget_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/budget_row.h"
#include "app/ui/organisation/budget_summary.h"
#include "app/ui/organisation/row_card.h"
#include "app/ui/widgets/plain_text.h"

#include <QApplication>
#include <QHideEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr int dividerInset = 16;

} // namespace

BudgetView::BudgetView(LedgerViewModel& model, QWidget* parent)
    : OrganisationPage(parent)
    , model_(model)
    , summary_(new BudgetSummary)
    , card_(new RowCard(12, 6, dividerInset))
    , rows_(new RowList(*this, [this] { return card_->shownRows(); }, nullptr, QStringLiteral("budgets")))
{
    setObjectName(QStringLiteral("budgetView"));
    setAccessibleName(appText("Budget"));
    card_->setObjectName(QStringLiteral("budgetCard"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(summary_);
    column->addWidget(card_);
    auto* help
        = new SecondaryLabel(appText("Scrivi il budget mensile accanto alle categorie che vuoi tenere d'occhio e "
                                     "premi Invio. Lascia vuoto per non averne."),
            TextStyle::callout);
    help->setObjectName(QStringLiteral("helpText"));
    help->setWordWrap(true);
    column->addWidget(help);
    column->addStretch(1);

    setScrolledContent(content, "budgetScroll");

    // The braced list compiles only while the three signals share one signature; a signal with
    // other parameters needs a connect of its own.
    for (auto signal : {&LedgerViewModel::ledgerRevisionChanged, &LedgerViewModel::selectedMonthChanged,
             &LedgerViewModel::selectedAccountIDChanged})
        connect(&model_, signal, this, &BudgetView::scheduleRefresh);
    // Called directly, not queued, so the rows are there when the constructor returns.
    refreshNow();
}

void BudgetView::scheduleRefresh()
{
    if (pending_)
        return;
    // Changing month and account in the same turn queues one refresh, not two. The queued call
    // belongs to this object, so Qt drops it if the page is destroyed first.
    pending_ = true;
    QMetaObject::invokeMethod(this, &BudgetView::refreshNow, Qt::QueuedConnection);
}

void BudgetView::refreshNow()
{
    // Cleared before the work, so a change signalled during the refresh queues another one instead
    // of being lost.
    pending_ = false;
    // Must come before the loop below, which visits the card's rows: a new category would
    // otherwise get no figures.
    layOutRows();
    const std::vector<BudgetStatus>& statuses = model_.monthBudgets();
    summary_->setStatuses(statuses);
    for (const auto& [id, shown] : card_->rows()) {
        // The cast holds because layOutRows adds nothing but BudgetRow to this card.
        auto* row = static_cast<BudgetRow*>(shown);
        // Stays null when no status carries the row's id, which tells the row that its category
        // has no budget.
        const BudgetStatus* status = nullptr;
        for (const BudgetStatus& s : statuses)
            if (s.id() == id) {
                status = &s;
                break;
            }
        row->setMonth(model_.spentInMonth(id), status);
        row->followStoredBudget();
    }
}

// Rows follow the book's expense categories; a row already shown keeps its widget.
void BudgetView::layOutRows()
{
    const std::vector<TransactionCategory> categories = model_.ledger().categories(TransactionKind::expense);
    std::vector<std::string> ids;
    ids.reserve(categories.size());
    for (const TransactionCategory& category : categories) {
        ids.push_back(category.id);
        if (auto* row = card_->rowAs<BudgetRow>(category.id)) {
            if (!(row->category() == category))
                row->setCategory(category);
        } else {
            card_->addRow(category.id, new BudgetRow(model_, category));
        }
    }
    // The drops argument is evaluated before arrangeRows is entered, so it reads ids before the
    // callback moves them away. Nothing may use ids after this line.
    arrangeRows(*rows_, card_->drops(ids), [&] { card_->arrange(std::move(ids)); });
}

BudgetRow* BudgetView::row(const std::string& categoryID) const
{
    return card_->rowAs<BudgetRow>(categoryID);
}

const std::vector<std::string>& BudgetView::shownIDs() const
{
    return card_->ids();
}

void BudgetView::hideEvent(QHideEvent* event)
{
    // Leaving the page commits the field being edited, as leaving the field would.
    if (event->spontaneous()) {
        // A hide that comes from the window system, such as minimising, is not leaving the page,
        // so nothing is committed.
        QWidget::hideEvent(event);
        return;
    }
    // The focus widget is looked up across the application, so the loop checks that the field is
    // one of this page's before clearing its focus.
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        for (const auto& [id, row] : card_->rows())
            if (static_cast<BudgetRow*>(row)->field() == field)
                field->clearFocus();
    QWidget::hideEvent(event);
}

} // namespace orvanta::ui
