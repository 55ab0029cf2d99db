#pragma once
// The box the trend chart paints above the month under the pointer: the month, its income, its expenses
// and its balance, on the card colour with a one-point border. It is painted inside the chart (not a
// window of its own), so the chart keeps it within its bounds.

#include "core/calendar.h"
#include "core/period_reports.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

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
};

} // namespace orvanta::ui
