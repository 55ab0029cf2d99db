#pragma once
// The chart of the scenario card: the saving accumulated month by month over the coming year, as things
// stand ("Come ora") and with the changes ("Con le modifiche"), one line each. The legend stands above,
// the months below (one abbreviated name centred in each month) and the amounts on the trailing side
// (about four marks with grid lines, compact euro labels). The value axis always holds zero, where the
// saving starts. No hover, no selection: the figures of the last month are its accessible description.

#include "core/calendar.h"

#ifndef Q_MOC_RUN
#include "app/ui/plot/plot_axes.h"
#endif

#include <QString>
#include <QWidget>
#include <vector>

namespace orvanta::ui {

class ScenarioChartView : public QWidget {
    Q_OBJECT
public:
    static constexpr int chartHeight = 220;

    struct Point {
        Instant month {};
        QString series; // one of the two series names
        double value = 0; // the accumulated saving in euro
        // The series, "-" and the month's instant in seconds: unique per series and month.
        QString id() const;
        bool operator==(const Point&) const = default;
    };

    explicit ScenarioChartView(QWidget* parent = nullptr);

    // "Come ora" and "Con le modifiche", looked up once per process: points, colours and legend alike.
    static const QString& presentSeriesName();
    static const QString& changedSeriesName();

    void setPoints(std::vector<Point> points, const Calendar& calendar);
    const std::vector<Point>& points() const { return points_; }

    // Geometry at the current size (tests): the plot area, a series' line through its points (left to
    // right), the value marks.
    QRectF plotRect() const { return plot_; }
    std::vector<QPointF> linePoints(const QString& series) const;
    const std::vector<plot::AxisMark>& axisMarks() const { return marks_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void updateDescription();
    int monthIndex(Instant month) const;

    std::vector<Point> points_;
    Calendar calendar_;
    std::vector<Instant> months_;
    std::vector<QString> monthLabels_;
    std::vector<plot::AxisMark> marks_;
    plot::ValueScale values_;
    plot::MonthScale slots_;
    QRectF plot_;
    QRectF legend_;
};

} // namespace orvanta::ui
