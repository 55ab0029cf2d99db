/*
 * Fills a sheet of fields from a draft and lets each field write its changes straight back into
 * it, so saving reads the draft and not the widgets. Each change signal is connected after its
 * field has its initial value, so filling the form does not write to the draft. The amount stays
 * text until save() parses it. A parse failure or a message from the model goes to the refusal
 * label and leaves the sheet open; otherwise the sheet is accepted.
 */
#include "app/ui/goals/goal_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/editor_parts.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "core/amount_parser.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace orvanta::ui {

const QStringList& GoalEditor::goalSymbols()
{
    // Built on the first call and kept from then on, so the returned reference stays valid for
    // callers.
    static const QStringList symbols {QStringLiteral("star"), QStringLiteral("airplane"), QStringLiteral("car"),
        QStringLiteral("house"), QStringLiteral("gift"), QStringLiteral("graduationcap"),
        QStringLiteral("laptopcomputer"), QStringLiteral("bicycle"), QStringLiteral("heart"),
        QStringLiteral("umbrella"), QStringLiteral("pawprint"), QStringLiteral("camera"),
        QStringLiteral("gamecontroller"), QStringLiteral("sparkles"), QStringLiteral("banknote"),
        QStringLiteral("leaf"), QStringLiteral("target"), QStringLiteral("tag")};
    return symbols;
}

GoalEditor::GoalEditor(LedgerViewModel& model, const GoalDraft& draft, QWidget* parent)
    : SheetScaffold(draft.isNew ? appText("Nuovo obiettivo") : appText("Modifica"),
        draft.isNew ? appText("Crea") : appText("Salva"), parent, sheetWidth)
    , model_(model)
    , draft_(draft)
    , name_(new QLineEdit)
    , target_(new QLineEdit)
    , hasDeadline_(new QCheckBox)
    , deadline_(new DayField(model.calendar()))
    , grid_(new SymbolGrid(goalSymbols()))
{
    setObjectName(QStringLiteral("goalEditor"));

    GroupedFormSection* main = addSection();
    name_->setObjectName(QStringLiteral("nameField"));
    name_->setPlaceholderText(appText("Per esempio Vacanza estate"));
    name_->setText(QString::fromStdString(draft_.name));
    main->addRow(appText("Nome"), name_);
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.name = text.toStdString(); });

    target_->setObjectName(QStringLiteral("targetField"));
    target_->setPlaceholderText(appText("1.500"));
    target_->setText(QString::fromStdString(draft_.targetText));
    main->addRow(appText("Da mettere da parte (€)"), target_);
    connect(target_, &QLineEdit::textChanged, this,
        [this](const QString& text) { draft_.targetText = text.toStdString(); });

    hasDeadline_->setObjectName(QStringLiteral("deadlineToggle"));
    hasDeadline_->setChecked(draft_.hasDeadline);
    main->addRow(appText("Entro una data"), hasDeadline_);

    deadline_->setObjectName(QStringLiteral("deadlineField"));
    // Today at the earliest; a stored deadline already past stays choosable as it is.
    const Instant today = model_.calendar().startOfDay(model_.now());
    // With today 10 June, a draft deadline of 3 May gives a minimum of 3 May, while one of 20
    // August gives 10 June.
    deadline_->setMinimumDay(std::min(today, model_.calendar().startOfDay(draft_.deadline)));
    deadline_->setDay(draft_.deadline);
    deadlineRow_ = main->addRow(appText("Scadenza"), deadline_);
    deadlineRow_->setVisible(draft_.hasDeadline);
    connect(deadline_, &DayField::dayChanged, this, [this](Instant day) {
        // A report of the same calendar day leaves the stored instant alone. The draft's equality
        // compares exact instants, so a mere difference in time of day would otherwise make it
        // count as changed.
        if (!model_.calendar().isDateInSameDay(day, draft_.deadline))
            draft_.deadline = day;
    });
    connect(hasDeadline_, &QCheckBox::toggled, this, [this](bool on) {
        // Only the flag and the row's visibility change here; the draft's day is left as it is,
        // and save() decides by the flag whether to use it.
        draft_.hasDeadline = on;
        deadlineRow_->setVisible(on);
    });
    placeRefusalIn(main);

    grid_->setObjectName(QStringLiteral("symbolGrid"));
    grid_->setAccessibleName(appText("Simbolo"));
    grid_->setSelection(QString::fromStdString(draft_.symbol));
    connect(grid_, &SymbolGrid::selectionChanged, this,
        [this](const QString& symbol) { draft_.symbol = symbol.toStdString(); });
    addSymbolGridRow(addSection(appText("Simbolo")), grid_);

    connect(this, &SheetScaffold::confirmRequested, this, &GoalEditor::save);
    // Tab follows the rows from top to bottom, ending in the symbol grid.
    setTabOrder(name_, target_);
    setTabOrder(target_, hasDeadline_);
    setTabOrder(hasDeadline_, deadline_);
    setTabOrder(deadline_, grid_);
    name_->setFocus();
}

void GoalEditor::save()
{
    // This step only asks whether the text reads as an amount. The name and the other values go to
    // the model unchecked, so refusing them is left to saveGoal().
    const std::optional<Decimal> target = AmountParser::parse(draft_.targetText);
    if (!target) {
        error_ = appText("Scrivi un importo, per esempio 1.500 o 1500,00.");
        setRefusal(error_);
        return;
    }
    SavingsGoal goal;
    // The id and the creation time come from the draft, so an edited goal reaches the model under
    // its existing identity.
    goal.id = draft_.id;
    goal.name = draft_.name;
    goal.symbol = draft_.symbol;
    goal.target = *target;
    // The chosen day is stored as its noon, so 20 August 08:15 becomes 20 August 12:00. With the
    // toggle off the goal's deadline stays empty, although the draft still holds a day.
    if (draft_.hasDeadline)
        goal.deadline = model_.calendar().noonOfDay(draft_.deadline);
    goal.createdAt = draft_.createdAt;
    // An empty result means the goal was saved; assigning it also clears the message of an earlier
    // failed attempt.
    error_ = model_.saveGoal(goal);
    if (!error_) {
        accept();
        return;
    }
    setRefusal(error_);
}

QLabel* GoalEditor::errorLabel() const
{
    return refusalLabelOf(this);
}

} // namespace orvanta::ui
