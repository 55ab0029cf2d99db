/*
 * Sets a symbol beside a wrapping label and colours both from one callback. The callback is asked
 * at construction and again on palette changes, and applyTint() passes its colour to the symbol
 * and to the label's palette. The label holds the text, and setText() repeats it as the widget's
 * accessible name so the two stay equal.
 */
#include "app/ui/widgets/symbol_label.h"

#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"

#include <QEvent>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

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
    // The symbol stands beside the first line, however many lines the text wraps to.
    const int offset = std::max(0, (label_->fontMetrics().height() - symbol_->sizeHint().height()) / 2);
    auto* symbolColumn = new QVBoxLayout;
    symbolColumn->setContentsMargins(0, offset, 0, 0);
    symbolColumn->addWidget(symbol_);
    symbolColumn->addStretch(1);
    row->addLayout(symbolColumn);
    row->addWidget(label_, 1);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setWordWrap(true);
    // Maximum makes the size hint the upper limit, so spare height in the surrounding layout goes
    // elsewhere.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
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
    // Without a callback the label's palette is left alone here.
    if (!tint_)
        return;
    const QColor color = tint_();
    symbol_->setTint(color);
    QPalette colors = label_->palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Text, color);
    // The palette change this causes is delivered to the label, not to this widget, so
    // changeEvent() does not call back into here.
    label_->setPalette(colors);
}

} // namespace orvanta::ui
