#include "app/ui/widgets/menu_button.h"

#include "app/ui/theme/control_colors.h"
#include "app/ui/widgets/plain_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPolygonF>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

namespace {

constexpr int arrowBox = 10;
// What the style leaves between a tool button's icon and its text; the arrow stands as far after the label.
constexpr int iconGap = 4;
constexpr int arrowGap = iconGap;
constexpr qreal focusRadius = 4;

QString withoutMnemonics(QString text)
{
    // "&&" is a literal ampersand, a single "&" marks the next letter.
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text.at(i) == QLatin1Char('&'))
            continue;
        plain.append(text.at(i));
    }
    return plain;
}

class MenuButtonAccessible : public QAccessibleWidget {
public:
    explicit MenuButtonAccessible(MenuButton* button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu)
    { }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && button()->accessibleName().isEmpty())
            return button()->spokenName();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = button()->menu() && button()->menu()->isVisible();
        state.pressed = button()->isDown();
        return state;
    }

    int childCount() const override { return button()->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && button()->menu() ? QAccessible::queryAccessibleInterface(button()->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && button()->menu() && child->object() == button()->menu() ? 0 : -1;
    }

    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    void doAction(const QString& name) override
    {
        if (!button()->isEnabled() || (name != pressAction() && name != showMenuAction()))
            return;
        // On the next turn of the loop: the caller on the bus gets its answer before the menu is up.
        QMetaObject::invokeMethod(
            button(), [b = button()] { b->popUpMenu(true); }, Qt::QueuedConnection);
    }

private:
    MenuButton* button() const { return static_cast<MenuButton*>(widget()); }
};

QAccessibleInterface* menuButtonFactory(const QString&, QObject* object)
{
    if (auto* button = qobject_cast<MenuButton*>(object))
        return new MenuButtonAccessible(button);
    return nullptr;
}

void notifyName(QWidget* widget)
{
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace

MenuButton::MenuButton(QWidget* parent)
    : QToolButton(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(menuButtonFactory);
        return true;
    }();
    (void)installed;
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

MenuButton::MenuButton(const QString& text, QMenu* menu, QWidget* parent)
    : MenuButton(parent)
{
    setText(text);
    setMenu(menu);
}

void MenuButton::setMenu(QMenu* menu)
{
    if (watched_)
        disconnect(watched_, nullptr, this, nullptr);
    watched_ = menu;
    if (menu) {
        if (menu->parent() != this)
            menu->setParent(this, menu->windowFlags());
        // An entry triggered through the accessibility bus does not close the menu by itself.
        connect(menu, &QMenu::triggered, this, [menu] {
            if (menu->isVisible())
                menu->hide();
        });
        connect(menu, &QMenu::aboutToShow, this, [this] {
            QAccessible::State changed;
            changed.expanded = true;
            QAccessibleStateChangeEvent event(this, changed);
            QAccessible::updateAccessibility(&event);
        });
        connect(menu, &QMenu::aboutToHide, this, [this] {
            setDown(false);
            QAccessible::State changed;
            changed.expanded = true;
            QAccessibleStateChangeEvent event(this, changed);
            QAccessible::updateAccessibility(&event);
        });
    }
    QToolButton::setMenu(menu);
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

void MenuButton::setPlainText(const QString& text)
{
    QString escaped = text;
    setText(escaped.replace(QLatin1Char('&'), QStringLiteral("&&")));
    notifyName(this);
}

QString MenuButton::plainText() const
{
    return withoutMnemonics(text());
}

void MenuButton::setCaption(const QString& caption)
{
    caption_ = caption;
    notifyName(this);
}

QString MenuButton::spokenName() const
{
    const QString value = plainText();
    if (caption_.isEmpty())
        return value;
    if (value.isEmpty())
        return caption_;
    return caption_ + QStringLiteral(": ") + value;
}

void MenuButton::popUpMenu(bool chooseFirst)
{
    QMenu* shown = menu();
    if (!shown || !isEnabled() || shown->isVisible())
        return;
    setDown(true);
    // A press on the button while the menu is up only closes it; it must not open it again.
    shown->setNoReplayFor(this);
    shown->popup(mapToGlobal(QPoint(0, height())));
    if (!chooseFirst)
        return;
    for (QAction* entry : shown->actions())
        if (entry->isVisible() && entry->isEnabled() && !entry->isSeparator()) {
            shown->setActiveAction(entry);
            break;
        }
}

int MenuButton::arrowSpace() const
{
    return arrowGap + arrowBox;
}

QStyleOptionToolButton MenuButton::styleOption() const
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return option;
}

// The width `text` takes as drawn: the shaped line's, in whole pixels (a rounded advance can be a pixel
// short of it, and the style cuts a text wider than its room).
int MenuButton::textWidth(const QString& text) const
{
    return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(withoutMnemonics(text))));
}

// How wide the label's icon and text are drawn, the text as given. The icon is at the size the style
// draws it: in a toolbar, the toolbar's, not the button's own.
int MenuButton::contentWidth(const QString& text) const
{
    const QStyleOptionToolButton option = styleOption();
    const int iconWidth = option.icon.isNull() ? 0 : option.iconSize.width();
    switch (option.toolButtonStyle) {
    case Qt::ToolButtonIconOnly:
        return iconWidth;
    case Qt::ToolButtonTextBesideIcon:
        return (iconWidth ? iconWidth + iconGap : 0) + textWidth(text);
    default:
        return textWidth(text);
    }
}

// The room each side of the label: the style's padding around a tool button's contents and, beside a
// text, the space QToolButton leaves either side of it.
int MenuButton::sidePadding() const
{
    const QStyleOptionToolButton option = styleOption();
    const int around = style()->sizeFromContents(QStyle::CT_ToolButton, &option, QSize(0, 0), this).width();
    const int space = option.toolButtonStyle == Qt::ToolButtonIconOnly ? 0 : fontMetrics().horizontalAdvance(QLatin1Char(' '));
    return around / 2 + space;
}

QRect MenuButton::labelRect() const
{
    const QStyleOptionToolButton option = styleOption();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    // The label at its own width with the arrow right after it, the pair centred in a wider button and
    // the padding outside the pair.
    const int padding = sidePadding();
    const int room = std::max(0, width() - 2 * padding - arrowSpace());
    const int labelWidth = std::min(contentWidth(text()), room);
    const int left = std::max(0, (width() - labelWidth - arrowSpace()) / 2);
    return QRect(left, frame, labelWidth, std::max(0, height() - 2 * frame));
}

QString MenuButton::shownText() const
{
    if (styleOption().toolButtonStyle == Qt::ToolButtonIconOnly)
        return text();
    const QString whole = text();
    const int room = labelRect().width();
    if (contentWidth(whole) <= room)
        return whole;
    const int iconRoom = contentWidth(QString());
    return fontMetrics().elidedText(whole, Qt::ElideRight, std::max(room - iconRoom, 0), Qt::TextShowMnemonic);
}

QSize MenuButton::sizeHint() const
{
    // The whole label, its padding and the arrow; the height is the style's.
    return {2 * sidePadding() + contentWidth(text()) + arrowSpace(), QToolButton::sizeHint().height()};
}

QSize MenuButton::minimumSizeHint() const
{
    // Long values may be cut down to a few letters; the arrow and the icon always fit.
    QSize hint = sizeHint();
    const int text = textWidth(plainText());
    const int few = textWidth(QStringLiteral("Mmm…"));
    if (styleOption().toolButtonStyle != Qt::ToolButtonIconOnly && text > few)
        hint.rwidth() -= text - few;
    return hint;
}

// The icon and the text in the label's room, the text as shownText cut it: the style's own label would
// cut it again, in the middle, whenever its margins leave less than the text's rounded advance.
void MenuButton::paintLabel(QStylePainter& painter, const QStyleOptionToolButton& option) const
{
    const QRect room = labelRect();
    if (option.toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
        QStyleOptionToolButton label = option;
        label.rect = room;
        label.text = shownText();
        painter.drawControl(QStyle::CE_ToolButtonLabel, label);
        return;
    }
    const bool withIcon = !option.icon.isNull() && option.toolButtonStyle != Qt::ToolButtonTextOnly;
    const bool withText = option.toolButtonStyle != Qt::ToolButtonIconOnly && !option.text.isEmpty();
    QRect textRoom = room;
    if (withIcon) {
        const QIcon::Mode mode = !(option.state & QStyle::State_Enabled) ? QIcon::Disabled
            : (option.state & QStyle::State_MouseOver) && (option.state & QStyle::State_AutoRaise)
            ? QIcon::Active
            : QIcon::Normal;
        const QIcon::State state = (option.state & QStyle::State_On) ? QIcon::On : QIcon::Off;
        const QPixmap pixmap = option.icon.pixmap(option.iconSize, devicePixelRatio(), mode, state);
        const QRect iconRoom
            = withText ? QRect(room.left(), room.top(), std::min(option.iconSize.width(), room.width()), room.height())
                       : room;
        style()->drawItemPixmap(&painter, iconRoom, Qt::AlignCenter, pixmap);
        textRoom.setLeft(iconRoom.right() + 1 + iconGap);
    }
    if (!withText || textRoom.width() <= 0)
        return;
    int flags = Qt::TextShowMnemonic | (withIcon ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    painter.setFont(option.font);
    style()->drawItemText(&painter, textRoom, flags, option.palette, isEnabled(), shownText(), QPalette::ButtonText);
}

void MenuButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features &= ~(
        QStyleOptionToolButton::HasMenu | QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::PopupDelay);
    option.state &= ~QStyle::State_HasFocus;
    // The style draws the face alone; label, arrow and focus are placed here, side by side.
    QStyleOptionToolButton face = option;
    face.text.clear();
    face.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, face);

    paintLabel(painter, option);

    // The style's arrow is a translucent ink; this one is the label's own colour, so it reads as well.
    const QRect room = labelRect();
    const QRectF box(room.left() + room.width() + arrowGap, room.center().y() - arrowBox / 2.0 + 1, arrowBox, arrowBox);
    const QRectF triangle(box.left() + 1, box.center().y() - 2.5, box.width() - 2, 5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawPolygon(
        QPolygonF {triangle.topLeft(), triangle.topRight(), QPointF(triangle.center().x(), triangle.bottom())});

    // The ring lies on the face as much as on the window around it.
    if (showsFocusRing(this)) {
        const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
            : (option.state & QStyle::State_Active)     ? QPalette::Active
                                                        : QPalette::Inactive;
        const ButtonFace shown = isDown() ? ButtonFace::pressed
            : (option.state & QStyle::State_MouseOver) ? ButtonFace::hovered
                                                       : ButtonFace::normal;
        paintFocusRing(painter, QRectF(rect()), focusRadius, palette(), buttonFaceColor(palette(), group, shown));
    }
}

void MenuButton::keyPressEvent(QKeyEvent* event)
{
    const bool opens = (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)
        ? (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
            || event->key() == Qt::Key_F4)
        : (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_Down);
    if (opens && menu()) {
        if (!event->isAutoRepeat())
            popUpMenu(true);
        event->accept();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void MenuButton::mousePressEvent(QMouseEvent* event)
{
    // QToolButton would run the menu's own loop inside the press; the menu pops up and the press returns.
    // A press while it is up closes it.
    if (event->button() == Qt::LeftButton && menu() && rect().contains(event->position().toPoint())) {
        if (menu()->isVisible())
            menu()->hide();
        else
            popUpMenu(false);
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void MenuButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The press did all a click does; the button stays down while its menu is up.
    if (event->button() == Qt::LeftButton && menu()) {
        event->accept();
        return;
    }
    QToolButton::mouseReleaseEvent(event);
}

void MenuButton::keyReleaseEvent(QKeyEvent* event)
{
    // The press opened the menu already; a released Space must not click the button again.
    if (event->key() == Qt::Key_Space && menu()) {
        event->accept();
        return;
    }
    QToolButton::keyReleaseEvent(event);
}

bool MenuButton::event(QEvent* event)
{
    // An elided text shows whole in the tooltip, before any help the button has.
    if (event->type() == QEvent::ToolTip && isElided()) {
        QString tip = plainText();
        if (!toolTip().isEmpty())
            tip += QLatin1Char('\n') + QTextDocumentFragment::fromHtml(toolTip()).toPlainText();
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), plainToolTip(tip), this);
        return true;
    }
    return QToolButton::event(event);
}

void MenuButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
}

} // namespace orvanta::ui
