#include "app/ui/goals/goals_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/goals/goal_card.h"
#include "app/ui/goals/goal_editor.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/empty_state_view.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/page_scroll_area.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/window_preparation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

GoalsView::GoalsView(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , new_(new QPushButton(icons::symbolIcon(QStringLiteral("target")), appText("Nuovo obiettivo")))
    , empty_(new EmptyStateView(QStringLiteral("target"), appText("Nessun obiettivo"),
          appText("Una vacanza, un'auto, un fondo per le emergenze: scegli quanto e per quando, Orvanta ti dice "
                  "quanto mettere da parte ogni mese.")))
    , emptyAction_(empty_->setAction(appText("Nuovo obiettivo"), QStringLiteral("emptyNewGoalButton")))
    , scroll_(new PageScrollArea)
    , stack_(new QStackedLayout)
    , cards_(new QVBoxLayout)
    , rows_(new RowList(*this, [this] { return cardsInOrder(); }, new_, QStringLiteral("goals")))
{
    setObjectName(QStringLiteral("goalsView"));
    setAccessibleName(appText("Obiettivi"));
    new_->setObjectName(QStringLiteral("newGoalButton"));
    setPlainToolTip(new_, appText("Nuovo obiettivo"));
    empty_->setObjectName(QStringLiteral("goalsEmptyState"));
    const auto startNew = [this] { openEditor(GoalDraft::fresh(model_.now(), model_.calendar())); };
    connect(new_, &QPushButton::clicked, this, startNew);
    connect(emptyAction_, &QPushButton::clicked, this, startNew);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("goalsContent"));
    content->setAutoFillBackground(false);
    // It draws nothing of its own and its cards keep their place from the top: a card growing by a
    // history row repaints what moved, not the whole page.
    content->setAttribute(Qt::WA_StaticContents);
    cards_->setContentsMargins(20, 20, 20, 20);
    cards_->setSpacing(14);
    cards_->addStretch(1);
    content->setLayout(cards_);
    scroll_->setObjectName(QStringLiteral("goalsScroll"));
    // The cards take the viewport's width, never their own minimum's: wider, they would run under the
    // scroll bar in a narrow window.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setWidget(content);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(20, 12, 20, 0);
    top->addStretch(1);
    top->addWidget(new_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(top);
    outer->addLayout(stack_, 1);
    // Into the stack once it is in this widget: the stack shows its first page at once, and a page
    // without a parent would open as a window of its own.
    stack_->addWidget(empty_);
    stack_->addWidget(scroll_);

    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, &GoalsView::scheduleRefresh);
    refreshNow();
}

void GoalsView::scheduleRefresh()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &GoalsView::refreshNow, Qt::QueuedConnection);
}

void GoalsView::refreshNow()
{
    pending_ = false;
    const std::vector<SavingsGoal>& goals = model_.ledger().savingsGoals;
    std::vector<Uuid> ids;
    ids.reserve(goals.size());
    std::map<Uuid, GoalCard*> kept;
    for (const SavingsGoal& goal : goals) {
        if (kept.count(goal.id))
            continue; // one card per id
        ids.push_back(goal.id);
        GoalCard* shown = card(goal.id);
        if (shown) {
            shown->setGoal(goal);
        } else {
            shown = new GoalCard(model_, goal);
            connect(shown, &GoalCard::editRequested, this,
                [this](const SavingsGoal& g) { openEditor(GoalDraft::of(g, model_.now(), model_.calendar())); });
        }
        kept.emplace(goal.id, shown);
    }
    const bool dropping = std::any_of(
        cardsByID_.begin(), cardsByID_.end(), [&kept](const auto& shown) { return !kept.count(shown.first); });
    const auto arrange = [&] {
        // Cards of goals the book no longer holds.
        for (auto& [id, shown] : cardsByID_)
            if (!kept.count(id)) {
                shown->hide();
                shown->deleteLater();
            }
        cardsByID_ = std::move(kept);
        if (ids == order_)
            return;
        // Lay the cards out again in book order; cards already shown keep their widget (and state).
        for (std::size_t i = 0; i < ids.size(); ++i) {
            GoalCard* shown = cardsByID_.at(ids[i]);
            cards_->removeWidget(shown);
            cards_->insertWidget(static_cast<int>(i), shown);
            showWithPage(*shown);
        }
        order_ = std::move(ids);
        // A card made after the page comes last in the window's chain, past what was made after the page.
        placeInTabOrder(*scroll_->widget(), cardsInOrder());
    };
    // A card going with the keyboard on it: the keyboard goes by the list's rule.
    if (dropping)
        rows_->change(arrange);
    else
        arrange();
    const bool empty = order_.empty();
    stack_->setCurrentWidget(empty ? static_cast<QWidget*>(empty_) : scroll_);
    // While the page is empty the empty state's button is the one Tab stop that starts a goal: two stops
    // of the same name would leave a reader unable to tell them apart. The page's own stays in view.
    if (empty && new_->hasFocus())
        emptyAction_->setFocus(Qt::OtherFocusReason);
    new_->setFocusPolicy(empty ? Qt::NoFocus : Qt::StrongFocus);
}

std::vector<QWidget*> GoalsView::cardsInOrder() const
{
    std::vector<QWidget*> cards;
    cards.reserve(order_.size());
    for (const Uuid& id : order_)
        cards.push_back(cardsByID_.at(id));
    return cards;
}

GoalCard* GoalsView::card(const Uuid& goalID) const
{
    const auto found = cardsByID_.find(goalID);
    return found == cardsByID_.end() ? nullptr : found->second;
}

GoalEditor* GoalsView::editor() const
{
    return editor_;
}

void GoalsView::openEditor(const GoalDraft& draft)
{
    if (editor_)
        return;
    editor_ = new GoalEditor(model_, draft, this);
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    editor_->open();
}

void GoalsView::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

void GoalsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        update();
}

} // namespace orvanta::ui
