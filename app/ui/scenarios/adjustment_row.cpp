/*
 * Edits one scenario adjustment in a single row, with controls chosen once by the kind of change
 * it holds: category and percentage, income percentage, or a monthly amount. An edit runs from a
 * control's signal to write, which updates the row's copy and then the model's list, matched by
 * id. Changes from outside enter through setAdjustment or setCategories and reach the controls by
 * showChange, with showing_ raised so that they are not written back. The kind must stay the same
 * for the row's whole life, since the other controls are never made.
 */
#include "app/ui/scenarios/adjustment_row.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/scenarios/percent_stepper.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/fitted_combo_box.h"
#include "app/ui/widgets/plain_text.h"
#include "core/statement_import.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr int amountFieldWidth = 90;
constexpr int minimumPickerWidth = 120;

// Sets a flag for the length of a programmatic update, so the controls' signals are not taken as edits.
class Showing {
public:
    explicit Showing(bool& flag)
        : flag_(flag)
        , before_(flag)
    {
        flag_ = true;
    }
    // Puts back the earlier value rather than false, because updates nest: setCategories holds one
    // of these while showChange opens another, and the flag must stay up when the inner one ends.
    ~Showing() { flag_ = before_; }
    // A copy would restore the flag a second time, at the wrong moment.
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

private:
    bool& flag_;
    bool before_;
};

} // namespace

AdjustmentRow::AdjustmentRow(LedgerViewModel& model, const ScenarioAdjustment& adjustment, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , adjustment_(adjustment)
{
    setObjectName(QStringLiteral("adjustment-") + QString::fromStdString(adjustment.id.toString()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The last branch stands for MonthlyExpense; addAmountPart reads that alternative with
    // std::get, which throws on a different one.
    if (std::holds_alternative<ScenarioAdjustment::Category>(adjustment_.change)) {
        addCategoryPart(row);
        addPercentPart(row);
    } else if (std::holds_alternative<ScenarioAdjustment::Income>(adjustment_.change)) {
        row->addWidget(new PlainLabel(appText("Entrate")), 0, Qt::AlignVCenter);
        addPercentPart(row);
    } else {
        addAmountPart(row);
    }
    row->addStretch(1);

    remove_ = new QToolButton;
    remove_->setObjectName(QStringLiteral("removeButton"));
    remove_->setAutoRaise(true);
    remove_->setIconSize(QSize(18, 18));
    remove_->setAccessibleName(appText("Togli"));
    setPlainToolTip(remove_, appText("Togli la modifica"));
    remove_->setFocusPolicy(Qt::StrongFocus);
    applyRemoveTint();
    row->addWidget(remove_, 0, Qt::AlignVCenter);
    // The row does not take itself out of the scenario; the click is only passed on.
    connect(remove_, &QToolButton::clicked, this, &AdjustmentRow::removeRequested);

    // Comes after the button is made, because filling the picker ends in updateNames, which names
    // the button too.
    if (picker_)
        setCategories(model_.ledger().categories(TransactionKind::expense));
    // Still needed after the filling above: rows without a picker skip it, and an empty category
    // list returns from it early.
    showChange();
}

void AdjustmentRow::addCategoryPart(QHBoxLayout* row)
{
    auto* label = new PlainLabel(appText("Categoria"));
    picker_ = new FittedComboBox;
    picker_->setObjectName(QStringLiteral("categoryPicker"));
    // As wide as the longest name when there is room; a long one is cut short rather than widening the page.
    picker_->setMinimumWidth(minimumPickerWidth);
    // Leaves out the wheel, so scrolling the page over the picker does not pull the focus into it.
    picker_->setFocusPolicy(Qt::StrongFocus);
    label->setBuddy(picker_);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(picker_, 0, Qt::AlignVCenter);
    // The index is a position in categoryIDs_, which is kept parallel to the entries; -1 means no
    // choice. Only the category is replaced: a change of -20% moved to another category remains
    // -20%.
    connect(picker_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_ || index < 0 || static_cast<std::size_t>(index) >= categoryIDs_.size())
            return;
        const auto& change = std::get<ScenarioAdjustment::Category>(adjustment_.change);
        write(ScenarioAdjustment::Category {categoryIDs_[static_cast<std::size_t>(index)], change.percent});
    });
}

void AdjustmentRow::addPercentPart(QHBoxLayout* row)
{
    stepper_ = new PercentStepper;
    stepper_->setObjectName(QStringLiteral("percentStepper"));
    row->addWidget(stepper_, 0, Qt::AlignVCenter);
    connect(stepper_, &QSpinBox::valueChanged, this, [this] {
        if (showing_)
            return;
        const double percent = stepper_->fraction();
        // The stepper serves both percentage kinds, so the row's current change decides which one
        // is written; for a category its id is carried over.
        if (const auto* category = std::get_if<ScenarioAdjustment::Category>(&adjustment_.change))
            write(ScenarioAdjustment::Category {category->categoryID, percent});
        else
            write(ScenarioAdjustment::Income {percent});
    });
}

void AdjustmentRow::addAmountPart(QHBoxLayout* row)
{
    auto* label = new PlainLabel(appText("Spesa mensile nuova di"));
    amount_ = new QLineEdit;
    amount_->setObjectName(QStringLiteral("amountField"));
    amount_->setPlaceholderText(QStringLiteral("€"));
    amount_->setFixedWidth(amountFieldWidth);
    amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(amount_);
    // The field starts from the change's amount; from then on it holds what is typed.
    amount_->setText(fmt::plainAmountText(std::get<ScenarioAdjustment::MonthlyExpense>(adjustment_.change).amount));
    auto* note = new SecondaryLabel(appText("€ (con il meno, una spesa che togli)"), TextStyle::caption);
    note->setObjectName(QStringLiteral("amountNote"));
    // In a narrow window the note wraps rather than losing its end.
    note->setWordWrap(true);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(amount_, 0, Qt::AlignVCenter);
    row->addWidget(note, 1, Qt::AlignVCenter);
    // Connected after the starting text is set, so that text is not taken as an edit. Each
    // keystroke that reads as an amount is written at once, without waiting for Return or for the
    // focus to leave.
    connect(amount_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A text that reads as no amount (empty, letters, half a number) leaves the last one in force.
        if (const std::optional<Decimal> amount = parseSignedAmount(text.toStdString()))
            write(ScenarioAdjustment::MonthlyExpense {*amount});
    });
}

void AdjustmentRow::setAdjustment(const ScenarioAdjustment& adjustment)
{
    // Another id belongs to another row, and another kind would need controls this row does not
    // have. An equal adjustment, such as the row's own edit coming back, needs no redraw.
    if (adjustment.id != adjustment_.id || adjustment.change.index() != adjustment_.change.index()
        || adjustment == adjustment_)
        return;
    adjustment_ = adjustment;
    showChange();
}

void AdjustmentRow::setCategories(const std::vector<TransactionCategory>& categories)
{
    if (!picker_)
        return;
    std::vector<std::string> ids;
    ids.reserve(categories.size());
    for (const TransactionCategory& category : categories)
        ids.push_back(category.id);
    QStringList names;
    for (const TransactionCategory& category : categories)
        names.push_back(QString::fromStdString(category.name));
    QStringList shown;
    for (int i = 0; i < picker_->count(); ++i)
        shown.push_back(picker_->itemText(i));
    // Names are compared as well as ids, so renaming a category refreshes the picker even though
    // the ids are unchanged.
    if (ids == categoryIDs_ && names == shown)
        return;
    // Adding items to an empty combo box selects the first one; without the flag that would be
    // written to the model as the user's choice.
    const Showing showing(showing_);
    categoryIDs_ = std::move(ids);
    picker_->clear();
    picker_->addItems(names);
    // Clearing lost the selection, so it is found again by id at its possibly new position.
    showChange();
}

QString AdjustmentRow::subject() const
{
    // Uses the name on show in the picker, or the general word when the category is no longer in
    // the book.
    if (std::holds_alternative<ScenarioAdjustment::Category>(adjustment_.change))
        return picker_->currentIndex() >= 0 ? picker_->currentText() : appText("Categoria");
    if (std::holds_alternative<ScenarioAdjustment::Income>(adjustment_.change))
        return appText("Entrate");
    return appText("Spesa mensile nuova");
}

void AdjustmentRow::setOrdinal(int ordinal)
{
    if (ordinal == ordinal_)
        return;
    ordinal_ = ordinal;
    updateNames();
}

// The row and each of its controls say which change they act on: "Spesa alimentare -20%", "Entrate +10%";
// rows of one subject carry their number among them.
void AdjustmentRow::updateNames()
{
    // An ordinal of zero or less adds nothing; with 2, "Entrate" becomes "Entrate (2)".
    const auto numbered = [this](const QString& text) {
        return ordinal_ > 0 ? appText("%@ (%lld)", {textArg(text), countArg(ordinal_)}) : text;
    };
    const QString about = numbered(subject());
    QString summary;
    // Exactly one of the amount field and the stepper exists, so this also decides which of the
    // two may be touched.
    if (amount_) {
        const Decimal& amount = std::get<ScenarioAdjustment::MonthlyExpense>(adjustment_.change).amount;
        summary = numbered(appText("Spesa mensile nuova di %@", {textArg(fmt::euro(amount))}));
        amount_->setAccessibleName(numbered(appText("Spesa mensile nuova di")));
    } else {
        // The number goes after the percentage here, as in "Entrate +10% (2)", while the controls'
        // own names use "Entrate (2)".
        summary = numbered(appText("%@ %@", {textArg(subject()), textArg(stepper_->text())}));
        stepper_->setAccessibleName(appText("Variazione percentuale «%@»", {textArg(about)}));
    }
    if (picker_)
        picker_->setAccessibleName(appText("Categoria «%@»", {textArg(about)}));
    setAccessibleName(summary);
    remove_->setAccessibleName(appText("Togli «%@»", {textArg(summary)}));
}

void AdjustmentRow::showChange()
{
    const Showing showing(showing_);
    if (const auto* category = std::get_if<ScenarioAdjustment::Category>(&adjustment_.change)) {
        const auto found = std::find(categoryIDs_.begin(), categoryIDs_.end(), category->categoryID);
        // A category the book no longer holds leaves the picker without a choice.
        picker_->setCurrentIndex(found == categoryIDs_.end() ? -1 : static_cast<int>(found - categoryIDs_.begin()));
        stepper_->setFraction(category->percent);
    } else if (const auto* income = std::get_if<ScenarioAdjustment::Income>(&adjustment_.change)) {
        stepper_->setFraction(income->percent);
    }
    // Comes last because the names are read from the picker and the stepper as they now stand. The
    // amount field is not rewritten here, so what is being typed is left alone.
    if (remove_)
        updateNames();
}

void AdjustmentRow::write(ScenarioAdjustment::Change change)
{
    if (change == adjustment_.change)
        return;
    // The row's copy is updated before the model hears of it, so if the model's change comes
    // straight back through setAdjustment it compares equal and stops there.
    adjustment_.change = change;
    updateNames();
    // Works on a copy of the whole list and replaces only the entry with this row's id; if none
    // has it, the list goes back unchanged.
    std::vector<ScenarioAdjustment> adjustments = model_.scenarioAdjustments();
    for (ScenarioAdjustment& adjustment : adjustments)
        if (adjustment.id == adjustment_.id)
            adjustment.change = change;
    model_.setScenarioAdjustments(std::move(adjustments));
}

void AdjustmentRow::applyRemoveTint()
{
    // The colour is drawn into the icon, so it does not follow the theme unless the icon is made
    // again.
    remove_->setIcon(icons::symbolIcon(QStringLiteral("minus.circle"), themePalette().expense.color()));
}

void AdjustmentRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette event can arrive before the button exists, hence the test.
    if (remove_ && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange))
        applyRemoveTint();
}

} // namespace orvanta::ui
