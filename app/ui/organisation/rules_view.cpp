/*
 * Stacks two panes under a button for new rules, the placeholder at index 0 and the list at index
 * 1, and chooses between them by the row count whenever rows are inserted, removed or reset. The
 * list reports a pressed button as a row and an action, which act() turns into a call on the
 * ledger's model or an opened editor. The rows are not edited here: they follow the ledger through
 * RuleListModel. The editor and the alert delete themselves on closing and are held in QPointers,
 * which turn null when that happens.
 */
#include "app/ui/organisation/rules_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/list_card.h"
#include "app/ui/organisation/rule_editor.h"
#include "app/ui/organisation/rule_list_model.h"
#include "app/ui/organisation/rule_row_delegate.h"
#include "app/ui/widgets/empty_state_view.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/plain_text.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvanta::ui {

RulesView::RulesView(LedgerViewModel& model, QWidget* parent)
    : OrganisationPage(parent)
    , model_(model)
    , rows_(new RuleListModel(model, this))
    , delegate_(new RuleRowDelegate(this))
    , new_(new QPushButton(icons::symbolIcon(QStringLiteral("wand.and.stars")), appText("Nuova regola")))
    , stack_(new QStackedWidget)
    , empty_(new EmptyStateView(QStringLiteral("wand.and.stars"), appText("Nessuna regola"),
          appText("Per esempio: se la descrizione contiene «Esselunga», la categoria è Spesa alimentare. Le regole "
                  "valgono per gli import e per i movimenti finiti in «Altre uscite» o «Altre entrate».")))
{
    setObjectName(QStringLiteral("rulesView"));
    setAccessibleName(appText("Regole"));
    new_->setObjectName(QStringLiteral("newRuleButton"));
    setPlainToolTip(new_, appText("Nuova regola"));
    empty_->setObjectName(QStringLiteral("rulesEmptyState"));
    emptyNew_ = empty_->setAction(appText("Nuova regola"), QStringLiteral("emptyNewRuleButton"));
    // The draft is made at the click, so it starts from the ledger as it is then, not as it was
    // when the page was built.
    const auto newDraft = [this] { openEditor(CategoryRuleDraft::fresh(model_.ledger())); };
    connect(new_, &QPushButton::clicked, this, newDraft);
    connect(emptyNew_, &QPushButton::clicked, this, newDraft);
    // The order of these two calls fixes the indexes that showState() switches between.
    // makeListPane() also sets list_, so it must run before the focus set-up below uses it.
    stack_->addWidget(empty_);
    stack_->addWidget(makeListPane());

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
    // Rows that move or change in place keep the count, so they need no connection here.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows_, signal, this, &RulesView::showState);
    connect(rows_, &QAbstractItemModel::modelReset, this, &RulesView::showState);
    // RuleListModel filled itself in its constructor, before these connections existed, so the
    // first state has to be set by a direct call.
    showState();
}

QWidget* RulesView::makeListPane()
{
    // The row height is worked out once, from the page's font at this moment.
    auto* card = new ListCard(rows_, delegate_, RuleRowDelegate::rowHeight(font()));
    list_ = card->list();
    list_->setObjectName(QStringLiteral("rulesList"));
    list_->setAccessibleName(appText("Regole"));
    connect(list_, &ActionListView::actionTriggered, this, [this](int row, RowAction::Kind kind) { act(row, kind); });
    auto* footer = new SecondaryLabel(
        appText("Vale la prima regola che corrisponde: usa le frecce per cambiare l'ordine."), TextStyle::footnote);
    footer->setObjectName(QStringLiteral("sectionFooter"));
    footer->setWordWrap(true);
    footer->setContentsMargins(4, 0, 4, 0);
    // The list carries the footer's text as its description too, so a screen reader on the list
    // can give the precedence rule.
    list_->setAccessibleDescription(footer->text());
    apply_ = new QPushButton(appText("Applica ai movimenti in «Altre uscite» e «Altre entrate»"));
    apply_->setObjectName(QStringLiteral("applyRulesButton"));
    connect(apply_, &QPushButton::clicked, this, &RulesView::applyRules);

    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(20, 0, 20, 20);
    column->setSpacing(6);
    // The card grows up to the height of its rows; what is left stays empty below the button.
    column->addWidget(card, 1000);
    column->addWidget(footer);
    column->addSpacing(14);
    column->addWidget(apply_, 0, Qt::AlignLeft);
    column->addStretch(1);
    return pane;
}

void RulesView::refreshNow()
{
    rows_->refreshNow();
}

bool RulesView::showsEmptyState() const
{
    return stack_->currentWidget() == empty_;
}

void RulesView::showState()
{
    const bool empty = rows_->rowCount() == 0;
    // Switched first, so that the placeholder's button is on the visible pane when it is handed
    // the focus below.
    stack_->setCurrentIndex(empty ? 0 : 1);
    // While the page is empty the placeholder's button is the one Tab stop that starts a new one: two
    // stops of the same name would leave a reader unable to tell them apart.
    if (empty && new_->hasFocus())
        emptyNew_->setFocus();
    new_->setFocusPolicy(empty ? Qt::NoFocus : Qt::StrongFocus);
}

void RulesView::act(int row, int kind)
{
    // A copy, because refreshNow() below can replace the model's rows while the id is still needed
    // to find the moved rule.
    const CategoryRule rule = rows_->ruleAt(row);
    switch (kind) {
    case RowAction::moveUp:
    case RowAction::moveDown: {
        model_.moveRule(rule.id, kind == RowAction::moveUp ? -1 : 1);
        // The moved rule stays the current row, so the keys can move it on.
        rows_->refreshNow();
        // The refresh queued by the model's signal has not run yet, which is why the rows were
        // refreshed directly: without it this would find the rule's old row. A result of -1 leaves
        // the current row as it is.
        const int moved = rows_->rowOf(rule.id);
        if (moved >= 0)
            list_->setCurrentIndex(rows_->index(moved, 0));
        break;
    }
    case RowAction::edit:
        openEditor(CategoryRuleDraft::of(rule));
        break;
    case RowAction::remove:
        // No direct refresh here: the row goes when the ledger's change signal has queued one and
        // the event loop reaches it.
        model_.deleteRule(rule.id);
        break;
    default:
        break;
    }
}

void RulesView::applyRules()
{
    // The cast gives the count the type that %lld in the alert's text expects.
    const auto moved = static_cast<long long>(model_.applyRules());
    // An alert still open from an earlier run is closed, and so deleted, before alert_ is pointed
    // at the new one; two counts are never left side by side.
    if (alert_)
        alert_->close();
    // Made without standard buttons, so that the one added below has the application's own text
    // and an object name.
    alert_ = new QMessageBox(QMessageBox::Information, appText("Regole applicate"),
        appText("Movimenti spostati in una nuova categoria: %lld.", {countArg(moved)}), QMessageBox::NoButton, window());
    alert_->setObjectName(QStringLiteral("appliedAlert"));
    alert_->setTextFormat(Qt::PlainText);
    QPushButton* ok = alert_->addButton(appText("OK"), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    alert_->setDefaultButton(ok);
    // With an escape button set, the Escape key dismisses the alert just as the button does.
    alert_->setEscapeButton(ok);
    alert_->setWindowModality(Qt::WindowModal);
    alert_->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, unlike exec(), so appliedAlert() can be read as soon as applyRules()
    // is done.
    alert_->open();
}

RuleEditor* RulesView::editor() const
{
    return editor_;
}

QMessageBox* RulesView::appliedAlert() const
{
    return alert_;
}

void RulesView::openEditor(const CategoryRuleDraft& draft)
{
    // editor_ turns null when the sheet is deleted after closing; until then a further call is
    // dropped, its draft included.
    if (editor_)
        return;
    editor_ = new RuleEditor(model_, draft, this);
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    editor_->open();
}

} // namespace orvanta::ui
