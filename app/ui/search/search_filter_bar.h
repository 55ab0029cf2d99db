#pragma once
// The criteria block of the search page, three rows: the search text with the actions button; the
// period (with "Dal" and "al" for a custom one), the kind and the category menu; the amount bounds, "Solo
// con allegati", the account (with two accounts or more) and "Azzera i filtri" while any criterion is
// set. Every control edits one field of the working filter.
//
// Seeding sets the controls from a filter without editing it: the bounds are written into their fields
// and not read back, and the day pickers show the filter's day or today without storing it. A bound's
// field is read on every change: text that is no amount leaves the bound absent, silently.

#include "core/calendar.h"
#include "core/saved_search.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class ActionsMenuButton;
class CategoryFilterButton;
class DayField;

class SearchFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchFilterBar(LedgerViewModel& model, QWidget* parent = nullptr);

    const TransactionFilter& filter() const { return filter_; }
    // Shows the filter in every control; nothing is emitted.
    void seed(const TransactionFilter& filter);
    // Lists the book's categories and accounts again (after a change of the book).
    void refreshBook();
    // "Azzera i filtri": the default filter and empty bound fields.
    void reset();
    // Shows "Azzera i filtri" for the criteria of the results on screen. An edit leaves it to the results:
    // a widget shown under the pointer asks the X server where the pointer is, and the typed letter's
    // repaint would wait for the answer.
    void showResetFor(const TransactionFilter& shown);

    QLineEdit* searchField() const { return search_; }
    ActionsMenuButton* actionsButton() const { return actions_; }
    QComboBox* periodPicker() const { return period_; }
    DayField* startField() const { return start_; }
    DayField* endField() const { return end_; }
    QComboBox* kindPicker() const { return kind_; }
    CategoryFilterButton* categoryButton() const { return categories_; }
    QLineEdit* minField() const { return min_; }
    QLineEdit* maxField() const { return max_; }
    QCheckBox* attachmentsToggle() const { return attachments_; }
    QComboBox* accountPicker() const { return account_; }
    QPushButton* resetButton() const { return reset_; }

Q_SIGNALS:
    // The user changed a criterion.
    void filterChanged();

private:
    QWidget* searchRow();
    QWidget* periodRow();
    QWidget* amountRow();
    void edit(const std::function<void(TransactionFilter&)>& change);
    // Shows the custom days, and whether they are asked for.
    void showFilterState();
    void fillAccounts();

    LedgerViewModel& model_;
    TransactionFilter filter_;
    // True while the program sets controls: their signals are no edits.
    bool seeding_ = false;
    QLineEdit* search_;
    ActionsMenuButton* actions_;
    QComboBox* period_;
    QLabel* startLabel_;
    DayField* start_;
    QWidget* startGroup_ = nullptr;
    QLabel* endLabel_;
    DayField* end_;
    QWidget* endGroup_ = nullptr;
    QComboBox* kind_;
    CategoryFilterButton* categories_;
    QLineEdit* min_;
    QLineEdit* max_;
    QCheckBox* attachments_;
    QLabel* accountLabel_;
    QComboBox* account_;
    QWidget* accountGroup_ = nullptr;
    QPushButton* reset_;
};

} // namespace orvanta::ui
