/*
 * Shows one goal's impact as a line of labels and gives the row one spoken sentence. The
 * constructor builds the widgets with empty texts and a star as the first symbol; setImpact() then
 * replaces all of that and can be called again for the same or another goal. The row keeps only
 * the goal's id beside its labels, and the text getters read the labels back.
 */
#include "app/ui/scenarios/goal_impact_row.h"

#include "app/model/app_texts.h"
#include "app/ui/scenarios/scenario_result_card.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"

#include <QHBoxLayout>

namespace orvanta::ui {

namespace {

// The size of the row's symbols: its text's, in points, or in pixels where the font is set in pixels.
qreal symbolSize()
{
    // A font set in pixels reports a point size of -1: a 13 point font gives 13 here, and one of
    // 16 pixels falls through to pixelSize() and gives 16.
    const QFont font = textStyleFont(TextStyle::callout);
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

} // namespace

GoalImpactRow::GoalImpactRow(QWidget* parent)
    : QWidget(parent)
    , symbol_(new SymbolView(QStringLiteral("star"), symbolSize()))
    , name_(new ElidedLabel({}, TextStyle::callout))
    , baseline_(new SecondaryLabel({}, TextStyle::callout))
    , scenario_(new PlainLabel({}, TextStyle::callout))
{
    name_->setObjectName(QStringLiteral("goalName"));
    baseline_->setObjectName(QStringLiteral("baselineDate"));
    scenario_->setObjectName(QStringLiteral("scenarioDate"));
    scenario_->setFont(withWeight(scenario_->font(), QFont::DemiBold));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    // The name alone stretches, so it takes the spare width and pushes the dates to the trailing
    // edge.
    row->addWidget(name_, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(baseline_, 0, Qt::AlignVCenter);
    row->addWidget(new SymbolView(QStringLiteral("arrow.right"), symbolSize()), 0, Qt::AlignVCenter);
    row->addWidget(scenario_, 0, Qt::AlignVCenter);
}

void GoalImpactRow::setImpact(const ScenarioResult::GoalImpact& impact, const Calendar& calendar)
{
    goalID_ = impact.goal.id;
    setObjectName(QStringLiteral("goal-") + QString::fromStdString(impact.goal.id.toString()));
    symbol_->setSymbol(QString::fromStdString(impact.goal.symbol));
    const QString name = QString::fromStdString(impact.goal.name);
    name_->setText(name);
    baseline_->setText(ScenarioResultCard::goalDateLabel(impact.baselineDate, calendar));
    scenario_->setText(ScenarioResultCard::goalDateLabel(impact.scenarioDate, calendar));
    // Reads the dates back from the labels, so it has to follow the setText() calls above.
    setAccessibleName(appText(
        "%@: %@, con le modifiche %@", {textArg(name), textArg(baseline_->text()), textArg(scenario_->text())}));
}

QString GoalImpactRow::name() const
{
    return name_->text();
}

QString GoalImpactRow::baselineText() const
{
    return baseline_->text();
}

QString GoalImpactRow::scenarioText() const
{
    return scenario_->text();
}

} // namespace orvanta::ui
