#pragma once
// The backups of the open book, newest first, one row each, kept by their folder so the list keeps
// its place when a backup is added or rotated away.

#include "app/ui/widgets/keyed_rows.h"
#include "core/backup_store.h"
#include "core/calendar.h"

#include <string>

namespace orvanta::ui {

std::string backupKey(const BackupInfo& backup);

class BackupListModel : public KeyedRows<BackupInfo, &backupKey> {
    Q_OBJECT
public:
    enum Role {
        ownerNameRole = Qt::UserRole + 1, // the owner recorded in the backup, or an empty text
        restorableRole, // whether "Ripristina…" may be pressed (not in the sample book)
    };

    explicit BackupListModel(Calendar calendar, QObject* parent = nullptr);

    void setRestorable(bool restorable);
    bool isRestorable() const { return restorable_; }

    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    Calendar calendar_;
    bool restorable_ = true;
};

} // namespace orvanta::ui
