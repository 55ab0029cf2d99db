#pragma once
// The contributions of one goal in their stored order (by date, oldest first): the day, the note, the
// signed amount in the income or expense colour, and a delete cell. Rows are kept by contribution id.

#include "app/ui/widgets/keyed_rows.h"
#include "core/calendar.h"
#include "core/savings_goal.h"

namespace orvanta::ui {

class ContributionListModel : public KeyedRows<SavingsGoal::Contribution> {
    Q_OBJECT
public:
    enum Column { dateColumn, noteColumn, amountColumn, deleteColumn, columnTotal };

    explicit ContributionListModel(const Calendar& calendar, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The colours follow the theme: views call this on a palette change.
    void refreshColors();

private:
    Calendar calendar_;
};

} // namespace orvanta::ui
