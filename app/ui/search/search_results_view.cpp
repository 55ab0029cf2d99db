#include "app/ui/search/search_results_view.h"

#include "app/model/app_texts.h"
#include "app/ui/search/search_results_delegate.h"
#include "app/ui/search/search_results_model.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/theme_manager.h"

#include <QAccessible>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>

namespace orvanta::ui {

namespace {

// Ideal widths of the columns; the note takes what is left.
constexpr int idealWidths[] = {100, 170, 0, 110};
constexpr int minimumWidths[] = {80, 140, 60, 90};

} // namespace

SearchResultsView::SearchResultsView(SearchResultsModel& rows, QWidget* parent)
    : QTableView(parent)
    , rows_(rows)
{
    setObjectName(QStringLiteral("searchResults"));
    setAccessibleName(appText("Risultati"));
    setModel(&rows_);
    setItemDelegate(new SearchResultsDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);

    QHeaderView* rowsHeader = verticalHeader();
    rowsHeader->hide();
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowsHeader->setDefaultSectionSize(SearchResultsDelegate::rowHeight(font()));
    QHeaderView* head = horizontalHeader();
    head->setHighlightSections(false);
    head->setSectionsMovable(false);
    head->setStretchLastSection(false);
    head->setMinimumSectionSize(minimumWidths[SearchResultsModel::dateColumn]);
    for (int column = 0; column < SearchResultsModel::columnTotal; ++column) {
        if (column == SearchResultsModel::noteColumn) {
            head->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            head->setSectionResizeMode(column, QHeaderView::Interactive);
            head->resizeSection(column, idealWidths[column]);
        }
    }

    connect(this, &QAbstractItemView::activated, this, &SearchResultsView::openFirstSelected);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        QModelIndex under = indexAt(position);
        if (!under.isValid())
            under = currentIndex();
        if (QMenu* menu = makeContextMenu(under))
            menu->popup(viewport()->mapToGlobal(position));
    });
    applyTheme();
}

std::optional<Uuid> SearchResultsView::firstSelectedID() const
{
    int first = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (first < 0 || range.top() < first)
            first = range.top();
    if (first < 0 || first >= rows_.rowCount())
        return std::nullopt;
    return rows_.row(first).id;
}

void SearchResultsView::openFirstSelected()
{
    if (const std::optional<Uuid> id = firstSelectedID())
        Q_EMIT openRequested(*id);
}

QMenu* SearchResultsView::makeContextMenu(const QModelIndex& under)
{
    if (!under.isValid())
        return nullptr;
    if (!selectionModel()->isRowSelected(under.row(), {})) {
        lastCommand_ = QItemSelectionModel::ClearAndSelect;
        selectionModel()->select(under, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selectionModel()->setCurrentIndex(under, QItemSelectionModel::NoUpdate);
    }
    int selected = 0;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        selected += range.height();
    if (selected != 1)
        return nullptr;
    const Uuid id = rows_.row(under.row()).id;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("searchResultsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* edit = menu->addAction(appText("Modifica…"), this, [this, id] { Q_EMIT openRequested(id); });
    edit->setObjectName(QStringLiteral("editResultAction"));
    return menu;
}

void SearchResultsView::applyTheme()
{
    const ThemePalette& palette = themePalette();
    setAlternatingRowColors(!palette.isCustom);
    // Only the role that differs is set, so the rest keeps following the application's palette.
    QPalette colors;
    if (palette.isCustom)
        colors.setColor(QPalette::Base, palette.cardBackground.color());
    setPalette(colors);
}

QItemSelectionModel::SelectionFlags SearchResultsView::selectionCommand(
    const QModelIndex& index, const QEvent* event) const
{
    lastCommand_ = QTableView::selectionCommand(index, event);
    return lastCommand_;
}

QRect SearchResultsView::rowRect(int row) const
{
    if (row < 0 || row >= rows_.rowCount())
        return {};
    return visualRect(rows_.index(row, 0)).united(visualRect(rows_.index(row, SearchResultsModel::columnTotal - 1)));
}

void SearchResultsView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!hasFocus() || !currentIndex().isValid())
        return;
    // The row that has the keyboard is ringed whole, in the accent, or in the highlighted text's colour
    // on a selected row (whose fill is the accent).
    const int row = currentIndex().row();
    const QColor color = selectionModel()->isRowSelected(row, {}) ? palette().color(QPalette::HighlightedText)
                                                                  : themePalette().accent.color();
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    strokeInside(painter, QRectF(rowRect(row)).adjusted(1, 1, -1, -1), 4, color, focusRingWidth);
}

void SearchResultsView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The ring spans the row: the cells Qt repaints for the move are not enough.
    viewport()->update(rowRect(previous.row()));
    viewport()->update(rowRect(current.row()));
}

void SearchResultsView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    viewport()->update(rowRect(currentIndex().row()));
}

void SearchResultsView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    viewport()->update(rowRect(currentIndex().row()));
}

void SearchResultsView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // QTableView tells screen readers of the first cell selected and the first deselected by listing
    // every cell of the change: 400,000 indexes when 100,000 results are selected. The first cell of the
    // first range is the same cell.
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    const auto announce = [this](const QItemSelection& ranges, QAccessible::Event kind) {
        for (const QItemSelectionRange& range : ranges) {
            if (!range.isValid() || range.isEmpty())
                continue;
            QAccessibleEvent event(this, kind);
            event.setChild(accessibleChildOf(range.topLeft()));
            QAccessible::updateAccessibility(&event);
            return;
        }
    };
    announce(selected, QAccessible::SelectionAdd);
    announce(deselected, QAccessible::SelectionRemove);
}

int SearchResultsView::accessibleChildOf(const QModelIndex& index) const
{
    // The table's accessible children: the header's row, then each row's header (hidden, still counted)
    // and its cells.
    return (index.row() + 1) * (model()->columnCount() + 1) + index.column() + 1;
}

void SearchResultsView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyTheme();
}

} // namespace orvanta::ui
