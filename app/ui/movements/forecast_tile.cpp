/*
 * Shows the projected balance on a card and opens its breakdown in a popup from the information
 * button. The tile keeps a copy of the last forecast, because the popup is not made until
 * details() is first called and needs figures then. Whether the popup is open is tracked by a flag
 * that toggleDetails sets and the popup's closed signal clears.
 */
#include "app/ui/movements/forecast_tile.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/movements/forecast_details_popup.h"
#include "app/ui/movements/tile_layout.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/plain_text.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta::ui {

ForecastTile::ForecastTile(QWidget* parent)
    : CardFrame(tileCornerRadius, parent)
    , amount_(new PlainLabel({}, TextStyle::title2))
    , info_(new QToolButton)
{
    setObjectName(QStringLiteral("forecastTile"));
    QVBoxLayout* column = tileColumn(this);
    auto* title = new SecondaryLabel(appText("Saldo previsto"), TextStyle::subheadline);
    badge_ = new IconBadge(QStringLiteral("calendar.badge.clock"), namedColor(NamedColor::purple), tileBadgeSize);
    QHBoxLayout* header = tileHeader(badge_, title);
    info_->setObjectName(QStringLiteral("forecastInfoButton"));
    info_->setAutoRaise(true);
    info_->setIcon(icons::symbolIcon(QStringLiteral("info.circle")));
    // As tall as the badge beside it, so this header lines up with the other tiles'.
    info_->setIconSize(QSize(14, 14));
    info_->setFixedSize(QSize(static_cast<int>(tileBadgeSize), static_cast<int>(tileBadgeSize)));
    info_->setAccessibleName(appText("A fine mese: come è calcolato"));
    setPlainToolTip(info_, appText("Saldo previsto a fine mese: come è calcolato"));
    // Before the stretch, so the three items pack to the leading side.
    header->insertWidget(2, info_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    amount_->setFont(withWeight(amount_->font(), QFont::DemiBold));
    amount_->setObjectName(QStringLiteral("tileAmount"));
    column->addWidget(amount_);
    column->addWidget(new SecondaryLabel(appText("Stima a fine mese"), TextStyle::caption));
    setAccessibleName(appText("Saldo previsto"));
    connect(info_, &QToolButton::clicked, this, &ForecastTile::toggleDetails);
}

void ForecastTile::setForecast(const MonthForecast& forecast, const QColor& color)
{
    forecast_ = forecast;
    badge_->setTint(namedColor(NamedColor::purple));
    amount_->setText(fmt::euro(forecast.projectedBalance()));
    setAccessibleName(appText("Saldo previsto") + QStringLiteral(", ") + amount_->text());
    setTextColorOnChange(amount_, color);
    // A popup that was already made gets the new figures even while it is on screen.
    if (details_)
        details_->setForecast(forecast_);
}

// Creates the popup as a child of the tile, which therefore owns it, and fills it at once from the
// stored forecast. Later calls return the same popup.
ForecastDetailsPopup* ForecastTile::details()
{
    if (!details_) {
        details_ = new ForecastDetailsPopup(this);
        details_->setForecast(forecast_);
        // Clearing the flag here also covers a popup dismissed by Qt itself, without toggleDetails
        // being involved.
        connect(details_, &ForecastDetailsPopup::closed, this, [this] { showsDetails_ = false; });
    }
    return details_;
}

void ForecastTile::toggleDetails()
{
    ForecastDetailsPopup* popup = details();
    // The flag is not reset in this branch: hide() leads to the popup's hideEvent, whose closed
    // signal clears it.
    if (showsDetails_) {
        popup->hide();
        return;
    }
    showsDetails_ = true;
    popup->setForecast(forecast_);
    popup->adjustSize();
    // Under the button, its leading edge on the button's.
    popup->move(info_->mapToGlobal(QPoint(0, info_->height())));
    popup->show();
}

// The popup is a window of its own, so Qt does not hide it along with the tile; without this it
// would stay open over a page that no longer shows the forecast.
void ForecastTile::hideEvent(QHideEvent* event)
{
    CardFrame::hideEvent(event);
    if (details_ && showsDetails_)
        details_->hide();
}

} // namespace orvanta::ui
