#include "app/ui/organisation/row_button.h"

#include "app/model/app_texts.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

#include <QPainter>

namespace orvanta::ui {

namespace {

constexpr qreal focusRadius = 6;
constexpr qreal focusWidth = 2;

} // namespace

RowButton::RowButton(const QString& text, const char* symbol, const char* objectName, QWidget* parent)
    : QPushButton(icons::symbolIcon(QString::fromLatin1(symbol)), text, parent)
{
    setObjectName(QLatin1String(objectName));
    setFlat(true);
    setPlainToolTip(this, text);
}

void RowButton::setItemName(const QString& itemName)
{
    setAccessibleName(rowActionName(text(), itemName));
}

void RowButton::paintEvent(QPaintEvent* event)
{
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
