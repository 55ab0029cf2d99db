/*
 * Holds the copied movements behind the import preview and gives their texts to two readers: the
 * delegate calls dateText, noteText and movementAt directly, while views and screen readers go
 * through data. The row accessors don't check their argument, so callers must pass a row below
 * rowCount; data checks its index first.
 */
#include "app/ui/import/import_preview_model.h"

#include "app/ui/format/screen_format.h"
#include "app/ui/movements/amount_text.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

#include <algorithm>

namespace orvanta::ui {

ImportPreviewModel::ImportPreviewModel(Calendar calendar, QObject* parent)
    : QAbstractListModel(parent)
    , calendar_(std::move(calendar))
{ }

void ImportPreviewModel::setMovements(const std::vector<Transaction>& movements, std::size_t limit)
{
    // The swap of rows has to stay between these two calls, so that attached views drop their old
    // indexes before they read the new rows.
    beginResetModel();
    // A limit above the number of movements keeps them all, and the copy never runs past the end.
    const std::size_t count = std::min(limit, movements.size());
    movements_.assign(movements.begin(), movements.begin() + static_cast<std::ptrdiff_t>(count));
    endResetModel();
}

QString ImportPreviewModel::dateText(int row) const
{
    return fmt::abbreviatedDate(movementAt(row).date, calendar_);
}

QString ImportPreviewModel::noteText(int row) const
{
    const SharedText& note = movementAt(row).note;
    return note.empty() ? QStringLiteral("—") : QString::fromUtf8(note.view());
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(movements_.size());
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        const AmountLook look = amountLook(movementAt(index.row()), themePalette(), currentAppearance());
        return QStringList {dateText(index.row()), noteText(index.row()), spokenAmount(look)}.join(
            QStringLiteral(", "));
    }
    // The whole description, which the row cuts to its width.
    if (role == Qt::ToolTipRole)
        return plainToolTip(noteText(index.row()));
    return {};
}

} // namespace orvanta::ui
