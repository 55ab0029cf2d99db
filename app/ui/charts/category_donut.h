#pragma once
// The month's expenses as a donut: one ring sector per slice (at most six; a grouped remainder last),
// the month's total in the hole, and a legend beside or below it. Pointing at a sector or at its legend
// row highlights that slice (the others fade, the hole shows its name, amount and share); the keyboard
// moves the same highlight with Left, Right, Home and End, and Escape clears it. Readers meet the slices
// as a list, the highlighted one selected (and focused while the donut has the keyboard).

#include "app/ui/charts/chart_accessible.h"
#include "core/decimal.h"
#include "core/period_reports.h"

#include <QPainterPath>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace orvanta::ui {

class CategoryDonut : public QWidget, public ChartReading {
    Q_OBJECT
public:
    static constexpr double chartSide = 200;
    static constexpr double innerRatio = 0.62;
    static constexpr double angularInset = 1.5;
    static constexpr double sectorCornerRadius = 3;
    // The focus ring circles the chart this far out; the widget keeps the room for it on every side.
    static constexpr double focusMargin = 4;
    static constexpr double focusRingWidth = 2;

    explicit CategoryDonut(QWidget* parent = nullptr);

    void setSlices(std::vector<CategorySlice> slices, const Decimal& total);
    // Legend beside (spacing 28) or below (spacing 16); amounts in the legend or percentages alone.
    void setArrangement(bool legendBeside, bool showsAmounts);

    const std::vector<CategorySlice>& slices() const { return slices_; }
    bool legendBeside() const { return legendBeside_; }
    bool showsAmounts() const { return showsAmounts_; }

    // The highlighted slice's id; none while nothing is highlighted.
    const std::optional<std::string>& hoveredID() const { return hoveredID_; }
    void setHoveredID(const std::optional<std::string>& id);
    // The first slice with hoveredID, or null.
    const CategorySlice* hoveredSlice() const;

    // The texts in the hole, top to bottom (the share only while a slice is highlighted).
    QString centreLabel() const;
    QString centreAmount() const;
    QString centrePercent() const;
    // A legend row's value: "amount · share", or the share alone.
    QString legendValue(const CategorySlice& slice) const;

    // The size the donut takes when offered `available` points of width, in its arrangement or another.
    QSize sizeForWidth(int available) const;
    QSize sizeFor(int available, bool legendBeside, bool showsAmounts) const;
    // The width of the donut with its legend below and percentages only, the legend at its own width.
    int idealWidthBelow() const;
    // Geometry at the current size (tests): the chart's 200 × 200 frame and each legend row.
    QRectF chartFrame() const;
    QRectF legendRowRect(std::size_t index) const;
    // Where the focus ring is drawn while the donut has the keyboard focus.
    QRectF focusRingRect() const;

    // Readers meet one item per slice with its amount and share, the highlighted one selected.
    int readingCount() const override { return static_cast<int>(slices_.size()); }
    QString readingText(int index) const override;
    QRect readingRect(int index) const override;
    int readingCurrent() const override;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return sizeForWidth(width).height(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double legendWidthFor(int available, bool legendBeside, bool showsAmounts) const;
    double legendIdealWidth(bool showsAmounts) const;
    double measureLegend(bool showsAmounts) const;
    double legendHeight() const;
    void relayout();
    void paintCentre(QPainter& painter) const;
    void paintLegend(QPainter& painter) const;
    void updateDescription();

    std::vector<CategorySlice> slices_;
    std::vector<double> weights_;
    std::vector<QPainterPath> sectors_;
    std::vector<QString> values_;
    Decimal total_;
    double idealWidths_[2] = {}; // the legend's own width with percentages, with amounts
    bool legendBeside_ = true;
    bool showsAmounts_ = true;
    std::optional<std::string> hoveredID_;
    QRectF chart_;
    QRectF legend_;
};

} // namespace orvanta::ui
