/*
 * Shows one category's spending for the month beside a field that edits its budget. Return or
 * leaving the field sends the text to the model, which answers with an error to show or accepts
 * it, after which the field is reloaded from the ledger. shownBudget_ remembers the stored value
 * the field was last filled from; comparing it with the ledger tells whether to reload or commit.
 * Changes to the category, month or error also rebuild the name for screen readers.
 */
#include "app/ui/organisation/budget_row.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/movements/category_label.h"
#include "app/ui/organisation/budget_meter.h"
#include "app/ui/organisation/name_label.h"
#include "app/ui/widgets/plain_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvanta::ui {

BudgetRow::BudgetRow(LedgerViewModel& model, const TransactionCategory& category, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , category_(category)
    , label_(new CategoryLabel(category))
    , spent_(new SecondaryLabel({}, TextStyle::body))
    , field_(new QLineEdit)
    , meter_(new BudgetMeter(BudgetStatus {category, Decimal(0), Decimal(0)}))
    , error_(new SecondaryLabel({}, TextStyle::caption))
{
    setObjectName(QStringLiteral("budgetRow"));
    spent_->setObjectName(QStringLiteral("spentLabel"));
    spent_->setFont(withMonospacedDigits(spent_->font()));
    setPlainToolTip(spent_, appText("Speso nel mese"));
    field_->setObjectName(QStringLiteral("budgetField"));
    field_->setPlaceholderText(appText("Nessuno"));
    field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field_->setFixedWidth(fieldWidth);
    // QLineEdit has no signal for this row that tells leaving apart from Return, so the filter
    // watches for FocusOut.
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::returnPressed, this, &BudgetRow::commit);
    error_->setObjectName(QStringLiteral("errorLabel"));
    error_->setWordWrap(true);
    error_->hide();
    // The zero status given to the meter above is a filler, hidden until setMonth() brings a real
    // one.
    meter_->hide();

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(label_);
    top->addStretch(1);
    top->addWidget(spent_);
    top->addWidget(field_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(8);
    column->addLayout(top);
    column->addWidget(meter_);
    column->addWidget(error_);
    setCategory(category);
    reloadText();
}

BudgetRow::~BudgetRow()
{
    // A field going with its page commits nothing while it is destroyed.
    field_->removeEventFilter(this);
}

void BudgetRow::setCategory(const TransactionCategory& category)
{
    category_ = category;
    label_->setCategory(category);
    tipElidedCategoryName(label_);
    // Ten fields on one page: each is heard with its category ("Budget Spesa alimentare").
    field_->setAccessibleName(appText("Budget %@", {category.name}));
    nameForReaders();
}

void BudgetRow::setMonth(const Decimal& spent, const BudgetStatus* status)
{
    spent_->setText(fmt::euro(spent));
    // Null means that there is no status to show: the meter keeps its old one but is hidden, and
    // nameForReaders() passes over it.
    if (status)
        meter_->setStatus(*status);
    meter_->setVisible(status != nullptr);
    nameForReaders();
}

// What the row shows: "Spesa alimentare, Speso nel mese: 120,00 €", then the meter's caption and the
// error of the last commit when they are shown.
void BudgetRow::nameForReaders()
{
    QStringList parts {QString::fromStdString(category_.name)};
    if (!spent_->text().isEmpty())
        parts << appText("Speso nel mese: %@", {textArg(spent_->text())});
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false while
    // the page is not on screen, and would drop the meter from the name.
    if (!meter_->isHidden())
        parts << meter_->accessibleName();
    if (!error_->isHidden())
        parts << error_->text();
    setAccessibleName(parts.join(QStringLiteral(", ")));
}

std::optional<Decimal> BudgetRow::storedBudget() const
{
    const auto& budgets = model_.ledger().budgets;
    const auto found = budgets.find(category_.id);
    // No budget is kept apart from a budget of zero: the first leaves the field empty, the second
    // shows an amount.
    if (found == budgets.end())
        return std::nullopt;
    return found->second;
}

void BudgetRow::followStoredBudget()
{
    // Text being typed is never replaced. The ledger is compared with shownBudget_, not with the
    // text, so a refused entry also stays until the stored value changes.
    if (field_->hasFocus() || storedBudget() == shownBudget_)
        return;
    reloadText();
}

void BudgetRow::reloadText()
{
    // Recorded together with the text, since isUntouched() judges the field by comparing the two.
    shownBudget_ = storedBudget();
    field_->setText(shownBudget_ ? fmt::plainAmountText(*shownBudget_) : QString());
}

void BudgetRow::commit()
{
    const std::optional<QString> error = model_.setBudget(field_->text().toStdString(), category_.id);
    // Success clears an earlier error, as the empty text and the missing value hide the label.
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    nameForReaders();
    // An accepted amount is rewritten as the ledger holds it; a refused one stays as typed, ready
    // to be corrected.
    if (!error)
        reloadText();
}

bool BudgetRow::isUntouched() const
{
    const QString shown = shownBudget_ ? fmt::plainAmountText(*shownBudget_) : QString();
    // A shown error counts as touched, so leaving the field tries the refused text again.
    return error_->isHidden() && field_->text() == shown && storedBudget() == shownBudget_;
}

bool BudgetRow::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a field that shows the stored budget untouched would store the same book again.
    if (watched == field_ && event->type() == QEvent::FocusOut && !isUntouched())
        commit();
    // Passed on after the commit, so the field still gets its own FocusOut.
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanta::ui
