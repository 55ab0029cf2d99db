#include "app/ui/widgets/icon_badge.h"

#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/color_mix.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QRgba64>
#include <cmath>
#include <vector>

namespace orvanta::ui {

IconBadge::IconBadge(const QString& symbol, const QColor& tint, qreal size, QWidget* parent)
    : SymbolBadge(symbol, tint, size, parent)
{ }

namespace {

void paintDirectly(QPainter& painter, const QRectF& square, const QString& symbol, const QColor& tint)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The tint's gradient: a touch lighter at the top, the tint itself at the bottom.
    QLinearGradient gradient(square.topLeft(), square.bottomLeft());
    gradient.setColorAt(0, mixed(tint, Qt::white, 0.18));
    gradient.setColorAt(1, tint);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    const qreal side = square.width();
    painter.drawPath(roundedRectPath(square, IconBadge::cornerRadius(side)));
    const qreal box = icons::symbolBox(IconBadge::symbolSize(side));
    icons::paintSymbol(
        painter, QRectF(square.center().x() - box / 2, square.center().y() - box / 2, box, box), symbol, Qt::white);
    painter.restore();
}

// A badge drawn once into an image, for its size, symbol, tint and place within a pixel.
struct BadgeKey {
    QString symbol;
    QRgba64 tint;
    QSizeF size;
    QPointF within;

    bool operator==(const BadgeKey& other) const
    {
        return symbol == other.symbol && tint == other.tint && size == other.size && within == other.within;
    }
};

struct KeptBadge {
    BadgeKey key;
    QImage image;
};

const QImage& keptBadge(const BadgeKey& key)
{
    static std::vector<KeptBadge> kept;
    for (const KeptBadge& badge : kept)
        if (badge.key == key)
            return badge.image;
    // Lists show a few dozen badges; a theme or scale change brings new ones and the old are let go.
    if (kept.size() >= 96)
        kept.erase(kept.begin(), kept.begin() + 32);
    const QSize pixels(static_cast<int>(std::ceil(key.within.x() + key.size.width())),
        static_cast<int>(std::ceil(key.within.y() + key.size.height())));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintDirectly(painter, QRectF(key.within, key.size), key.symbol, QColor::fromRgba64(key.tint));
    }
    kept.push_back({key, std::move(image)});
    return kept.back().image;
}

} // namespace

void IconBadge::paint(QPainter& painter, const QRectF& square, const QString& symbol, const QColor& tint)
{
    // Lists repaint every row's badge on each change of page; where the painter moves by whole pixels
    // only, the badge is copied from the one drawn before, which leaves the pixels drawing it would.
    const QTransform& toDevice = painter.deviceTransform();
    const bool wholeMoves = toDevice.type() <= QTransform::TxTranslate && toDevice.dx() == std::floor(toDevice.dx())
        && toDevice.dy() == std::floor(toDevice.dy());
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1;
    if (!wholeMoves || ratio != 1 || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || square.isEmpty()) {
        paintDirectly(painter, square, symbol, tint);
        return;
    }
    const QPoint pixel(static_cast<int>(std::floor(square.x())), static_cast<int>(std::floor(square.y())));
    const BadgeKey key {symbol, tint.rgba64(), square.size(), square.topLeft() - QPointF(pixel)};
    painter.drawImage(pixel, keptBadge(key));
}

void IconBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, badgeRect(), symbol(), tint());
}

} // namespace orvanta::ui
