#include "app/ui/goals/contribution_history_view.h"

#include "app/model/app_texts.h"
#include "app/ui/goals/contribution_list_model.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <utility>

namespace orvanta::ui {

namespace {

constexpr int dateWidth = 100;
constexpr int deleteWidth = 30;

} // namespace

ContributionHistoryView::ContributionHistoryView(ContributionListModel& rows, QWidget* parent)
    : QTreeView(parent)
    , rows_(rows)
{
    setObjectName(QStringLiteral("contributionHistory"));
    setAccessibleName(appText("Versamenti"));
    setModel(&rows_);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // Rows keep their place from the top as the list grows or shrinks at the bottom with them: a new
    // height repaints only the strip it uncovers, and a new width the columns it moves (the header does).
    setAttribute(Qt::WA_StaticContents);
    viewport()->setAttribute(Qt::WA_StaticContents);

    QHeaderView* head = header();
    head->setStretchLastSection(false);
    head->setSectionResizeMode(ContributionListModel::dateColumn, QHeaderView::Fixed);
    head->resizeSection(ContributionListModel::dateColumn, dateWidth);
    head->setSectionResizeMode(ContributionListModel::noteColumn, QHeaderView::Stretch);
    // Sized by fitRows(): measuring every row at each change would cost a goal with a long history a frame.
    head->setSectionResizeMode(ContributionListModel::amountColumn, QHeaderView::Fixed);
    head->setSectionResizeMode(ContributionListModel::deleteColumn, QHeaderView::Fixed);
    head->resizeSection(ContributionListModel::deleteColumn, deleteWidth);

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.column() == ContributionListModel::deleteColumn)
            Q_EMIT deleteRequested(rows_.row(index.row()).id);
    });
    // Told before the view lays the rows out again, which fitting the rows below may do at once.
    for (auto signal : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
        connect(&rows_, signal, this, [this](const QModelIndex&, int first, int) { noteChangeFrom(first); });
    // A row changed while a layout is pending is left by the view to that layout's repaint.
    connect(&rows_, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& topLeft) { noteChangeFrom(topLeft.row()); });
    const auto changedAll = [this] { changedAll_ = true; };
    connect(&rows_, &QAbstractItemModel::modelAboutToBeReset, this, changedAll);
    connect(&rows_, &QAbstractItemModel::layoutAboutToBeChanged, this, changedAll);
    connect(&rows_, &QAbstractItemModel::rowsAboutToBeMoved, this, changedAll);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&rows_, signal, this, &ContributionHistoryView::fitRows);
    connect(&rows_, &QAbstractItemModel::modelReset, this, &ContributionHistoryView::fitRows);
    connect(&rows_, &QAbstractItemModel::dataChanged, this, &ContributionHistoryView::fitRows);
    fitRows();
}

void ContributionHistoryView::noteChangeFrom(int row)
{
    changedFrom_ = std::min(row, changedFrom_.value_or(row));
}

void ContributionHistoryView::doItemsLayout()
{
    const std::optional<int> from = std::exchange(changedFrom_, std::nullopt);
    const bool all = std::exchange(changedAll_, false);
    QWidget* port = viewport();
    if (all || !from || !port->updatesEnabled()) {
        QTreeView::doItemsLayout();
        return;
    }
    // QTreeView repaints the whole viewport after laying the rows out again: with a long history that is
    // every row on screen at each contribution. Only the rows from the first changed one down moved.
    port->setAttribute(Qt::WA_UpdatesDisabled);
    QTreeView::doItemsLayout();
    port->setAttribute(Qt::WA_UpdatesDisabled, false);
    const int count = rows_.rowCount();
    int top = 0;
    if (*from < count)
        top = visualRect(rows_.index(*from, 0)).top();
    else if (count > 0)
        top = visualRect(rows_.index(count - 1, 0)).bottom() + 1;
    port->update(QRect(0, top, port->width(), port->height() - top));
}

QSize ContributionHistoryView::sizeHint() const
{
    // Rows are of one height: the tallest cell of the first row, as the delegate sizes it (also while
    // the view is hidden).
    int rowHeight = 0;
    if (rows_.rowCount() > 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        for (int column = 0; column < ContributionListModel::columnTotal; ++column)
            rowHeight = std::max(rowHeight, itemDelegate()->sizeHint(option, rows_.index(0, column)).height());
    }
    return {300, rows_.rowCount() * rowHeight};
}

void ContributionHistoryView::fitRows()
{
    setFixedHeight(sizeHint().height());

    // The amounts' column fits its widest text. Digits are of one width, so that is the text of the
    // largest deposit or of the largest withdrawal: two cells are measured, not every row.
    int deposit = -1;
    int withdrawal = -1;
    for (int row = 0; row < rows_.rowCount(); ++row) {
        const Decimal& amount = rows_.row(row).amount;
        if (amount.isNegative()) {
            if (withdrawal < 0 || amount < rows_.row(withdrawal).amount)
                withdrawal = row;
        } else if (deposit < 0 || amount > rows_.row(deposit).amount) {
            deposit = row;
        }
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = 0;
    for (const int row : {deposit, withdrawal})
        if (row >= 0)
            width = std::max(
                width, itemDelegate()->sizeHint(option, rows_.index(row, ContributionListModel::amountColumn)).width());
    header()->resizeSection(ContributionListModel::amountColumn, width);
}

void ContributionHistoryView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace) {
        const QModelIndex current = currentIndex();
        if (current.isValid())
            Q_EMIT deleteRequested(rows_.row(current.row()).id);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ContributionHistoryView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        rows_.refreshColors();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRows();
}

} // namespace orvanta::ui
