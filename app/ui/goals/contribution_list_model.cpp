#include "app/ui/goals/contribution_list_model.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

#include <QApplication>

namespace orvanta::ui {

ContributionListModel::ContributionListModel(const Calendar& calendar, QObject* parent)
    : KeyedRows<SavingsGoal::Contribution>(parent)
    , calendar_(calendar)
{ }

int ContributionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

QVariant ContributionListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SavingsGoal::Contribution& c = row(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case dateColumn:
            return fmt::abbreviatedDate(c.date, calendar_);
        case noteColumn:
            return QString::fromStdString(c.note);
        case amountColumn:
            return fmt::euro(c.amount, fmt::SignDisplay::always);
        default:
            return {};
        }
    case Qt::AccessibleTextRole:
        // The delete cell names the row it deletes.
        return column == deleteColumn ? appText("Elimina il versamento del %@, %@",
                   {textArg(data(index.siblingAtColumn(dateColumn), Qt::DisplayRole).toString()),
                       textArg(data(index.siblingAtColumn(amountColumn), Qt::DisplayRole).toString())})
                                      : data(index, Qt::DisplayRole);
    case Qt::DecorationRole:
        return column == deleteColumn ? QVariant(icons::symbolIcon(QStringLiteral("minus.circle"))) : QVariant();
    case Qt::ToolTipRole:
        return column == deleteColumn ? QVariant(plainToolTip(appText("Elimina il versamento"))) : QVariant();
    case Qt::ForegroundRole: {
        const ThemePalette& palette = themePalette();
        if (column == amountColumn)
            return c.amount.isNegative() ? palette.expense.color() : palette.income.color();
        if (column == noteColumn)
            return secondaryTextColor();
        return {};
    }
    case Qt::FontRole:
        return column == dateColumn || column == amountColumn
            ? QVariant(withMonospacedDigits(textStyleFont(TextStyle::callout)))
            : QVariant(textStyleFont(TextStyle::callout));
    case Qt::TextAlignmentRole:
        return column == amountColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

void ContributionListModel::refreshColors()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(
            index(0, 0), index(rowCount() - 1, columnTotal - 1), {Qt::ForegroundRole, Qt::DecorationRole});
}

} // namespace orvanta::ui
