/*
 * Passes one month's totals to three tiles and an optional forecast to a fourth. setFigures works
 * out the balance, has delta compare each figure with the previous month's, and picks colours from
 * the current theme on every call, so calling it again also picks up a changed theme.
 */
#include "app/ui/movements/summary_tiles.h"

#include "app/model/app_texts.h"
#include "app/ui/movements/forecast_tile.h"
#include "app/ui/movements/tile_row_layout.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/window_preparation.h"

#include <cmath>

namespace orvanta::ui {

SummaryTiles::SummaryTiles(QWidget* parent)
    : QWidget(parent)
    , income_(new StatTile(appText("Entrate"), QStringLiteral("arrow.down.left"), themePalette().income.color()))
    , expenses_(new StatTile(appText("Uscite"), QStringLiteral("arrow.up.right"), themePalette().expense.color()))
    , balance_(new StatTile(appText("Saldo"), QStringLiteral("equal"), namedColor(NamedColor::blue)))
    , forecast_(new ForecastTile)
{
    setObjectName(QStringLiteral("summaryTiles"));
    income_->setObjectName(QStringLiteral("incomeTile"));
    expenses_->setObjectName(QStringLiteral("expensesTile"));
    balance_->setObjectName(QStringLiteral("balanceTile"));
    auto* row = new TileRowLayout(12, this);
    for (QWidget* tile : std::initializer_list<QWidget*> {income_, expenses_, balance_, forecast_})
        row->addWidget(tile);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The row's height depends on its width, because tiles that wrap to a second line need more of
    // it; the parent layout has to be told to ask.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Stays hidden until setFigures receives a forecast.
    forecast_->hide();
}

std::optional<StatDelta> SummaryTiles::delta(
    const std::optional<Decimal>& previous, const Decimal& current, bool higherIsBetter, const QString& previousName)
{
    if (!previous)
        return std::nullopt;
    const std::optional<double> change = relativeChange(*previous, current);
    // NaN needs its own test, since comparing it with 0.005 is false and would let it through. A
    // change of 0.004 is dropped and 0.006 kept; zero is dropped too, so the sign below is always
    // meaningful.
    if (!change || std::isnan(*change) || std::fabs(*change) < 0.005)
        return std::nullopt;
    // For expenses higherIsBetter is false, so a change of -0.25 counts as good and takes the
    // income colour, while +0.25 takes the expense colour.
    const bool good = higherIsBetter ? *change > 0 : *change < 0;
    const ThemePalette& palette = themePalette();
    return StatDelta {*change, previousName, (good ? palette.income : palette.expense).color()};
}

QColor SummaryTiles::balanceColor(const Decimal& amount)
{
    const ThemePalette& palette = themePalette();
    if (amount.signum() > 0)
        return palette.income.color();
    if (amount.signum() < 0)
        return palette.expense.color();
    return palette.primaryText.color();
}

void SummaryTiles::setFigures(const PeriodTotals& totals, const std::optional<MonthForecast>& forecast,
    const std::optional<PeriodTotals>& previous, const QString& previousName)
{
    // A named local, so the batch lasts until the function returns and spans the changes to all
    // four tiles.
    const LayoutBatch batch(*this);
    const ThemePalette& palette = themePalette();
    // Carries a missing previous month through as an empty value, which delta turns into no change
    // line.
    const auto previousOf = [&](auto field) -> std::optional<Decimal> {
        return previous ? std::optional<Decimal>(field(*previous)) : std::nullopt;
    };
    income_->setTint(palette.income.color());
    income_->setValue(totals.income, palette.income.color());
    income_->setDelta(
        delta(previousOf([](const PeriodTotals& p) { return p.income; }), totals.income, true, previousName));

    expenses_->setTint(palette.expense.color());
    expenses_->setValue(totals.expenses, palette.expense.color());
    expenses_->setDelta(
        delta(previousOf([](const PeriodTotals& p) { return p.expenses; }), totals.expenses, false, previousName));

    // Income of 1200 and expenses of 1500 give -300, shown in the expense colour.
    const Decimal balance = totals.income - totals.expenses;
    balance_->setTint(namedColor(NamedColor::blue));
    balance_->setValue(balance, balanceColor(balance));
    balance_->setDelta(
        delta(previousOf([](const PeriodTotals& p) { return p.income - p.expenses; }), balance, true, previousName));

    if (forecast) {
        // The figures are set before show(), so the tile doesn't appear with those of an earlier
        // forecast.
        forecast_->setForecast(*forecast, balanceColor(forecast->projectedBalance()));
        forecast_->show();
    } else {
        // Hiding a visible tile also closes its breakdown, through ForecastTile's hideEvent.
        forecast_->hide();
    }
}

} // namespace orvanta::ui
