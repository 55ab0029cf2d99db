/*
 * A sheet that takes a new value and a day for one asset and hands them to the model unparsed. The
 * scaffold's confirm signal runs save(), and the model's answer decides: no message closes the
 * sheet, a message is shown and leaves it open for another try.
 */
#include "app/ui/wealth/valuation_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/editor_parts.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "core/formatting.h"

#include <QLabel>
#include <QLineEdit>

namespace orvanta::ui {

ValuationEditor::ValuationEditor(LedgerViewModel& model, const Asset& asset, QWidget* parent)
    : SheetScaffold(appText("Aggiorna valore"), appText("Salva"), parent, sheetWidth)
    , model_(model)
    , asset_(asset)
{
    setObjectName(QStringLiteral("valuationEditor"));

    GroupedFormSection* section = addSection(appText("Valore di «%@»", {textArg(QString::fromStdString(asset_.name))}));
    value_ = new QLineEdit;
    value_->setObjectName(QStringLiteral("valueField"));
    // Only a prompt: the field itself starts empty, so saving without typing sends an empty text,
    // not the current value.
    value_->setPlaceholderText(QString::fromStdString(format::plainNumber(asset_.latestValue(), 0, 38)));
    section->addRow(appText("Nuovo valore (€)"), value_);
    day_ = new DayField(model_.calendar());
    day_->setObjectName(QStringLiteral("dayField"));
    day_->setDay(model_.now());
    section->addRow(appTextInContext("data di una valutazione", "Al"), day_);
    placeRefusalIn(section);
    connect(this, &SheetScaffold::confirmRequested, this, &ValuationEditor::save);
    value_->setFocus();
}

void ValuationEditor::save()
{
    // Overwritten at each attempt, so error() speaks of the last one and is empty after a success.
    error_ = model_.addValuation(value_->text().toStdString(), day_->day(), asset_.id);
    if (!error_) {
        accept();
        return;
    }
    setRefusal(error_);
}

QLabel* ValuationEditor::errorLabel() const
{
    return refusalLabelOf(this);
}

} // namespace orvanta::ui
