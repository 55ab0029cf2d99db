// A category tile breaks its name into at most two lines for the width it is given, and breaks it
// again when its font changes.

#include "app/ui/editor/category_tile.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <cmath>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

TEST(CategoryTile, ItsLinesFollowTheWidthAndTheFont)
{
    CategoryTile tile(QStringLiteral("custom"), QStringLiteral("Spese mediche e farmaci per tutta la famiglia"),
        QStringLiteral("cross.case"), Qt::red);
    const QStringList wide = tile.shownLines(600);
    ASSERT_EQ(wide.size(), 1);
    EXPECT_EQ(wide.front(), tile.name());
    const QStringList narrow = tile.shownLines(140);
    ASSERT_EQ(narrow.size(), 2);
    EXPECT_TRUE(narrow.back().endsWith(QChar(0x2026)));
    EXPECT_EQ(tile.shownLines(600), wide);
    EXPECT_GT(tile.heightForWidth(140), tile.heightForWidth(600));

    // A larger font: the name no longer fits one line at the width that held it.
    QFont larger = tile.font();
    if (larger.pixelSize() > 0)
        larger.setPixelSize(larger.pixelSize() * 3);
    else
        larger.setPointSizeF(larger.pointSizeF() * 3);
    tile.setFont(larger);
    EXPECT_EQ(tile.shownLines(600).size(), 2);
    EXPECT_NE(tile.shownLines(140), narrow);
}

// At the width where a name just fits, it stands on one line; a pixel less, it wraps, and the tile
// grows by a line.
TEST(CategoryTile, ANameStandsOnOneLineExactlyWhileItFits)
{
    for (const QString& name : {QStringLiteral("Casa"), QStringLiteral("Spese mediche e farmaci"),
             QStringLiteral("Abbonamenti"), QStringLiteral("Viaggi all'estero")}) {
        SCOPED_TRACE(name.toStdString());
        CategoryTile tile(QStringLiteral("custom"), name, QStringLiteral("house"), Qt::blue);
        // The tile's padding, badge and spacing beside the name.
        const int beside
            = 2 * CategoryTile::horizontalPadding + static_cast<int>(CategoryTile::badgeSize) + CategoryTile::spacing;
        const int fits = static_cast<int>(std::ceil(QFontMetricsF(tile.font()).horizontalAdvance(name)));
        EXPECT_EQ(tile.shownLines(beside + fits), QStringList {name});
        const QStringList wrapped = tile.shownLines(beside + fits - 1);
        ASSERT_EQ(wrapped.size(), 2);
        if (name.contains(u' ')) {
            EXPECT_EQ(wrapped.join(u' '), name);
        }
        // The height follows the lines drawn.
        EXPECT_EQ(tile.heightForWidth(beside + fits), tile.heightForWidth(beside + fits + 200));
        EXPECT_GT(tile.heightForWidth(beside + fits - 1), tile.heightForWidth(beside + fits));
    }
}

} // namespace
