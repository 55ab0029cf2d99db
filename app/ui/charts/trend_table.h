#pragma once
// The trend's figures as text, the chart's alternative for anyone who does not read it: one row per
// month (month, income, expenses, balance) under a header and a divider. No cell is coloured, whatever
// the sign of the balance.

#include "core/calendar.h"
#include "core/period_reports.h"

#include <QWidget>
#include <vector>

class QFrame;
class QGridLayout;
class QLabel;

namespace orvanta::ui {

class TrendTable : public QWidget {
    Q_OBJECT
public:
    explicit TrendTable(QWidget* parent = nullptr);

    void setMonths(std::vector<MonthTotals> months, const Calendar& calendar);
    const std::vector<MonthTotals>& months() const { return months_; }

    // The text of a cell of a month's row (column 0 the month, 3 the balance); the header is not counted.
    QString cellText(std::size_t row, int column) const;
    QLabel* cell(std::size_t row, int column) const;
    int rowCount() const { return static_cast<int>(months_.size()); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void applyDividerColor();

    std::vector<MonthTotals> months_;
    Calendar calendar_;
    QGridLayout* grid_;
    QFrame* divider_;
    std::vector<QLabel*> cells_;
};

} // namespace orvanta::ui
