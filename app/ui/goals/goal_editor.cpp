#include "app/ui/goals/goal_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/sheet_buttons.h"
#include "core/amount_parser.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr int sideMargin = 14;

} // namespace

const QStringList& GoalEditor::goalSymbols()
{
    static const QStringList symbols {QStringLiteral("star"), QStringLiteral("airplane"), QStringLiteral("car"),
        QStringLiteral("house"), QStringLiteral("gift"), QStringLiteral("graduationcap"),
        QStringLiteral("laptopcomputer"), QStringLiteral("bicycle"), QStringLiteral("heart"),
        QStringLiteral("umbrella"), QStringLiteral("pawprint"), QStringLiteral("camera"),
        QStringLiteral("gamecontroller"), QStringLiteral("sparkles"), QStringLiteral("banknote"),
        QStringLiteral("leaf"), QStringLiteral("target"), QStringLiteral("tag")};
    return symbols;
}

GoalEditor::GoalEditor(LedgerViewModel& model, const GoalDraft& draft, QWidget* parent)
    : QDialog(parent)
    , model_(model)
    , draft_(draft)
    , name_(new QLineEdit)
    , target_(new QLineEdit)
    , hasDeadline_(new QCheckBox)
    , deadline_(new DayField(model.calendar()))
    , grid_(new SymbolGrid(goalSymbols()))
    , errorLabel_(new SecondaryLabel({}, TextStyle::caption))
{
    setObjectName(QStringLiteral("goalEditor"));
    setWindowTitle(draft_.isNew ? appText("Nuovo obiettivo") : appText("Modifica"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto* main = new GroupedFormSection;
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
    deadline_->setMinimumDay(std::min(today, model_.calendar().startOfDay(draft_.deadline)));
    deadline_->setDay(draft_.deadline);
    deadlineRow_ = main->addRow(appText("Scadenza"), deadline_);
    deadlineRow_->setVisible(draft_.hasDeadline);
    connect(deadline_, &DayField::dayChanged, this, [this](Instant day) {
        if (!model_.calendar().isDateInSameDay(day, draft_.deadline))
            draft_.deadline = day;
    });
    connect(hasDeadline_, &QCheckBox::toggled, this, [this](bool on) {
        draft_.hasDeadline = on;
        deadlineRow_->setVisible(on);
        adjustSize();
    });

    errorLabel_->setObjectName(QStringLiteral("errorLabel"));
    errorLabel_->setWordWrap(true);
    errorRow_ = main->addRow(errorLabel_);
    errorRow_->setObjectName(QStringLiteral("errorRow"));
    errorRow_->hide();

    auto* symbols = new GroupedFormSection(appText("Simbolo"));
    grid_->setObjectName(QStringLiteral("symbolGrid"));
    grid_->setAccessibleName(appText("Simbolo"));
    grid_->setSelection(QString::fromStdString(draft_.symbol));
    connect(grid_, &SymbolGrid::selectionChanged, this,
        [this](const QString& symbol) { draft_.symbol = symbol.toStdString(); });
    auto* centred = new QWidget;
    auto* across = new QHBoxLayout(centred);
    across->setContentsMargins(0, 0, 0, 0);
    across->addStretch(1);
    across->addWidget(grid_);
    across->addStretch(1);
    symbols->addRow(centred);

    const SheetButtons sheetButtons = makeSheetButtons(this, draft_.isNew ? appText("Crea") : appText("Salva"));
    QDialogButtonBox* buttons = sheetButtons.box;
    cancel_ = sheetButtons.cancel;
    confirm_ = sheetButtons.confirm;
    connect(confirm_, &QPushButton::clicked, this, &GoalEditor::save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideMargin, 18, sideMargin, 14);
    column->setSpacing(18);
    column->addWidget(main);
    column->addWidget(symbols);
    column->addStretch(1);
    column->addWidget(buttons);
    setTabOrder(name_, target_);
    setTabOrder(target_, hasDeadline_);
    setTabOrder(hasDeadline_, deadline_);
    setTabOrder(deadline_, grid_);
    name_->setFocus();
}

void GoalEditor::save()
{
    const std::optional<Decimal> target = AmountParser::parse(draft_.targetText);
    if (!target) {
        error_ = appText("Scrivi un importo, per esempio 1.500 o 1500,00.");
        showError();
        return;
    }
    SavingsGoal goal;
    goal.id = draft_.id;
    goal.name = draft_.name;
    goal.symbol = draft_.symbol;
    goal.target = *target;
    if (draft_.hasDeadline)
        goal.deadline = model_.calendar().noonOfDay(draft_.deadline);
    goal.createdAt = draft_.createdAt;
    error_ = model_.saveGoal(goal);
    if (!error_) {
        accept();
        return;
    }
    showError();
}

void GoalEditor::showError()
{
    errorLabel_->setText(*error_);
    errorRow_->show();
    adjustSize();
}

void GoalEditor::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

} // namespace orvanta::ui
