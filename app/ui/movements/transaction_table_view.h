#pragma once
// The movements list: a tree view without branches over TransactionListModel, one delegate for every
// cell, rows of one height, several rows selectable. It says what the user asked (open a row, delete
// the selection, the context menu's actions) and leaves the acting to the page.

#include <QTreeView>
#include <set>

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
    void setAccountColumnShown(bool shown);
    // A custom palette: no alternating rows, the list on the card background.
    void applyTheme();
    // The number of the cell at `index` among the list's accessible children, as screen readers are told.
    int accessibleChildOf(const QModelIndex& index) const;

Q_SIGNALS:
    void openRequested(const Uuid& id);
    void deleteRequested(const std::set<Uuid>& ids);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void changeEvent(QEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void showContextMenu(const QPoint& position);
    std::set<Uuid> idsOfRows(const QModelIndexList& rows) const;

    TransactionListModel& rows_;
};

} // namespace orvanta::ui
