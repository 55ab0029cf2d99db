#include "app/ui/organisation/budget_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/budget_row.h"
#include "app/ui/organisation/budget_summary.h"
#include "app/ui/organisation/row_divider.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/card_frame.h"
#include "app/ui/widgets/plain_text.h"

#include <QApplication>
#include <QEvent>
#include <QHideEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr int dividerInset = 16;

} // namespace

BudgetView::BudgetView(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , summary_(new BudgetSummary)
    , card_(new CardFrame(12))
    , rows_(new QVBoxLayout(card_))
{
    setObjectName(QStringLiteral("budgetView"));
    setAccessibleName(appText("Budget"));
    card_->setObjectName(QStringLiteral("budgetCard"));
    rows_->setContentsMargins(0, 6, 0, 6);
    rows_->setSpacing(0);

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

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("budgetScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows' controls take the Tab stops; the area itself would take one that shows nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    for (auto signal : {&LedgerViewModel::ledgerRevisionChanged, &LedgerViewModel::selectedMonthChanged,
             &LedgerViewModel::selectedAccountIDChanged})
        connect(&model_, signal, this, &BudgetView::scheduleRefresh);
    refreshNow();
}

void BudgetView::scheduleRefresh()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &BudgetView::refreshNow, Qt::QueuedConnection);
}

void BudgetView::refreshNow()
{
    pending_ = false;
    layOutRows();
    const std::vector<BudgetStatus>& statuses = model_.monthBudgets();
    summary_->setStatuses(statuses);
    for (const auto& [id, row] : byID_) {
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
        BudgetRow*& row = byID_[category.id];
        if (!row)
            row = new BudgetRow(model_, category, card_);
        else if (!(row->category() == category))
            row->setCategory(category);
    }
    if (ids == ids_)
        return;
    for (auto it = byID_.begin(); it != byID_.end();) {
        if (std::find(ids.begin(), ids.end(), it->first) != ids.end()) {
            ++it;
            continue;
        }
        it->second->hide();
        it->second->deleteLater();
        it = byID_.erase(it);
    }
    while (rows_->count() > 0)
        delete rows_->takeAt(0);
    for (QWidget* divider : dividers_)
        delete divider;
    dividers_.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            auto* divider = new RowDivider(dividerInset, card_);
            dividers_.push_back(divider);
            rows_->addWidget(divider);
        }
        BudgetRow* row = byID_[ids[i]];
        rows_->addWidget(row);
        row->show();
    }
    ids_ = std::move(ids);
}

BudgetRow* BudgetView::row(const std::string& categoryID) const
{
    const auto found = byID_.find(categoryID);
    return found == byID_.end() ? nullptr : found->second;
}

void BudgetView::hideEvent(QHideEvent* event)
{
    // Leaving the page commits the field being edited, as leaving the field would.
    if (event->spontaneous()) {
        QWidget::hideEvent(event);
        return;
    }
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        for (const auto& [id, row] : byID_)
            if (row->field() == field)
                field->clearFocus();
    QWidget::hideEvent(event);
}

void BudgetView::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

void BudgetView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        update();
}

} // namespace orvanta::ui
