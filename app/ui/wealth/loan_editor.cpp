/*
 * Edits a LoanDraft through a form and turns it into a stored loan on confirmation. The fields
 * write what they hold into draft_ as they change, and those that affect the figures then call
 * updatePreview(), which parses the draft anew. Both month steppers meet in setMonths(), which
 * keeps them, the label and the draft on one number. save() parses the same draft, gives it the
 * stored loan's rule id and passes it to the model; the sheet closes when no message comes back.
 */
#include "app/ui/wealth/loan_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/movements/account_picker.h"
#include "app/ui/organisation/editor_parts.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/fitted_combo_box.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "core/formatting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr int minimumPickerWidth = 120;

QLineEdit* field(const QString& text, const QString& placeholder, const char* name)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    return edit;
}

// Without keyboard tracking the box reports a typed number once it is complete. Otherwise typing
// 240 would report 2, then 24, then 240, and setMonths() would write each of them into both
// steppers.
QSpinBox* stepper(int step, int longest, const char* name)
{
    auto* box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(1, longest);
    box->setSingleStep(step);
    box->setKeyboardTracking(false);
    return box;
}

// A label and its value across one row, the value at the trailing edge.
QWidget* labelledValue(const QString& label, PlainLabel* value)
{
    // The row has no parent yet, so the caller must place it in a section; value becomes a child
    // of the row through the layout.
    auto* row = new QWidget;
    auto* across = new QHBoxLayout(row);
    across->setContentsMargins(0, 0, 0, 0);
    across->addWidget(new PlainLabel(label));
    across->addStretch(1);
    across->addWidget(value);
    value->setFont(withMonospacedDigits(value->font()));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

} // namespace

// The order matters: the sections create the widgets that the calls after them write to. The
// steppers come out of makeMainSection() without a value, and setMonths() gives both of them the
// draft's months.
LoanEditor::LoanEditor(LedgerViewModel& model, const LoanDraft& draft, QWidget* parent)
    : SheetScaffold(draft.isNew ? appText("Nuovo prestito") : appText("Modifica"),
        draft.isNew ? appText("Crea") : appText("Salva"), parent, sheetWidth)
    , model_(model)
    , draft_(draft)
{
    setObjectName(QStringLiteral("loanEditor"));
    makeMainSection();
    makeRecurringSection();
    connect(this, &SheetScaffold::confirmRequested, this, &LoanEditor::save);
    setMonths(draft_.months);
    updatePreview();
    showRecurringRows();
    name_->setFocus();
}

// Fields get their starting contents before their signals are connected, so filling them in does
// not write back to the draft or compute a preview before its rows exist.
void LoanEditor::makeMainSection()
{
    GroupedFormSection* section = addSection();
    name_ = field(draft_.name, appText("Per esempio Mutuo casa"), "nameField");
    principal_ = field(draft_.principalText, appText("100.000"), "principalField");
    rate_ = field(draft_.rateText, appText("3,5"), "rateField");
    section->addRow(appText("Nome"), name_);
    section->addRow(appText("Capitale (€)"), principal_);
    section->addRow(appText("Tasso annuo (%)"), rate_);
    // The name plays no part in the figures, so it is stored without a new preview.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.name = text; });
    connect(principal_, &QLineEdit::textChanged, this, [this](const QString& text) {
        draft_.principalText = text;
        updatePreview();
    });
    connect(rate_, &QLineEdit::textChanged, this, [this](const QString& text) {
        draft_.rateText = text;
        updatePreview();
    });

    // A stored loan longer than the usual range keeps its months: the range grows to hold them.
    const int longest = std::clamp(draft_.months, usualLongest, Loan::maxMonths);
    // A draft of 240 months gets a range up to 480, one of 600 months a range up to 600, with
    // Loan::maxMonths as the ceiling. The step of 12 keeps odd months: from 246 it goes to 258.
    byYear_ = stepper(12, longest, "yearStepper");
    byMonth_ = stepper(1, longest, "monthStepper");
    byMonth_->setAccessibleName(appText("Ritocca di un mese"));
    duration_ = new PlainLabel;
    duration_->setObjectName(QStringLiteral("durationLabel"));
    auto* durationRow = new QWidget;
    auto* across = new QHBoxLayout(durationRow);
    across->setContentsMargins(0, 0, 0, 0);
    across->addWidget(duration_, 1);
    across->addWidget(byYear_);
    section->addRow(durationRow);
    auto* tweak = new SecondaryLabel(appText("Ritocca di un mese"));
    auto* tweakRow = new QWidget;
    auto* tweakAcross = new QHBoxLayout(tweakRow);
    tweakAcross->setContentsMargins(0, 0, 0, 0);
    tweakAcross->addWidget(tweak, 1);
    tweakAcross->addWidget(byMonth_);
    section->addRow(tweakRow);
    for (QSpinBox* box : {byYear_, byMonth_})
        connect(box, &QSpinBox::valueChanged, this, &LoanEditor::setMonths);

    firstPayment_ = new DayField(model_.calendar());
    firstPayment_->setObjectName(QStringLiteral("firstPaymentField"));
    firstPayment_->setDay(draft_.firstPayment);
    section->addRow(appText("Prima rata"), firstPayment_);
    connect(firstPayment_, &DayField::dayChanged, this, [this](Instant day) {
        draft_.firstPayment = day;
        updatePreview();
    });

    instalment_ = new PlainLabel;
    instalment_->setObjectName(QStringLiteral("instalmentValue"));
    instalmentRow_ = section->addRow(labelledValue(appText("Rata mensile"), instalment_));
    totalInterest_ = new PlainLabel;
    totalInterest_->setObjectName(QStringLiteral("totalInterestValue"));
    totalInterestRow_ = section->addRow(labelledValue(appText("Interessi totali"), totalInterest_));
}

// Built after the main section so that it stands below it. The account row is made only when there
// is a choice of accounts; otherwise account_ and accountRow_ stay null and the draft keeps the
// account it came with.
void LoanEditor::makeRecurringSection()
{
    GroupedFormSection* section = addSection({},
        appText("Il calcolo è per un ammortamento alla francese a rata costante e tasso fisso: controlla la rata "
                "con quella del tuo contratto."));
    recurring_ = new QCheckBox;
    recurring_->setObjectName(QStringLiteral("recurringToggle"));
    // Set before toggled is connected: showRecurringRows() uses categoryRow_, which does not exist
    // yet at this point.
    recurring_->setChecked(draft_.createRecurring);
    section->addRow(appText("Registra le rate come movimenti ricorrenti"), recurring_);
    connect(recurring_, &QCheckBox::toggled, this, [this](bool on) {
        draft_.createRecurring = on;
        showRecurringRows();
    });

    category_ = new FittedComboBox;
    category_->setObjectName(QStringLiteral("categoryPicker"));
    // A long category name is cut short in the field rather than widening the sheet.
    category_->setMinimumWidth(minimumPickerWidth);
    for (const TransactionCategory& category : model_.ledger().categories(TransactionKind::expense))
        category_->addItem(icons::symbolIcon(QString::fromStdString(category.symbol)),
            QString::fromStdString(category.name), QString::fromStdString(category.id));
    // An id that is not among the expense categories gives index -1, which leaves the picker
    // without a choice; the draft keeps its id until the user picks another.
    category_->setCurrentIndex(category_->findData(QString::fromStdString(draft_.categoryID)));
    categoryRow_ = section->addRow(appText("Categoria"), category_);
    // activated fires for the user's choices and not for setCurrentIndex(), so selecting the
    // starting category leaves the draft alone.
    connect(category_, &QComboBox::activated, this,
        [this](int index) { draft_.categoryID = category_->itemData(index).toString().toStdString(); });
    if (model_.ledger().accounts.size() >= 2) {
        account_ = new AccountPicker(model_);
        account_->setObjectName(QStringLiteral("accountPicker"));
        account_->setSelection(QString::fromStdString(draft_.accountID));
        accountRow_ = section->addRow(appText("Conto"), account_);
        connect(account_, &AccountPicker::selectionChanged, this,
            [this](const QString& id) { draft_.accountID = id.toStdString(); });
    }

    // Placed once the section has all its rows, so that the message comes below them.
    placeRefusalIn(section);
}

QString LoanEditor::yearsText(int months)
{
    const Decimal years = Decimal(months) / Decimal(12);
    // Whole years need no decimals, the rest get one: 240 months read 20, 246 read 20,5 and 245,
    // which is 20.41… years, read 20,4.
    const int digits = months % 12 == 0 ? 0 : 1;
    return QString::fromStdString(format::number(years, digits, digits));
}

// The one place where the months change, whichever stepper was used. It is also called by the
// constructor to bring the widgets in line with the draft.
void LoanEditor::setMonths(int months)
{
    draft_.months = months;
    for (QSpinBox* box : {byYear_, byMonth_}) {
        // Setting the other stepper would emit valueChanged and enter setMonths() again, so both
        // are silenced while they are brought level.
        const QSignalBlocker blocker(box);
        box->setValue(months);
    }
    const QString label = appText("Durata in mesi: %lld (anni: %@)", {countArg(months), textArg(yearsText(months))});
    duration_->setText(label);
    byYear_->setAccessibleName(label);
    updatePreview();
}

// Parses the whole draft afresh, so the order in which fields are filled in makes no difference.
// While there is no loan the labels keep their last texts, unseen because their rows are hidden.
void LoanEditor::updatePreview()
{
    if (!instalmentRow_)
        return;
    const std::optional<Loan> loan = draft_.parsedLoan();
    if (loan) {
        instalment_->setText(fmt::euro(loan->instalment()));
        totalInterest_->setText(fmt::euro(loan->totalInterest(model_.calendar())));
    }
    // The rows are touched only when they must appear or vanish, not at each keystroke. isHidden()
    // gives a row's own state, so the test also holds before the sheet is on screen, when
    // isVisible() would still be false.
    if (loan.has_value() != !instalmentRow_->isHidden()) {
        instalmentRow_->setVisible(loan.has_value());
        totalInterestRow_->setVisible(loan.has_value());
    }
}

bool LoanEditor::showsPreview() const
{
    return !instalmentRow_->isHidden();
}

void LoanEditor::showRecurringRows()
{
    // Hiding the rows does not clear the draft: the chosen category and account are still there
    // when the box is ticked again, and parsedLoan() includes them either way.
    categoryRow_->setVisible(draft_.createRecurring);
    if (accountRow_)
        accountRow_->setVisible(draft_.createRecurring);
}

bool LoanEditor::showsCategoryPicker() const
{
    return !categoryRow_->isHidden();
}

bool LoanEditor::showsAccountPicker() const
{
    return accountRow_ && !accountRow_->isHidden();
}

// Both branches assign error_, so a refusal from an earlier attempt does not outlive a successful
// one. A new loan matches no stored id and goes to the model without a rule.
void LoanEditor::save()
{
    std::optional<Loan> loan = draft_.parsedLoan();
    if (!loan) {
        error_ = QString::fromUtf8(WealthError(WealthError::Code::invalidLoan).description());
    } else {
        // An edited loan keeps its rule, which the book then replaces in place.
        for (const Loan& stored : model_.ledger().loans)
            if (stored.id == loan->id) {
                loan->recurringRuleID = stored.recurringRuleID;
                break;
            }
        error_ = model_.saveLoan(*loan, draft_.createRecurring);
    }
    // No message means the loan was stored, and the sheet closes; otherwise it stays open and the
    // draft is untouched, ready for another try.
    if (!error_) {
        accept();
        return;
    }
    setRefusal(error_);
}

QLabel* LoanEditor::errorLabel() const
{
    return refusalLabelOf(this);
}

} // namespace orvanta::ui
