#pragma once
// Symbols: the names the book and the screens use for icons ("cart", "house.fill", …) drawn with the
// vendored Phosphor icons, tinted, at any size. A name is only ever a key of a fixed table: it never
// becomes a path. An unknown name draws the fallback icon.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

class QPainter;
class QRectF;

namespace orvanta::ui::icons {

namespace detail {
struct SymbolMapping {
    const char* symbol; // the symbol name without ".fill"
    const char* icon; // the Phosphor icon's name
};
const std::vector<SymbolMapping>& symbolTable();
} // namespace detail

// Whether the name (with or without ".fill") has an icon of its own.
bool hasIcon(QStringView symbol);
// The resource drawn for the name: its icon in the regular or fill weight, or the fallback.
QString iconResourcePath(QStringView symbol);
QString fallbackResourcePath();
// Every symbol name of the table (without ".fill").
QStringList knownSymbols();

// The square a symbol of the given font size is drawn in: the icons leave a margin inside their square,
// so they take a little more room than the font size to look as large as a glyph of that size.
inline qreal symbolBox(qreal pointSize)
{
    return pointSize * 1.2;
}

// Draws the symbol tinted, as large as fits square and centred in `rect`.
void paintSymbol(QPainter& painter, const QRectF& rect, QStringView symbol, const QColor& tint);
// The symbol tinted, `size` logical pixels square at the device pixel ratio; cached.
QPixmap symbolPixmap(QStringView symbol, const QColor& tint, int size, qreal devicePixelRatio = 1.0);

// An icon for buttons, menus and labels, drawn at whatever size asked. Without a tint it takes the
// text colour of the theme in force when painted (and the disabled or selected text colours in those
// modes), so it follows theme changes.
QIcon symbolIcon(QStringView symbol, const QColor& tint);
QIcon symbolIcon(QStringView symbol);

} // namespace orvanta::ui::icons
