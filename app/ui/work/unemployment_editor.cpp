/*
 * Builds the sheet's fields over its own copy of the draft, in a full form or one with the last
 * day alone. Each field writes its change straight into draft_, so save() has nothing to collect:
 * it hands draft_.period() to the model, then closes the sheet or shows the refusal. The caller's
 * draft is left untouched.
 */
#include "app/ui/work/unemployment_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/editor_parts.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace orvanta::ui {

UnemploymentEditor::UnemploymentEditor(LedgerViewModel& model, const UnemploymentDraft& draft, QWidget* parent)
    : SheetScaffold({}, appText("Salva"), parent, sheetWidth)
    , model_(model)
    , draft_(draft)
{
    setObjectName(QStringLiteral("unemploymentEditor"));
    setAccessibleName(appText("Disoccupazione"));

    GroupedFormSection* section = addSection();
    if (draft_.isEnding) {
        end_ = dayField(draft_.end, "endField", &UnemploymentDraft::end);
        section->addRow(appText("Ultimo giorno di disoccupazione"), end_);
    } else {
        start_ = dayField(draft_.start, "startField", &UnemploymentDraft::start);
        section->addRow(appText("Dal"), start_);
        hasEnd_ = new QCheckBox;
        hasEnd_->setObjectName(QStringLiteral("endToggle"));
        // Set before toggled is connected, so filling the box in does not count as the user's
        // change; the row below takes its first visibility from the draft.
        hasEnd_->setChecked(draft_.hasEnd);
        section->addRow(appText("È già finita"), hasEnd_);
        end_ = dayField(draft_.end, "endField", &UnemploymentDraft::end);
        endRow_ = section->addRow(appText("Al"), end_);
        endRow_->setVisible(draft_.hasEnd);
        connect(hasEnd_, &QCheckBox::toggled, this, [this](bool on) {
            // Only the switch changes here: draft_.end keeps its day, and period() leaves it out
            // while the switch is off.
            draft_.hasEnd = on;
            endRow_->setVisible(on);
        });
        note_ = new QLineEdit(QString::fromStdString(draft_.note));
        note_->setObjectName(QStringLiteral("noteField"));
        note_->setPlaceholderText(appText("Per esempio Fine contratto, NASpI da marzo"));
        section->addRow(appText("Nota"), note_);
        connect(note_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.note = text.toStdString(); });
    }
    placeRefusalIn(section);
    connect(this, &SheetScaffold::confirmRequested, this, &UnemploymentEditor::save);
    // An ending draft has no start, switch or note field, so start_ stands for the whole full form
    // in this check and in the focus below.
    if (start_ != nullptr) {
        setTabOrder(start_, hasEnd_);
        setTabOrder(hasEnd_, end_);
        setTabOrder(end_, note_);
    }
    (start_ != nullptr ? start_ : end_)->setFocus();
}

DayField* UnemploymentEditor::dayField(Instant day, const char* name, Instant UnemploymentDraft::*field)
{
    auto* picker = new DayField(model_.calendar());
    picker->setObjectName(QLatin1String(name));
    // Filled in before dayChanged is connected, so the first day does not pass through the
    // handler.
    picker->setDay(day);
    // The draft keeps its instant until another day is picked: the core takes days, not times.
    connect(picker, &DayField::dayChanged, this, [this, field](Instant picked) {
        if (!model_.calendar().isDateInSameDay(picked, draft_.*field))
            draft_.*field = picked;
    });
    return picker;
}

// An empty result means the model took the period. Otherwise the sheet stays open with draft_
// unchanged, ready for another try.
void UnemploymentEditor::save()
{
    error_ = model_.saveUnemploymentPeriod(draft_.period());
    if (!error_) {
        accept();
        return;
    }
    setRefusal(error_);
}

QLabel* UnemploymentEditor::errorLabel() const
{
    return refusalLabelOf(this);
}

} // namespace orvanta::ui
