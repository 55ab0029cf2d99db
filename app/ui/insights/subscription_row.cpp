/*
 * Lays out one detected subscription as a row: name, badges and details on the left, then the
 * amounts, the recurring button or its label, and a menu. Everything shown is worked out once in
 * the constructor from the subscription, the ledger and `now`; the row does not refresh itself, so
 * SubscriptionsView makes new rows when something changes. Actions go to the model, and the answer
 * to makeRecurring goes to the message sink. Whether priceIncrease_, late_ and make_ are null is
 * also the row's state, read by the accessors in the header.
 */
#include "app/ui/insights/subscription_row.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/menu_button.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_label.h"
#include "core/subscription_rule.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

QString frequencyWord(RecurringRule::Frequency frequency)
{
    switch (frequency) {
    case RecurringRule::Frequency::weekly:
        return appText("ogni settimana");
    case RecurringRule::Frequency::monthly:
        return appText("ogni mese");
    case RecurringRule::Frequency::yearly:
        return appText("ogni anno");
    }
    // Only a value outside the three enumerators gets here; the details line would then begin with
    // an empty word.
    return {};
}

} // namespace

// Static so that SubscriptionsView::totals adds up the same figure each row displays.
Decimal SubscriptionRow::yearlyCost(const DetectedSubscription& subscription)
{
    return subscription.yearlyAmount();
}

SubscriptionRow::SubscriptionRow(
    LedgerViewModel& model, DetectedSubscription subscription, Instant now, MessageSink onMessage, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , subscription_(std::move(subscription))
    , onMessage_(std::move(onMessage))
{
    setObjectName(QStringLiteral("subscriptionRow"));
    // The parameters have been moved into the members, so from here on the code must read
    // subscription_ and not `subscription`.
    const QString name = QString::fromStdString(subscription_.name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    auto* title = new ElidedLabel(name, TextStyle::body);
    title->setObjectName(QStringLiteral("subscriptionName"));
    title->setFont(withWeight(title->font(), QFont::Medium));
    // The stretch gives the name all the spare width, so a long name is cut short before the
    // badges are squeezed.
    nameLine->addWidget(title, 1);
    // previousAmount is optional and is dereferenced below without a test of its own, so
    // hasPriceIncrease may be true only when it holds a value.
    if (subscription_.hasPriceIncrease()) {
        priceIncrease_ = badge("arrow.up.circle.fill", namedColor(NamedColor::alertAmber),
            appText("Aumentato da %@", {fmt::euro(*subscription_.previousAmount).toStdString()}), "priceIncreaseBadge");
        nameLine->addWidget(priceIncrease_);
    }
    // Decided once, for the `now` passed in. A row does not turn late by itself; SubscriptionsView
    // makes new rows when a refresh finds that the minute has changed.
    if (subscription_.isOverdue(now, model_.calendar())) {
        late_ = badge("clock.badge.exclamationmark", namedColor(NamedColor::alertRed), appText("Non è arrivato"),
            "lateBadge");
        nameLine->addWidget(late_);
    }
    left->addLayout(nameLine);
    // The category may not be found; its name is then empty and the line keeps both separators, as
    // in "ogni mese ·  · addebiti: 5".
    const std::optional<TransactionCategory> category = model_.category(subscription_.categoryID);
    const QString line = appText("%@ · %@ · addebiti: %lld · prossimo verso il %@",
        {frequencyWord(subscription_.frequency).toStdString(), category ? category->name : std::string(),
            countArg(subscription_.occurrences), fmt::abbreviatedDate(subscription_.nextExpected, model_.calendar()).toStdString()});
    // A long category name is cut short rather than pushing the amounts and buttons out.
    auto* frequency = new ElidedLabel(line, TextStyle::caption);
    frequency->setSecondary(true);
    frequency->setObjectName(QStringLiteral("frequencyLine"));
    frequency_ = frequency;
    left->addWidget(frequency);
    row->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    auto* amount = new PlainLabel(fmt::euro(subscription_.amount));
    amount->setObjectName(QStringLiteral("lastAmount"));
    amount->setFont(withMonospacedDigits(amount->font()));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* yearly = new SecondaryLabel(
        appText("%@ all'anno", {fmt::euro(yearlyCost(subscription_)).toStdString()}), TextStyle::caption);
    yearly->setObjectName(QStringLiteral("yearlyCost"));
    yearly->setFont(withMonospacedDigits(yearly->font()));
    yearly->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    yearly_ = yearly;
    right->addWidget(amount);
    right->addWidget(yearly);
    row->addLayout(right);

    // The same test as in SubscriptionsView::refreshNow, which compares its result to decide on a
    // rebuild; change both together. In this branch make_ stays null, and that is what isRecurring
    // reports.
    if (subscription_.isRecurring || hasRecurringRule(model_.ledger(), subscription_)) {
        auto* already = new SymbolLabel(QStringLiteral("arrow.triangle.2.circlepath"), appText("Già ricorrente"),
            [] { return secondaryTextColor(); });
        already->setObjectName(QStringLiteral("alreadyRecurringLabel"));
        already->label()->setFont(textStyleFont(TextStyle::caption));
        already->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // As wide as the button it stands for, so the amounts line up from row to row.
        QPushButton sample(appText("Rendi ricorrente"));
        sample.setFlat(true);
        // The sample button is never shown, only measured. A label 90 wide next to a button 120
        // wide becomes 120; a label wider than the button keeps its own width so that its text is
        // not cut.
        already->setFixedWidth(std::max(already->sizeHint().width(), sample.sizeHint().width()));
        row->addWidget(already, 0, Qt::AlignVCenter);
    } else {
        make_ = new QPushButton(appText("Rendi ricorrente"));
        make_->setObjectName(QStringLiteral("makeRecurringButton"));
        make_->setFlat(true);
        // In a dialog, push buttons are auto-default unless told otherwise, and Return could then
        // press this one.
        make_->setAutoDefault(false);
        // The visible text is the same in every row, so the accessible name adds the subscription
        // to tell the buttons apart.
        make_->setAccessibleName(appText("Rendi ricorrente «%@»", {textArg(name)}));
        connect(make_, &QPushButton::clicked, this, &SubscriptionRow::makeRecurring);
        row->addWidget(make_, 0, Qt::AlignVCenter);
    }

    more_ = new MenuButton;
    more_->setObjectName(QStringLiteral("moreButton"));
    more_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    more_->setIcon(icons::symbolIcon(QStringLiteral("ellipsis.circle")));
    more_->setAccessibleName(appText("Altro per «%@»", {textArg(name)}));
    setPlainToolTip(more_, appText("Altro"));
    more_->setAutoRaise(true);
    // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
    auto* menu = new QMenu(more_);
    QAction* ignore = menu->addAction(appText("Non è un abbonamento"));
    ignore->setObjectName(QStringLiteral("ignoreAction"));
    // The handler holds its own copy of the id, so the key handed to the model does not depend on
    // subscription_ while the ledger changes.
    const std::string key = subscription_.id;
    connect(ignore, &QAction::triggered, this, [this, key] { model_.ignoreSubscription(key); });
    more_->setMenu(menu);
    row->addWidget(more_, 0, Qt::AlignVCenter);

    // The row names its subscription and last charge; the rest of what it shows is its description.
    setAccessibleName(appText("%@, %@", {textArg(name), textArg(amount->text())}));
    QStringList details;
    // Absent badges are null and skipped. A late row without a price increase is described as "Non
    // è arrivato", then the details line, then the yearly cost.
    for (QWidget* shown : {priceIncrease_, late_})
        if (shown)
            details << shown->accessibleName();
    details << line << yearly->text();
    setAccessibleDescription(details.join(QStringLiteral("; ")));
}

// The badge is returned without a parent; the row adopts it through the layout it is added to. Its
// accessible name is needed later, when the constructor builds the row's description from it.
QWidget* SubscriptionRow::badge(const char* symbol, const QColor& tint, const QString& title, const char* name)
{
    auto* badge = new QWidget;
    badge->setObjectName(QLatin1String(name));
    badge->setAccessibleName(title);
    auto* line = new QHBoxLayout(badge);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(3);
    auto* text = new SecondaryLabel(title, TextStyle::caption);
    // The icon is a square as high as a line of the caption text, so it follows the font size; the
    // device pixel ratio is passed along for dense screens.
    const int side = text->fontMetrics().height();
    auto* icon = new QLabel;
    icon->setFixedSize(side, side);
    icon->setPixmap(icons::symbolPixmap(QString::fromLatin1(symbol), tint, side, devicePixelRatioF()));
    line->addWidget(icon);
    line->addWidget(text);
    return badge;
}

QString SubscriptionRow::frequencyLine() const
{
    // frequency_ is stored as a plain QWidget and static_cast checks nothing at run time, so what
    // the constructor assigns must remain a QLabel. The same holds for yearly_ below.
    return static_cast<QLabel*>(frequency_)->text();
}

QString SubscriptionRow::yearlyText() const
{
    return static_cast<QLabel*>(yearly_)->text();
}

void SubscriptionRow::makeRecurring()
{
    // onMessage_ and model_ are used after the model call, so the row must still exist when it
    // returns. SubscriptionsView ensures this by queueing its rebuild instead of replacing the
    // rows inside the ledger's signal.
    const DetectedSubscription subscription = subscription_;
    const std::optional<QString> refusal = model_.makeRecurring(subscription);
    // A value is the reason for refusing, passed on as it is; an empty optional means the rule was
    // made.
    if (refusal) {
        onMessage_(*refusal);
        return;
    }
    // The button is left as it is here: the page's next refresh finds the subscription recurring
    // and makes a new row with the label instead.
    onMessage_(appText("«%@» ora è un movimento ricorrente: il prossimo il %@. Se importi gli estratti conto, quel "
                       "movimento arriverà anche dall'import: in quel caso elimina la ricorrenza.",
        {subscription.name, fmt::longDate(subscription.nextExpected, model_.calendar()).toStdString()}));
}

} // namespace orvanta::ui
