#pragma once
// The "Movimenti" page: the shown month's movements under the account filter, with the blocks that sum
// the month up or ask for attention above them (summary tiles, salary reminder, smart alerts, the
// unemployment notice, budgets over their limit), then the count row with the quick-add buttons and
// the list, or the empty month's view. The page owns no data of the book: it reads the model's
// memoised figures and changes the book only through the model's operations. Blocks are brought up to
// date once per turn of the event loop, however many of the model's signals arrived.

#include "app/ui/widgets/catch_up_on_return.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <set>
#include <vector>

class QLabel;
class QHideEvent;
class QShowEvent;
class QTimer;

// moc cannot read the standard library headers this one pulls in; it needs only the name.
#ifndef Q_MOC_RUN
#include "core/uuid.h"
#endif

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class AlertsBanner;
class BudgetAlert;
class EmptyMonthView;
class NoticeBanner;
class QuickAddButton;
class SalaryDueBanner;
class SummaryTiles;
class TransactionListModel;
class TransactionTableView;

class TransactionsPage : public QWidget {
    Q_OBJECT
public:
    explicit TransactionsPage(LedgerViewModel& model, QWidget* parent = nullptr);

    // "Eliminare il movimento?" for one, "Eliminare %lld movimenti?" otherwise.
    static QString deletionTitle(std::size_t count);
    // The "Conto" column: two accounts or more and no account filter.
    bool showsAccountColumn() const;

    // Asks to delete these movements; nothing for no ids or while a confirmation is open. Sorted ids (as
    // the list hands them) make the pending set in one pass.
    void requestDeletion(const std::vector<Uuid>& ids);
    // The Edit menu's delete: the selected rows.
    void deleteSelection();
    // Leaves the page as a new one opens, for its next showing after another page: no selection, no
    // question open nor deletion pending, the columns at their own widths, the list at its top.
    void startAfresh();
    // Brings the blocks up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    const std::set<Uuid>& pendingDeletion() const { return pendingDeletion_; }
    QMessageBox* deletionConfirmation() const { return confirmation_; }
    TransactionListModel& listModel() const { return *rows_; }
    TransactionTableView* table() const { return table_; }
    SummaryTiles* summaryTiles() const { return summary_; }
    SalaryDueBanner* salaryBanner() const { return salary_; }
    AlertsBanner* alertsBanner() const { return alerts_; }
    NoticeBanner* unemploymentNotice() const { return unemployment_; }
    BudgetAlert* budgetAlert() const { return budget_; }
    EmptyMonthView* emptyMonthView() const { return emptyMonth_; }
    QWidget* countRow() const { return countRow_; }
    QLabel* countLabel() const { return count_; }
    QuickAddButton* quickAddButton(int index) const { return quickAdd_[index]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeCountRow();
    void scheduleRefresh();
    void refreshBlocks();
    void refreshTheme();
    void confirmDeletion();

    LedgerViewModel& model_;
    TransactionListModel* rows_;
    SummaryTiles* summary_;
    SalaryDueBanner* salary_;
    AlertsBanner* alerts_;
    NoticeBanner* unemployment_;
    BudgetAlert* budget_;
    EmptyMonthView* emptyMonth_;
    QWidget* countRow_ = nullptr;
    QLabel* count_ = nullptr;
    QuickAddButton* quickAdd_[3] = {};
    TransactionTableView* table_;
    QTimer* minute_;
    QPointer<QMessageBox> confirmation_;
    std::set<Uuid> pendingDeletion_;
    bool pending_ = false;
    // Hidden while another page is shown, it catches up when shown again.
    CatchUpOnReturn catchUp_;
};

} // namespace orvanta::ui
