/*
 * Draws tinted badges and builds a notice card and a title row around them. The two badge kinds
 * share one stored symbol, tint and side; the setters store the new value and ask for a repaint,
 * and the gradient, pale fill and symbol box are worked out again in paintEvent. The banner and
 * the header each own an icon badge as a child and pass tint changes on to it. Optional parts of
 * the header are hidden rather than removed, so its setters can bring them back without rebuilding
 * the row.
 */
#include "app/ui/design/design_system.h"

#include "app/ui/colors/named_colors.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/card_background.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace orvanta::ui {

namespace {

// Rounds up so that a fractional badge still fits its widget: 26.5 gives 27. A negative size gives
// 0.
int sideOf(qreal size)
{
    return std::max(0, static_cast<int>(std::ceil(size)));
}

QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

// Moves each channel from a towards b by the share t, so 0 gives a and 1 gives b. The alpha is a's
// alone. A red of 0.5 mixed with white at 0.18 becomes 0.5 + 0.5 * 0.18 = 0.59.
QColor mixed(const QColor& a, const QColor& b, qreal t)
{
    auto lerp = [t](float x, float y) { return x + (y - x) * static_cast<float>(t); };
    return QColor::fromRgbF(
        lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()), a.alphaF());
}

// The square a badge draws in: centred in the widget.
QRectF badgeRect(const QWidget* widget, qreal size)
{
    // Taken as a QRectF because the centre of an integer QRect is rounded to a whole pixel. For a
    // 27-wide widget the centre is 13.5, and a 26.5 badge starts at 0.25.
    const QRectF r(widget->rect());
    return QRectF(r.center().x() - size / 2, r.center().y() - size / 2, size, size);
}

} // namespace

SymbolBadge::SymbolBadge(const QString& symbol, const QColor& tint, qreal size, QWidget* parent)
    : QWidget(parent)
    , symbol_(symbol)
    , tint_(tint)
    , size_(size)
{
    // A fixed size keeps layouts from stretching the badge, and without a focus policy it is no
    // stop when tabbing.
    setFixedSize(sideOf(size_), sideOf(size_));
    setFocusPolicy(Qt::NoFocus);
}

void SymbolBadge::setSymbol(const QString& symbol)
{
    symbol_ = symbol;
    update();
}

void SymbolBadge::setTint(const QColor& tint)
{
    tint_ = tint;
    update();
}

void SymbolBadge::setBadgeSize(qreal size)
{
    size_ = size;
    setFixedSize(sideOf(size_), sideOf(size_));
    // Needed even though the widget was resized above: going from 25.2 to 25.8 leaves the side at
    // 26, so no resize would trigger the repaint.
    update();
}

QSize SymbolBadge::sizeHint() const
{
    return {sideOf(size_), sideOf(size_)};
}

IconBadge::IconBadge(const QString& symbol, const QColor& tint, qreal size, QWidget* parent)
    : SymbolBadge(symbol, tint, size, parent)
{ }

void IconBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square = badgeRect(this, size_);
    // The tint's gradient: a touch lighter at the top, the tint itself at the bottom.
    QLinearGradient gradient(square.topLeft(), square.bottomLeft());
    gradient.setColorAt(0, mixed(tint_, Qt::white, 0.18));
    gradient.setColorAt(1, tint_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    // At a side of 26 the corner radius is 7.02 and the symbol size 13.52. symbolBox turns that
    // size into the side of the box, which is then centred on the square.
    painter.drawPath(roundedRectPath(square, cornerRadius(size_)));
    const qreal symbol = icons::symbolBox(symbolSize(size_));
    icons::paintSymbol(painter,
        QRectF(square.center().x() - symbol / 2, square.center().y() - symbol / 2, symbol, symbol), symbol_, Qt::white);
}

CategoryBadge::CategoryBadge(const QString& symbol, const QColor& tint, qreal size, QWidget* parent)
    : SymbolBadge(symbol, tint, size, parent)
{ }

void CategoryBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square = badgeRect(this, size_);
    painter.setPen(Qt::NoPen);
    // Only the circle is made pale. The symbol below is drawn in the tint itself, so it stands out
    // from its own background.
    painter.setBrush(withOpacity(tint_, backgroundOpacity));
    painter.drawEllipse(square);
    const qreal symbol = icons::symbolBox(symbolSize(size_));
    icons::paintSymbol(painter,
        QRectF(square.center().x() - symbol / 2, square.center().y() - symbol / 2, symbol, symbol), symbol_, tint_);
}

NoticeBanner::NoticeBanner(const QString& symbol, const QColor& tint, const QString& message, QWidget* parent)
    : QWidget(parent)
    , tint_(tint)
    , badge_(new IconBadge(symbol, tint, 26, this))
    , message_(new PlainLabel(message, TextStyle::callout, this))
    , actions_(new QHBoxLayout)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    message_->setWordWrap(true);
    message_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    actions_->setContentsMargins(0, 0, 0, 0);
    actions_->setSpacing(8);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    // The message has the row's only stretch, so it takes the spare width and the actions stay at
    // the end.
    row->addWidget(message_, 1, Qt::AlignVCenter);
    // The actions layout was created without a parent. Adding it here gives it to the row, which
    // is why widgets passed to addAction later become children of the banner.
    row->addLayout(actions_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void NoticeBanner::addAction(QWidget* action)
{
    actions_->addWidget(action, 0, Qt::AlignVCenter);
}

void NoticeBanner::setMessage(const QString& message)
{
    message_->setText(message);
}

// The tint is held twice, here for the card and in the badge for its square, so both must change
// together.
void NoticeBanner::setTint(const QColor& tint)
{
    tint_ = tint;
    badge_->setTint(tint);
    update();
}

void NoticeBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(tint_, 0.08));
    painter.drawPath(roundedRectPath(r, 10));
    // The edge follows the same rectangle and radius as the fill, at 0.25 of the tint against
    // 0.08, so it reads as a darker rim of the same colour.
    strokeInside(painter, r, 10, withOpacity(tint_, 0.25), 1);
}

QColor BlockHeader::defaultTint()
{
    return namedColor(NamedColor::blue);
}

BlockHeader::BlockHeader(const QString& title, QWidget* parent)
    : BlockHeader(title, std::nullopt, std::nullopt, defaultTint(), nullptr, parent)
{ }

// The badge and the subtitle are created even when absent and then hidden. A hidden widget takes
// no room in a Qt layout, so the title closes up to the edge.
BlockHeader::BlockHeader(const QString& title, const std::optional<QString>& subtitle,
    const std::optional<QString>& symbol, const QColor& tint, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , row_(new QHBoxLayout(this))
    , badge_(new IconBadge(symbol.value_or(QString()), tint, 26, this))
    , title_(new PlainLabel(title, TextStyle::headline, this))
    , subtitle_(new SecondaryLabel(subtitle.value_or(QString()), TextStyle::subheadline, this))
{
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row_->addWidget(badge_, 0, Qt::AlignVCenter);
    row_->addLayout(texts);
    // The spacer keeps at least 12 points, with the row's spacing on both of its sides, before the trailing
    // content and pushes it to the end (Qt gives spacer items no spacing of their own).
    row_->addSpacing(10 + 12);
    row_->addStretch(1);
    badge_->setVisible(symbol.has_value());
    subtitle_->setVisible(subtitle.has_value());
    // Comes last because setTrailing appends to the row: the content has to land after the stretch
    // to sit at the end.
    setTrailing(trailing);
}

void BlockHeader::setTitle(const QString& title)
{
    title_->setText(title);
}

void BlockHeader::setSubtitle(const std::optional<QString>& subtitle)
{
    subtitle_->setText(subtitle.value_or(QString()));
    // Presence decides visibility, not length: nullopt hides the label, while an empty string
    // leaves it shown. setSymbol treats the badge the same way.
    subtitle_->setVisible(subtitle.has_value());
}

void BlockHeader::setSymbol(const std::optional<QString>& symbol)
{
    badge_->setSymbol(symbol.value_or(QString()));
    badge_->setVisible(symbol.has_value());
}

void BlockHeader::setTint(const QColor& tint)
{
    badge_->setTint(tint);
}

// Null clears the trailing content. The old widget is deleted at once, not on the next event loop
// pass, so pointers to it end with this call.
void BlockHeader::setTrailing(QWidget* trailing)
{
    if (trailing_) {
        row_->removeWidget(trailing_);
        delete trailing_;
    }
    trailing_ = trailing;
    if (trailing_)
        row_->addWidget(trailing_, 0, Qt::AlignVCenter);
}

} // namespace orvanta::ui
