#pragma once
// One what-if change of the scenarios page, edited in place: a category change (the "Categoria" picker
// and the percent stepper), an income change ("Entrate" and the stepper) or a new monthly expense (the
// amount field), then the remove button. Every edit replaces the change of the model's element with
// this row's id at once. The amount field is filled from the change when the row is made and then
// keeps what is typed: a text that reads as no amount leaves the last amount in force.

#include "core/scenarios.h"
#include "core/transaction_category.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class PercentStepper;

class AdjustmentRow : public QWidget {
    Q_OBJECT
public:
    AdjustmentRow(LedgerViewModel& model, const ScenarioAdjustment& adjustment, QWidget* parent = nullptr);

    const Uuid& id() const { return adjustment_.id; }
    const ScenarioAdjustment& adjustment() const { return adjustment_; }
    // The element of the model's list changed (the row's own edit coming back, or the book's categories):
    // the picker and the stepper follow; the amount field keeps its text.
    void setAdjustment(const ScenarioAdjustment& adjustment);
    // The book's expense categories, in the picker's order.
    void setCategories(const std::vector<TransactionCategory>& categories);

    // What the change acts on: the category's name, "Entrate" or "Spesa mensile nuova".
    QString subject() const;
    // The row's number among the rows of its subject, which its controls' names carry; 0 while no other
    // row has that subject.
    void setOrdinal(int ordinal);

    // Present only for the kinds that have them.
    QComboBox* categoryPicker() const { return picker_; }
    PercentStepper* stepper() const { return stepper_; }
    QLineEdit* amountField() const { return amount_; }
    QToolButton* removeButton() const { return remove_; }

Q_SIGNALS:
    void removeRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void addCategoryPart(QHBoxLayout* row);
    void addPercentPart(QHBoxLayout* row);
    void addAmountPart(QHBoxLayout* row);
    void showChange();
    void updateNames();
    // Writes the change into the model's element with this row's id.
    void write(ScenarioAdjustment::Change change);
    void applyRemoveTint();

    LedgerViewModel& model_;
    ScenarioAdjustment adjustment_;
    std::vector<std::string> categoryIDs_;
    QComboBox* picker_ = nullptr;
    PercentStepper* stepper_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QToolButton* remove_ = nullptr;
    int ordinal_ = 0;
    bool showing_ = false;
};

} // namespace orvanta::ui
