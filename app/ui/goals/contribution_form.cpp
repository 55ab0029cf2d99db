#include "app/ui/goals/contribution_form.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/prominent_button.h"
#include "app/ui/widgets/segmented_control.h"
#include "core/amount_parser.h"
#include "core/core_error.h"
#include "core/savings_goals.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

ContributionForm::ContributionForm(LedgerViewModel& model, const Uuid& goalID, QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , model_(model)
    , goalID_(goalID)
    , kind_(new SegmentedControl(
          {{QStringLiteral("deposit"), appText("Versamento")}, {QStringLiteral("withdrawal"), appText("Ritiro")}}))
    , amount_(new QLineEdit)
    , date_(new DayField(model.calendar()))
    , note_(new QLineEdit)
    , errorLabel_(new SecondaryLabel({}, TextStyle::caption))
    , cancel_(new QPushButton(appText("Annulla")))
    , confirm_(new ProminentButton(appText("Versa")))
{
    setObjectName(QStringLiteral("contributionForm"));
    setAccessibleName(appText("Versa o ritira…"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(formWidth);

    kind_->setObjectName(QStringLiteral("contributionKind"));
    kind_->setAccessibleName(appText("Versamento o ritiro"));
    kind_->setCurrentIndex(0);
    connect(kind_, &SegmentedControl::currentIndexChanged, this,
        [this] { confirm_->setText(isWithdrawal() ? appText("Ritira") : appText("Versa")); });
    amount_->setObjectName(QStringLiteral("amountField"));
    amount_->setAccessibleName(appText("Importo (€)"));
    amount_->setPlaceholderText(appText("0,00"));
    date_->setObjectName(QStringLiteral("dateField"));
    date_->setAccessibleName(appText("Data"));
    date_->setDay(model.now());
    note_->setObjectName(QStringLiteral("noteField"));
    note_->setAccessibleName(appText("Nota"));
    note_->setPlaceholderText(appText("Facoltativa"));
    errorLabel_->setObjectName(QStringLiteral("errorLabel"));
    errorLabel_->setWordWrap(true);
    errorLabel_->hide();
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setAutoDefault(false);
    confirm_->setObjectName(QStringLiteral("confirmButton"));
    connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
    connect(confirm_, &QPushButton::clicked, this, &ContributionForm::submit);

    auto* fields = new QFormLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(10);
    fields->addRow(appText("Importo (€)"), amount_);
    fields->addRow(appText("Data"), date_);
    fields->addRow(appText("Nota"), note_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(kind_);
    column->addLayout(fields);
    column->addWidget(errorLabel_);
    column->addLayout(buttons);
    setTabOrder(kind_, amount_);
    setTabOrder(amount_, date_);
    setTabOrder(date_, note_);
    setTabOrder(note_, cancel_);
    setTabOrder(cancel_, confirm_);
}

bool ContributionForm::isWithdrawal() const
{
    return kind_->currentIndex() == 1;
}

void ContributionForm::popUp(QWidget* anchor)
{
    adjustSize();
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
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
    if (!typed || typed->signum() <= 0) {
        error_ = appText("Scrivi un importo maggiore di zero, per esempio 12,50.");
    } else {
        const Decimal amount = isWithdrawal() ? -*typed : *typed;
        Ledger copy = model_.ledger();
        try {
            addContribution(
                copy, amount, goalID_, model_.calendar().noonOfDay(date_->day()), note_->text().toStdString());
            error_.reset();
        } catch (const CoreError& refusal) {
            error_ = QString::fromStdString(refusal.what());
        }
        if (!error_) {
            model_.setLedger(std::move(copy));
            model_.save();
            close();
            return;
        }
    }
    errorLabel_->setText(*error_);
    errorLabel_->show();
    adjustSize();
}

void ContributionForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (cancel_->hasFocus())
            close();
        else
            submit();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ContributionForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    Q_EMIT done();
}

void ContributionForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    paintCardBackground(painter, QRectF(rect()), 6);
}

} // namespace orvanta::ui
