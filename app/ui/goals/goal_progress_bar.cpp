#include "app/ui/goals/goal_progress_bar.h"

#include "app/ui/format/screen_format.h"
#include "app/ui/theme/color_mix.h"

#include <QPainter>
#include <algorithm>

namespace orvanta::ui {

GoalProgressBar::GoalProgressBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("goalProgress"));
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GoalProgressBar::setProgress(double progress, const QColor& color)
{
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == progress_ && color == color_)
        return;
    progress_ = progress;
    color_ = color;
    setAccessibleName(fmt::percent(progress_));
    update();
}

qreal GoalProgressBar::filledWidth() const
{
    return std::min<qreal>(width(), std::max(width() * progress_, minimumFill));
}

QSize GoalProgressBar::sizeHint() const
{
    return {200, barHeight};
}

void GoalProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = barHeight / 2.0;
    const QRectF track(0, 0, width(), barHeight);
    painter.setBrush(withOpacity(color_, trackOpacity));
    painter.drawRoundedRect(track, radius, radius);
    painter.setBrush(color_);
    painter.drawRoundedRect(QRectF(0, 0, filledWidth(), barHeight), radius, radius);
}

} // namespace orvanta::ui
