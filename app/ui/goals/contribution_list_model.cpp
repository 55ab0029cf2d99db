/*
 * Answers a view's questions about each contribution cell from the stored rows, keeping the costly
 * parts between repaints. data() picks the answer by role and column, taking formatted dates and
 * amounts from textsOf() and fonts from fonts(), which both refill their mutable caches when the
 * values behind them differ. Colours are read from the theme at each call, so refreshColors() has
 * just to make views ask again.
 */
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
    , deleteIcon_(icons::symbolIcon(QStringLiteral("minus.circle")))
{
    // Texts of rows no longer shown go with the next reset.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { texts_.clear(); });
}

// With 10 rows shown, the map is emptied once it holds more than 36 entries. The returned
// reference lasts until such a clearing, so callers copy the text out at once.
const ContributionListModel::Texts& ContributionListModel::textsOf(const SavingsGoal::Contribution& c) const
{
    // Rows deleted one by one leave their texts behind: past twice the rows shown they all go.
    if (texts_.size() > 2 * static_cast<std::size_t>(rowCount()) + 16)
        texts_.clear();
    // An unknown id gets a blank entry here, whose null date text marks it as unfilled. Date and
    // amount are compared as well, since a contribution can change under the same id.
    Texts& texts = texts_[c.id];
    if (texts.dateText.isNull() || texts.date != c.date || texts.amount != c.amount)
        texts = {
            c.date, c.amount, fmt::abbreviatedDate(c.date, calendar_), fmt::euro(c.amount, fmt::SignDisplay::always)};
    return texts;
}

const ContributionListModel::Fonts& ContributionListModel::fonts() const
{
    const QFont base = QApplication::font();
    // Comparing the base font on each call picks up a changed application font without any signal.
    if (!fonts_ || fonts_->base != base) {
        const QFont text = textStyleFont(TextStyle::callout, base);
        fonts_ = Fonts {base, text, withMonospacedDigits(text)};
    }
    return *fonts_;
}

int ContributionListModel::columnCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : columnTotal;
}

QVariant ContributionListModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid or foreign indexes before row() is asked for a contribution that may not
    // exist.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SavingsGoal::Contribution& c = row(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case dateColumn:
            return textsOf(c).dateText;
        case noteColumn:
            return QString::fromStdString(c.note);
        case amountColumn:
            return textsOf(c).amountText;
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
        return column == deleteColumn ? QVariant(deleteIcon_) : QVariant();
    case Qt::ToolTipRole:
        return column == deleteColumn ? QVariant(plainToolTip(appText("Elimina il versamento"))) : QVariant();
    case Qt::ForegroundRole: {
        const ThemePalette& palette = themePalette();
        // Zero takes the income colour, as it is not negative.
        if (column == amountColumn)
            return c.amount.isNegative() ? palette.expense.color() : palette.income.color();
        if (column == noteColumn)
            return secondaryTextColor();
        return {};
    }
    case Qt::FontRole:
        // ContributionHistoryView::fitRows() measures just the largest deposit and withdrawal,
        // which is enough while the digits of this font share one width.
        return column == dateColumn || column == amountColumn ? QVariant(fonts().digits) : QVariant(fonts().text);
    case Qt::TextAlignmentRole:
        return column == amountColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

void ContributionListModel::refreshColors()
{
    // Without rows the last index would be row -1, an invalid one.
    if (rowCount() > 0)
        Q_EMIT dataChanged(
            index(0, 0), index(rowCount() - 1, columnTotal - 1), {Qt::ForegroundRole, Qt::DecorationRole});
}

} // namespace orvanta::ui
