#include "app/ui/movements/transaction_table_view.h"

#include "app/model/app_texts.h"
#include "app/ui/movements/transaction_list_model.h"
#include "app/ui/movements/transaction_row_delegate.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/selection_announcement.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QtEndian>
#include <algorithm>
#include <utility>

namespace orvanta::ui {

namespace {

// Ideal widths of the columns; the note takes what is left.
constexpr int idealWidths[] = {70, 200, 0, 130, 44, 110};

} // namespace

TransactionTableView::TransactionTableView(TransactionListModel& rows, QWidget* parent)
    : QTreeView(parent)
    , rows_(rows)
{
    setObjectName(QStringLiteral("transactionsList"));
    setAccessibleName(appText("Movimenti"));
    setModel(&rows_);
    setItemDelegate(new TransactionRowDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMinimumHeight(160);

    QHeaderView* head = header();
    head->setStretchLastSection(false);
    head->setSectionsMovable(false);
    head->setMinimumSectionSize(36);
    for (int column = 0; column < TransactionListModel::columnTotal; ++column)
        head->setSectionResizeMode(
            column, column == TransactionListModel::noteColumn ? QHeaderView::Stretch : QHeaderView::Interactive);
    setOwnColumnWidths();

    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT openRequested(rows_.transactionAt(index.row()).id);
    });
    connect(this, &QWidget::customContextMenuRequested, this, &TransactionTableView::showContextMenu);
    // Another month's rows are laid out at once, not on the view's timer, and so is the header's
    // stretched column (Qt resizes it when the header next paints, and the update that asks for then
    // repaints the header once more): the rows and header then paint with the blocks above them in one
    // repaint.
    connect(&rows_, &QAbstractItemModel::modelReset, this, [this] {
        executeDelayedItemsLayout();
        header()->visualIndexAt(0);
    });
    applyTheme();
}

std::set<Uuid> TransactionTableView::selectedIDs() const
{
    const std::vector<Uuid> ids = sortedSelectedIDs();
    return std::set<Uuid>(ids.begin(), ids.end());
}

std::vector<Uuid> TransactionTableView::sortedSelectedIDs() const
{
    // Ranges, not one index per row: a selection of the whole month is one range.
    const QItemSelection selection = selectionModel()->selection();
    std::size_t count = 0;
    for (const QItemSelectionRange& range : selection)
        count += static_cast<std::size_t>(range.height());
    std::vector<Uuid> ids;
    ids.reserve(count);
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            ids.push_back(rows_.transactionAt(row).id);
    // Uuid's order, its bytes in turn, read as two big-endian words: comparing through memcmp took
    // most of sorting a month of 100,000.
    const auto key = [](const Uuid& id) {
        return std::pair(qFromBigEndian<quint64>(id.bytes().data()), qFromBigEndian<quint64>(id.bytes().data() + 8));
    };
    std::sort(ids.begin(), ids.end(), [&key](const Uuid& a, const Uuid& b) { return key(a) < key(b); });
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void TransactionTableView::setOwnColumnWidths()
{
    for (int column = 0; column < TransactionListModel::columnTotal; ++column)
        if (column != TransactionListModel::noteColumn)
            header()->resizeSection(column, idealWidths[column]);
}

void TransactionTableView::startAfresh()
{
    selectionModel()->clear();
    setOwnColumnWidths();
    scrollToTop();
    horizontalScrollBar()->setValue(0);
}

void TransactionTableView::setAccountColumnShown(bool shown)
{
    setColumnHidden(TransactionListModel::accountColumn, !shown);
}

void TransactionTableView::applyTheme()
{
    const ThemePalette& palette = themePalette();
    setAlternatingRowColors(!palette.isCustom);
    // Only the role that differs is set: the others keep following the application's palette, so a
    // change of theme reaches the list as a PaletteChange.
    QPalette colors;
    if (palette.isCustom)
        colors.setColor(QPalette::Base, palette.cardBackground.color());
    setPalette(colors);
}

void TransactionTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace) {
        const std::vector<Uuid> ids = sortedSelectedIDs();
        if (!ids.empty())
            Q_EMIT deleteRequested(ids);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TransactionTableView::selectAll()
{
    // The rows are flat and none is hidden, so the whole model is the tree's selection of every row,
    // without the tree's walk that builds and merges a range for each of them.
    QAbstractItemView::selectAll();
}

void TransactionTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The base's own announcement would list every cell of the change.
    QAbstractItemView::selectionChanged(selected, deselected);
    announceSelectionChange(
        this, selected, deselected, [this](const QModelIndex& index) { return accessibleChildOf(index); });
}

int TransactionTableView::accessibleChildOf(const QModelIndex& index) const
{
    // The tree's accessible children: the header's row, then each row's cells (a flat list: a row's place
    // is its number).
    return (index.row() + 1) * model()->columnCount() + index.column();
}

void TransactionTableView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        applyTheme();
}

void TransactionTableView::drawRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid() || current.row() != index.row())
        return;
    // Where the keyboard is: a ring around the whole row, in the selection's text colour on a selected
    // row and in the accent on any other, so it stands out from what lies under it.
    const bool selected = selectionModel()->isRowSelected(index.row(), index.parent());
    const QColor ring
        = selected ? option.palette.color(QPalette::Active, QPalette::HighlightedText) : themePalette().accent.color();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    strokeInside(*painter, QRectF(option.rect).adjusted(1, 1, -1, -1), 4, ring, 2);
    painter->restore();
}

void TransactionTableView::showContextMenu(const QPoint& position)
{
    QModelIndex under = indexAt(position);
    if (!under.isValid())
        under = currentIndex();
    if (!under.isValid())
        return;
    // A click on a row outside the selection acts on that row alone.
    if (!selectionModel()->isRowSelected(under.row(), {})) {
        selectionModel()->select(under, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selectionModel()->setCurrentIndex(under, QItemSelectionModel::NoUpdate);
    }
    const std::vector<Uuid> ids = sortedSelectedIDs();
    if (ids.empty())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("transactionsContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (ids.size() == 1) {
        const Uuid id = ids.front();
        menu->addAction(appText("Modifica…"), this, [this, id] { Q_EMIT openRequested(id); });
    }
    menu->addAction(appText("Elimina…"), this, [this, ids] { Q_EMIT deleteRequested(ids); });
    menu->popup(viewport()->mapToGlobal(position));
}

} // namespace orvanta::ui
