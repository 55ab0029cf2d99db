/*
 * Builds the two layouts of a tile: a column installed on the tile itself, and a header row
 * without a parent, which the caller must add to a layout.
 */
#include "app/ui/movements/tile_layout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta::ui {

QVBoxLayout* tileColumn(QWidget* tile)
{
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(4);
    column->setAlignment(Qt::AlignTop);
    return column;
}

QHBoxLayout* tileHeader(QWidget* badge, QWidget* title)
{
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(badge, 0, Qt::AlignVCenter);
    header->addWidget(title, 0, Qt::AlignVCenter);
    // Takes the spare width, so the title stays next to the badge.
    header->addStretch(1);
    return header;
}

} // namespace orvanta::ui
