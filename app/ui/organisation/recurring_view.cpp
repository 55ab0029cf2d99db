/*
 * Builds the page of recurring rules and switches it between the list and a placeholder. Row
 * signals from the list model lead to showState(), which picks the stack's page and moves the
 * keyboard focus along. Clicks on a row's buttons reach act(), which opens the editor on the rule
 * or deletes it through the ledger model. The list is not touched there: it follows once the
 * ledger's revision changes.
 */
#include "app/ui/organisation/recurring_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/list_card.h"
#include "app/ui/organisation/recurring_editor.h"
#include "app/ui/organisation/recurring_list_model.h"
#include "app/ui/organisation/recurring_row_delegate.h"
#include "app/ui/widgets/empty_state_view.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/plain_text.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvanta::ui {

// The list model and the delegate belong to the page from the start. The widgets made without a
// parent get one when a layout or the stack takes them in. emptyNew_ and list_ are set in the body
// and have to be there before the first showState() and the connections that use them.
RecurringView::RecurringView(LedgerViewModel& model, QWidget* parent)
    : OrganisationPage(parent)
    , model_(model)
    , rows_(new RecurringListModel(model, this))
    , delegate_(new RecurringRowDelegate(this))
    , new_(new QPushButton(
          icons::symbolIcon(QStringLiteral("plus.arrow.trianglehead.clockwise")), appText("Nuova ricorrenza")))
    , stack_(new QStackedWidget)
    , empty_(new EmptyStateView(QStringLiteral("arrow.triangle.2.circlepath"), appText("Nessun movimento ricorrente"),
          appText("Affitto, stipendio, abbonamenti: Orvanta li registra da solo quando arriva la data.")))
{
    setObjectName(QStringLiteral("recurringView"));
    setAccessibleName(appText("Ricorrenti"));
    new_->setObjectName(QStringLiteral("newRecurringButton"));
    setPlainToolTip(new_, appText("Nuova ricorrenza"));
    empty_->setObjectName(QStringLiteral("recurringEmptyState"));
    emptyNew_ = empty_->setAction(appText("Nuova ricorrenza"), QStringLiteral("emptyNewRecurringButton"));
    // The draft is made at the click, not here, so it starts from the ledger and the time of that
    // moment. Both buttons share it.
    const auto newDraft
        = [this] { openEditor(RecurringDraft::fresh(model_.ledger(), model_.now(), model_.calendar())); };
    connect(new_, &QPushButton::clicked, this, newDraft);
    connect(emptyNew_, &QPushButton::clicked, this, newDraft);

    auto* card = new ListCard(rows_, delegate_, RecurringRowDelegate::rowHeight(font()));
    list_ = card->list();
    list_->setObjectName(QStringLiteral("recurringList"));
    list_->setAccessibleName(appText("Ricorrenti"));
    connect(list_, &ActionListView::actionTriggered, this, [this](int row, RowAction::Kind kind) { act(row, kind); });
    auto* content = new QWidget;
    auto* listColumn = new QVBoxLayout(content);
    listColumn->setContentsMargins(20, 0, 20, 20);
    // The card grows up to the height of its rows; what is left stays empty below it.
    listColumn->addWidget(card, 1000);
    listColumn->addStretch(1);
    // The order matters: showState() picks the pages by index, 0 for the placeholder and 1 for the
    // list.
    stack_->addWidget(empty_);
    stack_->addWidget(content);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(20, 16, 20, 8);
    top->addStretch(1);
    top->addWidget(new_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    column->addWidget(stack_, 1);

    // Before the placeholder takes the list's place: the list hands the keys to the page's button while
    // it still has them, and showState() passes them on to the placeholder's.
    takeTabStopWhileFilled(*list_, *this, new_);
    // The row count can change by insertion, removal or a full reset, so all three lead to
    // showState().
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows_, signal, this, &RecurringView::showState);
    connect(rows_, &QAbstractItemModel::modelReset, this, &RecurringView::showState);
    // The model filled its rows in its own constructor, before these connections, so the first
    // state has to be set by hand.
    showState();
}

void RecurringView::refreshNow()
{
    rows_->refreshNow();
}

bool RecurringView::showsEmptyState() const
{
    // Asks the stack, not the row count, so the answer is what is on screen.
    return stack_->currentWidget() == empty_;
}

void RecurringView::showState()
{
    const bool empty = rows_->rowCount() == 0;
    // The page is switched before the focus moves: Qt does not give the focus at once to a widget
    // that is still hidden.
    stack_->setCurrentIndex(empty ? 0 : 1);
    // While the page is empty the placeholder's button is the one Tab stop that starts a new one: two
    // stops of the same name would leave a reader unable to tell them apart.
    if (empty && new_->hasFocus())
        emptyNew_->setFocus();
    // Comes after the focus has moved on, since a change of policy does not take the focus away
    // from a button that has it.
    new_->setFocusPolicy(empty ? Qt::NoFocus : Qt::StrongFocus);
}

void RecurringView::act(int row, int kind)
{
    // A copy, not a reference: deleting changes the ledger behind the rows, and the id has to
    // outlive that.
    const RecurringRule rule = rows_->ruleAt(row);
    if (kind == RowAction::edit)
        openEditor(RecurringDraft::of(rule, model_.calendar()));
    else if (kind == RowAction::remove)
        model_.deleteRecurring(rule.id);
}

RecurringEditor* RecurringView::editor() const
{
    return editor_;
}

void RecurringView::openEditor(const RecurringDraft& draft)
{
    // One editor at a time: a second request is dropped, and its draft with it.
    if (editor_)
        return;
    editor_ = new RecurringEditor(model_, draft, this);
    // Closing deletes the editor, which clears the QPointer editor_, and so the next call can open
    // a new one.
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    editor_->open();
}

} // namespace orvanta::ui
