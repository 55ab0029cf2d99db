#include "app/ui/wealth/valuation_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/sheet_buttons.h"
#include "core/formatting.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr int sideMargin = 14;

} // namespace

ValuationEditor::ValuationEditor(LedgerViewModel& model, const Asset& asset, QWidget* parent)
    : QDialog(parent)
    , model_(model)
    , asset_(asset)
{
    setObjectName(QStringLiteral("valuationEditor"));
    setWindowTitle(appText("Aggiorna valore"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto* section = new GroupedFormSection(appText("Valore di «%@»", {textArg(QString::fromStdString(asset_.name))}));
    value_ = new QLineEdit;
    value_->setObjectName(QStringLiteral("valueField"));
    value_->setPlaceholderText(QString::fromStdString(format::plainNumber(asset_.latestValue(), 0, 38)));
    section->addRow(appText("Nuovo valore (€)"), value_);
    day_ = new DayField(model_.calendar());
    day_->setObjectName(QStringLiteral("dayField"));
    day_->setDay(model_.now());
    section->addRow(appTextInContext("data di una valutazione", "Al"), day_);
    errorLabel_ = new SecondaryLabel({}, TextStyle::caption);
    errorLabel_->setObjectName(QStringLiteral("errorLabel"));
    errorLabel_->setWordWrap(true);
    errorRow_ = section->addRow(errorLabel_);
    errorRow_->setObjectName(QStringLiteral("errorRow"));
    errorRow_->hide();

    const SheetButtons sheetButtons = makeSheetButtons(this, appText("Salva"));
    QDialogButtonBox* buttons = sheetButtons.box;
    cancel_ = sheetButtons.cancel;
    confirm_ = sheetButtons.confirm;
    connect(confirm_, &QPushButton::clicked, this, &ValuationEditor::save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideMargin, 18, sideMargin, 14);
    column->setSpacing(18);
    column->addWidget(section);
    column->addStretch(1);
    column->addWidget(buttons);
    value_->setFocus();
}

void ValuationEditor::save()
{
    error_ = model_.addValuation(value_->text().toStdString(), day_->day(), asset_.id);
    if (!error_) {
        accept();
        return;
    }
    errorLabel_->setText(*error_);
    errorRow_->show();
    adjustSize();
}

} // namespace orvanta::ui
