#pragma once
// The fourth card of the summary row while the current month is shown: the projected balance at the
// month's end, and an information button that opens how it is made (ForecastDetailsPopup).

#include "app/ui/widgets/card_frame.h"
#include "core/month_forecast.h"

#include <QColor>

class QToolButton;

namespace orvanta::ui {

class ForecastDetailsPopup;
class IconBadge;
class PlainLabel;

class ForecastTile : public CardFrame {
    Q_OBJECT
public:
    explicit ForecastTile(QWidget* parent = nullptr);

    // An open breakdown follows the new figures.
    void setForecast(const MonthForecast& forecast, const QColor& color);

    bool showsDetails() const { return showsDetails_; }
    // Opens the breakdown, or closes it when open.
    void toggleDetails();

    PlainLabel* amountLabel() const { return amount_; }
    QToolButton* infoButton() const { return info_; }
    // Made on first use.
    ForecastDetailsPopup* details();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    IconBadge* badge_ = nullptr;
    PlainLabel* amount_;
    QToolButton* info_;
    ForecastDetailsPopup* details_ = nullptr;
    MonthForecast forecast_;
    bool showsDetails_ = false;
};

} // namespace orvanta::ui
