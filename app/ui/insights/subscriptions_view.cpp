#include "app/ui/insights/subscriptions_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/insights/subscription_row.h"
#include "app/ui/widgets/empty_state_view.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/menu_button.h"
#include "app/ui/widgets/page_scroll_area.h"
#include "app/ui/widgets/window_preparation.h"
#include "core/subscription_rule.h"

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvanta::ui {

SubscriptionsView::SubscriptionsView(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , empty_(new EmptyStateView(QStringLiteral("repeat.circle"), appText("Nessun abbonamento trovato"),
          appText("Orvanta cerca le spese con la stessa descrizione e un importo simile che tornano ogni settimana, "
                  "mese o anno. Servono almeno tre addebiti (due per quelli annuali).")))
    , emptyPage_(new QWidget)
    , scroll_(new PageScrollArea)
    , stack_(new QStackedLayout)
{
    setObjectName(QStringLiteral("subscriptionsView"));
    setAccessibleName(appText("Abbonamenti"));
    empty_->setObjectName(QStringLiteral("subscriptionsEmptyState"));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(GroupedForm::margin, GroupedForm::margin, GroupedForm::margin, GroupedForm::margin);
    column->setSpacing(6);
    section_ = new GroupedFormSection;
    section_->setObjectName(QStringLiteral("subscriptionsSection"));
    column->addWidget(section_);
    restore_ = new QPushButton;
    restore_->setObjectName(QStringLiteral("restoreIgnoredButton"));
    restore_->setFlat(true);
    restore_->setAutoDefault(false);
    restore_->setCursor(Qt::PointingHandCursor);
    applyLinkColour();
    connect(restore_, &QPushButton::clicked, this, [this] { model_.restoreIgnoredSubscriptions(); });
    column->addWidget(restore_, 0, Qt::AlignLeft);
    column->addStretch(1);
    listColumn_ = column;
    // With every detection hidden the explanation takes the page, and the link stays under it: the
    // hidden ones are still in the book and must stay within reach.
    emptyPage_->setObjectName(QStringLiteral("subscriptionsEmptyPage"));
    emptyColumn_ = new QVBoxLayout(emptyPage_);
    emptyColumn_->setContentsMargins(0, 0, 0, GroupedForm::margin);
    emptyColumn_->setSpacing(0);
    emptyColumn_->addWidget(empty_, 1);
    // Behind the list lies the window colour: a custom theme's windowBackground, else the system's. The
    // rows' controls take the Tab stops, the scroll area none.
    scroll_->setObjectName(QStringLiteral("subscriptionsScroll"));
    scroll_->setWidget(content);
    scroll_->viewport()->setBackgroundRole(QPalette::Window);
    scroll_->viewport()->setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(stack_);
    // Into the stack once it is in this widget: the stack shows its first page at once, and a page
    // without a parent would open as a window of its own.
    stack_->addWidget(emptyPage_);
    stack_->addWidget(scroll_);

    // A row hidden, or made recurring (all rows are made anew): the keyboard goes to the same control of
    // the row now in its place, else of the row now last; none left, to the link that brings them back.
    list_ = new RowList(
        *this, [this] { return std::vector<QWidget*>(rows_.begin(), rows_.end()); }, restore_,
        QStringLiteral("subscriptions"));
    // The link goes with the hidden ones it brought back: the keyboard waits on the control above it.
    keysWaitBeside(*restore_, *this);

    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, &SubscriptionsView::scheduleRefresh);
    refreshNow();
}

SubscriptionsView::Totals SubscriptionsView::totals(const std::vector<DetectedSubscription>& subscriptions)
{
    Totals sum;
    for (const DetectedSubscription& subscription : subscriptions) {
        sum.monthly = sum.monthly + subscription.monthlyAmount();
        sum.yearly = sum.yearly + SubscriptionRow::yearlyCost(subscription);
    }
    return sum;
}

void SubscriptionsView::scheduleRefresh()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &SubscriptionsView::refreshNow, Qt::QueuedConnection);
}

void SubscriptionsView::refreshNow()
{
    pending_ = false;
    const std::vector<DetectedSubscription>& found = model_.subscriptions();
    const Ledger& book = model_.ledger();
    std::vector<bool> recurring;
    recurring.reserve(found.size());
    for (const DetectedSubscription& subscription : found)
        recurring.push_back(subscription.isRecurring || hasRecurringRule(book, subscription));
    // The late badges follow the clock's minute.
    const long long minute = static_cast<long long>(model_.currentMinute());
    const std::size_t ignored = book.ignoredSubscriptions.size();
    if (filled_ && found == shown_ && recurring == shownRecurring_ && minute == shownMinute_ && ignored == shownIgnored_)
        return;
    filled_ = true;
    shown_ = found;
    shownRecurring_ = std::move(recurring);
    shownMinute_ = minute;
    shownIgnored_ = ignored;

    list_->change([this] { fill(); });
}

void SubscriptionsView::fill()
{
    const std::size_t ignored = shownIgnored_;
    section_->clearRows();
    rows_.clear();
    restore_->setText(appTextN("Mostra di nuovo quello ignorato (%lld)", "Mostra di nuovo quelli ignorati (%lld)",
        static_cast<long long>(ignored)));
    restore_->setAccessibleName(restore_->text());
    if (shown_.empty()) {
        header_.clear();
        placeRestoreLink(emptyColumn_, Qt::AlignHCenter);
        stack_->setCurrentWidget(emptyPage_);
        return;
    }
    const Totals sum = totals(shown_);
    header_ = appText("Abbonamenti: %lld · %@ al mese · %@ all'anno",
        {countArg(static_cast<long long>(shown_.size())), fmt::euro(sum.monthly).toStdString(),
            fmt::euro(sum.yearly).toStdString()});
    section_->setHeader(header_);
    const Instant now = model_.now();
    for (const DetectedSubscription& subscription : shown_) {
        auto* row = new SubscriptionRow(model_, subscription, now, [this](const QString& text) { showMessage(text); });
        rows_.push_back(row);
        showWithPage(*section_->addRow(row));
    }
    // Tab goes down the rows, then to the link, however late the rows were made.
    std::vector<QWidget*> chain;
    for (SubscriptionRow* row : rows_)
        chain.insert(chain.end(), {row->makeRecurringButton(), row->moreButton()});
    chain.push_back(restore_);
    chainTabOrder(chain);
    // The list is shown before the explanation goes: the link, if it goes from under the explanation with
    // the keyboard, then has the rows beside it to leave the keyboard on.
    scroll_->show();
    stack_->setCurrentWidget(scroll_);
    placeRestoreLink(listColumn_, Qt::AlignLeft);
}

// The link follows the list as its footer, or stands under the explanation when nothing is listed.
void SubscriptionsView::placeRestoreLink(QVBoxLayout* column, Qt::Alignment alignment)
{
    QVBoxLayout* other = column == listColumn_ ? emptyColumn_ : listColumn_;
    if (other->indexOf(restore_) >= 0) {
        other->removeWidget(restore_);
        // Before the list column's closing stretch, or last under the explanation.
        const int at = column == listColumn_ ? column->count() - 1 : column->count();
        column->insertWidget(at, restore_, 0, alignment);
    }
    restore_->setVisible(shownIgnored_ > 0);
}

bool SubscriptionsView::showsEmptyState() const
{
    return stack_->currentWidget() == emptyPage_;
}

QPushButton* SubscriptionsView::restoreButton() const
{
    return restore_->isHidden() ? nullptr : restore_;
}

QMessageBox* SubscriptionsView::messageBox() const
{
    return message_;
}

void SubscriptionsView::showMessage(const QString& text)
{
    if (message_) {
        message_->setText(text);
        return;
    }
    message_ = new QMessageBox(QMessageBox::NoIcon, appText("Abbonamenti"), text, QMessageBox::Ok, window());
    message_->setObjectName(QStringLiteral("subscriptionsMessage"));
    message_->setTextFormat(Qt::PlainText);
    message_->setWindowModality(Qt::WindowModal);
    message_->setAttribute(Qt::WA_DeleteOnClose);
    message_->button(QMessageBox::Ok)->setText(appText("OK"));
    message_->open();
}

void SubscriptionsView::applyLinkColour()
{
    QPalette link = restore_->palette();
    link.setColor(QPalette::ButtonText, palette().color(QPalette::Link));
    restore_->setPalette(link);
}

void SubscriptionsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        applyLinkColour();
}

} // namespace orvanta::ui
