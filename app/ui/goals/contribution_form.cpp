/*
 * Builds the rows of a small popup and turns what was typed into one signed contribution. The
 * scaffold's confirm signal leads to submit(), which parses the amount, takes its direction from
 * the picker and tries the change on a copy of the ledger, so a refusal leaves the model as it
 * was. The outcome travels in error_: a message is shown in the section, an empty one lets the
 * copy be stored and the form close. popUp() measures the form before placing it.
 */
#include "app/ui/goals/contribution_form.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/editor_parts.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/segmented_control.h"
#include "core/amount_parser.h"
#include "core/core_error.h"
#include "core/savings_goals.h"

#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace orvanta::ui {

ContributionForm::ContributionForm(LedgerViewModel& model, const Uuid& goalID, QWidget* parent)
    : SheetScaffold(appText("Versa o ritira…"), appText("Versa"), parent, formWidth)
    , model_(model)
    , goalID_(goalID)
    , kind_(new SegmentedControl(
          {{QStringLiteral("deposit"), appText("Versamento")}, {QStringLiteral("withdrawal"), appText("Ritiro")}}))
    , amount_(new QLineEdit)
    , date_(new DayField(model.calendar()))
    , note_(new QLineEdit)
{
    // A popover of its card rather than a sheet of the window: a click outside closes it.
    setWindowFlags(Qt::Popup);
    setWindowModality(Qt::NonModal);
    setObjectName(QStringLiteral("contributionForm"));
    setAccessibleName(appText("Versa o ritira…"));
    // Closing deletes the form, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Room for the popup's border, which nothing else draws on the window colour around it.
    layout()->setContentsMargins(1, 1, 1, 1);

    kind_->setObjectName(QStringLiteral("contributionKind"));
    kind_->setAccessibleName(appText("Versamento o ritiro"));
    kind_->setCurrentIndex(0);
    // Index 0 matches the confirm text already given to the scaffold, so the text needs setting on
    // later changes alone.
    connect(kind_, &SegmentedControl::currentIndexChanged, this,
        [this] { setConfirmText(isWithdrawal() ? appText("Ritira") : appText("Versa")); });
    amount_->setObjectName(QStringLiteral("amountField"));
    amount_->setPlaceholderText(appText("0,00"));
    date_->setObjectName(QStringLiteral("dateField"));
    date_->setDay(model.now());
    // Across the row like the fields around it: at its own size hint a date without a limit on its range
    // is measured on other months' names and cuts a wider one ("15 mar 2026").
    date_->setSizePolicy(QSizePolicy::Expanding, date_->sizePolicy().verticalPolicy());
    note_->setObjectName(QStringLiteral("noteField"));
    note_->setPlaceholderText(appText("Facoltativa"));

    GroupedFormSection* main = addSection();
    main->addRow(kind_);
    main->addRow(appText("Importo (€)"), amount_);
    main->addRow(appText("Data"), date_);
    main->addRow(appText("Nota"), note_);
    placeRefusalIn(main);

    connect(this, &SheetScaffold::confirmRequested, this, &ContributionForm::submit);
    setTabOrder(kind_, amount_);
    setTabOrder(amount_, date_);
    setTabOrder(date_, note_);
}

bool ContributionForm::isWithdrawal() const
{
    // The index follows the order of the segments in the constructor: swapping them there would
    // turn deposits into withdrawals.
    return kind_->currentIndex() == 1;
}

void ContributionForm::popUp(QWidget* anchor)
{
    // Comes first, because the placement below reads the form's size.
    fitHeight();
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // On a screen spanning 0 to 1919, a form 300 wide wanted at x 1800 moves to 1619. The
        // inner max keeps the upper bound from falling below the lower one, which std::clamp does
        // not allow.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        if (at.y() + height() > room.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 4);
    }
    move(at);
    show();
    amount_->setFocus(Qt::PopupFocusReason);
}

void ContributionForm::submit()
{
    const std::optional<Decimal> typed = AmountParser::parse(amount_->text().toStdString());
    // A typed minus is refused too: negated again for a withdrawal, it would come out as a
    // deposit.
    if (!typed || typed->signum() <= 0) {
        error_ = appText("Scrivi un importo maggiore di zero, per esempio 12,50.");
    } else {
        const Decimal amount = isWithdrawal() ? -*typed : *typed;
        Ledger copy = model_.ledger();
        try {
            addContribution(
                copy, amount, goalID_, model_.calendar().noonOfDay(date_->day()), note_->text().toStdString());
            // Reached when the core has not thrown; it drops the message of an earlier attempt,
            // which would otherwise block the storing below.
            error_.reset();
        } catch (const CoreError& refusal) {
            error_ = QString::fromStdString(refusal.what());
        }
        if (!error_) {
            clearRefusal();
            model_.setLedger(std::move(copy));
            model_.save();
            accept();
            return;
        }
    }
    setRefusal(error_);
}

QLabel* ContributionForm::errorLabel() const
{
    return refusalLabelOf(this);
}

void ContributionForm::paintEvent(QPaintEvent* event)
{
    SheetScaffold::paintEvent(event);
    QPainter painter(this);
    painter.setPen(themePalette().separator.color());
    // One pixel less each way, as a one-pixel pen draws the right and bottom edges just outside
    // the rectangle's size.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace orvanta::ui
