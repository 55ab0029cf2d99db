#include "app/ui/widgets/card_frame.h"

#include "app/ui/theme/card_background.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

CardFrame::CardFrame(qreal cornerRadius, QWidget* parent)
    : QWidget(parent)
    , cornerRadius_(cornerRadius)
{
    setContentsMargins(0, 0, 0, 0);
}

void CardFrame::keepPaintingOnResize()
{
    keepsPainting_ = true;
    setAttribute(Qt::WA_StaticContents);
}

void CardFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!keepsPainting_)
        return;
    const QSize old = event->oldSize();
    if (!old.isValid() || old.width() != width()) {
        update();
        return;
    }
    // Qt repaints only what a taller card uncovers; the rounded bottom edge, in the old place when the card
    // grew or in the new one when it shrank, is drawn again here.
    const int edge = static_cast<int>(std::ceil(cornerRadius_)) + 2;
    update(QRect(0, std::min(old.height(), height()) - edge, width(), edge));
}

void CardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCardBackground(painter, QRectF(rect()), cornerRadius_);
}

} // namespace orvanta::ui
