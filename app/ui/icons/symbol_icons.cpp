/*
 * Turns symbol names into tinted pixmaps and icons. A name is resolved against the table to a
 * resource path, the SVG there is rendered at the exact pixel size and recoloured, and the result
 * is kept for the next request. symbolPixmap, paintSymbol and the icon engine all end in
 * pixmapOfPixels, so they share one store. The stores are unguarded function statics, so
 * everything here belongs on the main thread.
 */
#include "app/ui/icons/symbol_icons.h"

#include "app/ui/icons/kept_pixmaps.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>
#include <cmath>
#include <memory>
#include <optional>

namespace orvanta::ui::icons {

namespace {

const QLatin1String fillSuffix(".fill");

// The icon name points into the table's own text, so it is borrowed and never freed here.
struct Resolution {
    const char* icon = nullptr; // nullptr: unknown
    bool fill = false;
};

const QHash<QString, const char*>& iconsBySymbol()
{
    // Built from the table on first use and kept from then on. If the table lists a symbol twice,
    // the later entry wins.
    static const QHash<QString, const char*> map = [] {
        QHash<QString, const char*> m;
        for (const auto& entry : detail::symbolTable())
            m.insert(QString::fromLatin1(entry.symbol), entry.icon);
        return m;
    }();
    return map;
}

Resolution resolve(QStringView symbol)
{
    const auto& map = iconsBySymbol();
    // The full name is tried first, so a table entry that itself ends in ".fill" would win and be
    // drawn in the regular weight. Only then is the suffix cut: "house.fill" is looked up as
    // "house" and marked as filled.
    if (auto it = map.constFind(symbol.toString()); it != map.constEnd())
        return {it.value(), false};
    if (symbol.endsWith(fillSuffix)) {
        const QStringView base = symbol.chopped(fillSuffix.size());
        if (auto it = map.constFind(base.toString()); it != map.constEnd())
            return {it.value(), true};
    }
    return {};
}

// The returned pointer is owned by the static table. Entries are never removed, so it stays valid
// for later calls and callers must not delete it.
QSvgRenderer* renderer(const QString& path)
{
    // Parsed once per icon; painting happens on the main thread only.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto it = renderers.find(path);
    if (it == renderers.end())
        it = renderers.insert(path, std::make_shared<QSvgRenderer>(path));
    return it.value().get();
}

QImage renderTinted(const QString& path, const QColor& tint, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer(path)->render(&painter, QRectF(0, 0, pixels, pixels));
    // SourceIn keeps the coverage already drawn and replaces its colour, so the icon's own colours
    // don't matter and its antialiased edges survive. The SVG has to be rendered before this fill:
    // on a still transparent image the fill would leave nothing.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    painter.end();
    return image;
}

// Keeps the symbol and the optional tint, not a finished picture: the colour is looked up at each
// paint, which is how an untinted icon follows the palette.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString symbol, std::optional<QColor> tint)
        : symbol_(std::move(symbol))
        , tint_(tint)
    { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = std::min(rect.width(), rect.height());
        const QPixmap pm = symbolPixmap(symbol_, colorFor(mode), side, dpr);
        // Centres the square in the longer direction: in a 30 by 20 rect the side is 20 and the
        // symbol starts 5 to the right of the left edge.
        const QRectF target(
            rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0, side, side);
        painter->drawPixmap(target, pm, QRectF(pm.rect()));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const int side = std::min(size.width(), size.height());
        return symbolPixmap(symbol_, colorFor(mode), side, scale);
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(symbol_, tint_); }
    QString key() const override { return QStringLiteral("orvanta-symbol"); }
    QString iconName() override { return symbol_; }

private:
    // Selected comes first and ignores the tint, so the symbol stays readable on the highlight. A
    // disabled tinted icon keeps its hue and has its opacity scaled: an alpha of 0.5 becomes 0.2.
    QColor colorFor(QIcon::Mode mode) const
    {
        const QPalette palette = QApplication::palette();
        if (mode == QIcon::Selected)
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        if (mode == QIcon::Disabled) {
            if (!tint_)
                return palette.color(QPalette::Disabled, QPalette::WindowText);
            QColor c = *tint_;
            c.setAlphaF(c.alphaF() * 0.4f);
            return c;
        }
        return tint_.value_or(palette.color(QPalette::Active, QPalette::WindowText));
    }

    QString symbol_;
    std::optional<QColor> tint_;
};

} // namespace

bool hasIcon(QStringView symbol)
{
    return resolve(symbol).icon != nullptr;
}

QString fallbackResourcePath()
{
    return QStringLiteral(":/icons/regular/circle-dashed.svg");
}

QString iconResourcePath(QStringView symbol)
{
    const Resolution r = resolve(symbol);
    if (!r.icon)
        return fallbackResourcePath();
    if (r.fill)
        return QStringLiteral(":/icons/fill/%1-fill.svg").arg(QLatin1String(r.icon));
    return QStringLiteral(":/icons/regular/%1.svg").arg(QLatin1String(r.icon));
}

QStringList knownSymbols()
{
    QStringList names;
    for (const auto& entry : detail::symbolTable())
        names << QString::fromLatin1(entry.symbol);
    return names;
}

namespace {

QPixmap renderedPixmap(QStringView symbol, const QColor& tint, int pixels, qreal dpr)
{
    QPixmap pixmap = QPixmap::fromImage(renderTinted(iconResourcePath(symbol), tint, pixels));
    // Without the ratio, a 32 pixel image made for a 16 unit symbol at ratio 2 would count as 32
    // units wide.
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

QPixmap pixmapOfPixels(QStringView symbol, const QColor& tint, int pixels, qreal dpr)
{
    static KeptPixmaps kept;
    // The ratio is part of the key although the pixel count already includes it: 16 at ratio 2 and
    // 32 at ratio 1 both need 32 pixels, but their pixmaps carry different ratios.
    return kept.get(symbol, tint.rgba(), pixels, dpr, [&] { return renderedPixmap(symbol, tint, pixels, dpr); });
}

} // namespace

QPixmap symbolPixmap(QStringView symbol, const QColor& tint, int size, qreal devicePixelRatio)
{
    if (size <= 0)
        return {};
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounded to whole pixels, at least one: size 15 at ratio 1.25 gives 18.75, hence 19.
    return pixmapOfPixels(symbol, tint, std::max(1, static_cast<int>(std::lround(size * dpr))), dpr);
}

void paintSymbol(QPainter& painter, const QRectF& rect, QStringView symbol, const QColor& tint)
{
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pm = pixmapOfPixels(symbol, tint, std::max(1, static_cast<int>(std::lround(side * dpr))), dpr);
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.save();
    // The side may be fractional while the pixmap has whole pixels: a side of 19.2 at ratio 1
    // draws a 19 pixel image slightly stretched, which smoothing keeps even. save and restore keep
    // the hint from leaking to the caller.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pm, QRectF(pm.rect()));
    painter.restore();
}

QIcon symbolIcon(QStringView symbol, const QColor& tint)
{
    return QIcon(new SymbolIconEngine(symbol.toString(), tint));
}

QIcon symbolIcon(QStringView symbol)
{
    return QIcon(new SymbolIconEngine(symbol.toString(), std::nullopt));
}

} // namespace orvanta::ui::icons
