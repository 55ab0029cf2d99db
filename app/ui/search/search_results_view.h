#pragma once
// The table of search results: "Data", "Categoria", "Nota", "Importo", several rows selectable, rows of
// one height; the row that holds the keyboard focus is ringed whole. The columns share the width by what
// they hold: each asks for its widest content (measured once per list), the note takes what the others
// leave, and a window too narrow for all of them takes from each in proportion to what it asked beyond
// its minimum. Double-click or Return opens the
// first selected row shown; the context menu offers "Modifica…" for one row and nothing for more.
// Alternating rows, or the palette's card colour under a custom theme.

#include <QTableView>

#ifndef Q_MOC_RUN
#include "core/uuid.h"
#endif

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QMenu;

namespace orvanta {
class FoundTransactions;
}

namespace orvanta::ui {

class SearchResultsModel;

class SearchResultsView : public QTableView {
    Q_OBJECT
public:
    static constexpr qreal focusRingWidth = 2;

    explicit SearchResultsView(SearchResultsModel& rows, QWidget* parent = nullptr);

    // The selected row shown first in the list, if any.
    std::optional<Uuid> firstSelectedID() const;
    // The context menu for a click on `under`: a row outside the selection becomes the selection first.
    // None when it would offer nothing (no row, or two rows or more).
    QMenu* makeContextMenu(const QModelIndex& under);
    void applyTheme();
    // Whether the user's last change of the selection replaced it (a plain click or arrow key) rather
    // than extended it (Ctrl, Shift).
    bool lastChangeReplaced() const { return lastCommand_ & QItemSelectionModel::Clear; }
    // The whole row's rectangle in the viewport; empty for no row.
    QRect rowRect(int row) const;
    // The number of the cell at `index` among the table's accessible children, as screen readers are told.
    int accessibleChildOf(const QModelIndex& index) const;

Q_SIGNALS:
    void openRequested(const Uuid& id);

protected:
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

private:
    void openFirstSelected();
    // The widths the columns ask for, from the rows now shown; nothing when this list was measured under
    // the same names of the book already, unless `again` (another font).
    void measureColumns(bool again = false);
    // Shares the viewport's width among the columns.
    void fitColumns();
    void scheduleMeasure();

    SearchResultsModel& rows_;
    mutable QItemSelectionModel::SelectionFlags lastCommand_ = QItemSelectionModel::NoUpdate;
    std::array<int, 4> demands_ {};
    bool measurePending_ = false;
    // The list last measured (weak: an expired one still never matches a new list) and the book's revision.
    std::weak_ptr<const FoundTransactions> measuredList_;
    std::int64_t measuredRevision_ = -1;
};

} // namespace orvanta::ui
