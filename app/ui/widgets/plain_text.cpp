#include "app/ui/widgets/plain_text.h"

#include "app/ui/theme/theme_manager.h"

#include <QEvent>
#include <QTextDocument>

namespace orvanta::ui {

PlainLabel::PlainLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

PlainLabel::PlainLabel(const QString& text, TextStyle style, QWidget* parent)
    : PlainLabel(text, parent)
{
    setFont(textStyleFont(style));
}

int PlainLabel::heightForWidth(int width) const
{
    if (!wordWrap())
        return QLabel::heightForWidth(width);
    const QString shown = text();
    const QMargins contents = contentsMargins();
    for (const HeightForWidth& known : heights_) {
        if (known.width == width && known.margin == margin() && known.indent == indent() && known.contents == contents
            && known.text == shown)
            return known.height;
    }
    HeightForWidth& fresh = heights_[nextHeight_];
    nextHeight_ = (nextHeight_ + 1) % heights_.size();
    fresh = {width, QLabel::heightForWidth(width), margin(), indent(), contents, shown};
    return fresh.height;
}

void PlainLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The font or the style changes how the text wraps.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        heights_.fill({});
}

SecondaryLabel::SecondaryLabel(const QString& text, TextStyle style, QWidget* parent)
    : PlainLabel(text, style, parent)
{
    applyColor();
}

void SecondaryLabel::changeEvent(QEvent* event)
{
    PlainLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColor();
}

void SecondaryLabel::applyColor()
{
    const QColor color = secondaryTextColor();
    if (palette().color(QPalette::WindowText) == color)
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void setTextColorOnChange(QWidget* widget, const QColor& color)
{
    if (widget->palette().color(QPalette::WindowText) == color)
        return;
    QPalette colors = widget->palette();
    colors.setColor(QPalette::WindowText, color);
    widget->setPalette(colors);
}

void setAccessibleNameOnChange(QWidget* widget, const QString& name)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return {};
    // The <p> form is always read as rich text, so the escaped characters show as themselves.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void setPlainToolTip(QWidget* widget, const QString& text)
{
    // Without a description of its own, a widget's description is its tooltip, markup and all.
    static constexpr const char* describedProperty = "orvantaToolTipDescription";
    // Each change reaches a screen reader as an event: a refresh that leaves the text as it was sends none.
    const QString toolTip = plainToolTip(text);
    if (widget->toolTip() != toolTip)
        widget->setToolTip(toolTip);
    const QString description = widget->accessibleDescription();
    if (description == text)
        return;
    if (description.isEmpty() || description == widget->property(describedProperty).toString()) {
        widget->setAccessibleDescription(text);
        widget->setProperty(describedProperty, text);
    }
}

} // namespace orvanta::ui
