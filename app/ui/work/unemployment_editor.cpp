#include "app/ui/work/unemployment_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/sheet_buttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

UnemploymentEditor::UnemploymentEditor(LedgerViewModel& model, const UnemploymentDraft& draft, QWidget* parent)
    : QDialog(parent)
    , model_(model)
    , draft_(draft)
    , errorLabel_(new SecondaryLabel({}, TextStyle::caption))
{
    setObjectName(QStringLiteral("unemploymentEditor"));
    setAccessibleName(appText("Disoccupazione"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto* section = new GroupedFormSection;
    if (draft_.isEnding) {
        end_ = dayField(draft_.end, "endField", &UnemploymentDraft::end);
        section->addRow(appText("Ultimo giorno di disoccupazione"), end_);
    } else {
        start_ = dayField(draft_.start, "startField", &UnemploymentDraft::start);
        section->addRow(appText("Dal"), start_);
        hasEnd_ = new QCheckBox;
        hasEnd_->setObjectName(QStringLiteral("endToggle"));
        hasEnd_->setChecked(draft_.hasEnd);
        section->addRow(appText("È già finita"), hasEnd_);
        end_ = dayField(draft_.end, "endField", &UnemploymentDraft::end);
        endRow_ = section->addRow(appText("Al"), end_);
        endRow_->setVisible(draft_.hasEnd);
        connect(hasEnd_, &QCheckBox::toggled, this, [this](bool on) {
            draft_.hasEnd = on;
            endRow_->setVisible(on);
            fitHeight();
        });
        note_ = new QLineEdit(QString::fromStdString(draft_.note));
        note_->setObjectName(QStringLiteral("noteField"));
        note_->setPlaceholderText(appText("Per esempio Fine contratto, NASpI da marzo"));
        section->addRow(appText("Nota"), note_);
        connect(note_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.note = text.toStdString(); });
    }
    errorLabel_->setObjectName(QStringLiteral("errorLabel"));
    errorLabel_->setWordWrap(true);
    errorRow_ = section->addRow(errorLabel_);
    errorRow_->setObjectName(QStringLiteral("errorRow"));
    errorRow_->hide();

    const SheetButtons sheetButtons = makeSheetButtons(this, appText("Salva"));
    QDialogButtonBox* buttons = sheetButtons.box;
    cancel_ = sheetButtons.cancel;
    confirm_ = sheetButtons.confirm;
    connect(confirm_, &QPushButton::clicked, this, &UnemploymentEditor::save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 18, 14, 14);
    column->setSpacing(18);
    column->addWidget(section);
    column->addWidget(buttons);
    if (start_ != nullptr) {
        setTabOrder(start_, hasEnd_);
        setTabOrder(hasEnd_, end_);
        setTabOrder(end_, note_);
    }
    (start_ != nullptr ? start_ : end_)->setFocus();
    fitHeight();
}

DayField* UnemploymentEditor::dayField(Instant day, const char* name, Instant UnemploymentDraft::*field)
{
    auto* picker = new DayField(model_.calendar());
    picker->setObjectName(QLatin1String(name));
    picker->setDay(day);
    // The draft keeps its instant until another day is picked: the core takes days, not times.
    connect(picker, &DayField::dayChanged, this, [this, field](Instant picked) {
        if (!model_.calendar().isDateInSameDay(picked, draft_.*field))
            draft_.*field = picked;
    });
    return picker;
}

void UnemploymentEditor::save()
{
    error_ = model_.saveUnemploymentPeriod(draft_.period());
    if (!error_) {
        accept();
        return;
    }
    errorLabel_->setText(*error_);
    errorRow_->show();
    fitHeight();
}

void UnemploymentEditor::fitHeight()
{
    // The height the content needs at the sheet's fixed width (a wrapped message takes more lines than
    // the size hint's own width would give it).
    // Rows shown or hidden just now have only asked for a new layout: the inner layouts settle first,
    // so the sheet's own layout reads their new hints.
    const QList<QWidget*> inner = findChildren<QWidget*>();
    for (auto widget = inner.crbegin(); widget != inner.crend(); ++widget)
        if (QLayout* rows = (*widget)->layout()) {
            rows->invalidate();
            rows->activate();
        }
    QLayout* column = layout();
    column->invalidate();
    column->activate();
    // Without a wrapped text shown the layout has no height for a width (it answers -1): the hint holds.
    setFixedHeight(column->hasHeightForWidth() ? column->totalHeightForWidth(sheetWidth)
                                               : column->totalSizeHint().height());
}

void UnemploymentEditor::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

} // namespace orvanta::ui
