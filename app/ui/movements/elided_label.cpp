/*
 * Keeps the full text apart from the cut line the label shows, and cuts it anew at each change of
 * text or width.
 */
#include "app/ui/movements/elided_label.h"

#include <QResizeEvent>

namespace orvanta::ui {

ElidedLabel::ElidedLabel(const QString& text, TextStyle style, Qt::TextElideMode mode, QWidget* parent)
    : SecondaryLabel({}, style, parent)
    , mode_(mode)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    full_ = text;
    setAccessibleName(text);
    setPlainToolTip(this, text);
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    // The same replacement as in elide(), so the width measured is that of the line shown.
    QString line = full_;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return {fontMetrics().horizontalAdvance(line) + 1, fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + 1, fontMetrics().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    SecondaryLabel::resizeEvent(event);
    // The size hints depend on the full text and never on the cut one, so setting text during a
    // resize does not change what the layout is asked for.
    elide();
}

void ElidedLabel::elide()
{
    QString line = full_;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Cut from the full text each time, so a label that grows gets its letters back.
    setText(fontMetrics().elidedText(line, mode_, std::max(width(), 1)));
}

} // namespace orvanta::ui
