/*
 * Gives screen readers a guarded view of the results table by wrapping the interface Qt makes for
 * it. The factory at the end obtains Qt's interface by a nested query, during which a flag makes
 * the factory itself answer null, and hands it to the wrapper. The wrapper then owns it and
 * forwards calls, general ones directly and table ones through table(), with range checks in front
 * of child, cell and row selection requests.
 */
#include "app/ui/search/results_accessible.h"

#include "app/ui/search/search_results_view.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QPointer>

namespace orvanta::ui {

namespace {

// Set while Qt's own interface for the table is being made, so that this factory stands aside.
bool makingQtTable = false;

class ResultsTableAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    ResultsTableAccessible(SearchResultsView* view, QAccessibleInterface* qtTable)
        : view_(view)
        , qt_(qtTable)
        , qtId_(QAccessible::uniqueId(qtTable))
    { }
    // Qt's registry holds the wrapped interface, so it is removed there by id; a plain delete
    // would leave the registry pointing at freed memory.
    ~ResultsTableAccessible() override { QAccessible::deleteAccessibleInterface(qtId_); }

    // The guarded pointer turns null when the view is destroyed and is tested first, so the
    // wrapped interface is not asked after that.
    bool isValid() const override { return view_ && qt_->isValid(); }
    QObject* object() const override { return view_; }
    QWindow* window() const override { return qt_->window(); }
    QAccessibleInterface* focusChild() const override { return qt_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return qt_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return qt_->parent(); }
    int childCount() const override { return qt_->childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        // The count is asked afresh on each call: with 12 children, index 11 is passed on and 12
        // gives null.
        if (index < 0 || index >= childCount())
            return nullptr;
        return qt_->child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return qt_->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return qt_->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { qt_->setText(t, text); }
    QRect rect() const override { return qt_->rect(); }
    QAccessible::Role role() const override { return qt_->role(); }
    QAccessible::State state() const override { return qt_->state(); }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Answering with this object keeps table callers on the checked methods; passing the
        // request on would hand them Qt's table directly. The cast matters because the second base
        // lies at another address than the object, and the caller reads the void pointer as that
        // base.
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return qt_->interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return table()->caption(); }
    QAccessibleInterface* summary() const override { return table()->summary(); }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return nullptr;
        return table()->cellAt(row, column);
    }
    int selectedCellCount() const override { return table()->selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override { return table()->selectedCells(); }
    QString columnDescription(int column) const override { return table()->columnDescription(column); }
    QString rowDescription(int row) const override { return table()->rowDescription(row); }
    int selectedColumnCount() const override { return table()->selectedColumnCount(); }
    int selectedRowCount() const override { return table()->selectedRowCount(); }
    int columnCount() const override { return table()->columnCount(); }
    int rowCount() const override { return table()->rowCount(); }
    QList<int> selectedColumns() const override { return table()->selectedColumns(); }
    QList<int> selectedRows() const override { return table()->selectedRows(); }
    bool isColumnSelected(int column) const override { return table()->isColumnSelected(column); }
    bool isRowSelected(int row) const override { return table()->isRowSelected(row); }
    bool selectRow(int row) override { return row >= 0 && row < rowCount() && table()->selectRow(row); }
    bool selectColumn(int column) override { return table()->selectColumn(column); }
    bool unselectRow(int row) override { return row >= 0 && row < rowCount() && table()->unselectRow(row); }
    bool unselectColumn(int column) override { return table()->unselectColumn(column); }
    void modelChange(QAccessibleTableModelChangeEvent* event) override { table()->modelChange(event); }

private:
    // Used without a null check: the factory builds this object only once the wrapped interface
    // has answered with a table.
    QAccessibleTableInterface* table() const { return qt_->tableInterface(); }

    QPointer<SearchResultsView> view_;
    QAccessibleInterface* qt_;
    QAccessible::Id qtId_;
};

} // namespace

QAccessibleInterface* resultsTableAccessible(const QString& className, QObject* object)
{
    auto* view = qobject_cast<SearchResultsView*>(object);
    // Qt calls a factory with the name of the object's class and then of its base classes, so the
    // name is compared too: the cast alone would also accept the view under a base class's name.
    if (makingQtTable || view == nullptr || className != QLatin1String(SearchResultsView::staticMetaObject.className()))
        return nullptr;
    // Qt's table for the view, found by the class Qt knows (this factory stands aside meanwhile). It is
    // kept, and deleted, by the interface made here, which takes its place as the view's.
    makingQtTable = true;
    QAccessibleInterface* qtTable = QAccessible::queryAccessibleInterface(view);
    // Cleared before the checks below, so that returning early cannot leave the factory answering
    // null for good.
    makingQtTable = false;
    if (qtTable == nullptr || qtTable->tableInterface() == nullptr)
        return nullptr;
    return new ResultsTableAccessible(view, qtTable);
}

} // namespace orvanta::ui
