/*
 * Lets a picker be narrower than its widest choice and cuts only what is painted. The size hints
 * tell the layout how far it may shrink or grow, shownText works out what fits beside the icon and
 * arrow, and paintEvent puts that into a temporary style option, so currentText() stays whole for
 * the tooltip.
 */
#include "app/ui/widgets/eliding_combo_box.h"

#include "app/ui/widgets/plain_text.h"

#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>
#include <algorithm>

namespace orvanta::ui {

ElidingComboBox::ElidingComboBox(QWidget* parent)
    : FittedComboBox(parent)
{
    // The base class's sizeHint reads this length as a lower bound on the width.
    setMinimumContentsLength(minimumCharacters);
}

void ElidingComboBox::setMaximumHintWidth(int width)
{
    maximumHintWidth_ = width;
    updateGeometry();
}

QSize ElidingComboBox::sizeHint() const
{
    QSize hint = FittedComboBox::sizeHint();
    // The cap is applied to a copy of the base hint, so a new cap needs no fresh measuring of the
    // choices.
    hint.setWidth(std::min(hint.width(), maximumHintWidth_));
    return hint;
}

QSize ElidingComboBox::minimumSizeHint() const
{
    // The sizes of a picker that fits a few characters: a layout may give less than the widest name.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QFontMetrics metrics = fontMetrics();
    int contents = metrics.horizontalAdvance(QLatin1Char('x')) * minimumCharacters;
    // Icon room is kept as soon as there are choices, even if the current one has no icon. With an
    // 8-character minimum, an "x" of 7 pixels and a 16-pixel icon, contents is 56 + 20 = 76.
    if (!itemIcon(currentIndex()).isNull() || count() > 0)
        contents += iconSize().width() + 4;
    const QSize wanted = style()->sizeFromContents(
        QStyle::CT_ComboBox, &option, QSize(contents, std::max(metrics.height(), iconSize().height())), this);
    // The minimum must not exceed the hint: under a cap of 60, a wanted width of 76 becomes 60.
    return wanted.boundedTo(sizeHint());
}

QString ElidingComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    int room = field.width() - 2;
    // A field of 120 pixels with a 16-pixel icon leaves 120 - 2 - 20 = 98 for the text. In a very
    // narrow field room can drop below zero, hence the bound in the return.
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(room, 0));
}

void ElidingComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and arrow come first, then the label on top with the shortened text.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool ElidingComboBox::event(QEvent* event)
{
    // The whole chosen name, as it is when asked: choices are often set with the signals blocked.
    if (event->type() == QEvent::ToolTip) {
        const QString name = currentText();
        if (name.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), plainToolTip(name), this);
        // Handled here, so the widget's own toolTip() is not shown.
        return true;
    }
    return FittedComboBox::event(event);
}

} // namespace orvanta::ui
