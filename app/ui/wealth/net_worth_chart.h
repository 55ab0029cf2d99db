#pragma once
// The net-worth chart of the wealth page: one line with points over the months of the trend, in the
// chart expense colour, the months below (one abbreviated name centred in each) and about four amounts
// on the trailing side with grid lines. Only the last point carries its value, in whole euros, above
// it. The last value and month are the chart's accessible description.

#include "core/calendar.h"
#include "core/net_worth.h"

#ifndef Q_MOC_RUN
#include "app/ui/plot/plot_axes.h"
#endif

#include <QString>
#include <QWidget>
#include <vector>

namespace orvanta::ui {

class NetWorthChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int chartHeight = 220;

    explicit NetWorthChart(QWidget* parent = nullptr);

    void setPoints(const std::vector<NetWorthPoint>& points, const Calendar& calendar);

    // Geometry at the current size (tests): the line's points left to right, the value marks, the
    // annotation's text and place.
    const std::vector<double>& values() const { return values_; }
    std::vector<QPointF> linePoints() const;
    const std::vector<plot::AxisMark>& axisMarks() const { return marks_; }
    QString annotation() const { return annotation_; }
    QRectF annotationRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The value axis's ends and labelled marks, for the values; a resize keeps them.
    void markValues();
    void relayout();

    Calendar calendar_;
    std::vector<Instant> months_; // the month of each point, in order
    std::vector<double> values_; // the net worth of each point
    std::vector<QString> monthLabels_;
    std::vector<plot::AxisMark> marks_;
    double lower_ = 0;
    double upper_ = 0;
    plot::ValueScale scale_;
    plot::MonthScale slots_;
    QRectF plot_;
    QString annotation_;
};

} // namespace orvanta::ui
