#pragma once
// A tinted symbol on a pale tinted circle: the badge of categories.
#include "app/ui/widgets/symbol_badge.h"

class QPainter;

namespace orvanta::ui {

// A tinted symbol on a pale tinted circle.
class CategoryBadge : public SymbolBadge {
    Q_OBJECT
public:
    CategoryBadge(const QString& symbol, const QColor& tint, qreal size = defaultSize, QWidget* parent = nullptr);

    static qreal symbolSize(qreal size) { return size * 0.5; }
    static constexpr qreal backgroundOpacity = 0.14;

    // Paints the badge into `square` (lists paint it from their delegates).
    static void paintBadge(QPainter& painter, const QRectF& square, const QString& symbol, const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvanta::ui
