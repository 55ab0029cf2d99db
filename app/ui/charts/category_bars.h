#pragma once
// The month's expenses as horizontal bars, one per category in the order given (largest first), each in
// its category colour, with the amount and share after its end. The value axis runs to 1.4 times the
// largest total, so the text beside the longest bar fits; its marks are whole euros. Readers meet the
// bars as a list of their categories with their figures.

#include "app/ui/charts/chart_accessible.h"
#include "core/period_reports.h"

#ifndef Q_MOC_RUN
#include "app/ui/plot/plot_axes.h"
#endif

#include <QWidget>
#include <vector>

namespace orvanta::ui {

class CategoryBars : public QWidget, public ChartReading {
    Q_OBJECT
public:
    static constexpr double barThickness = 18;
    static constexpr double domainFactor = 1.4;

    explicit CategoryBars(QWidget* parent = nullptr);

    void setTotals(std::vector<CategoryTotal> totals);
    const std::vector<CategoryTotal>& totals() const { return totals_; }

    // 30 points per bar and 30 for the axis.
    static int chartHeight(std::size_t count) { return static_cast<int>(30 * count + 30); }
    // "12,50 € · 25%": the text after a bar.
    static QString annotation(const CategoryTotal& total);

    // Geometry at the current size (tests).
    QRectF plotRect() const { return plot_; }
    QRectF barRect(std::size_t index) const;
    const std::vector<plot::AxisMark>& axisMarks() const { return marks_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Readers meet one item per bar: "Casa: 800,00 € · 38%".
    int readingCount() const override { return static_cast<int>(totals_.size()); }
    QString readingText(int index) const override;
    QRect readingRect(int index) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    std::vector<CategoryTotal> totals_;
    std::vector<double> values_;
    std::vector<QString> annotations_;
    std::vector<plot::AxisMark> marks_;
    plot::ValueScale scale_;
    QRectF plot_;
    double nameWidth_ = 0;
};

} // namespace orvanta::ui
