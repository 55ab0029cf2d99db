#include "app/ui/widgets/card_frame.h"

#include "app/ui/theme/card_background.h"

#include <QPainter>

namespace orvanta::ui {

CardFrame::CardFrame(qreal cornerRadius, QWidget* parent)
    : QWidget(parent)
    , cornerRadius_(cornerRadius)
{
    setContentsMargins(0, 0, 0, 0);
}

void CardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCardBackground(painter, QRectF(rect()), cornerRadius_);
}

} // namespace orvanta::ui
