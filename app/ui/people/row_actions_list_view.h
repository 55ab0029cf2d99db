#pragma once
// A list view whose rows offer screen readers the actions their delegates paint as buttons. Qt's own
// accessible form of a list gives each row only "Toggle" (select), so a button drawn inside a row
// ("Ripristina…", "Elimina") would be out of reach on the accessibility bus. Here each row is a list
// item with "Toggle", which selects it as a click does (in one step, never clearing the selection
// first), followed by the actions the view names for that row; running one calls the view back.
//
// A row's accessible name is the model's Qt::AccessibleTextRole (else its display text), its
// description Qt::AccessibleDescriptionRole.

#include <QListView>
#include <QStringList>
#include <functional>

namespace orvanta::ui {

class RowActionsListView : public QListView {
    Q_OBJECT
public:
    using ActionNames = std::function<QStringList(const QModelIndex& index)>;
    using ActionRunner = std::function<void(const QModelIndex& index, const QString& action)>;

    explicit RowActionsListView(QWidget* parent = nullptr);

    // The actions offered on a row besides selecting it, and what running one does.
    void setRowActions(ActionNames names, ActionRunner run);

    QStringList rowActions(const QModelIndex& index) const;
    void runRowAction(const QModelIndex& index, const QString& action);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ActionNames names_;
    ActionRunner run_;
};

} // namespace orvanta::ui
