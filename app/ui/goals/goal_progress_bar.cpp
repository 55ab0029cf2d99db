/*
 * Paints progress as two layered capsules and reports the same value to screen readers.
 * setProgress() clamps and stores the value, announces it if it moved, and requests a repaint; the
 * painting and the accessible object both read that stored value, so they agree. The first bar
 * constructed installs a factory for the whole process, through which Qt obtains the accessible
 * object.
 */
#include "app/ui/goals/goal_progress_bar.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/color_mix.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <algorithm>

namespace orvanta::ui {

namespace {

// A progress bar to readers: its name says what it measures, its value is the percentage.
class GoalProgressAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GoalProgressAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::ProgressBar)
    { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt reaches the value methods through this call. The explicit cast matters because the
        // value interface is a second base class at its own address, which a plain conversion of
        // this to void* would miss.
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return fmt::percent(bar()->progress());
        return QAccessibleWidget::text(type);
    }
    // The stored fraction is scaled to match the 0 to 100 range below, so 0.42 is reported as 42.
    QVariant currentValue() const override { return bar()->progress() * 100; }
    void setCurrentValue(const QVariant&) override { }
    QVariant maximumValue() const override { return 100.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    const GoalProgressBar* bar() const { return static_cast<const GoalProgressBar*>(widget()); }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    // Null for any other class lets Qt go on to its remaining factories.
    if (className == QLatin1String(GoalProgressBar::staticMetaObject.className()) && object && object->isWidgetType())
        return new GoalProgressAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

GoalProgressBar::GoalProgressBar(QWidget* parent)
    : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("goalProgress"));
    setAccessibleName(appText("Avanzamento"));
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GoalProgressBar::setProgress(double progress, const QColor& color)
{
    // Clamping comes before the comparison, so a move from 1.3 to 1.5 is 1 both times and causes
    // neither an announcement nor a repaint.
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == progress_ && color == color_)
        return;
    // Must be taken before progress_ is overwritten. A change of colour alone repaints without an
    // announcement.
    const bool moved = progress != progress_;
    progress_ = progress;
    color_ = color;
    if (moved) {
        QAccessibleValueChangeEvent event(this, progress_ * 100);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

qreal GoalProgressBar::filledWidth() const
{
    // At width 200, progress 0.5 gives 100, while 0.01 gives 2 and is raised to 6. The outer limit
    // keeps the fill inside a bar narrower than that minimum.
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
    // Half the height, 4, makes the ends fully round.
    const qreal radius = barHeight / 2.0;
    const QRectF track(0, 0, width(), barHeight);
    painter.setBrush(withOpacity(color_, trackOpacity));
    painter.drawRoundedRect(track, radius, radius);
    painter.setBrush(color_);
    painter.drawRoundedRect(QRectF(0, 0, filledWidth(), barHeight), radius, radius);
}

} // namespace orvanta::ui
