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
    widget->setToolTip(plainToolTip(text));
    const QString description = widget->accessibleDescription();
    if (description.isEmpty() || description == widget->property(describedProperty).toString()) {
        widget->setAccessibleDescription(text);
        widget->setProperty(describedProperty, text);
    }
}

} // namespace orvanta::ui
