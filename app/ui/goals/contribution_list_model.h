#pragma once
// The contributions of one goal in their stored order (by date, oldest first): the day, the note, the
// signed amount in the income or expense colour, and a delete cell. Rows are kept by contribution id.

#include "app/ui/widgets/keyed_rows.h"
#include "core/calendar.h"
#include "core/savings_goal.h"

#include <QFont>
#include <QIcon>
#include <unordered_map>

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
    // What painting asks of each visible cell on every repaint, worked out once: the texts of a row
    // (kept by id, with the values they were made from) and the fonts of the application font in force.
    struct Texts {
        Instant date;
        Decimal amount;
        QString dateText;
        QString amountText;
    };
    struct Fonts {
        QFont base;
        QFont text;
        QFont digits;
    };
    const Texts& textsOf(const SavingsGoal::Contribution& c) const;
    const Fonts& fonts() const;

    Calendar calendar_;
    mutable std::unordered_map<Uuid, Texts> texts_;
    mutable std::optional<Fonts> fonts_;
    QIcon deleteIcon_;
};

} // namespace orvanta::ui
