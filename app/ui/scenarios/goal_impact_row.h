#pragma once
// One savings goal under the scenario card: its symbol and name, then when it is reached as things
// stand (secondary) and, after an arrow, when it is reached with the difference set aside (semibold).

#include "core/calendar.h"
#include "core/scenarios.h"

#include <QWidget>

namespace orvanta::ui {

class ElidedLabel;
class PlainLabel;
class SecondaryLabel;
class SymbolView;

class GoalImpactRow : public QWidget {
    Q_OBJECT
public:
    explicit GoalImpactRow(QWidget* parent = nullptr);

    void setImpact(const ScenarioResult::GoalImpact& impact, const Calendar& calendar);

    const Uuid& goalID() const { return goalID_; }
    QString name() const;
    QString baselineText() const;
    QString scenarioText() const;

private:
    Uuid goalID_;
    SymbolView* symbol_;
    ElidedLabel* name_;
    SecondaryLabel* baseline_;
    PlainLabel* scenario_;
};

} // namespace orvanta::ui
