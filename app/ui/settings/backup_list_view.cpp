/*
 * Brings three ways of asking for a restore, the row's button, its accessible action and the
 * keyboard, to one signal carrying the row number. The view performs no restore itself. Its height
 * is computed from the model's row count, so changes in that count must reach the layout.
 */
#include "app/ui/settings/backup_list_view.h"

#include "app/model/app_texts.h"
#include "app/ui/settings/backup_list_model.h"
#include "app/ui/settings/backup_row_delegate.h"

#include <QKeyEvent>

namespace orvanta::ui {

BackupListView::BackupListView(BackupListModel& model, QWidget* parent)
    : RowActionsListView(parent)
    , model_(model)
    , delegate_(new BackupRowDelegate(this))
{
    setObjectName(QStringLiteral("backupList"));
    setAccessibleName(appText("Backup disponibili"));
    setModel(&model_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(delegate_, &BackupRowDelegate::restoreRequested, this,
        [this](const QModelIndex& index) { Q_EMIT restoreRequested(index.row()); });
    // The first function lists a row's actions and the second runs one. Its text argument is
    // ignored because at most one action is offered.
    setRowActions(
        [](const QModelIndex& index) {
            return index.data(BackupListModel::restorableRole).toBool() ? QStringList {appText("Ripristina…")}
                                                                        : QStringList();
        },
        [this](const QModelIndex& index, const QString&) { Q_EMIT restoreRequested(index.row()); });
    // The vertical policy is fixed, so without this the layout would keep the old height and added
    // rows could be hidden with no scroll bar to show it.
    const auto resize = [this] { updateGeometry(); };
    connect(&model_, &QAbstractItemModel::rowsInserted, this, resize);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, resize);
    connect(&model_, &QAbstractItemModel::modelReset, this, resize);
}

QSize BackupListView::sizeHint() const
{
    // Three rows ask for three times rowHeight; the frame adds 0 while the shape is NoFrame.
    return {200, model_.rowCount() * BackupRowDelegate::rowHeight + 2 * frameWidth()};
}

void BackupListView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // With no current row, or when restoring is not allowed, these keys go to the base class like
    // the others.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()
        && model_.isRestorable()) {
        Q_EMIT restoreRequested(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace orvanta::ui
