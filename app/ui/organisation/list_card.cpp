/*
 * Keeps a card's greatest height in step with the number of rows in its list: the constructor sets
 * up the list and connects the model's changes to fitRows(), which counts the rows anew.
 */
#include "app/ui/organisation/list_card.h"

#include "app/ui/organisation/action_list_view.h"

#include <QAbstractItemModel>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr qreal cardRadius = 10;
constexpr int inset = 4;

} // namespace

ListCard::ListCard(QAbstractItemModel* model, RowActionsDelegate* delegate, int rowHeight, QWidget* parent)
    : CardFrame(cardRadius, parent)
    , list_(new ActionListView)
    , rowHeight_(rowHeight)
{
    list_->setModel(model);
    list_->setActionsDelegate(delegate);
    list_->setAutoFillBackground(false);
    list_->viewport()->setAutoFillBackground(false);
    list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Rows are as wide as the list and elide what does not fit: nothing to scroll sideways.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, inset, 0, inset);
    column->addWidget(list_);
    // Both signals come after the change, so rowCount() already has the new number.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &ListCard::fitRows);
    connect(model, &QAbstractItemModel::modelReset, this, &ListCard::fitRows);
    fitRows();
}

// Sets a maximum, not a fixed height, so the card can still shrink and its list scroll. An empty
// model keeps the room of one row. Three rows of 40 without a frame give a list of 120 and a card
// of 128.
void ListCard::fitRows()
{
    const int rows = list_->model() ? list_->model()->rowCount() : 0;
    const int listHeight = std::max(1, rows) * rowHeight_ + 2 * list_->frameWidth();
    list_->setMaximumHeight(listHeight);
    setMaximumHeight(listHeight + 2 * inset);
}

} // namespace orvanta::ui
