/*
 * Paints a budget's state as a rounded bar with an icon and a caption beneath. setStatus() is the
 * one way in: it stores the status, builds the caption, gives the same text to screen readers and
 * asks for a repaint. The level picks the colour and symbol, while the fraction sets the fill
 * width. Size hints and painting measure with the same caption font, so the height asked for is
 * the height painted.
 */
#include "app/ui/organisation/budget_meter.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

namespace {

constexpr qreal trackOpacity = 0.18;
constexpr qreal iconGap = 5;

QFont captionFont()
{
    return textStyleFont(TextStyle::caption);
}

} // namespace

BudgetMeter::BudgetMeter(const BudgetStatus& status, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("budgetMeter"));
    // The width stretches with the layout; the height stays at that of sizeHint().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setStatus(status);
}

void BudgetMeter::setStatus(const BudgetStatus& status)
{
    status_ = status;
    caption_ = caption(status_);
    setAccessibleName(caption_);
    update();
}

QColor BudgetMeter::levelColor(BudgetStatus::Level level)
{
    switch (level) {
    case BudgetStatus::Level::over:
        return namedColor(NamedColor::statusRed);
    case BudgetStatus::Level::warning:
        return namedColor(NamedColor::statusAmber);
    case BudgetStatus::Level::onTrack:
        // Leaves the switch for the return below, so green is also the answer for a value outside
        // the enum.
        break;
    }
    return namedColor(NamedColor::statusGreen);
}

QString BudgetMeter::levelSymbol(BudgetStatus::Level level)
{
    switch (level) {
    case BudgetStatus::Level::over:
        return QStringLiteral("exclamationmark.triangle.fill");
    case BudgetStatus::Level::warning:
        return QStringLiteral("exclamationmark.circle.fill");
    case BudgetStatus::Level::onTrack:
        break;
    }
    return QStringLiteral("checkmark.circle.fill");
}

QString BudgetMeter::caption(const BudgetStatus& status)
{
    const QString budget = fmt::euro(status.budget);
    // The excess is spent minus budget: 92 spent of 80 reads as 12,00 € over. What remains is
    // asked for on the other levels, where the percentage is shown too.
    if (status.level() == BudgetStatus::Level::over)
        return appText(
            "Superato di %@ · budget %@", {textArg(fmt::euro(status.spent - status.budget)), textArg(budget)});
    return appText("%@ del budget di %@ · restano %@",
        {textArg(fmt::percent(status.fraction())), textArg(budget), textArg(fmt::euro(status.remaining()))});
}

qreal BudgetMeter::fillWidth(const BudgetStatus& status, qreal barWidth)
{
    const double fraction = status.fraction();
    // In a bar 200 wide, a fraction of 0.25 fills 50 and 1.5 fills the full 200; 0.01 would give 2
    // and is raised to the bar's height, 6.
    const qreal width = fraction > 1 ? barWidth : barWidth * fraction;
    return std::max(width, barHeight);
}

QSize BudgetMeter::sizeHint() const
{
    const QFontMetricsF metrics(captionFont());
    // One line height is reserved for the icon, which is painted at about that size or a little
    // smaller.
    const qreal text = metrics.horizontalAdvance(caption_) + metrics.height() + iconGap;
    return {static_cast<int>(std::ceil(text)), static_cast<int>(std::ceil(barHeight + spacing + metrics.height()))};
}

QSize BudgetMeter::minimumSizeHint() const
{
    // Far narrower than the caption may need: paintEvent() shortens the text with an ellipsis
    // instead of forcing the row wider.
    return {60, sizeHint().height()};
}

void BudgetMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = levelColor(status_.level());
    // Half the height makes the ends round, and a fill of the least width a full circle.
    const qreal radius = barHeight / 2;

    const QRectF track(0, 0, width(), barHeight);
    QColor faint = color;
    // Set on a copy, because the fill and the icon need the colour at full strength.
    faint.setAlphaF(static_cast<float>(trackOpacity));
    painter.setPen(Qt::NoPen);
    painter.setBrush(faint);
    painter.drawRoundedRect(track, radius, radius);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(0, 0, fillWidth(status_, width()), barHeight), radius, radius);

    const QFont font = captionFont();
    const QFontMetricsF metrics(font);
    const qreal line = metrics.height();
    const qreal top = barHeight + spacing;
    // pointSizeF() is -1 for a font sized in pixels, which takes the full line height. Otherwise a
    // line of 20 gives an icon of 18, moved down by 1 to centre it.
    const qreal iconSide = std::round(font.pointSizeF() > 0 ? line * 0.9 : line);
    icons::paintSymbol(
        painter, QRectF(0, top + (line - iconSide) / 2, iconSide, iconSide), levelSymbol(status_.level()), color);
    painter.setFont(font);
    painter.setPen(secondaryTextColor());
    const qreal textLeft = iconSide + iconGap;
    const QRectF textRect(textLeft, top, width() - textLeft, line);
    painter.drawText(
        textRect, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(caption_, Qt::ElideRight, textRect.width()));
}

void BudgetMeter::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The caption is stored already translated, so passing the status in again rebuilds it in the
    // new language.
    if (event->type() == QEvent::LanguageChange)
        setStatus(status_);
    // The hints depend on the font's metrics, so the layout has to ask for them again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        updateGeometry();
}

} // namespace orvanta::ui
