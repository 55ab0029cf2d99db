/*
 * Spreads one ScenarioResult over the tiles, the chart, the caption and the goal rows. The
 * constructor builds every fixed part once, with the goals section hidden; setResult() then
 * refills them and decides whether that section shows. Goal rows are the only widgets that come
 * and go: setGoals() matches them by goal id, reusing, adding, deleting and reordering as needed.
 */
#include "app/ui/scenarios/scenario_result_card.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/scenarios/goal_impact_row.h"
#include "app/ui/scenarios/saving_tile.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta::ui {

// Only the difference tile is signed, so a gain there gets a plus and the income colour while the
// two monthly savings stay plain unless negative.
ScenarioResultCard::ScenarioResultCard(QWidget* parent)
    : CardFrame(12, parent)
    , present_(new SavingTile(appText("Risparmio al mese, come ora"), false))
    , changed_(new SavingTile(appText("Risparmio al mese, con le modifiche"), false))
    , difference_(new SavingTile(appText("Differenza in un anno"), true))
    , chart_(new ScenarioChartView)
    , caption_(new SecondaryLabel({}, TextStyle::caption))
{
    setObjectName(QStringLiteral("scenarioResultCard"));
    present_->setObjectName(QStringLiteral("presentSaving"));
    changed_->setObjectName(QStringLiteral("changedSaving"));
    difference_->setObjectName(QStringLiteral("yearlyDifference"));
    caption_->setObjectName(QStringLiteral("basisCaption"));
    caption_->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    for (SavingTile* tile : {present_, changed_, difference_})
        tiles->addWidget(tile, 1);
    column->addLayout(tiles);
    column->addWidget(chart_);
    column->addWidget(caption_);
    column->addWidget(makeGoalsSection());
}

QWidget* ScenarioResultCard::makeGoalsSection()
{
    goals_ = new QWidget;
    goals_->setObjectName(QStringLiteral("goalsSection"));
    auto* column = new QVBoxLayout(goals_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    divider_ = new QWidget;
    divider_->setFixedHeight(1);
    // A plain child widget does not paint its own background unless told to; the line is just this
    // fill, in the Window colour that applyDividerColor() sets.
    divider_->setAutoFillBackground(true);
    applyDividerColor();
    column->addWidget(divider_);
    column->addSpacing(6);
    auto* heading = new PlainLabel(appText("Obiettivi di risparmio"), TextStyle::headline);
    heading->setObjectName(QStringLiteral("goalsHeading"));
    column->addWidget(heading);
    auto* note = new SecondaryLabel(
        appText("Se metti da parte la differenza, oltre ai versamenti di finora:"), TextStyle::caption);
    note->setWordWrap(true);
    column->addWidget(note);
    goalList_ = new QVBoxLayout;
    goalList_->setSpacing(8);
    column->addLayout(goalList_);
    goals_->hide();
    return goals_;
}

// Turns each projected month into two neighbouring points, one per series, hence the reserve of
// twice the size. Amounts become doubles here for drawing only; the tiles keep the Decimal values.
std::vector<ScenarioResultCard::Point> ScenarioResultCard::points(const ScenarioResult& result)
{
    std::vector<Point> shown;
    shown.reserve(result.projection.size() * 2);
    for (const ScenarioResult::ProjectionPoint& point : result.projection) {
        shown.push_back({point.month, ScenarioChartView::presentSeriesName(), point.baseline.doubleValue()});
        shown.push_back({point.month, ScenarioChartView::changedSeriesName(), point.scenario.doubleValue()});
    }
    return shown;
}

QString ScenarioResultCard::goalDateLabel(const std::optional<Instant>& date, const Calendar& calendar)
{
    return date ? fmt::monthYear(*date, calendar) : appText("mai, a questo ritmo");
}

void ScenarioResultCard::setResult(const ScenarioResult& result, bool hasChanges, const Calendar& calendar)
{
    const Decimal present = result.baselineSaving();
    const Decimal changed = result.scenarioSaving();
    present_->setValue(present);
    changed_->setValue(changed);
    // Twelve times the monthly change: 300 now and 350 with the changes give 600, and 300 against
    // 280 gives -240.
    difference_->setValue((changed - present) * Decimal(12));
    chart_->setPoints(points(result), calendar);
    caption_->setText(
        appText("Risparmio accumulato nei prossimi 12 mesi, dalla media dei mesi passati (mesi considerati: %lld).",
            {countArg(result.basisMonths)}));
    const bool showsGoals = hasChanges && !result.goals.empty();
    // An empty list makes setGoals() delete all rows, so rows do not outlive a result that shows
    // no goals; they are made anew when goals return.
    setGoals(showsGoals ? result.goals : std::vector<ScenarioResult::GoalImpact> {}, calendar);
    goals_->setVisible(showsGoals);
}

void ScenarioResultCard::setGoals(const std::vector<ScenarioResult::GoalImpact>& goals, const Calendar& calendar)
{
    // A row already shown keeps its widget; only the rows of goals gone are dropped.
    std::vector<GoalImpactRow*> rows;
    rows.reserve(goals.size());
    for (const ScenarioResult::GoalImpact& impact : goals) {
        GoalImpactRow* row = nullptr;
        // Taking a row empties its slot in goalRows_. That keeps it from the deletion below and
        // from being matched twice: a second impact with the same id would get a row of its own.
        for (GoalImpactRow*& old : goalRows_)
            if (old && old->goalID() == impact.goal.id) {
                row = old;
                old = nullptr;
                break;
            }
        if (!row)
            row = new GoalImpactRow(goals_);
        row->setImpact(impact, calendar);
        rows.push_back(row);
    }
    // What is left are rows no goal claimed; the emptied slots are null, which delete ignores. The
    // remaining pointers dangle until goalRows_ is replaced at the end, so nothing may read it in
    // between.
    for (GoalImpactRow* old : goalRows_)
        delete old;
    // Puts each row at its index in turn, so rows A, B become B, A when the result's order
    // changes. A new row is not in the layout yet, and removing it does nothing. It also needs
    // show(), since a child added to a parent already visible stays hidden.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        goalList_->removeWidget(rows[i]);
        goalList_->insertWidget(static_cast<int>(i), rows[i]);
        rows[i]->show();
    }
    goalRows_ = std::move(rows);
}

void ScenarioResultCard::applyDividerColor()
{
    QPalette colors = divider_->palette();
    colors.setColor(QPalette::Window, themePalette().separator.color());
    divider_->setPalette(colors);
}

void ScenarioResultCard::changeEvent(QEvent* event)
{
    CardFrame::changeEvent(event);
    // divider_ is null until makeGoalsSection() has run, and an event that comes earlier is only
    // passed to the base class.
    if (event->type() == QEvent::ApplicationPaletteChange && divider_)
        applyDividerColor();
}

} // namespace orvanta::ui
