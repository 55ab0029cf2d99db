#pragma once
// The box the trend chart paints above the month under the pointer: the month, its income, its expenses
// and its balance, on the card colour with a one-point border. It is painted inside the chart (not a
// window of its own), so the chart keeps it within its bounds.

#include "app/ui/plot/mark_layer.h"
#include "core/calendar.h"
#include "core/period_reports.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;

namespace orvanta::ui {

class TrendTooltip {
public:
    TrendTooltip(const MonthTotals& month, const Calendar& calendar);

    QString monthText() const { return month_; }
    QString incomeText() const { return income_; }
    QString expensesText() const { return expenses_; }
    QString balanceText() const { return balance_; }

    QSizeF size() const { return size_; }
    void paint(QPainter& painter, const QRectF& rect) const;

private:
    struct Row {
        QColor swatch; // invalid: a clear swatch that keeps the amounts in line
        QString amount;
        QString label;
    };
    Row row(int index) const;
    void paintContents(QPainter& painter, const QRectF& rect) const;

    // Where and in which colours the layers below were drawn.
    struct Look {
        plot::MarkLayer::Target target;
        QRectF rect;
        QColor border;
        QColor background;
        QColor primary;
        QColor secondary;
        QColor income;
        QColor expenses;
        bool operator==(const Look&) const = default;
    };

    QString month_;
    QString income_;
    QString expenses_;
    QString balance_;
    // Fonts and size, taken when the texts are made.
    QFont monthFont_;
    QFont amountFont_;
    QFont labelFont_;
    QString labels_[3];
    QSizeF size_;
    // The border (in strips along the edge), and the texts on the background inside it, as painted where
    // the box last stood.
    mutable std::vector<plot::MarkLayer> border_;
    mutable plot::MarkLayer contents_;
    mutable Look drawnLook_;
};

} // namespace orvanta::ui
