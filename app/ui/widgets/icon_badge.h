#pragma once
// A white symbol on a tinted rounded square: the badge of pages, banners and block headers.
#include "app/ui/widgets/symbol_badge.h"

class QPainter;

namespace orvanta::ui {

// A white symbol on a tinted rounded square.
class IconBadge : public SymbolBadge {
    Q_OBJECT
public:
    IconBadge(const QString& symbol, const QColor& tint, qreal size = defaultSize, QWidget* parent = nullptr);

    // The symbol's size and the square's corner radius for a badge side.
    static qreal symbolSize(qreal size) { return size * 0.52; }
    static qreal cornerRadius(qreal size) { return size * 0.27; }

    // Paints a badge into a square of the painter's coordinates; lists paint their rows' badges with
    // it instead of a widget each.
    static void paint(QPainter& painter, const QRectF& square, const QString& symbol, const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvanta::ui
