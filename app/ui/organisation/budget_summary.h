#pragma once
// The month against its budgets, on a card: "Budget del mese", the spending of the categories with a
// budget against the sum of those budgets (or "Nessun budget impostato"), and how many are exceeded.

#include "app/ui/widgets/card_frame.h"
#include "core/budget_status.h"

#include <vector>

class QLabel;

namespace orvanta::ui {

class BudgetSummary : public CardFrame {
    Q_OBJECT
public:
    explicit BudgetSummary(QWidget* parent = nullptr);

    void setStatuses(const std::vector<BudgetStatus>& statuses);

    QLabel* figureLabel() const { return figure_; }
    // Shown only when a budget is exceeded.
    QWidget* exceededLabel() const { return exceeded_; }
    QLabel* exceededText() const { return exceededText_; }

private:
    QLabel* figure_;
    QWidget* exceeded_;
    QLabel* exceededText_;
};

} // namespace orvanta::ui
