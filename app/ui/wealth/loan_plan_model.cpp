/*
 * Serves a loan's instalments to a table view from a shared, read-only vector, formatting a cell
 * when the view asks for it. Because the plan is in date order, a single count, past_, is enough
 * to tell the instalments already due from those to come. setPlan() replaces the data and resets
 * the view, while setNow() moves the count and announces just the rows whose colour changes.
 */
#include "app/ui/wealth/loan_plan_model.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/theme_manager.h"

#include <QBrush>
#include <algorithm>

namespace orvanta::ui {

LoanPlanModel::LoanPlanModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

void LoanPlanModel::setPlan(Plan plan, Instant now, const Calendar& calendar)
{
    // A null plan becomes an empty one, so the other methods can use plan_ without testing it.
    if (!plan)
        plan = std::make_shared<const std::vector<Loan::Payment>>();
    // Plans are compared by pointer, not by content: an equal vector built anew still resets the
    // table. A different calendar does too, since the date texts depend on it.
    if (plan == plan_ && calendar == calendar_) {
        setNow(now);
        return;
    }
    beginResetModel();
    plan_ = std::move(plan);
    calendar_ = calendar;
    // Counted after plan_ is replaced, because pastCount() reads it, and inside the reset, so that
    // views never see a new plan with an old count.
    past_ = pastCount(now);
    endResetModel();
}

int LoanPlanModel::pastCount(Instant now) const
{
    // Finds the first instalment later than now, so one due exactly now counts as past. With
    // instalments on 1 January, 1 February and 1 March, and now equal to the second, the result is
    // 2.
    const auto end = std::upper_bound(plan_->begin(), plan_->end(), now,
        [](Instant at, const Loan::Payment& payment) { return at < payment.date; });
    return static_cast<int>(end - plan_->begin());
}

void LoanPlanModel::setNow(Instant now)
{
    const int past = pastCount(now);
    if (past == past_)
        return;
    // The rows between the two counts change colour, whichever way time moved: from 3 to 5, or
    // from 5 to 3, these are rows 3 and 4.
    const int first = std::min(past, past_);
    const int last = std::max(past, past_) - 1;
    // Stored before the signal, since a view may ask for the new colours while handling it.
    past_ = past;
    Q_EMIT dataChanged(index(first, 0), index(last, columnCount_ - 1), {Qt::ForegroundRole});
}

void LoanPlanModel::themeChanged()
{
    // An empty plan has no last row to name in the signal.
    if (!plan_->empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1), {Qt::ForegroundRole});
}

bool LoanPlanModel::isPast(int row) const
{
    return row < past_;
}

int LoanPlanModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets 0, as it does for the columns.
    return parent.isValid() ? 0 : static_cast<int>(plan_->size());
}

int LoanPlanModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

Qt::Alignment LoanPlanModel::alignment(int column)
{
    // Shared by cells and headers, so that a title sits on the same side as its figures.
    return (column == number || column == date ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

QVariant LoanPlanModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Loan::Payment& payment = (*plan_)[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case number:
            return appText("%lld", {static_cast<long long>(payment.number)});
        case date:
            return fmt::abbreviatedMonthYear(payment.date, calendar_);
        case amount:
            return fmt::euro(payment.amount);
        case interest:
            return fmt::euro(payment.interest);
        case principal:
            return fmt::euro(payment.principal);
        case remaining:
            return fmt::euro(payment.remaining);
        default:
            return {};
        }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    case Qt::ForegroundRole:
        // Colours are looked up at each request and not kept, which is why themeChanged() has only
        // to announce them.
        return QBrush(isPast(index.row()) ? secondaryTextColor() : themePalette().primaryText.color());
    default:
        return {};
    }
}

QVariant LoanPlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(section));
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case number:
        return appText("Rata");
    case date:
        return appText("Data");
    case amount:
        return appText("Importo");
    case interest:
        return appText("Interessi");
    case principal:
        return appText("Capitale");
    case remaining:
        return appText("Debito residuo");
    default:
        return {};
    }
}

} // namespace orvanta::ui
