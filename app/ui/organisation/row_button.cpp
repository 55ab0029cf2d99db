/*
 * A flat push button that can drop its text to save room and still tell how wide it would be with
 * it. The full text is kept in text_, since the button's own text is empty while compact; the
 * accessible name and widthWithText() are built from that copy.
 */
#include "app/ui/organisation/row_button.h"

#include "app/model/app_texts.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr qreal focusRadius = 6;
constexpr qreal focusWidth = 2;

} // namespace

RowButton::RowButton(const QString& text, const char* symbol, const char* objectName, QWidget* parent)
    : QPushButton(icons::symbolIcon(QString::fromLatin1(symbol)), text, parent)
    , text_(text)
{
    setObjectName(QLatin1String(objectName));
    setFlat(true);
    setPlainToolTip(this, text);
}

void RowButton::setItemName(const QString& itemName)
{
    setAccessibleName(rowActionName(text_, itemName));
}

void RowButton::setCompact(bool compact)
{
    // Setting the text again would ask for a new layout, so an unchanged state ends here.
    if (compact == compact_)
        return;
    compact_ = compact;
    setText(compact ? QString() : text_);
}

int RowButton::widthWithText() const
{
    // With its text showing, the button's own size hint is the answer.
    if (!compact_)
        return sizeHint().width();
    QStyleOptionButton option;
    initStyleOption(&option);
    // The button's own text is empty now, so the style is asked to size it as if the full text
    // were there. A text 60 wide with an icon of 16 gives 60 + 16 + 4 = 80, to which the style
    // adds its margins.
    option.text = text_;
    const QFontMetrics metrics = fontMetrics();
    QSize contents(metrics.horizontalAdvance(text_), metrics.height());
    if (!option.icon.isNull())
        contents = QSize(contents.width() + option.iconSize.width() + 4,
            std::max(contents.height(), option.iconSize.height()));
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this).width();
}

void RowButton::paintEvent(QPaintEvent* event)
{
    // The ordinary button is painted first, so the focus ring lies on top of it.
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    strokeInside(painter, QRectF(rect()), focusRadius, themePalette().accent.color(), focusWidth);
}

QString rowActionName(const QString& action, const QString& itemName)
{
    return appText("%@ «%@»", {textArg(action), textArg(itemName)});
}

} // namespace orvanta::ui
