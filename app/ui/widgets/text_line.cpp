/*
 * Draws single lines of text from layouts kept between paints, so a text repeated in the same font
 * and direction is not shaped again. drawTextLine() looks up the full line first; if that is too
 * wide it looks up the shortened text, which is then kept as a line of its own. textLineWidth()
 * measures through the same store. The store is one static object without a lock, so the calls
 * belong on a single thread.
 */
#include "app/ui/widgets/text_line.h"

#include <QFontMetricsF>
#include <QHashFunctions>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace orvanta::ui {

namespace {

// Enough for every cell of several screens of rows; past it the kept lines start over. A line of a long
// statement note holds a few KiB of glyphs: even lines of long notes alone stay under about 15 MiB.
constexpr std::size_t keptLinesLimit = 2048;

// Everything that changes the shaping of a line must be in here. The colour is left out because
// the layout draws with the painter's pen.
struct LineKey {
    QString text;
    QFont font;
    Qt::LayoutDirection direction = Qt::LeftToRight;

    bool operator==(const LineKey& other) const = default;
};

// The width is compared exactly, so 120 and 120.5 make two entries, and resizing a column adds one
// for each width a shortened text is drawn at.
struct ElisionKey {
    LineKey line;
    Qt::TextElideMode mode = Qt::ElideRight;
    qreal width = 0;

    bool operator==(const ElisionKey& other) const = default;
};

// Hashes the same fields that equality compares, so equal keys always meet. The hash of the line
// serves as the seed for the mode and width.
struct KeyHash {
    std::size_t operator()(const LineKey& key) const noexcept
    {
        return qHashMulti(0, key.text, key.font, static_cast<int>(key.direction));
    }
    std::size_t operator()(const ElisionKey& key) const noexcept
    {
        return qHashMulti((*this)(key.line), static_cast<int>(key.mode), key.width);
    }
};

// A line laid out as QPainter::drawText lays out a single line: the shaped glyphs stay in the layout.
struct ShapedLine {
    QTextLayout layout;
    qreal width = 0;
    qreal height = 0;
};

class KeptLines {
public:
    // The reference lasts until a later call finds the limit reached and clears the map, so it
    // must not be held across another lookup.
    const ShapedLine& line(const LineKey& key)
    {
        if (const auto found = lines_.find(key); found != lines_.end())
            return *found->second;
        if (lines_.size() >= keptLinesLimit)
            lines_.clear();
        auto shaped = std::make_unique<ShapedLine>();
        QString text = key.text;
        // "a\nb" is laid out as "a b", while the map keeps the raw text as key, so the next lookup
        // still matches.
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        shaped->layout.setText(text);
        shaped->layout.setFont(key.font);
        QTextOption option;
        option.setTextDirection(key.direction);
        option.setWrapMode(QTextOption::NoWrap);
        shaped->layout.setTextOption(option);
        // Without this, endLayout() would drop the shaped glyphs and each draw would shape the
        // text again.
        shaped->layout.setCacheEnabled(true);
        shaped->layout.beginLayout();
        QTextLine line = shaped->layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(0x01000000);
            line.setPosition(QPointF(0, 0));
            shaped->width = line.horizontalAdvance();
            // drawText centres the line's ascent and descent, not its height rounded up.
            shaped->height = line.ascent() + line.descent();
        }
        shaped->layout.endLayout();
        return *lines_.emplace(key, std::move(shaped)).first->second;
    }

    const QString& elided(const ElisionKey& key)
    {
        if (const auto found = elisions_.find(key); found != elisions_.end())
            return found->second;
        if (elisions_.size() >= keptLinesLimit)
            elisions_.clear();
        QString text = key.line.text;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return elisions_.emplace(key, QFontMetricsF(key.line.font).elidedText(text, key.mode, key.width)).first->second;
    }

    int size() const { return static_cast<int>(lines_.size()); }

private:
    // The layouts sit behind pointers because a QTextLayout can be neither copied nor moved.
    std::unordered_map<LineKey, std::unique_ptr<ShapedLine>, KeyHash> lines_;
    std::unordered_map<ElisionKey, QString, KeyHash> elisions_;
};

KeptLines& keptLines()
{
    static KeptLines lines;
    return lines;
}

} // namespace

void drawTextLine(
    QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text, Qt::TextElideMode mode)
{
    if (text.isEmpty())
        return;
    KeptLines& kept = keptLines();
    LineKey key {text, painter.font(), painter.layoutDirection()};
    const ShapedLine* shaped = &kept.line(key);
    if (shaped->width > rect.width() && mode != Qt::ElideNone) {
        key.text = kept.elided({key, mode, rect.width()});
        if (key.text.isEmpty())
            return;
        // This lookup may clear the store and destroy the first layout, so the old pointer is
        // replaced and not used again.
        shaped = &kept.line(key);
    }
    // In a right-to-left painter AlignLeft becomes AlignRight, unless AlignAbsolute is set.
    const Qt::Alignment horizontal = QStyle::visualAlignment(painter.layoutDirection(), alignment);
    qreal x = rect.left();
    if (horizontal & Qt::AlignRight)
        x = rect.right() - shaped->width;
    else if (horizontal & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - shaped->width) / 2;
    qreal y = rect.top();
    if (alignment & Qt::AlignBottom)
        y = rect.bottom() - shaped->height;
    else if (alignment & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - shaped->height) / 2;
    // As drawText, nothing is drawn outside the rectangle.
    const bool overflows = shaped->width > rect.width() || shaped->height > rect.height();
    if (overflows) {
        painter.save();
        // Intersecting keeps the clip the caller already set; saving and restoring is done only
        // for lines that overflow.
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    shaped->layout.draw(&painter, QPointF(x, y));
    if (overflows)
        painter.restore();
}

qreal textLineWidth(const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    // Shares its entry with drawing in a left-to-right painter; a right-to-left one keeps a second
    // entry for the same text.
    return keptLines().line({text, font, Qt::LeftToRight}).width;
}

int keptTextLines()
{
    // Counts laid out lines, shortened ones included, but not the entries of the elision map.
    return keptLines().size();
}

} // namespace orvanta::ui
