#pragma once
// One line of plain text in a rectangle, cut with "…" where it runs out of room, as
// QPainter::drawText(rect, Qt::TextSingleLine, …) draws it. Lists paint the same dates, names and
// amounts in row after row and paint after paint, and Qt shapes a text anew at each drawText and each
// elidedText; the shaped lines are kept here, so a repaint only draws glyphs.

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace orvanta::ui {

// Draws `text` in the painter's font and pen, placed in `rect` by `alignment` (Qt::AlignLeft when no
// horizontal flag), elided with `mode` when wider than `rect`. Line breaks show as spaces; never markup.
void drawTextLine(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text,
    Qt::TextElideMode mode = Qt::ElideRight);

// The width `text` takes on one line in `font`, from the same kept lines.
qreal textLineWidth(const QFont& font, const QString& text);

// How many shaped lines are kept (for tests).
int keptTextLines();

} // namespace orvanta::ui
