#include "app/ui/editor/category_tile.h"

#include "app/ui/theme/card_background.h"
#include "app/ui/theme/color_mix.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/category_badge.h"
#include "app/ui/widgets/plain_text.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanta::ui {

namespace {

// A name's width on one line in a font, measured once in the program's life: the editor makes a tile
// for every category each time it opens, and the same names come back in the same font.
qreal lineAdvance(const QFont& font, const QString& text)
{
    static QHash<QString, QHash<QString, qreal>> measured;
    QHash<QString, qreal>& ofFont = measured[font.key()];
    const auto known = ofFont.constFind(text);
    if (known != ofFont.cend())
        return *known;
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    ofFont.insert(text, advance);
    return advance;
}

} // namespace

CategoryTile::CategoryTile(
    const QString& categoryID, const QString& name, const QString& symbol, const QColor& tint, QWidget* parent)
    : QAbstractButton(parent)
    , categoryID_(categoryID)
    , name_(name)
    , symbol_(symbol)
    , tint_(tint)
{
    setObjectName(QStringLiteral("category-") + categoryID);
    setCheckable(true);
    // One of a group: screen readers name it a radio button.
    setAutoExclusive(true);
    setText(name);
    setAccessibleName(name);
    setPlainToolTip(this, name);
    // A tile of the grid already has it from the grid.
    if (const QFont callout = textStyleFont(TextStyle::callout); font() != callout)
        setFont(callout);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAttribute(Qt::WA_Hover);
}

void CategoryTile::setTint(const QColor& tint)
{
    if (tint_ == tint)
        return;
    tint_ = tint;
    update();
}

QColor CategoryTile::fillColor() const
{
    return isChecked() ? withOpacity(tint_, selectedOpacity) : withOpacity(secondaryTextColor(), idleOpacity);
}

QColor CategoryTile::borderColor() const
{
    return isChecked() ? tint_ : QColor(Qt::transparent);
}

int CategoryTile::textWidth(int width) const
{
    return std::max(1, width - 2 * horizontalPadding - static_cast<int>(badgeSize) - spacing);
}

qreal CategoryTile::plainNameAdvance() const
{
    if (nameAdvance_ < 0) {
        const bool plain = name_ == name_.trimmed() && std::none_of(name_.begin(), name_.end(), [](QChar c) {
            return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        });
        nameAdvance_ = plain ? lineAdvance(font(), name_) : std::numeric_limits<qreal>::max();
    }
    return nameAdvance_;
}

QStringList CategoryTile::shownLines(int width) const
{
    if (width != linesWidth_) {
        lines_ = layOutLines(width);
        linesWidth_ = width;
    }
    return lines_;
}

QStringList CategoryTile::layOutLines(int width) const
{
    const QFontMetrics metrics(font());
    const int available = textWidth(width);
    // A name that fits is its own line, without laying it out for this width.
    if (plainNameAdvance() <= available)
        return {name_};
    QTextLayout layout(name_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(available);
        if (lines.size() == 1) {
            // The second line takes the rest of the name, cut at the end.
            lines.append(metrics.elidedText(name_.mid(line.textStart()).simplified(), Qt::ElideRight, available));
            break;
        }
        lines.append(name_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

QSize CategoryTile::sizeHint() const
{
    const int width = 132;
    return {width, heightForWidth(width)};
}

QSize CategoryTile::minimumSizeHint() const
{
    return {static_cast<int>(badgeSize) + 2 * horizontalPadding + spacing + fontMetrics().averageCharWidth() * 4,
        heightForWidth(132)};
}

int CategoryTile::heightForWidth(int width) const
{
    // A plain name that does not fit one line wraps, and a tile shows two lines at most: the count
    // needs no layout, which a form asks of every tile at several widths.
    const int lines = plainNameAdvance() < std::numeric_limits<qreal>::max()
        ? (plainNameAdvance() <= textWidth(width) ? 1 : 2)
        : static_cast<int>(shownLines(width).size());
    const int textHeight = lines * QFontMetrics(font()).lineSpacing();
    return std::max(textHeight, static_cast<int>(std::ceil(badgeSize))) + 2 * verticalPadding;
}

void CategoryTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect());
    painter.setPen(Qt::NoPen);
    QColor fill = fillColor();
    if (!isChecked() && underMouse())
        fill = withOpacity(secondaryTextColor(), idleOpacity * 2);
    painter.setBrush(fill);
    painter.drawPath(roundedRectPath(face, cornerRadius));
    if (isChecked())
        strokeInside(painter, face, cornerRadius, borderColor(), borderWidth);
    if (hasFocus()) {
        // The keyboard's place: a ring in the accent, inside the border.
        strokeInside(painter, face.adjusted(2, 2, -2, -2), cornerRadius - 2, themePalette().accent.color(), 2);
    }

    const QRectF badge(horizontalPadding, (height() - badgeSize) / 2, badgeSize, badgeSize);
    CategoryBadge::paintBadge(painter, badge, symbol_, tint_);

    const QStringList lines = shownLines(width());
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.lineSpacing();
    const int blockHeight = static_cast<int>(lines.size()) * lineHeight;
    const int left = horizontalPadding + static_cast<int>(badgeSize) + spacing;
    int y = (height() - blockHeight) / 2;
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    for (const QString& line : lines) {
        painter.drawText(QRect(left, y, textWidth(width()), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

bool CategoryTile::isNameCut() const
{
    return shownLines(width()).join(QLatin1Char(' ')).simplified() != name_.simplified();
}

void CategoryTile::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    // The pointer reads a cut name in the tooltip; the keyboard gets the same tooltip on arriving.
    // After the focus change has run its course, which hides any tooltip shown.
    if (event->reason() != Qt::MouseFocusReason && isNameCut())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus())
                    QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
            },
            Qt::QueuedConnection);
}

void CategoryTile::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    if (QToolTip::isVisible() && QToolTip::text() == toolTip())
        QToolTip::hideText();
}

void CategoryTile::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        nameAdvance_ = -1;
        linesWidth_ = -1;
    }
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
    QAbstractButton::changeEvent(event);
}

} // namespace orvanta::ui
