#pragma once
// One expense category on the budgets page: its badge and name, the month's spending, the budget field
// and, when the category has a budget, its meter; an error of the last commit under it.
//
// The field ("budgetField", heard as "Budget" and the category's name) commits on Return and whenever it loses focus; a
// success writes the stored budget back in its plain form (250,00 → 250). What the user typed is never
// overwritten while the field has focus: the stored budget is written into the field only when it
// changed and the field is not being edited. A refused text stays, with the model's message under the
// row until the next commit.

#include "core/budget_status.h"
#include "core/decimal.h"
#include "core/transaction_category.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class BudgetMeter;
class CategoryLabel;

class BudgetRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int fieldWidth = 110;

    BudgetRow(LedgerViewModel& model, const TransactionCategory& category, QWidget* parent = nullptr);
    ~BudgetRow() override;

    const TransactionCategory& category() const { return category_; }
    // The month's figures: the spending and the status when the category has a budget.
    void setMonth(const Decimal& spent, const BudgetStatus* status);
    // Follows the stored budget: the field takes it when it changed and is not being edited.
    void followStoredBudget();
    void setCategory(const TransactionCategory& category);

    // Return or the loss of focus.
    void commit();

    QLineEdit* field() const { return field_; }
    QLabel* spentLabel() const { return spent_; }
    BudgetMeter* meter() const { return meter_; }
    QLabel* errorLabel() const { return error_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nameForReaders();
    std::optional<Decimal> storedBudget() const;
    void reloadText();
    bool isUntouched() const;

    LedgerViewModel& model_;
    TransactionCategory category_;
    CategoryLabel* label_;
    QLabel* spent_;
    QLineEdit* field_;
    BudgetMeter* meter_;
    QLabel* error_;
    std::optional<Decimal> shownBudget_;
};

} // namespace orvanta::ui
