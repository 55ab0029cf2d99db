#include "app/ui/search/search_results_view.h"

#include "app/model/app_texts.h"
#include "app/ui/search/results_accessible.h"
#include "app/ui/search/search_results_delegate.h"
#include "app/ui/search/search_results_model.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/theme_manager.h"

#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/selection_announcement.h"

#include <QAccessible>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace orvanta::ui {

namespace {

// What a column never goes below while the window allows; the note's is what a few words need.
constexpr std::array<int, SearchResultsModel::columnTotal> minimumWidths {80, 140, 80, 90};

} // namespace

SearchResultsView::SearchResultsView(SearchResultsModel& rows, QWidget* parent)
    : QTableView(parent)
    , rows_(rows)
{
    static const bool installed = [] {
        QAccessible::installFactory(resultsTableAccessible);
        return true;
    }();
    (void)installed;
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
    for (int column = 0; column < SearchResultsModel::columnTotal; ++column)
        head->setSectionResizeMode(column,
            column == SearchResultsModel::noteColumn ? QHeaderView::Stretch : QHeaderView::Interactive);
    // A new list is measured before it is painted; a book's change to a few rows, once per turn. It is
    // laid out at once too, header included, not on the view's timer: it then paints in the repaint that
    // shows the new totals, not again a turn later.
    connect(&rows_, &QAbstractItemModel::modelReset, this, [this] {
        measureColumns();
        fitColumns();
        executeDelayedItemsLayout();
        horizontalHeader()->visualIndexAt(0);
    });
    connect(&rows_, &QAbstractItemModel::rowsInserted, this, &SearchResultsView::scheduleMeasure);
    connect(&rows_, &QAbstractItemModel::rowsRemoved, this, &SearchResultsView::scheduleMeasure);
    connect(&rows_, &QAbstractItemModel::dataChanged, this, &SearchResultsView::scheduleMeasure);
    measureColumns();
    fitColumns();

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

void SearchResultsView::scheduleMeasure()
{
    if (measurePending_)
        return;
    measurePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            measurePending_ = false;
            measureColumns();
            fitColumns();
        },
        Qt::QueuedConnection);
}

void SearchResultsView::measureColumns(bool again)
{
    // A list is measured once: a book's change that leaves the same list (a category renamed)
    // changes the revision; a repeated signal for the same list changes nothing.
    const std::shared_ptr<const FoundTransactions>& list = rows_.snapshot();
    const std::int64_t revision = rows_.ledgerModel().ledgerRevision();
    const bool measuredAlready = !measuredList_.owner_before(list) && !list.owner_before(measuredList_)
        && revision == measuredRevision_;
    if (measuredAlready && !again)
        return;
    measuredList_ = list;
    measuredRevision_ = revision;
    const QFont font = this->font();
    const QFontMetricsF headerMetrics(horizontalHeader()->font());
    const qreal headerMargins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 4;
    std::array<qreal, SearchResultsModel::columnTotal> widest {};
    for (int column = 0; column < SearchResultsModel::columnTotal; ++column)
        widest[static_cast<std::size_t>(column)]
            = headerMetrics.horizontalAdvance(rows_.headerData(column, Qt::Horizontal).toString()) + headerMargins
            - 2 * SearchResultsDelegate::cellPadding;
    const int count = rows_.rowCount();
    const auto measure = [&](const Transaction* t, int column) {
        if (!t)
            return;
        qreal& width = widest[static_cast<std::size_t>(column)];
        width = std::max(width, SearchResultsDelegate::contentWidth(rows_, *t, column, font));
    };
    // The list picked the movements worth measuring when it was found.
    if (list) {
        const FoundTransactions::Widest& picked = list->widest();
        for (const Transaction* t : picked.categories)
            measure(t, SearchResultsModel::categoryColumn);
        measure(picked.amount, SearchResultsModel::amountColumn);
        measure(picked.foreignAmount, SearchResultsModel::amountColumn);
        measure(picked.note, SearchResultsModel::noteColumn);
    }
    // A date is as wide as its month's name and two digits of day make it.
    if (count > 0) {
        const Calendar& calendar = rows_.ledgerModel().calendar();
        const int year = calendar.components(rows_.ledgerModel().now()).year;
        const QFontMetricsF digits(withMonospacedDigits(font));
        qreal& width = widest[SearchResultsModel::dateColumn];
        for (int month = 1; month <= 12; ++month)
            width = std::max(width, digits.horizontalAdvance(fmt::abbreviatedDate(calendar.date(year, month, 28, 12), calendar)));
    }
    for (std::size_t column = 0; column < demands_.size(); ++column)
        demands_[column] = std::max(minimumWidths[column],
            static_cast<int>(std::ceil(widest[column] + 2 * SearchResultsDelegate::cellPadding)));
}

void SearchResultsView::fitColumns()
{
    const int available = viewport()->width();
    if (available <= 0)
        return;
    std::array<int, SearchResultsModel::columnTotal> widths = demands_;
    const int asked = std::accumulate(demands_.begin(), demands_.end(), 0);
    if (asked > available) {
        // A date or an amount cut short reads as another one: they stay whole while the category and
        // the note can give way.
        std::array<bool, SearchResultsModel::columnTotal> yields {};
        yields[SearchResultsModel::categoryColumn] = yields[SearchResultsModel::noteColumn] = true;
        int kept = 0;
        for (std::size_t column = 0; column < widths.size(); ++column)
            kept += yields[column] ? minimumWidths[column] : demands_[column];
        if (kept > available)
            yields.fill(true);
        // Each column that gives way keeps its minimum and gets a share of the rest as large as its
        // claim beyond it.
        int floor = 0;
        int claims = 0;
        for (std::size_t column = 0; column < widths.size(); ++column) {
            floor += yields[column] ? minimumWidths[column] : demands_[column];
            claims += yields[column] ? demands_[column] - minimumWidths[column] : 0;
        }
        // Nothing asked beyond the minimums: each keeps its minimum.
        const double share = claims > 0 ? std::max(0, available - floor) / static_cast<double>(claims) : 0;
        for (std::size_t column = 0; column < widths.size(); ++column)
            if (yields[column])
                widths[column]
                    = minimumWidths[column] + static_cast<int>((demands_[column] - minimumWidths[column]) * share);
    }
    QHeaderView* head = horizontalHeader();
    // The note stretches over what the others leave.
    for (int column = 0; column < SearchResultsModel::columnTotal; ++column)
        if (column != SearchResultsModel::noteColumn && head->sectionSize(column) != widths[static_cast<std::size_t>(column)])
            head->resizeSection(column, widths[static_cast<std::size_t>(column)]);
}

bool SearchResultsView::viewportEvent(QEvent* event)
{
    const bool handled = QTableView::viewportEvent(event);
    // Also when a scroll bar comes or goes, which resizes only the viewport.
    if (event->type() == QEvent::Resize)
        fitColumns();
    return handled;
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

void SearchResultsView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // The current row going, the keyboard goes on to the row that takes its place: the selection model
    // of a list of several selected rows would move it to the row above.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.parent() == parent && current.row() >= start && current.row() <= end
        && end + 1 < rows_.rowCount(parent))
        selectionModel()->setCurrentIndex(
            rows_.index(end + 1, current.column(), parent), QItemSelectionModel::NoUpdate);
    QTableView::rowsAboutToBeRemoved(parent, start, end);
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
    // The base's own announcement would list every cell of the change.
    QAbstractItemView::selectionChanged(selected, deselected);
    announceSelectionChange(
        this, selected, deselected, [this](const QModelIndex& index) { return accessibleChildOf(index); });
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
    if (event->type() == QEvent::FontChange) {
        measureColumns(true);
        fitColumns();
    }
}

} // namespace orvanta::ui
