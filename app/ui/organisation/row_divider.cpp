/*
 * A widget one pixel high that stretches sideways with its layout and takes its colour from the
 * theme palette at each paint, not at construction.
 */
#include "app/ui/organisation/row_divider.h"

#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/decorative_accessible.h"

#include <QPainter>

namespace orvanta::ui {

RowDivider::RowDivider(int leadingInset, QWidget* parent)
    : QWidget(parent)
    , inset_(leadingInset)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    markDecorative(this);
}

void RowDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Only the left edge moves: an inset of 16 in a 300-wide widget fills x 16 to 299.
    painter.fillRect(rect().adjusted(inset_, 0, 0, 0), themePalette().separator.color());
}

} // namespace orvanta::ui
