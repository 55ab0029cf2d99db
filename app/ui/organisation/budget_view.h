#pragma once
// The "Budget" page: the month's spending against the budgets on a summary card, then one row per
// expense category (built-in ones first, then the user's own) with the month's spending, the budget
// field and the meter, and a line of help. The month and the account filter are the model's; the rows
// are kept by category id, so a save or a month switch leaves focus and typed text where they are.
// The page changes the book only through the model's setBudget, one row at a time.

#include "app/ui/organisation/organisation_page.h"

#include <string>
#include <vector>

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class BudgetRow;
class BudgetSummary;
class RowCard;
class RowList;

class BudgetView : public OrganisationPage {
    Q_OBJECT
public:
    explicit BudgetView(LedgerViewModel& model, QWidget* parent = nullptr);

    // Brings the page up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    BudgetSummary* summary() const { return summary_; }
    BudgetRow* row(const std::string& categoryID) const;
    // Row ids, top to bottom.
    const std::vector<std::string>& shownIDs() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRefresh();
    void layOutRows();

    LedgerViewModel& model_;
    BudgetSummary* summary_;
    RowCard* card_;
    RowList* rows_;
    bool pending_ = false;
};

} // namespace orvanta::ui
