/*
 * Renders the shared badges, block headers, notice banners and plain-text helpers, then checks
 * geometry, pixels, text formats and what accessibility reports. Inner parts are reached by object
 * name through the small lookups at the top. Tests that measure positions render the widget first,
 * since its layout places the children only then. The expected positions are sums of margins,
 * badge side and gaps. The last test needs no widget: it paints the same badge along two paths and
 * compares the images.
 */
#include "app/ui/theme/named_colors.h"
#include "app/ui/widgets/block_header.h"
#include "app/ui/widgets/card_frame.h"
#include "app/ui/widgets/category_badge.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/notice_banner.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/support/app_test_support.h"
#include "tests/app/support/image_difference.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// The object name is a contract with the header: findChild gives null when no child has both this
// type and this name, and callers dereference the result at once.
QWidget* badgeOf(const BlockHeader& header)
{
    return header.findChild<IconBadge*>(QStringLiteral("blockBadge"));
}

QWidget* badgeOf(const NoticeBanner& banner)
{
    return banner.findChild<IconBadge*>(QStringLiteral("noticeBadge"));
}

// findChild is const yet hands out a mutable child, so a const owner is enough. The name is read
// as Latin-1, so keep it to plain ASCII.
QLabel* labelOf(const QWidget& owner, const char* name)
{
    return owner.findChild<QLabel*>(QLatin1String(name));
}

QLabel* titleOf(const BlockHeader& header)
{
    return labelOf(header, "blockTitle");
}

QLabel* subtitleOf(const BlockHeader& header)
{
    return labelOf(header, "blockSubtitle");
}

QLabel* messageOf(const NoticeBanner& banner)
{
    return labelOf(banner, "noticeMessage");
}

TEST(IconBadge, SizesFollowTheBadgeSide)
{
    IconBadge badge(QStringLiteral("cart"), namedColor(NamedColor::blue), 26);
    EXPECT_EQ(badge.size(), QSize(26, 26));
    // The symbol takes 0.52 of the side and the corner radius 0.27: 26 × 0.52 = 13.52 and 26 ×
    // 0.27 = 7.02. The double comparison forgives the last bits of rounding.
    EXPECT_DOUBLE_EQ(IconBadge::symbolSize(26), 13.52);
    EXPECT_DOUBLE_EQ(IconBadge::cornerRadius(26), 7.02);

    IconBadge large(QStringLiteral("tray.full.fill"), namedColor(NamedColor::blue), 64);
    EXPECT_EQ(large.size(), QSize(64, 64));
    // The new size must hold at once, with no show or layout pass between the setter and the
    // check.
    large.setBadgeSize(30);
    EXPECT_EQ(large.size(), QSize(30, 30));
}

TEST(IconBadge, DrawsAWhiteSymbolOnATintedRoundedSquare)
{
    // The appearance is named outright, so the colour drawn and the colour expected are one fixed
    // value.
    const QColor tint = namedColor(NamedColor::red, Appearance::light);
    IconBadge badge(QStringLiteral("minus"), tint, 64);
    const QImage image = test::renderWidget(badge);
    ASSERT_EQ(image.size(), QSize(64, 64));
    // Rounded corners leave the corner clear; the bottom edge's middle is the tint; the centre holds
    // the white symbol.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    // Row 62 is one above the last row, which keeps the sample off the outermost edge, and column
    // 32 lies midway between the two rounded corners.
    const QColor bottomMiddle = image.pixelColor(32, 62);
    EXPECT_NEAR(bottomMiddle.red(), tint.red(), 8);
    EXPECT_NEAR(bottomMiddle.green(), tint.green(), 8);
    EXPECT_NEAR(bottomMiddle.blue(), tint.blue(), 8);
    // The minus is a bar through the middle, so the centre pixel falls on the symbol. Taking the
    // lowest channel demands near white: (255, 245, 200) gives 200 and fails, though two channels
    // are bright.
    const QColor centre = image.pixelColor(32, 32);
    EXPECT_GE(std::min({centre.red(), centre.green(), centre.blue()}), 240) << centre.name().toStdString();
}

TEST(CategoryBadge, SizesAndPaleCircle)
{
    const QColor tint = namedColor(NamedColor::purple, Appearance::light);
    CategoryBadge badge(QStringLiteral("cart"), tint, 30);
    EXPECT_EQ(badge.size(), QSize(30, 30));
    // Half the side here, 30 × 0.5 = 15, against 0.52 for IconBadge.
    EXPECT_DOUBLE_EQ(CategoryBadge::symbolSize(30), 15.0);

    // With 8-bit alpha, 14% is stored as about 36 of 255, or 0.141. The tolerance of 0.02 is about
    // five such steps, room for rounding and the soft edge.
    const QImage image = test::renderWidget(badge);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    // Just inside the circle's edge: the tint at 14%.
    EXPECT_NEAR(image.pixelColor(15, 1).alphaF(), 0.14, 0.02);
}

TEST(BlockHeader, WithoutSymbolTheTitleLeadsAndWithoutSubtitleItIsOneLine)
{
    BlockHeader header(QStringLiteral("Entrate e uscite"));
    test::renderWidget(header, 400);
    // isVisibleTo asks whether the child would show if the header did, so the answer doesn't
    // depend on the header being on screen.
    EXPECT_FALSE(badgeOf(header)->isVisibleTo(&header));
    EXPECT_FALSE(subtitleOf(header)->isVisibleTo(&header));
    EXPECT_EQ(titleOf(header)->geometry().left(), 0);
    // Equal heights mean that the hidden badge and subtitle leave no spacing behind and that the
    // header adds no margin of its own.
    EXPECT_EQ(header.height(), titleOf(header)->sizeHint().height());
}

TEST(BlockHeader, BadgeTitleSubtitleAndTrailingContent)
{
    auto* trailing = new QPushButton(QStringLiteral("Dettagli"));
    BlockHeader header(QStringLiteral("Per categoria"), QStringLiteral("Ultimi 12 mesi"),
        QStringLiteral("chart.pie.fill"), namedColor(NamedColor::purple), trailing);
    // QRect::right() is left + width - 1, so in a header 500 wide the last column is 499.
    test::renderWidget(header, 500);
    ASSERT_TRUE(badgeOf(header)->isVisibleTo(&header));
    EXPECT_EQ(badgeOf(header)->size(), QSize(26, 26));
    EXPECT_EQ(badgeOf(header)->geometry().left(), 0);
    // The badge's 26 plus a gap of 10 puts the title at 36.
    EXPECT_EQ(titleOf(header)->geometry().left(), 26 + 10);
    // bottom() is the title's last row, so one more is the first free row. A larger gap passes as
    // well.
    EXPECT_GE(subtitleOf(header)->geometry().top(), titleOf(header)->geometry().bottom() + 1);
    // The trailing content sits at the right end.
    EXPECT_EQ(trailing->geometry().right(), 499);

    // Clearing the symbol must remove its gap too: after the second render the title moves from 36
    // to 0, not to 10.
    header.setSymbol(std::nullopt);
    header.setSubtitle(std::nullopt);
    test::renderWidget(header, 500);
    EXPECT_EQ(titleOf(header)->geometry().left(), 0);
}

TEST(NoticeBanner, TakesTheFullWidthWithActionsAtTheTrailingEdge)
{
    NoticeBanner banner(QStringLiteral("exclamationmark.triangle.fill"), namedColor(NamedColor::orange),
        QStringLiteral("Budget superato: Svago (+3,00 €)"));
    auto* button = new QPushButton(QStringLiteral("Vedi i budget"));
    banner.addAction(button);
    test::renderWidget(banner, 640);
    EXPECT_EQ(badgeOf(banner)->size(), QSize(26, 26));
    EXPECT_EQ(badgeOf(banner)->geometry().left(), 14);
    // With a side margin of 14, the last column of the button is 640 - 14 - 1 = 625.
    EXPECT_EQ(button->geometry().right(), 640 - 14 - 1);
    // Margin 14, badge 26 and gap 12 start the message at 52. It then stretches until 12 free
    // columns remain before the button, whatever width the button's text needs.
    EXPECT_EQ(messageOf(banner)->geometry().left(), 14 + 26 + 12);
    EXPECT_EQ(messageOf(banner)->geometry().right(), button->geometry().left() - 12 - 1);
    // Just a lower bound, because a taller button or message may push the badge further down.
    EXPECT_GE(badgeOf(banner)->geometry().top(), 10);
}

TEST(PlainText, TextsFromTheBookAreNeverMarkup)
{
    const QString hostile = QStringLiteral("<b>grassetto</b> & <img src=x> <a href='http://x'>link</a>");
    NoticeBanner banner(QStringLiteral("info.circle"), namedColor(NamedColor::blue), hostile);
    // QLabel's default format is AutoText, which guesses from the content and would render these
    // tags, so the format has to be set explicitly.
    EXPECT_EQ(messageOf(banner)->textFormat(), Qt::PlainText);
    BlockHeader header(hostile, hostile, std::nullopt);
    EXPECT_EQ(titleOf(header)->textFormat(), Qt::PlainText);
    EXPECT_EQ(subtitleOf(header)->textFormat(), Qt::PlainText);
    // The text is stored unescaped: a plain-text label would show entities such as &amp;
    // literally.
    EXPECT_EQ(titleOf(header)->text(), hostile);

    // An escaped tooltip reads back as the very text.
    const QString tip = plainToolTip(hostile);
    // A tooltip has no text format to set and Qt guesses from the string, so the text must be
    // escaped. Parsing it as HTML shows what the reader would see.
    QTextDocument document;
    document.setHtml(tip);
    EXPECT_EQ(document.toPlainText(), hostile);
    // Empty must stay empty: Qt shows no tooltip for an empty string, while empty markup would
    // still count as one.
    EXPECT_TRUE(plainToolTip(QString()).isEmpty());
}

// Screen readers hear the texts of banners and headers and pass over their badges.
TEST(Accessibility, SharedWidgetsNameThemselvesFromTheirTextsAndHideBadges)
{
    NoticeBanner banner(QStringLiteral("exclamationmark.triangle.fill"), namedColor(NamedColor::orange),
        QStringLiteral("Budget superato: Svago"));
    EXPECT_EQ(banner.accessibleName(), QStringLiteral("Budget superato: Svago"));
    // The setters have to refresh the accessible texts as well, not just the constructor.
    banner.setMessage(QStringLiteral("Saldo basso"));
    EXPECT_EQ(banner.accessibleName(), QStringLiteral("Saldo basso"));

    BlockHeader header(
        QStringLiteral("Per categoria"), QStringLiteral("Ultimi 12 mesi"), QStringLiteral("chart.pie.fill"));
    EXPECT_EQ(header.accessibleName(), QStringLiteral("Per categoria"));
    EXPECT_EQ(header.accessibleDescription(), QStringLiteral("Ultimi 12 mesi"));
    header.setTitle(QStringLiteral("Avvisi"));
    header.setSubtitle(std::nullopt);
    EXPECT_EQ(header.accessibleName(), QStringLiteral("Avvisi"));
    EXPECT_EQ(header.accessibleDescription(), QString());

    IconBadge icon(QStringLiteral("cart"), namedColor(NamedColor::blue));
    CategoryBadge category(QStringLiteral("cart"), namedColor(NamedColor::blue));
    for (QWidget* badge :
        {static_cast<QWidget*>(&icon), static_cast<QWidget*>(&category), badgeOf(banner), badgeOf(header)}) {
        // Qt caches and owns this interface, so the test must not delete it.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(badge);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::NoRole);
        EXPECT_TRUE(face->state().invisible);
        EXPECT_FALSE(face->state().focusable);
    }
    // A plain label is heard by its text.
    PlainLabel label(QStringLiteral("Saldo"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&label)->text(QAccessible::Name), QStringLiteral("Saldo"));
}

// Badges copied from one drawn before leave the pixels drawing them leaves, wherever they fall within a
// pixel, and each symbol, tint and size keeps its own.
TEST(IconBadge, AKeptBadgePaintsAsDrawingItWould)
{
    // The square is in the painter's coordinates and the whole-pixel move comes on top: (4, 6)
    // moved by (17, 9) lands at (21, 15). The first three cases change just the tint or the symbol
    // in one same square, so a mix-up between kept badges would show.
    struct Case {
        const char* symbol;
        NamedColor tint;
        QRectF square;
        QPoint moved;
    };
    const Case cases[] = {
        {"cart", NamedColor::blue, QRectF(10, 10, 26, 26), {}},
        {"cart", NamedColor::red, QRectF(10, 10, 26, 26), {}},
        {"tray.full.fill", NamedColor::blue, QRectF(10, 10, 26, 26), {}},
        {"cart", NamedColor::blue, QRectF(50.5, 12.25, 26, 26), {}},
        {"cart", NamedColor::blue, QRectF(4, 6, 22.4, 22.4), {17, 9}},
        {"cart", NamedColor::green, QRectF(0.75, 0.5, 40, 40), {30, 40}},
    };
    // By the second pass every case has been painted once, so badges kept from the first pass are
    // tested too.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            SCOPED_TRACE(
                std::string(c.symbol) + " at " + std::to_string(c.square.x()) + " pass " + std::to_string(pass));
            // An opaque, tinted background makes the blended edges count in the comparison. It is
            // filled before the copy, so both images start equal.
            QImage kept(120, 100, QImage::Format_ARGB32_Premultiplied);
            kept.fill(QColor(236, 232, 220));
            QImage drawn = kept;
            {
                QPainter painter(&kept);
                painter.translate(c.moved);
                IconBadge::paint(painter, c.square, QString::fromLatin1(c.symbol), namedColor(c.tint));
            }
            {
                // A move this small shifts no pixel, but leaves whole pixels: the badge is drawn anew.
                QPainter painter(&drawn);
                // QPointF is needed here, since QPoint would drop the fraction.
                painter.translate(QPointF(c.moved) + QPointF(1e-9, 0));
                IconBadge::paint(painter, c.square, QString::fromLatin1(c.symbol), namedColor(c.tint));
            }
            // Two steps of 255 are allowed for rounding when blending.
            EXPECT_LE(test::largestChannelDifference(kept, drawn), 2);
        }
}
} // namespace
