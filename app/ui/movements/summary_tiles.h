#pragma once
// The row at the top of the movements page: income, expenses and balance of the shown month, each with
// its change against the month before, then the forecast tile while the current month is shown. It
// computes nothing from the book: the figures come from the model's memo. In a narrow window the tiles
// go two to a row rather than cut their amounts.

#include "app/ui/movements/stat_tile.h"
#include "core/month_forecast.h"
#include "core/period_reports.h"

#include <QWidget>
#include <optional>

namespace orvanta::ui {

class ForecastTile;

class SummaryTiles : public QWidget {
    Q_OBJECT
public:
    explicit SummaryTiles(QWidget* parent = nullptr);

    void setFigures(const PeriodTotals& totals, const std::optional<MonthForecast>& forecast,
        const std::optional<PeriodTotals>& previous, const QString& previousName);

    // The change worth showing: none without a previous value, from a previous zero, or below half a
    // percent; the arrow is good news when the direction is the one wished for.
    static std::optional<StatDelta> delta(const std::optional<Decimal>& previous, const Decimal& current,
        bool higherIsBetter, const QString& previousName);
    // Income colour above zero, expense colour below, the primary text colour at zero.
    static QColor balanceColor(const Decimal& amount);

    StatTile* incomeTile() const { return income_; }
    StatTile* expensesTile() const { return expenses_; }
    StatTile* balanceTile() const { return balance_; }
    ForecastTile* forecastTile() const { return forecast_; }

private:
    StatTile* income_;
    StatTile* expenses_;
    StatTile* balance_;
    ForecastTile* forecast_;
};

} // namespace orvanta::ui
