#pragma once
// The totals line over the search results: how many movements, their income, their expenses (transfers
// count as expenses) and the balance, summed exactly and shown as euro amounts, on a card.

#include "app/ui/widgets/card_frame.h"
#include "app/ui/widgets/plain_text.h"
#include "core/decimal.h"
#include "core/search.h"
#include "core/transaction.h"

#include <vector>

namespace orvanta::ui {

class ResultTotals : public CardFrame {
    Q_OBJECT
public:
    struct Sums {
        Decimal income;
        Decimal expenses;
        Decimal balance;
        std::size_t count = 0;
        bool operator==(const Sums&) const = default;
    };
    static Sums sum(const FoundTransactions& results);

    explicit ResultTotals(QWidget* parent = nullptr);

    void setResults(const FoundTransactions& results);
    const Sums& sums() const { return sums_; }

    QLabel* countLabel() const { return count_; }
    QLabel* incomeLabel() const { return income_; }
    QLabel* expensesLabel() const { return expenses_; }
    QLabel* balanceLabel() const { return balance_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void display(const Sums& sums);
    void applyColors();

    Sums sums_;
    PlainLabel* count_;
    PlainLabel* income_;
    PlainLabel* expenses_;
    PlainLabel* balance_;
    QString words_[3];
};

} // namespace orvanta::ui
