#include "app/ui/goals/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

namespace orvanta::ui {

ElidedLabel::ElidedLabel(TextStyle style, QWidget* parent)
    : PlainLabel({}, style, parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    // Book text on one line: a line break would otherwise be drawn as one.
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (line == full_)
        return;
    full_ = line;
    setAccessibleName(full_);
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {metrics.horizontalAdvance(full_) + margins.left() + margins.right() + 2 * margin(),
        PlainLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for a few characters and the ellipsis; the rest gives way to the layout.
    const QFontMetrics metrics(font());
    return {std::min(sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("MMM…"))),
        PlainLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    PlainLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    PlainLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidedLabel::elide()
{
    const QString shown = QFontMetrics(font()).elidedText(full_, Qt::ElideRight, contentsRect().width());
    if (shown != text())
        setText(shown);
    setPlainToolTip(this, shown == full_ ? QString() : full_);
}

} // namespace orvanta::ui
