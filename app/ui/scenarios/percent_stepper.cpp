#include "app/ui/scenarios/percent_stepper.h"

#include "app/ui/format/screen_format.h"
#include "app/ui/theme/text_styles.h"

#include <QLineEdit>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

namespace {

// The width of the value's frame, the arrows beside it not counted.
constexpr int valueWidth = 56;

} // namespace

PercentStepper::PercentStepper(QWidget* parent)
    : QSpinBox(parent)
{
    setRange(lowest, highest);
    setSingleStep(step);
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFont(withMonospacedDigits(font()));
    // Only the spin box's own read-only flag would stop the arrows too: the text alone is kept from typing.
    lineEdit()->setReadOnly(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ensurePolished();
    const int arrows = sizeHint().width() - lineEdit()->sizeHint().width();
    setFixedWidth(valueWidth + std::max(arrows, 16));
}

double PercentStepper::fraction() const
{
    return value() / 100.0;
}

void PercentStepper::setFraction(double fraction)
{
    if (!std::isfinite(fraction))
        return;
    const double percent = std::clamp(std::round(fraction * 100.0), double(lowest), double(highest));
    setValue(static_cast<int>(percent));
}

QString PercentStepper::textFromValue(int value) const
{
    return fmt::percent(value / 100.0, fmt::SignDisplay::always);
}

int PercentStepper::valueFromText(const QString&) const
{
    return value();
}

QValidator::State PercentStepper::validate(QString& text, int&) const
{
    return text == textFromValue(value()) ? QValidator::Acceptable : QValidator::Invalid;
}

void PercentStepper::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSpinBox::wheelEvent(event);
}

} // namespace orvanta::ui
