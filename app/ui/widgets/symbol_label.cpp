#include "app/ui/widgets/symbol_label.h"

#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"

#include <QEvent>
#include <QFontInfo>
#include <QHBoxLayout>

namespace orvanta::ui {

SymbolLabel::SymbolLabel(const QString& symbol, const QString& text, Tint tint, QWidget* parent)
    : QWidget(parent)
    , symbol_(new SymbolView(symbol, QFontInfo(textStyleFont(TextStyle::body)).pointSizeF()))
    , label_(new PlainLabel(text))
    , tint_(std::move(tint))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(symbol_, 0, Qt::AlignTop);
    row->addWidget(label_, 1);
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAccessibleName(text);
    applyTint();
}

QString SymbolLabel::text() const
{
    return label_->text();
}

void SymbolLabel::setText(const QString& text)
{
    label_->setText(text);
    setAccessibleName(text);
}

QColor SymbolLabel::shownTint() const
{
    return tint_ ? tint_() : palette().color(QPalette::WindowText);
}

void SymbolLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyTint();
}

void SymbolLabel::applyTint()
{
    if (!tint_)
        return;
    const QColor color = tint_();
    symbol_->setTint(color);
    QPalette colors = label_->palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Text, color);
    label_->setPalette(colors);
}

} // namespace orvanta::ui
