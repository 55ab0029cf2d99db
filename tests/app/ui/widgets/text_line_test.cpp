// A kept line leaves the very pixels QPainter::drawText leaves for one line of the same text, cut with
// "…" as QFontMetricsF::elidedText cuts it, in every place a list paints text: left, right and
// centred, in tall and short cells, on whole and half pixels; and it changes when the text, the font
// or the room changes.

#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/text_line.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

// Gives each call its own canvas with the same size, ground, hint and pen, so two results can
// differ only through what `paint` does. That is what lets the tests compare whole images pixel by
// pixel.
QImage drawn(const std::function<void(QPainter&)>& paint)
{
    QImage image(260, 48, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels; without the fill, two equal
    // paintings could compare as different.
    image.fill(QColor(250, 248, 240));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(30, 30, 40));
    paint(painter);
    return image;
}

// Where two images differ, for a failure's message.
std::string difference(const QImage& actual, const QImage& expected)
{
    // Grows from a null rectangle to the bounds of the differing pixels: if only (10,5) and (12,9)
    // differ, the message reads "10,5 3x5". The loops run over the size of `actual`, so both
    // images must be equally large, as those from drawn() are.
    QRect box;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    if (box.isNull())
        return "the same pixels";
    return "pixels differ in " + std::to_string(box.x()) + "," + std::to_string(box.y()) + " "
        + std::to_string(box.width()) + "x" + std::to_string(box.height());
}

// One cell of a list: `rect` is in fractional coordinates so that a case can start on half a
// pixel, and `what` names the case in a failure's trace.
struct Case {
    const char* what;
    QString text;
    QRectF rect;
    Qt::Alignment alignment;
    QFont font;
};

} // namespace

// Paints each case once with plain QPainter calls as the reference, then twice through
// drawTextLine, and asks for identical images.
TEST(TextLine, LeavesThePixelsDrawTextLeaves)
{
    const QFont body = QApplication::font();
    const QFont digits = withMonospacedDigits(body);
    const QFont caption = textStyleFont(TextStyle::caption, body);
    const QString longNote = QStringLiteral("PAGAMENTO POS 12/03 ESSELUNGA MILANO VIALE PIAVE CARTA *4821 EUR 45,20");
    const Case cases[] = {
        {"date on the left", QStringLiteral("12 mar"), {6, 0, 120, 30}, Qt::AlignLeft | Qt::AlignVCenter, digits},
        {"amount on the right", QStringLiteral("−1.234,56 €"), {6, 0, 200, 30}, Qt::AlignRight | Qt::AlignVCenter,
            digits},
        {"centred", QStringLiteral("Spesa"), {0, 0, 260, 48}, Qt::AlignHCenter | Qt::AlignVCenter, body},
        {"odd height", QStringLiteral("Conto corrente"), {3, 1, 200, 27}, Qt::AlignLeft | Qt::AlignVCenter, body},
        {"half pixel", QStringLiteral("Conto corrente"), {3.5, 0.5, 200, 30}, Qt::AlignLeft | Qt::AlignVCenter, body},
        {"top", QStringLiteral("Ristoranti"), {4, 2, 200, 40}, Qt::AlignLeft | Qt::AlignTop, caption},
        {"bottom", QStringLiteral("Ristoranti"), {4, 2, 200, 40}, Qt::AlignRight | Qt::AlignBottom, caption},
        {"cut", longNote, {6, 0, 180, 30}, Qt::AlignLeft | Qt::AlignVCenter, body},
        {"cut to nothing but …", longNote, {6, 0, 9, 30}, Qt::AlignLeft | Qt::AlignVCenter, body},
        {"line breaks", QStringLiteral("prima riga\nseconda"), {6, 0, 240, 30}, Qt::AlignLeft | Qt::AlignVCenter, body},
        {"markup stays text", QStringLiteral("<b>grassetto</b> &amp;"), {6, 0, 240, 30},
            Qt::AlignLeft | Qt::AlignVCenter, body},
        {"right to left", QStringLiteral("مرحبا بالعالم"), {6, 0, 240, 30}, Qt::AlignRight | Qt::AlignVCenter, body},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage expected = drawn([&](QPainter& painter) {
            painter.setFont(c.font);
            QString line = c.text;
            // A break counts as a space, so the reference for "prima riga\nseconda" is the single
            // line "prima riga seconda", replaced before the text is measured and cut.
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // The cut depends on the cell's width alone: the same long note is cut to 180 in one
            // case and to 9 in another.
            painter.drawText(c.rect, static_cast<int>(c.alignment) | Qt::TextSingleLine,
                QFontMetricsF(painter.font()).elidedText(line, Qt::ElideRight, c.rect.width()));
        });
        // Twice: the second draws from the kept line.
        for (int pass = 0; pass < 2; ++pass) {
            const QImage actual = drawn([&](QPainter& painter) {
                painter.setFont(c.font);
                drawTextLine(painter, c.rect, c.alignment, c.text);
            });
            // The message is built only when the comparison fails, so the pixel scan costs nothing
            // on a pass.
            EXPECT_TRUE(actual == expected) << "pass " << pass << ": " << difference(actual, expected);
        }
    }
}

TEST(TextLine, MeasuresAsTheFontMetricsDo)
{
    const QFont body = QApplication::font();
    QFont bold = body;
    bold.setBold(true);
    for (const QFont& font : {body, bold, withMonospacedDigits(body)}) {
        // The two spaces at the end must count towards the width, and a null string must measure
        // as the metrics do.
        for (const QString& text : {QStringLiteral("Conto corrente"), QStringLiteral("1.234,56 €"),
                 QStringLiteral("spazio in fondo  "), QString()}) {
            EXPECT_DOUBLE_EQ(textLineWidth(font, text), QFontMetricsF(font).horizontalAdvance(text))
                << text.toStdString();
        }
    }
}

TEST(TextLine, KeepsOneLinePerTextAndFont)
{
    const QFont body = QApplication::font();
    QFont bold = body;
    bold.setBold(true);
    const QString text = QStringLiteral("Ristoranti e bar, una riga che si ripete");
    // The count covers lines kept by whatever ran earlier in the process, so the checks below look
    // at the growth from here, not at a total.
    const int before = keptTextLines();
    // Three paintings in two fonts make six draws but only two distinct lines, so the count may
    // rise by two. The 400 wide room runs past the 260 wide image: the image's edge clips the
    // text, while the cut follows the room.
    for (int paint = 0; paint < 3; ++paint) {
        drawn([&](QPainter& painter) {
            painter.setFont(body);
            drawTextLine(painter, {0, 0, 400, 30}, Qt::AlignLeft | Qt::AlignVCenter, text);
            painter.setFont(bold);
            drawTextLine(painter, {0, 0, 400, 30}, Qt::AlignLeft | Qt::AlignVCenter, text);
        });
    }
    EXPECT_EQ(keptTextLines(), before + 2);

    // Narrower, the cut line is kept beside the whole one, and drawn as cut.
    const QImage narrow = drawn([&](QPainter& painter) {
        painter.setFont(body);
        drawTextLine(painter, {0, 0, 90, 30}, Qt::AlignLeft | Qt::AlignVCenter, text);
    });
    // One more than before: had the cut line taken the whole one's place, the count would have
    // stayed at two.
    EXPECT_EQ(keptTextLines(), before + 3);
    const QImage whole = drawn([&](QPainter& painter) {
        painter.setFont(body);
        drawTextLine(painter, {0, 0, 400, 30}, Qt::AlignLeft | Qt::AlignVCenter, text);
    });
    EXPECT_NE(narrow, whole);
    // Both lines start at x = 0 in the same font, so their first 40 pixels must agree; the "…"
    // comes further right, within the 90 wide room.
    EXPECT_EQ(whole.copy(0, 0, 40, 30), narrow.copy(0, 0, 40, 30)) << "the cut line starts as the whole one";
}
