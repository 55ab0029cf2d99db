#pragma once
// How much of a category's monthly budget is spent: a thin bar filled in proportion (at least a dot of
// the bar's height, never past its end), and a caption led by the level's icon: the percentage, the
// budget and what is left, or by how much the budget is exceeded. The level is the core's, decided on
// the exact amounts; the floating-point fraction only sizes the fill and the percentage. Painted; its
// accessible name is the caption, so screen readers read what the bar shows.

#include "core/budget_status.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace orvanta::ui {

class BudgetMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal barHeight = 6;
    static constexpr int spacing = 5;

    explicit BudgetMeter(const BudgetStatus& status, QWidget* parent = nullptr);

    const BudgetStatus& status() const { return status_; }
    void setStatus(const BudgetStatus& status);

    // The level's colour (statusGreen, statusAmber, statusRed) and icon.
    static QColor levelColor(BudgetStatus::Level level);
    static QString levelSymbol(BudgetStatus::Level level);
    // "80% del budget di 101,00 € · restano 20,20 €" or "Superato di 5,00 € · budget 100,00 €".
    static QString caption(const BudgetStatus& status);
    // The fill's width in a bar `barWidth` wide.
    static qreal fillWidth(const BudgetStatus& status, qreal barWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    BudgetStatus status_;
    QString caption_;
};

} // namespace orvanta::ui
