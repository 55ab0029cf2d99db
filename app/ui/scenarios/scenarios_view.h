#pragma once
// The "Simulazioni" page: the card of what-if changes (one row per change of the model's list, the menu
// "Aggiungi una modifica" and "Azzera") and below it the scenario card, or a note when the book has no
// complete month to start from. The page keeps nothing of its own: the list lives in the model, never in
// the book, and every edit of a row is written there at once; the page follows the model's signals and
// keeps each row's widget by the change's id, so what is typed in a row survives the other edits. A row
// or "Azzera" that goes under the keyboard hands it to the row now in its place or "Aggiungi una modifica".

#include "core/scenarios.h"
#include "core/uuid.h"

#include <QWidget>
#include <map>
#include <optional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class AdjustmentRow;
class CardFrame;
class MenuButton;
class RowList;
class ScenarioResultCard;
class SecondaryLabel;

class ScenariosView : public QWidget {
    Q_OBJECT
public:
    explicit ScenariosView(LedgerViewModel& model, QWidget* parent = nullptr);

    // Brings the page up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    // The three items of "Aggiungi una modifica", in the menu's order.
    void addCategoryChange();
    void addIncomeChange();
    void addMonthlyExpense();

    MenuButton* addButton() const { return add_; }
    QPushButton* resetButton() const { return reset_; }
    ScenarioResultCard* resultCard() const { return result_; }
    SecondaryLabel* notEnoughData() const { return notEnoughData_; }
    // The rows, top to bottom.
    std::vector<AdjustmentRow*> rows() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeChangesCard();
    void scheduleRefresh();
    void layOutRows();
    void updateTabOrder();
    std::vector<QWidget*> rowWidgets() const;
    void append(ScenarioAdjustment::Change change);
    void remove(const Uuid& id);

    LedgerViewModel& model_;
    CardFrame* changes_ = nullptr;
    QVBoxLayout* rowList_ = nullptr;
    MenuButton* add_ = nullptr;
    QPushButton* reset_ = nullptr;
    RowList* changeList_ = nullptr;
    ScenarioResultCard* result_ = nullptr;
    SecondaryLabel* notEnoughData_ = nullptr;
    std::map<Uuid, AdjustmentRow*> byID_;
    std::vector<Uuid> ids_;
    // A row just added takes the focus once it is laid out.
    std::optional<Uuid> focusNext_;
    bool pending_ = false;
};

} // namespace orvanta::ui
