#pragma once
// The plot of the trend card: income and expenses of each month as a pair of bars, months out of work
// shaded, a legend above and the amount axis on the trailing side. Pointing at a month (or moving with
// Left, Right, Home and End once the plot has focus) highlights it: the other months' bars fade, a rule
// marks it and a tooltip with its figures stands beside its bars at the top of the plot, clear of the
// legend and of the month's own bars. Leaving the plot or Escape clears the highlight. Hovering only
// repaints: the figures are the ones last handed over. Readers meet the months as a list, each with its
// figures.

#include "app/ui/charts/chart_accessible.h"
#include "app/ui/charts/trend_tooltip.h"
#include "core/calendar.h"
#include "core/period_reports.h"

#ifndef Q_MOC_RUN
#include "app/ui/plot/mark_layer.h"
#include "app/ui/plot/plot_axes.h"
#endif

#include <QRegion>
#include <QWidget>
#include <optional>
#include <set>
#include <vector>

class QPainter;

namespace orvanta::ui {

class TrendPlotView : public QWidget, public ChartReading {
    Q_OBJECT
public:
    static constexpr int plotHeight = 260;
    static constexpr double groupRatio = 0.8;
    static constexpr double dimmedOpacity = 0.4;
    static constexpr double bandOpacity = 0.14;
    // The focus ring runs along the widget's edge; the chart keeps this far inside it.
    static constexpr double focusMargin = 4;
    static constexpr double focusRingWidth = 2;

    explicit TrendPlotView(QWidget* parent = nullptr);

    // "Entrate" and "Uscite", looked up once per process: series names, colour keys and legend alike.
    static const QString& incomeSeriesName();
    static const QString& expenseSeriesName();

    void setFigures(std::vector<MonthTotals> months, const Calendar& calendar, std::set<Instant> highlighted);
    const std::vector<MonthTotals>& months() const { return months_; }

    // The first instant of the highlighted month, also of a month outside the series.
    const std::optional<Instant>& hoveredMonth() const { return hoveredMonth_; }
    void setHoveredMonth(const std::optional<Instant>& month);
    // The series entry of the highlighted month; null for none or a month outside the series.
    const MonthTotals* hoveredEntry() const;
    // Where the pointer at `x` puts the highlight (nothing while the plot has no months or no width).
    std::optional<Instant> monthAt(double x) const;

    // Geometry at the current size (tests): the plot area, one bar (series 0 income, 1 expenses), the
    // band of a shaded month, the tooltip's rectangle while one shows.
    QRectF plotRect() const { return plot_; }
    QRectF legendRect() const { return legend_; }
    QRectF barRect(std::size_t month, int series) const;
    std::vector<QRectF> bandRects() const;
    std::optional<QRectF> tooltipRect() const;
    double barOpacity(std::size_t month) const;
    const std::vector<plot::AxisMark>& axisMarks() const { return marks_; }

    QSize sizeHint() const override;

    // Readers meet one item per month with its income, expenses and balance, the highlighted one
    // selected.
    int readingCount() const override { return static_cast<int>(months_.size()); }
    QString readingText(int index) const override;
    QRect readingRect(int index) const override;
    int readingCurrent() const override { return hoveredIndex(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void relayout();
    // Paints what lies in `area`: all of it directly, or under a clip to `area` copying the layers below.
    void paintArea(QPainter& painter, const QRect& area, bool copies) const;
    void clearLayers() const;
    static QColor bandColor();
    void updateDescription();
    // What the highlight covers now: its month's slot and tooltip, or everything for a month outside.
    QRegion hoverRegion() const;
    int hoveredIndex() const;

    std::vector<MonthTotals> months_;
    Calendar calendar_;
    std::set<Instant> highlighted_;
    std::vector<double> income_;
    std::vector<double> expenses_;
    std::vector<QString> monthLabels_;
    std::vector<std::size_t> shaded_;
    std::vector<TrendTooltip> tooltips_;
    std::optional<Instant> hoveredMonth_;

    std::vector<plot::AxisMark> marks_;
    plot::ValueScale values_;
    plot::MonthScale slots_;
    QRectF plot_;
    QRectF legend_;

    // Each grid line, shaded month's band and faded bar (income and expenses of each month in turn), drawn
    // for the geometry and the colours below and copied at each repaint after (see MarkLayer).
    struct LayerLook {
        plot::MarkLayer::Target target;
        QColor grid;
        QColor band;
        QColor income;
        QColor expenses;
        bool operator==(const LayerLook&) const = default;
    };
    mutable LayerLook layerLook_;
    mutable std::vector<plot::MarkLayer> gridLayers_;
    mutable std::vector<plot::MarkLayer> bandLayers_;
    mutable std::vector<plot::MarkLayer> dimmedBarLayers_;
};

} // namespace orvanta::ui
