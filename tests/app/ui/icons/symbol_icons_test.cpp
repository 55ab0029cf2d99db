/*
 * Checks that symbol names used by the core and the screens turn into drawable icons. Names are
 * gathered into one list, and each is followed from the lookup through its Qt resource path to a
 * rendered pixmap whose pixels are counted. Other tests pin the lookup rules: the ".fill" suffix
 * picks the second weight, and a name outside the table gets one fallback path. The last ones
 * cover tinting, size, the pixmap cache and painting through QIcon.
 */
#include "app/ui/icons/symbol_icons.h"
#include "core/account.h"
#include "core/transaction_category.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// Symbols the screens name, besides the core's lists: goal and asset editors, sidebar pages, toolbars,
// menus, banners, alerts, empty states and row buttons.
const char* const screenSymbols[] = {
    // goal editor
    "star",
    "airplane",
    "car",
    "house",
    "gift",
    "graduationcap",
    "laptopcomputer",
    "bicycle",
    "heart",
    "umbrella",
    "pawprint",
    "camera",
    "gamecontroller",
    "sparkles",
    "banknote",
    "leaf",
    "target",
    "tag",
    // asset editor
    "building.2",
    "chart.line.uptrend.xyaxis",
    "bitcoinsign.circle",
    "sailboat",
    "paintpalette",
    // sidebar pages
    "list.bullet",
    "chart.pie.fill",
    "gauge.with.dots.needle.67percent",
    "tag.fill",
    "building.columns.fill",
    "arrow.triangle.2.circlepath",
    "wand.and.stars",
    "briefcase.fill",
    "magnifyingglass",
    "line.3.horizontal.decrease",
    "calendar.badge.clock",
    "bell.badge.fill",
    "person.2.fill",
    "slider.horizontal.3",
    // everything else the screens name
    "house.fill",
    "person.crop.circle",
    "person.crop.circle.fill",
    "minus.circle",
    "exclamationmark.triangle.fill",
    "xmark.octagon",
    "person.badge.plus",
    "checkmark.circle.fill",
    "tray.full.fill",
    "square.and.arrow.down",
    "repeat.circle",
    "person.2",
    "exclamationmark.triangle",
    "exclamationmark.circle.fill",
    "doc.on.doc",
    "checkmark.seal.fill",
    "arrow.down.right.circle.fill",
    "arrow.clockwise",
    "square.stack.3d.up",
    "square.and.arrow.up.on.square",
    "square.and.arrow.up",
    "plus.rectangle.on.rectangle",
    "plus.arrow.trianglehead.clockwise",
    "person.fill",
    "line.3.horizontal.decrease.circle",
    "info.circle",
    "folder.badge.plus",
    "externaldrive.badge.timemachine",
    "clock.badge.exclamationmark",
    "chevron.right",
    "chevron.left",
    "chevron.up",
    "chevron.down",
    "checkmark.circle",
    "chart.bar.fill",
    "bell.slash",
    "arrowtriangle.up.fill",
    "arrowtriangle.down.fill",
    "arrow.up.right",
    "arrow.up.circle.fill",
    "arrow.up.arrow.down.square",
    "arrow.right",
    "arrow.down.left",
    "gearshape",
    "pencil",
    "trash",
    "plus",
    "minus",
    "eye",
    "doc",
    "paperclip",
    "questionmark",
    "calendar",
    "clock",
    "circle",
};

// Joins the core's category and account symbols with the screen list above. Duplicates stay in, so
// the size counts entries rather than distinct names, and a name found in two lists is checked
// twice.
QStringList everyNamedSymbol()
{
    QStringList names;
    for (const auto& category : TransactionCategory::defaults())
        names << QString::fromStdString(category.symbol);
    // The transfer category and the main account are added by separate calls, so their symbols are
    // covered whether or not the lists around them hold them too.
    names << QString::fromStdString(TransactionCategory::transfer().symbol);
    for (const auto& symbol : TransactionCategory::symbols())
        names << QString::fromStdString(symbol);
    for (const auto& symbol : Account::symbols())
        names << QString::fromStdString(symbol);
    names << QString::fromStdString(Account::main().symbol);
    for (const char* symbol : screenSymbols)
        names << QString::fromLatin1(symbol);
    return names;
}

TEST(SymbolIcons, EveryNamedSymbolResolvesToARealIcon)
{
    const QStringList names = everyNamedSymbol();
    // Guards the loop below: with an empty or badly shortened list it would pass having checked
    // little or nothing.
    ASSERT_GT(names.size(), 150);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(icons::hasIcon(name));
        const QString path = icons::iconResourcePath(name);
        // An unknown name also gets a path, the fallback's, so the existence check on its own
        // could not tell a mapped symbol from a missing one.
        EXPECT_NE(path, icons::fallbackResourcePath());
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        const QImage image = icons::symbolPixmap(name, Qt::black, 24).toImage();
        // Counts pixels with any alpha, soft edges included. An icon that exists but renders to
        // nothing leaves the count at 0 and fails the limit of 12.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        EXPECT_GT(inked, 12);
    }
}

TEST(SymbolIcons, EveryTableEntryHasBothWeights)
{
    for (const QString& name : icons::knownSymbols()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(QFile::exists(icons::iconResourcePath(name)));
        // The suffix is added to the base name, so a symbol must have its fill drawing even if no
        // screen asks for that weight yet.
        EXPECT_TRUE(QFile::exists(icons::iconResourcePath(name + QStringLiteral(".fill"))));
    }
    EXPECT_TRUE(QFile::exists(icons::fallbackResourcePath()));
}

TEST(SymbolIcons, FillSuffixChoosesTheFillWeight)
{
    // The weight shows twice in the path: "house" gives regular/house.svg, while "house.fill"
    // changes both the folder and the file name, to fill/house-fill.svg.
    EXPECT_EQ(icons::iconResourcePath(QStringLiteral("house")), QStringLiteral(":/icons/regular/house.svg"));
    EXPECT_EQ(icons::iconResourcePath(QStringLiteral("house.fill")), QStringLiteral(":/icons/fill/house-fill.svg"));
}

TEST(SymbolIcons, UnknownNamesAndPathLikeNamesGetTheFallback)
{
    // Near misses that must not match: a bare suffix, a doubled one, another letter case, and the
    // icon's own file name or path. Names are looked up whole and never used as a path.
    for (const char* name : {"", "nome.sconosciuto", ".fill", "fill", "house.fill.fill", "House", "../../etc/passwd",
             "regular/house", "house.svg", ":/icons/regular/house.svg", "/usr/share/icons/x.svg", "house-fill"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(icons::hasIcon(QString::fromLatin1(name)));
        EXPECT_EQ(icons::iconResourcePath(QString::fromLatin1(name)), icons::fallbackResourcePath());
        // An unknown name still yields a pixmap, so a caller has something to draw.
        EXPECT_FALSE(icons::symbolPixmap(QString::fromLatin1(name), Qt::red, 16).isNull());
    }
}

TEST(SymbolIcons, RenderedTintedAtTheAskedSize)
{
    const QColor tint(200, 30, 90);
    const QPixmap pixmap = icons::symbolPixmap(QStringLiteral("cart"), tint, 40, 2.0);
    // Size is in logical pixels and the ratio scales it: 40 at 2.0 gives 80 by 80 device pixels.
    EXPECT_EQ(pixmap.size(), QSize(80, 80));
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), 2.0);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Compares fully opaque pixels only. Antialiased edges are partly transparent, and
            // their colour can shift by rounding when alpha is multiplied in and out.
            if (c.alpha() == 255) {
                ++opaque;
                EXPECT_EQ(c.rgb(), tint.rgb());
            }
        }
    }
    // Makes sure the colour comparison above ran on a real number of pixels and not on an empty
    // image.
    EXPECT_GT(opaque, 100);
    // The cache answers the same pixmap again.
    EXPECT_EQ(icons::symbolPixmap(QStringLiteral("cart"), tint, 40, 2.0).cacheKey(), pixmap.cacheKey());
    // Another tint, size or symbol is its own pixmap, not the one kept.
    EXPECT_NE(icons::symbolPixmap(QStringLiteral("cart"), Qt::blue, 40, 2.0).cacheKey(), pixmap.cacheKey());
    EXPECT_EQ(icons::symbolPixmap(QStringLiteral("cart"), tint, 20, 2.0).size(), QSize(40, 40));
    EXPECT_NE(icons::symbolPixmap(QStringLiteral("house"), tint, 40, 2.0).cacheKey(), pixmap.cacheKey());
}

TEST(SymbolIcons, IconsDrawAtAnySize)
{
    const QIcon icon = icons::symbolIcon(QStringLiteral("gearshape"), Qt::darkGreen);
    for (int size : {12, 16, 22, 48}) {
        // QIcon may return a pixmap smaller than the one asked for, so equal sizes show that the
        // icon is drawn for each size.
        const QPixmap pm = icon.pixmap(size, size);
        EXPECT_EQ(pm.size(), QSize(size, size)) << size;
    }
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Clearing it means that alpha found later comes from
    // the icon.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icons::symbolIcon(QStringLiteral("gearshape")).paint(&painter, image.rect());
    painter.end();
    bool inked = false;
    for (int y = 0; y < 32 && !inked; ++y)
        for (int x = 0; x < 32 && !inked; ++x)
            inked = image.pixelColor(x, y).alpha() > 0;
    EXPECT_TRUE(inked);
}

} // namespace
