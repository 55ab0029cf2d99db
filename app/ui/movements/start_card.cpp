/*
 * Draws a card that acts as a single button, with a badge and two labels as its content. The
 * labels and badge let mouse events through, so the button logic of QAbstractButton sees the
 * clicks. Pointer entry and exit set a hover flag and ask for a repaint, and painting adds the
 * border from that flag and the focus ring from the widget's focus.
 */
#include "app/ui/movements/start_card.h"

#include "app/ui/theme/card_background.h"
#include "app/ui/theme/color_mix.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/plain_text.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr qreal cornerRadius = 12;
constexpr int cardMinimumHeight = 150;

} // namespace

StartCard::StartCard(
    const QString& symbol, const QColor& tint, const QString& title, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , tint_(tint)
    , badge_(new IconBadge(symbol, tint, 32))
{
    // The title and text live in child labels, not in the button's own text, so assistive tools
    // are given them here.
    setAccessibleName(title);
    setAccessibleDescription(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumHeight(cardMinimumHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* titleLabel = new PlainLabel(title, TextStyle::headline);
    auto* textLabel = new SecondaryLabel(text, TextStyle::callout);
    textLabel->setWordWrap(true);
    column->addWidget(badge_, 0, Qt::AlignLeft);
    column->addWidget(titleLabel);
    column->addWidget(textLabel);
    // Clicks on the content reach the card itself.
    for (QWidget* child : std::initializer_list<QWidget*> {badge_, titleLabel, textLabel})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StartCard::setTint(const QColor& tint)
{
    // The card and the badge hold separate copies of the tint: one colours the hover border, the
    // other the badge, so both are set.
    tint_ = tint;
    badge_->setTint(tint);
    update();
}

QColor StartCard::borderColor() const
{
    return hovered_ ? withOpacity(tint_, 0.6) : QColor(Qt::transparent);
}

void StartCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    paintCardBackground(painter, r, cornerRadius);
    if (hovered_)
        strokeInside(painter, r, cornerRadius, borderColor(), 1.5);
    // The ring is inset by 2 and its radius reduced from 12 to 10, which keeps its corners
    // concentric with the card's. It also clears the 1.5 wide hover border, so both can show
    // together.
    if (hasFocus())
        strokeInside(painter, r.adjusted(2, 2, -2, -2), cornerRadius - 2, palette().color(QPalette::Highlight), 2);
}

void StartCard::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    update();
}

void StartCard::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

void StartCard::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter run the card through click(), which emits the same signals as a mouse
    // click. Other keys, Space included, are left to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace orvanta::ui
