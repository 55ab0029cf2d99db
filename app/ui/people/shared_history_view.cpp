/*
 * Sets up the list of shared history lines and gathers three ways of asking for a deletion into
 * one signal. The delegate's button, the row's named action and the keyboard each end in
 * deleteRequested() with a row number. Nothing is removed here; the receiver of the signal
 * decides.
 */
#include "app/ui/people/shared_history_view.h"

#include "app/model/app_texts.h"
#include "app/ui/people/shared_history_delegate.h"
#include "app/ui/people/shared_history_model.h"

#include <QKeyEvent>

namespace orvanta::ui {

SharedHistoryView::SharedHistoryView(SharedHistoryModel& model, QWidget* parent)
    : RowActionsListView(parent)
    , model_(model)
    , delegate_(new SharedHistoryDelegate(this))
{
    setObjectName(QStringLiteral("historyList"));
    setAccessibleName(appText("Storia"));
    setModel(&model_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    // Holds because the delegate's height depends on the list's width and font, not on the row,
    // and spares Qt measuring each one.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    connect(delegate_, &SharedHistoryDelegate::deleteRequested, this,
        [this](const QModelIndex& index) { Q_EMIT deleteRequested(index.row()); });
    // A row offers at most one action, so the runner ignores its name.
    setRowActions(
        [](const QModelIndex& index) {
            return index.data(SharedHistoryModel::deletableRole).toBool() ? QStringList {appText("Elimina")}
                                                                          : QStringList();
        },
        [this](const QModelIndex& index, const QString&) { Q_EMIT deleteRequested(index.row()); });
}

void SharedHistoryView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const QModelIndex current = currentIndex();
    // On a movement's share, or without a current row, the keys go on to the list as usual.
    if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && current.isValid()
        && current.data(SharedHistoryModel::deletableRole).toBool()) {
        Q_EMIT deleteRequested(current.row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace orvanta::ui
