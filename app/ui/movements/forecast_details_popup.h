#pragma once
// How the projected balance is made, as a sum: the month so far, the recurring income and expenses still
// to come, the estimated variable spending, a rule and the projected balance, then a sentence on how
// the variable spending was estimated. Shown as a popup under the forecast tile's information button;
// a click outside or Escape closes it.

#include "core/month_forecast.h"

#include <QFrame>
#include <QString>
#include <vector>

class QLabel;

namespace orvanta::ui {

class SecondaryLabel;

class ForecastDetailsPopup : public QFrame {
    Q_OBJECT
public:
    explicit ForecastDetailsPopup(QWidget* parent = nullptr);

    void setForecast(const MonthForecast& forecast);

    // The explanation of the variable spending for a forecast.
    static QString explanation(const MonthForecast& forecast);
    // The texts of the amount rows, top to bottom (label, amount).
    std::vector<std::pair<QString, QString>> rows() const;
    QString explanationText() const;

Q_SIGNALS:
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::pair<QLabel*, QLabel*>> rows_;
    SecondaryLabel* explanation_;
};

} // namespace orvanta::ui
