#pragma once
// The body of the trend card: the twelve months' plot, the note on shaded months when the book has
// unemployment months among them, and "Mostra i dati in tabella", a disclosure button that unfolds the
// same figures as a table.

#include "core/calendar.h"
#include "core/period_reports.h"

#include <QWidget>
#include <set>
#include <vector>

class QToolButton;

namespace orvanta::ui {

class SecondaryLabel;
class TrendPlotView;
class TrendTable;

class TrendChart : public QWidget {
    Q_OBJECT
public:
    explicit TrendChart(QWidget* parent = nullptr);

    void setFigures(std::vector<MonthTotals> months, const Calendar& calendar, std::set<Instant> highlighted);

    bool showsTable() const { return showsTable_; }
    void setShowsTable(bool shown);

    TrendPlotView* plot() const { return plot_; }
    QWidget* caption() const { return caption_; }
    SecondaryLabel* captionText() const { return captionText_; }
    QToolButton* disclosure() const { return disclosure_; }
    TrendTable* table() const { return table_; }

private:
    QWidget* makeCaption();
    void updateDisclosureArrow();

    TrendPlotView* plot_;
    QWidget* caption_ = nullptr;
    SecondaryLabel* captionText_ = nullptr;
    QToolButton* disclosure_;
    TrendTable* table_;
    bool showsTable_ = false;
};

} // namespace orvanta::ui
