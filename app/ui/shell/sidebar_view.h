#pragma once
// The sidebar column: the list of pages whose single selection is the open book's selected page. A
// selection written elsewhere moves the highlight; a page the list does not hold highlights nothing.
// A saved search's context menu (also from the keyboard's menu key) deletes it without asking.
// Arrowing through the rows shows each page in turn, the focus staying here; a page chosen (a click,
// Return, an assistive tool's press) is told apart, so that the page can take the keyboard. Only the
// user changes the page here: the list getting the keys, or its rows made anew, leave it as it is.

#include <QListView>
#include <QMetaObject>
#include <QPointer>

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class SidebarModel;

class SidebarView : public QListView {
    Q_OBJECT
public:
    static constexpr int preferredWidth = 248;
    static constexpr int minimumWidth = 220;

    explicit SidebarView(QWidget* parent = nullptr);

    void setLedgerModel(LedgerViewModel* model);
    SidebarModel* rows() const { return rows_; }
    // The context menu of a row; none for a row without one.
    QMenu* makeContextMenu(const QModelIndex& index);
    // Chooses the row's page, as a click on it does.
    void choosePage(const QModelIndex& index);

    QSize sizeHint() const override;

Q_SIGNALS:
    // A page was chosen, not passed over: it is shown by now.
    void pageChosen();

protected:
    // Group headers are passed over.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Assistive tools select a row without moving the current one.
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showSelection();
    // The row's page shown.
    void showPageOf(const QModelIndex& index);
    void applyThemeBackground();

    SidebarModel* rows_;
    QPointer<LedgerViewModel> model_;
    QMetaObject::Connection selectionConnection_;
    bool showing_ = false;
};

} // namespace orvanta::ui
