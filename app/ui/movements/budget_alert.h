#pragma once
// The over-budget banner: the expense categories whose monthly budget the month has passed, each with
// the amount over it, joined as the locale joins a list, and "Vedi i budget".

#include "app/ui/widgets/notice_banner.h"
#include "core/budget_status.h"

#include <QString>
#include <functional>
#include <vector>

class QPushButton;

namespace orvanta::ui {

class BudgetAlert : public NoticeBanner {
    Q_OBJECT
public:
    BudgetAlert(std::function<void()> openBudgets, QWidget* parent = nullptr);

    void setStatuses(const std::vector<BudgetStatus>& statuses);
    // "Spesa (+12,50 €) e Svago (+3,00 €)": built as plain text, not looked up.
    static QString overBudgetList(const std::vector<BudgetStatus>& statuses);

    QPushButton* budgetsButton() const { return budgets_; }

private:
    QPushButton* budgets_;
};

} // namespace orvanta::ui
