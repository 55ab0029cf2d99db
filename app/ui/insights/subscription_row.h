#pragma once
// One detected subscription: its name with the price-increase and late badges, how often it comes, in
// which category, how many charges and when the next is due; the last charge and the cost of a year;
// "Rendi ricorrente" (or "Già ricorrente" once the book has its rule or the charges come from one);
// and the "Altro" menu with "Non è un abbonamento". The outcome of "Rendi ricorrente" goes to the page,
// which shows it.

#include "core/subscriptions.h"

#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;
class QToolButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class MenuButton;

class SubscriptionRow : public QWidget {
    Q_OBJECT
public:
    using MessageSink = std::function<void(const QString&)>;

    // `now` decides the late badge.
    SubscriptionRow(
        LedgerViewModel& model, DetectedSubscription subscription, Instant now, MessageSink onMessage, QWidget* parent = nullptr);

    const DetectedSubscription& subscription() const { return subscription_; }
    // The charges come from a recurring rule, or the book holds the rule made for them.
    bool isRecurring() const { return make_ == nullptr; }
    bool showsPriceIncrease() const { return priceIncrease_ != nullptr; }
    bool showsLate() const { return late_ != nullptr; }
    QString frequencyLine() const;
    QString yearlyText() const;

    // "Rendi ricorrente"; none once recurring.
    QPushButton* makeRecurringButton() const { return make_; }
    MenuButton* moreButton() const { return more_; }
    // "Rendi ricorrente" as the button does.
    void makeRecurring();

    // Weekly × 52, monthly × 12, yearly × 1; never rounded.
    static Decimal yearlyCost(const DetectedSubscription& subscription);

private:
    QWidget* badge(const char* symbol, const QColor& tint, const QString& title, const char* name);

    LedgerViewModel& model_;
    DetectedSubscription subscription_;
    MessageSink onMessage_;
    QWidget* priceIncrease_ = nullptr;
    QWidget* late_ = nullptr;
    QWidget* frequency_ = nullptr;
    QWidget* yearly_ = nullptr;
    QPushButton* make_ = nullptr;
    MenuButton* more_ = nullptr;
};

} // namespace orvanta::ui
