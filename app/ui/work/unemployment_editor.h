#pragma once
// The unemployment editor: a window-modal sheet, 420 wide, over a draft. The full form has "Dal", "È già
// finita", "Al" (while the period has ended) and "Nota"; an ending draft shows only "Ultimo giorno di
// disoccupazione". The pickers take any day: the model refuses an end before the start, a second open
// period and overlaps, and its message stays under the fields with the sheet open and the draft as it
// was. The sheet's height follows what it shows, so a message never ends up clipped.

#include "app/ui/work/unemployment_draft.h"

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

class UnemploymentEditor : public SheetScaffold {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 420;

    UnemploymentEditor(LedgerViewModel& model, const UnemploymentDraft& draft, QWidget* parent = nullptr);

    const UnemploymentDraft& draft() const { return draft_; }
    const std::optional<QString>& error() const { return error_; }

    // "Salva": closes the sheet when the model takes the period.
    void save();

    // The full form's fields; none in an ending draft.
    DayField* startField() const { return start_; }
    QCheckBox* endToggle() const { return hasEnd_; }
    QLineEdit* noteField() const { return note_; }
    // The end's picker, in either form.
    DayField* endField() const { return end_; }
    // The refusal shown under the fields (empty and hidden while there is none).
    QLabel* errorLabel() const;

private:
    DayField* dayField(Instant day, const char* name, Instant UnemploymentDraft::*field);

    LedgerViewModel& model_;
    UnemploymentDraft draft_;
    std::optional<QString> error_;
    DayField* start_ = nullptr;
    QCheckBox* hasEnd_ = nullptr;
    DayField* end_ = nullptr;
    GroupedFormRow* endRow_ = nullptr;
    QLineEdit* note_ = nullptr;
};

} // namespace orvanta::ui
