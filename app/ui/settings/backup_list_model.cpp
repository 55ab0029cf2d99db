/*
 * Turns each backup into a single list row, with its date as the visible text and the owner, path
 * and restore permission under other roles. KeyedRows holds the rows and tells them apart by
 * backupKey(), while the permission is one flag shared by the whole list.
 */
#include "app/ui/settings/backup_list_model.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/widgets/plain_text.h"

namespace orvanta::ui {

std::string backupKey(const BackupInfo& backup)
{
    return backup.url.string();
}

BackupListModel::BackupListModel(Calendar calendar, QObject* parent)
    : KeyedRows(parent)
    , calendar_(std::move(calendar))
{ }

void BackupListModel::setRestorable(bool restorable)
{
    if (restorable_ == restorable)
        return;
    restorable_ = restorable;
    // An empty list has no last row, and its range would end at row -1.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {restorableRole});
}

QVariant BackupListModel::data(const QModelIndex& index, int role) const
{
    // An index left over from a longer list gets an empty value instead of reading past the rows.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const BackupInfo& backup = row(index.row());
    const QString owner = backup.profileName ? QString::fromStdString(*backup.profileName) : QString();
    switch (role) {
    case Qt::DisplayRole:
        return fmt::dayFullMonthYearTime(backup.date, calendar_);
    case Qt::AccessibleTextRole: {
        const QString date = fmt::dayFullMonthYearTime(backup.date, calendar_);
        // Without an owner the date stands alone, with no trailing comma.
        return owner.isEmpty() ? date : date + QStringLiteral(", ") + owner;
    }
    case Qt::AccessibleDescriptionRole:
        return restorable_ ? appText("Ripristina…") : QString();
    case Qt::ToolTipRole:
        return plainToolTip(QString::fromStdString(backup.url.string()));
    case ownerNameRole:
        return owner;
    case restorableRole:
        return restorable_;
    default:
        return {};
    }
}

} // namespace orvanta::ui
