#pragma once
// One loan of the wealth page: its name and instalment with the edit and delete buttons, a bar of the
// principal repaid, a line with the remaining debt, the interest paid and the month of the last
// instalment, and the amortisation plan, folded at first. The figures are for the model's clock at each
// refresh(); the plan is computed once per loan and its table built only when first unfolded: one Tab
// stop right after its toggle, whose arrows go from cell to cell and whose Tab leaves it. The row is kept
// by its loan's id across changes of the book, so an unfolded plan stays unfolded. Deleting takes effect
// at once, without a question; the instalments already posted stay in the book.

#include "app/ui/wealth/loan_plan_model.h"
#include "core/loan.h"

#include <QWidget>
#include <array>

class QLabel;
class QProgressBar;
class QTableView;
class QToolButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class ElidedLabel;
class PlainLabel;
class SecondaryLabel;

class LoanRow : public QWidget {
    Q_OBJECT
public:
    // Rows of the plan shown at once; the table scrolls beyond them.
    static constexpr int visiblePlanRows = 12;
    // The bar's scale: its value is the repaid share of the principal in these steps.
    static constexpr int barSteps = 1000;
    // Space between the plan's columns where the card is wide, and the least it narrows to before
    // the plan scrolls sideways.
    static constexpr int planColumnGap = 18;
    static constexpr int planLeastColumnGap = 6;
    // Room between the last column's text and the plan's scroll bar.
    static constexpr int planTrailingRoom = 8;

    LoanRow(LedgerViewModel& model, const Loan& loan, QWidget* parent = nullptr);

    const Loan& loan() const { return loan_; }
    // Another version of the same loan; the plan is computed again only when the loan differs.
    void setLoan(const Loan& loan);
    // The figures at the model's clock.
    void refresh();

    bool showsSchedule() const { return showsSchedule_; }
    void setShowsSchedule(bool shows);

    ElidedLabel* nameLabel() const { return name_; }
    PlainLabel* instalmentLabel() const { return instalment_; }
    QToolButton* editButton() const { return edit_; }
    QToolButton* deleteButton() const { return delete_; }
    QProgressBar* bar() const { return bar_; }
    SecondaryLabel* summaryLabel() const { return summary_; }
    QToolButton* planToggle() const { return toggle_; }
    // Null until the plan is first unfolded.
    QTableView* planView() const { return table_; }
    LoanPlanModel* planModel() const { return planModel_; }

Q_SIGNALS:
    void editRequested(const Loan& loan);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPlanView();
    // The columns share out the plan's width: the gaps narrow before anything scrolls sideways.
    void fitPlanColumns();

    LedgerViewModel& model_;
    Loan loan_;
    LoanPlanModel::Plan plan_;
    Decimal totalInterest_;
    bool showsSchedule_ = false;
    ElidedLabel* name_;
    PlainLabel* instalment_;
    QToolButton* edit_;
    QToolButton* delete_;
    QProgressBar* bar_;
    SecondaryLabel* summary_;
    QToolButton* toggle_;
    QTableView* table_ = nullptr;
    LoanPlanModel* planModel_ = nullptr;
    // Each column's text width with the cell's own margins, gaps not included.
    std::array<int, LoanPlanModel::columnCount_> planTextWidths_ {};
};

} // namespace orvanta::ui
