/*
 * Caps the width a combo box asks for and elides the current text to the room it gets. Painting
 * and the tooltip both rely on shownText, so the tooltip appears exactly when the label is
 * shortened.
 */
#include "app/ui/search/eliding_combo_box.h"

#include "app/ui/widgets/plain_text.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

namespace orvanta::ui {

ElidingComboBox::ElidingComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    view()->setTextElideMode(Qt::ElideRight);
    connect(this, &QComboBox::currentIndexChanged, this, &ElidingComboBox::followCurrent);
}

QSize ElidingComboBox::sizeHint() const
{
    QSize hint = QComboBox::sizeHint();
    // A longest item needing 400 pixels gives 240, one needing 150 keeps 150.
    hint.setWidth(std::min(hint.width(), maximumHintWidth));
    return hint;
}

QSize ElidingComboBox::minimumSizeHint() const
{
    QSize hint = QComboBox::minimumSizeHint();
    // The minimum is capped as well, or a long name would still force the layout wide.
    hint.setWidth(std::min(hint.width(), maximumHintWidth));
    return hint;
}

QRect ElidingComboBox::textRect() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

QString ElidingComboBox::shownText() const
{
    // Less the pixel on each side the style keeps around the label.
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, std::max(0, textRect().width() - 2));
}

void ElidingComboBox::paintEvent(QPaintEvent*)
{
    // As QComboBox draws itself, with the label elided instead of cut.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Replaced after the frame is drawn and just in this option, so currentText keeps the whole
    // name.
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ElidingComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    // A new width can shorten or restore the label without any change of item.
    followCurrent();
}

void ElidingComboBox::followCurrent()
{
    setPlainToolTip(this, shownText() != currentText() ? currentText() : QString());
}

} // namespace orvanta::ui
