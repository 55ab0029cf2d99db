/*
 * Draws a label's text cut to the width at hand while the label keeps the whole text. isElided
 * decides, from the text on one line, both what paintEvent draws and whether there is a tooltip.
 * Changes of text, font, width or cut mode therefore end in updateToolTip, and palette changes
 * lead to applyColor.
 */
#include "app/ui/widgets/elided_label.h"

#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/text_line.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace orvanta::ui {

ElidedLabel::ElidedLabel(const QString& text, TextStyle style, QWidget* parent)
    : PlainLabel(text, style, parent)
{
    // Preferred lets a layout shrink the label below its size hint, down to minimumSizeHint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(text);
    updateToolTip();
}

void ElidedLabel::setText(const QString& text)
{
    // The accessible name follows the text unless a screen gave the label a name of its own.
    const bool nameFollows = accessibleName().isEmpty() || accessibleName() == PlainLabel::text();
    // An unchanged text is not always enough to stop: if the text is "Spesa" and the name was
    // cleared, setText("Spesa") goes on and restores the name.
    if (text == PlainLabel::text() && (!nameFollows || accessibleName() == text))
        return;
    // nameFollows has to be settled before this call: compared with the new text, a name that
    // followed the old one would pass for a screen's own.
    PlainLabel::setText(text);
    if (nameFollows)
        setAccessibleNameOnChange(this, text);
    updateToolTip();
}

void ElidedLabel::setSecondary(bool secondary)
{
    secondary_ = secondary;
    applyColor();
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    mode_ = mode;
    update();
    updateToolTip();
}

void ElidedLabel::applyColor()
{
    if (!secondary_)
        return;
    const QColor color = secondaryTextColor();
    // setPalette below leads back here through changeEvent; this check ends that round.
    if (palette().color(QPalette::WindowText) == color)
        return;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

QString ElidedLabel::oneLine() const
{
    QString line = text();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

QString ElidedLabel::shownText() const
{
    const QString line = oneLine();
    return isElided() ? fontMetrics().elidedText(line, mode_, contentsRect().width()) : line;
}

bool ElidedLabel::isElided() const
{
    // The text's width is kept between calls: a resize asks this at every step.
    return textLineWidth(font(), oneLine()) > contentsRect().width();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for a letter or two and the ellipsis; the layout gives more when there is more.
    const QFontMetrics metrics = fontMetrics();
    const QMargins margins = contentsMargins();
    // A short name asks for no more than itself. If "Mm…" takes 30 pixels, a 12-pixel name asks
    // for 12 and a 200-pixel one for 30, plus the margins.
    const int width = std::min(metrics.horizontalAdvance(oneLine()), metrics.horizontalAdvance(QStringLiteral("Mm…")));
    return {width + margins.left() + margins.right(), PlainLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The base class's painting is not called, since it would draw the whole text().
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, palette(),
        isEnabled(), shownText(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    PlainLabel::resizeEvent(event);
    updateToolTip();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    PlainLabel::changeEvent(event);
    // A new font can change the text's width without any resize.
    if (event->type() == QEvent::FontChange)
        updateToolTip();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyColor();
}

void ElidedLabel::updateToolTip()
{
    setPlainToolTip(this, isElided() ? text() : QString());
}

} // namespace orvanta::ui
