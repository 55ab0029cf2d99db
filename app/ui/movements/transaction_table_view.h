#pragma once
// The movements list: a tree view without branches over TransactionListModel, one delegate for every
// cell, rows of one height, several rows selectable. It says what the user asked (open a row, delete
// the selection, the context menu's actions) and leaves the acting to the page.

#include <QTreeView>
#include <set>
#include <vector>

// moc cannot read the standard library headers this one pulls in; it needs only the name.
#ifndef Q_MOC_RUN
#include "core/uuid.h"
#endif

namespace orvanta::ui {

class TransactionListModel;

class TransactionTableView : public QTreeView {
    Q_OBJECT
public:
    explicit TransactionTableView(TransactionListModel& rows, QWidget* parent = nullptr);

    // The ids of the selected rows (only shown rows can be selected).
    std::set<Uuid> selectedIDs() const;
    // The same ids, sorted and each once, so that a set is built from them in one pass.
    std::vector<Uuid> sortedSelectedIDs() const;
    void setAccountColumnShown(bool shown);
    // As a new list opens: no selection nor current row, every column at its own width, scrolled to the top.
    void startAfresh();
    // A custom palette: no alternating rows, the list on the card background.
    void applyTheme();
    // The number of the cell at `index` among the list's accessible children, as screen readers are told.
    int accessibleChildOf(const QModelIndex& index) const;
    // Every row, as one range: the tree's own walks the rows one by one.
    void selectAll() override;

Q_SIGNALS:
    void openRequested(const Uuid& id);
    // The ids sorted and each once, as sortedSelectedIDs().
    void deleteRequested(const std::vector<Uuid>& ids);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void changeEvent(QEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void showContextMenu(const QPoint& position);
    void setOwnColumnWidths();

    TransactionListModel& rows_;
};

} // namespace orvanta::ui
