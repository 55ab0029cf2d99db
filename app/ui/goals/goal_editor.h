#pragma once
// The goal editor: a window-modal sheet, 420 wide, over a draft. "Nome", "Da mettere da parte (€)",
// "Entro una data" with the day "Scadenza" (no day before today, unless the goal's stored deadline is
// already past: that day stays choosable, so editing an overdue goal keeps its deadline), then the
// symbol grid. "Crea" (or "Salva") is the default button and never disabled: an unreadable amount or a
// refusal of the model stays in the sheet with its message and every value as typed.

#include "app/ui/goals/goal_draft.h"
#include "app/ui/widgets/sheet_scaffold.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class DayField;
class GroupedFormRow;
class SymbolGrid;

class GoalEditor : public SheetScaffold {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 420;
    // The symbols offered for goals, in order.
    static const QStringList& goalSymbols();

    GoalEditor(LedgerViewModel& model, const GoalDraft& draft, QWidget* parent = nullptr);

    const GoalDraft& draft() const { return draft_; }
    const std::optional<QString>& error() const { return error_; }

    // The confirmation button's action.
    void save();

    QLineEdit* nameField() const { return name_; }
    QLineEdit* targetField() const { return target_; }
    QCheckBox* deadlineToggle() const { return hasDeadline_; }
    DayField* deadlineField() const { return deadline_; }
    SymbolGrid* symbolGrid() const { return grid_; }
    // The refusal shown under the fields (empty and hidden while there is none).
    QLabel* errorLabel() const;

private:

    LedgerViewModel& model_;
    GoalDraft draft_;
    std::optional<QString> error_;
    QLineEdit* name_;
    QLineEdit* target_;
    QCheckBox* hasDeadline_;
    DayField* deadline_;
    GroupedFormRow* deadlineRow_ = nullptr;
    SymbolGrid* grid_;
};

} // namespace orvanta::ui
