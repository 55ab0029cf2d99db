#pragma once
// The outcome of a what-if scenario, read only: three tiles (the monthly saving as things stand, with
// the changes, and the difference over a year), the chart of the saving accumulated over the next twelve
// months in both cases, a caption with the number of past months the figures rest on, and, only when the
// user has changes and the book has unfinished goals, when each goal would be reached at the present
// pace and with the difference set aside. Goal rows are kept by goal id between results.

#include "app/ui/scenarios/scenario_chart_view.h"
#include "app/ui/widgets/card_frame.h"
#include "core/calendar.h"
#include "core/scenarios.h"

#include <optional>
#include <vector>

class QVBoxLayout;

namespace orvanta::ui {

class GoalImpactRow;
class PlainLabel;
class SavingTile;
class SecondaryLabel;

class ScenarioResultCard : public CardFrame {
    Q_OBJECT
public:
    using Point = ScenarioChartView::Point;

    explicit ScenarioResultCard(QWidget* parent = nullptr);

    void setResult(const ScenarioResult& result, bool hasChanges, const Calendar& calendar);

    // The chart's points: for each month of the projection, "Come ora" then "Con le modifiche".
    static std::vector<Point> points(const ScenarioResult& result);
    // A goal's date as its month and year ("settembre 2027"); none: "mai, a questo ritmo".
    static QString goalDateLabel(const std::optional<Instant>& date, const Calendar& calendar);

    SavingTile* presentTile() const { return present_; }
    SavingTile* changedTile() const { return changed_; }
    SavingTile* differenceTile() const { return difference_; }
    ScenarioChartView* chart() const { return chart_; }
    SecondaryLabel* caption() const { return caption_; }
    QWidget* goalsSection() const { return goals_; }
    // The goal rows, in the result's order.
    const std::vector<GoalImpactRow*>& goalRows() const { return goalRows_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeGoalsSection();
    void setGoals(const std::vector<ScenarioResult::GoalImpact>& goals, const Calendar& calendar);
    void applyDividerColor();

    SavingTile* present_;
    SavingTile* changed_;
    SavingTile* difference_;
    ScenarioChartView* chart_;
    SecondaryLabel* caption_;
    QWidget* goals_ = nullptr;
    QWidget* divider_ = nullptr;
    QVBoxLayout* goalList_ = nullptr;
    std::vector<GoalImpactRow*> goalRows_;
};

} // namespace orvanta::ui
