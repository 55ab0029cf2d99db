// Marks copied from a layer leave the very pixels the marks leave when a widget draws them itself:
// translucent fills, thin lines and borders over a busy backdrop, and text on an opaque patch, on the
// image formats windows paint on.

#include "app/ui/plot/mark_layer.h"
#include "app/ui/plot/plot_marks.h"
#include "app/ui/theme/card_background.h"
#include "tests/app/support/image_difference.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// The text case draws its layer over an opaque patchColour, which matches the canvas only while
// its area lies wholly on this patch. The patch covers x 40 to 190 and y 30 to 90, and the area 2
// pixels inside it covers 42 to 188 and 32 to 88. Moving the patch means moving the text
// rectangles too.
const QRect patch(40, 30, 150, 60);
const QColor patchColour(250, 248, 240);

// Paints a backdrop (a gradient, and an opaque patch), then the marks: itself, or copied from a layer
// of `area` drawn over `layerBackground`.
class Canvas : public QWidget {
public:
    Canvas(std::function<void(QPainter&)> marks, bool layered, QRect area, QColor layerBackground)
        : marks_(std::move(marks))
        , layered_(layered)
        , area_(area)
        , layerBackground_(layerBackground)
    {
        // The same size as the 240 × 120 area of the full cases, so their layer covers the widget
        // exactly. The test images take their size from here.
        resize(240, 120);
    }

    const plot::MarkLayer& layer() const { return layer_; }

protected:
    // The backdrop is painted first in both modes, so marks and copies are blended over the same
    // uneven pixels, and the way the marks arrive is the only difference.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(20, 90, 200));
        gradient.setColorAt(1, QColor(240, 200, 30));
        painter.fillRect(rect(), gradient);
        painter.fillRect(patch, patchColour);
        // The direct mode returns before the layer is touched, so its layer stays empty.
        if (!layered_) {
            marks_(painter);
            return;
        }
        // The layer is drawn during the first paint, when a painter for the real target exists,
        // and is kept: another paint of the same canvas would only copy it.
        if (layer_.isEmpty())
            layer_.draw(area_, painter, layerBackground_, marks_);
        layer_.copyTo(painter, rect());
    }

private:
    std::function<void(QPainter&)> marks_;
    bool layered_;
    QRect area_;
    QColor layerBackground_;
    plot::MarkLayer layer_;
};

// One set of marks with the layer to hold them. The area must take in whatever the marks touch:
// the border spans x 30.6 to 201.6 and y 20.3 to 100.3, and its area 30 to 203 and 20 to 102.
struct LayerCase {
    const char* name;
    std::function<void(QPainter&)> marks;
    QRect area;
    // Transparent where the marks must blend with the gradient at copying time, patchColour where
    // the layer lies on the plain patch.
    QColor background; // of the layer
};

// GoogleTest finds this overload through the namespace of the type and prints the name instead of
// the bytes of the struct.
void PrintTo(const LayerCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<LayerCase>& layerCases()
{
    static const std::vector<LayerCase> cases {
        {"faded rounded bars",
            [](QPainter& p) {
                // The painter's opacity fades the bars on top of their own colour, and is put back
                // to 1 afterwards so that nothing drawn later is faded. The bar edges fall inside
                // pixels, such as 20.3 and 20.3 + 17.45 = 37.75.
                p.setOpacity(0.4);
                plot::fillRoundedBar(p, QRectF(20.3, 10.6, 17.45, 95.2), 3, QColor(52, 168, 83));
                plot::fillRoundedBar(p, QRectF(60.7, 40.25, 17.45, 65.55), 3, QColor(224, 68, 58));
                p.setOpacity(1);
            },
            QRect(0, 0, 240, 120), Qt::transparent},
        {"thin lines",
            [](QPainter& p) {
                plot::drawGridLine(p, {4.5, 10.37}, {230.25, 10.37});
                p.setRenderHint(QPainter::Antialiasing);
                const QColor colours[] {{142, 142, 147, 90}, {235, 235, 245, 60}, {0, 0, 0, 26}, {38, 139, 210, 200}};
                // The lines fall at y 30.37, 51.67, 72.97 and 94.27, each at another fraction of a
                // pixel. The first three cross the patch, the last runs below it.
                for (int i = 0; i < 4; ++i) {
                    p.setPen(QPen(colours[i], plot::gridLineWidth));
                    p.drawLine(QPointF(4.5, 30.37 + 21.3 * i), QPointF(230.25, 30.37 + 21.3 * i));
                }
            },
            QRect(0, 0, 240, 120), Qt::transparent},
        {"a translucent band",
            [](QPainter& p) { plot::fillBand(p, QRectF(4, 8.4, 220, 100.3), 100.6, 37.7, QColor(142, 142, 147, 36)); },
            QRect(0, 0, 240, 120), Qt::transparent},
        {"a translucent border",
            [](QPainter& p) { strokeInside(p, QRectF(30.6, 20.3, 171, 80), 8, QColor(0, 0, 0, 26), 1); },
            QRect(30, 20, 173, 82), Qt::transparent},
        {"text and marks on the patch",
            [](QPainter& p) {
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setPointSizeF(10.5);
                p.setFont(font);
                p.setPen(QColor(60, 60, 67, 153));
                p.drawText(
                    QRectF(46.3, 34.7, 130, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("agosto 2025"));
                p.setPen(Qt::black);
                p.drawText(QRectF(46.3, 58.1, 130, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("1.300,00 €"));
                p.fillRect(QRectF(46.3, 56.2, 130, 1), QColor(0, 0, 0, 26));
            },
            patch.adjusted(2, 2, -2, -2), patchColour},
    };
    return cases;
}

class MarkLayerTest : public ::testing::TestWithParam<LayerCase> { };

TEST_P(MarkLayerTest, ACopyLeavesThePixelsOfTheMarksDrawn)
{
    const LayerCase& c = GetParam();
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        SCOPED_TRACE(format);
        // New canvases for each format, so the layer is drawn for this image and not kept from the
        // previous format.
        Canvas drawn(c.marks, false, c.area, c.background);
        Canvas copied(c.marks, true, c.area, c.background);
        // A new QImage holds undefined pixels. The opaque gradient covers the whole widget, so the
        // comparison sees only painted ones.
        QImage expected(drawn.size(), format);
        QImage actual(copied.size(), format);
        // As a window paints its widgets: under a clip of the part to repaint.
        drawn.render(&expected);
        copied.render(&actual);
        ASSERT_FALSE(copied.layer().isEmpty()) << "the marks were copied";
        EXPECT_EQ(actual, expected);
        // A third canvas without marks guards against a hollow success, where both images are
        // equal because neither shows any marks.
        EXPECT_NE(actual, [&] {
            QImage bare(copied.size(), format);
            Canvas([](QPainter&) {}, false, c.area, c.background).render(&bare);
            return bare;
        }()) << "the marks show";
    }
}

INSTANTIATE_TEST_SUITE_P(Plot, MarkLayerTest, ::testing::ValuesIn(layerCases()));

TEST(PlotMarkLayer, CopiesStandForDrawingOnlyAtWholePixelsOfAnImage)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    EXPECT_TRUE(plot::MarkLayer::targetOf(painter));
    // Translations add up: the offset is (3, 2) here and still whole, then 3.5 across after the
    // next one, which is refused.
    painter.translate(3, 2);
    EXPECT_TRUE(plot::MarkLayer::targetOf(painter));
    painter.translate(0.5, 0);
    EXPECT_FALSE(plot::MarkLayer::targetOf(painter)) << "half a pixel off";
    // Each reset clears the previous obstacle, so the next refusal can come only from the scale or
    // the opacity under test.
    painter.resetTransform();
    painter.scale(2, 2);
    EXPECT_FALSE(plot::MarkLayer::targetOf(painter)) << "two device pixels a point";
    painter.resetTransform();
    painter.setOpacity(0.5);
    EXPECT_FALSE(plot::MarkLayer::targetOf(painter));
    painter.end();

    // This painter has no transform or opacity, so the 16-bit format alone causes the refusal.
    QImage rgb16(20, 20, QImage::Format_RGB16);
    QPainter other(&rgb16);
    EXPECT_FALSE(plot::MarkLayer::targetOf(other));
}

// A vertical grid line leaves the pixels one line of the grid's pen leaves, however long it is and
// wherever it falls: drawn in pieces, no row is covered twice or missed.
TEST(GridLine, AVerticalLineCoversEachPixelAsOneLineWould)
{
    struct Case {
        const char* name;
        QPointF from;
        QPointF to;
        // The points are given before this transform: scaled twice, the line from 2.3 to 110.6
        // covers rows 4.6 to 221.2, still inside the 260 rows of the image.
        QTransform transform;
    };
    const Case cases[] = {
        {"short", {20.3, 10.6}, {20.3, 30.2}, {}},
        {"longer than the pieces", {40.75, 3.4}, {40.75, 231.9}, {}},
        {"drawn upwards", {60.5, 220.5}, {60.5, 8}, {}},
        {"on a whole column", {80, 0}, {80, 240}, {}},
        {"moved by a fraction", {100.1, 4.2}, {100.1, 200.8}, QTransform::fromTranslate(0.3, 0.45)},
        {"scaled twice", {30.4, 2.3}, {30.4, 110.6}, QTransform::fromScale(2, 2)},
        {"scaled by a fraction", {50.2, 5.5}, {50.2, 150.3}, QTransform::fromScale(1.25, 1.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage pieces(240, 260, QImage::Format_ARGB32_Premultiplied);
        pieces.fill(QColor(250, 248, 240));
        QImage whole = pieces;
        {
            QPainter painter(&pieces);
            painter.setTransform(c.transform);
            plot::drawGridLine(painter, c.from, c.to);
        }
        {
            QPainter painter(&whole);
            painter.setTransform(c.transform);
            // The reference line needs antialiasing switched on by hand, while drawGridLine is
            // called on a painter without the hint.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(plot::gridLineColor(), plot::gridLineWidth));
            painter.drawLine(c.from, c.to);
        }
        // Unlike the exact comparison of the layer test, a channel may differ by up to 2 here.
        EXPECT_LE(test::largestChannelDifference(pieces, whole), 2);
    }
}
} // namespace
