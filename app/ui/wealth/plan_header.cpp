/*
 * Paints a plan's column titles directly rather than through the style. Each visible section takes
 * its text and alignment from the model and its place from the viewport position, so the titles
 * scroll sideways with the columns.
 */
#include "app/ui/wealth/plan_header.h"

#include "app/ui/theme/theme_manager.h"

#include <QPainter>

namespace orvanta::ui {

PlanHeader::PlanHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

QSize PlanHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(fontMetrics().height() + 6);
    return size;
}

void PlanHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(secondaryTextColor());
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        // Only the last section gives up the trailing room: 80 wide with a room of 8 leaves a cell
        // of 72, and 64 for the text after the 4 px on each side.
        const int room = visual == count() - 1 ? trailingRoom_ : 0;
        // One pixel less in height leaves the bottom row to the separator.
        const QRect cell(sectionViewportPosition(logical), 0, sectionSize(logical) - room, viewport()->height() - 1);
        const auto alignment = model() ? model()->headerData(logical, orientation(), Qt::TextAlignmentRole).value<Qt::Alignment>()
                                       : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
        const QString title = model() ? model()->headerData(logical, orientation()).toString() : QString();
        painter.drawText(cell.adjusted(4, 0, -4, 0), int(alignment | Qt::AlignVCenter), title);
    }
    // A rectangle: a translucent line is drawn pixel by pixel through Qt's thread pool.
    painter.fillRect(QRect(0, viewport()->height() - 1, viewport()->width() + 1, 1), themePalette().separator.color());
}

} // namespace orvanta::ui
