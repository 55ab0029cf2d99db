#pragma once
// The list of backups in the Backup tab: as tall as its rows (the tab scrolls, not the list), without
// a frame on the section's card. Return or Space on the current row asks for its restore, as a click
// on the row's button does; a screen reader finds "Ripristina…" among each row's actions.

#include "app/ui/people/row_actions_list_view.h"

namespace orvanta::ui {

class BackupListModel;
class BackupRowDelegate;

class BackupListView : public RowActionsListView {
    Q_OBJECT
public:
    BackupListView(BackupListModel& model, QWidget* parent = nullptr);

    BackupRowDelegate* delegate() const { return delegate_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void restoreRequested(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    BackupListModel& model_;
    BackupRowDelegate* delegate_;
};

} // namespace orvanta::ui
