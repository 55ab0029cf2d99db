#pragma once
// The amortisation plan of one loan as a table: "Rata", "Data", "Importo", "Interessi", "Capitale",
// "Debito residuo". Texts are formatted when a cell is shown, so a plan of 1,200 instalments costs
// nothing until it is scrolled to. Instalments due at or before the model's instant are in the secondary
// colour, the others in the text colour; both follow the theme (themeChanged()).

#include "core/calendar.h"
#include "core/loan.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

namespace orvanta::ui {

class LoanPlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { number, date, amount, interest, principal, remaining, columnCount_ };
    using Plan = std::shared_ptr<const std::vector<Loan::Payment>>;

    explicit LoanPlanModel(QObject* parent = nullptr);

    // A new plan resets the table; the same plan at another instant only recolours what changed.
    void setPlan(Plan plan, Instant now, const Calendar& calendar);
    void setNow(Instant now);
    void themeChanged();

    // Due at or before the instant: drawn secondary.
    bool isPast(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    static Qt::Alignment alignment(int column);

private:
    // Instalments due at or before `now`: the plan is in date order.
    int pastCount(Instant now) const;

    Plan plan_ = std::make_shared<const std::vector<Loan::Payment>>();
    Calendar calendar_;
    int past_ = 0;
};

} // namespace orvanta::ui
