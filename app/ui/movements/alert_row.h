#pragma once
// One smart alert: its kind's symbol and tint, its title and message as plain text, "Vedi" (opens the
// alert's first movement; only when it names one) and "Ignora" (dismisses it for good). Used by the
// movements page's alert card and by the alerts page.

#include "core/smart_alerts.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QPushButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class AlertRow : public QWidget {
    Q_OBJECT
public:
    AlertRow(LedgerViewModel& model, SmartAlert alert, QWidget* parent = nullptr);

    // The kind's symbol and its fixed tint.
    static QString symbol(SmartAlert::Kind kind);
    static QColor tint(SmartAlert::Kind kind);

    const SmartAlert& alert() const { return alert_; }
    // None when the alert names no movement.
    QPushButton* showButton() const { return show_; }
    QPushButton* dismissButton() const { return dismiss_; }

private:
    // The note, amount and dates of the movements the alert names; empty when it names none the book holds.
    QString movementsText() const;

    LedgerViewModel& model_;
    SmartAlert alert_;
    QPushButton* show_ = nullptr;
    QPushButton* dismiss_;
};

} // namespace orvanta::ui
