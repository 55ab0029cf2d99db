#include "app/ui/theme/theme_style.h"

#include "app/ui/theme/activation_repaints.h"
#include "app/ui/theme/color_mix.h"
#include "app/ui/theme/contrast.h"
#include "app/ui/theme/control_colors.h"
#include "app/ui/widgets/text_line.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr qreal frameRadius = 2;
constexpr qreal ringRadius = 3;
constexpr int buttonLabelPadding = 12;

bool keyboardFocus(const QStyleOption* option)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_KeyboardFocusChange);
}

// Fusion's frames are one-pixel lines on the half pixel, inside the rectangle less its right and bottom
// edges; these lines lie exactly over them.
void strokeFrame(QPainter* painter, const QRect& rect, const QColor& color, qreal radius = frameRadius)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(0.5, 0.5);
    painter->setPen(QPen(color, 1));
    painter->setBrush(Qt::NoBrush);
    if (radius > 0)
        painter->drawRoundedRect(rect.adjusted(0, 0, -1, -1), radius, radius);
    else
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// Buttons and combo boxes show their focus around the whole control, not around the label.
bool ringsWholeControl(const QWidget* widget)
{
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget);
}

bool isFlat(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        return button->isFlat();
    return !qobject_cast<const QComboBox*>(widget);
}

QPalette::ColorGroup groupOf(const QStyleOption* option)
{
    if (!(option->state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (option->state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}

ButtonFace faceOf(const QStyleOption* option)
{
    if (!(option->state & QStyle::State_Enabled))
        return ButtonFace::normal;
    if (option->state & (QStyle::State_Sunken | QStyle::State_On))
        return ButtonFace::pressed;
    return (option->state & QStyle::State_MouseOver) ? ButtonFace::hovered : ButtonFace::normal;
}

// A rectangle's one-pixel outline as four filled rectangles.
void outline(QPainter* painter, const QRect& rect, const QColor& color)
{
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
    painter->fillRect(QRect(rect.left(), rect.top() + 1, 1, rect.height() - 2), color);
    painter->fillRect(QRect(rect.right(), rect.top() + 1, 1, rect.height() - 2), color);
}

// The groove and the handle of a scroll bar, in Fusion's colours but flat and opaque. Fusion shades them
// with gradients and translucent edges, which Qt's raster engine blends over every row through its thread
// pool while the main thread waits: a page with a scroll bar repainted noticeably slower.
void paintScrollBarTrack(const QStyle& style, const QStyleOptionSlider& bar, QPainter* painter, const QWidget* widget)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const QColor button = bar.palette.button().color();
    const QColor groove = flattened(button.darker(105), bar.palette.window().color());
    const QColor edge = flattened(withOpacity(bar.palette.window().color().darker(140), 180 / 255.0), groove);
    if (bar.subControls & QStyle::SC_ScrollBarGroove) {
        painter->fillRect(bar.rect, groove);
        painter->fillRect(horizontal ? QRect(bar.rect.left(), bar.rect.top(), bar.rect.width(), 1)
                                     : QRect(bar.rect.left(), bar.rect.top(), 1, bar.rect.height()),
            edge);
    }
    if (!(bar.subControls & QStyle::SC_ScrollBarSlider))
        return;
    const QRect slider = style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider, widget);
    if (!slider.isValid())
        return;
    QColor face = flattened(button.lighter(104), groove);
    if (bar.activeSubControls & QStyle::SC_ScrollBarSlider)
        face = (bar.state & QStyle::State_Sunken) ? face.darker(110) : face.darker(103);
    painter->fillRect(slider.adjusted(1, 1, -1, -1), face);
    outline(painter, slider, edge);
}

// Whether drawText would lay `text` out as the one line a kept line holds: no flag but the alignment (and
// mnemonics where there is no "&" for them to act on), nothing that breaks, tabs or picks a variant.
bool isPlainOneLine(int flags, const QString& text)
{
    const bool ampersand = text.contains(QLatin1Char('&'));
    int others = flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextSingleLine);
    if (!ampersand)
        others &= ~(Qt::TextShowMnemonic | Qt::TextHideMnemonic);
    if (others != 0)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x2028 || u == 0x2029 || u == 0x9c)
            return false;
    }
    return true;
}

} // namespace

ThemeStyle::ThemeStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("Fusion"));
}

void ThemeStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case PE_FrameFocusRect: {
        // Fusion's own is a faint wash; the shared ring replaces it.
        if (!(option->state & State_KeyboardFocusChange))
            return;
        QRect area = option->rect;
        if (ringsWholeControl(widget))
            area = widget->rect();
        QColor under;
        if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option))
            under = focus->backgroundColor;
        // A push button's or a combo box's ring lies on its face.
        if (!under.isValid() && ringsWholeControl(widget) && !isFlat(widget))
            under = buttonFaceColor(option->palette, groupOf(option), ButtonFace::normal);
        paintFocusRing(*painter, QRectF(area), ringRadius, option->palette, under);
        return;
    }
    case PE_IndicatorCheckBox:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        strokeFrame(painter, option->rect,
            keyboardFocus(option) ? focusRingColor(option->palette) : controlBoundaryColor(option->palette), 0);
        return;
    case PE_IndicatorRadioButton: {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const QRect rect = option->rect;
        // Fusion's circle, stroked two pixels wide inwards: a one-pixel circle is spread over two
        // half-covered pixels for most of its length and loses half its contrast.
        const QPointF centre = QPointF(rect.center()) + QPointF(1, 1);
        const qreal radius = (rect.width() + (rect.width() + 1) % 2) / 2.0 - 1 - 0.5;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(
            keyboardFocus(option) ? focusRingColor(option->palette) : controlBoundaryColor(option->palette), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(centre, radius, radius);
        painter->restore();
        return;
    }
    case PE_FrameLineEdit:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        strokeFrame(painter, option->rect, controlBoundaryColor(option->palette));
        // A field being typed in always shows it, however the focus came.
        if (option->state & State_HasFocus)
            paintFocusRing(*painter, QRectF(option->rect), ringRadius, option->palette);
        return;
    case PE_PanelButtonCommand: {
        // A plain face rather than Fusion's gradient, which lightens a dark button by up to a third: the
        // palette's texts are made readable on exactly these faces.
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        const bool flat = button && (button->features & QStyleOptionButton::Flat);
        const bool down = option->state & (State_Sunken | State_On);
        // Fusion shows a button's keyboard focus in the outline drawn here, not by a focus frame.
        if (flat && !down)
            return;
        const bool enabled = option->state & State_Enabled;
        const bool isDefault = button && (button->features & QStyleOptionButton::DefaultButton) && enabled;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, 0.5);
        painter->setPen(QPen(isDefault ? focusRingColor(option->palette) : controlBoundaryColor(option->palette), 1));
        painter->setBrush(buttonFaceColor(option->palette, groupOf(option), faceOf(option)));
        painter->drawRoundedRect(QRectF(option->rect.adjusted(0, 0, -1, -1)), frameRadius, frameRadius);
        painter->restore();
        if (keyboardFocus(option))
            paintFocusRing(*painter, QRectF(option->rect), ringRadius, option->palette,
                buttonFaceColor(option->palette, groupOf(option), faceOf(option)));
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
}

void ThemeStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton)
        return;
    // A flat push button has no face, so Fusion draws no focus on it at all.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button && (button->features & QStyleOptionButton::Flat) && !(option->state & (State_Sunken | State_On))
        && keyboardFocus(option))
        paintFocusRing(*painter, QRectF(option->rect), ringRadius, option->palette);
}

void ThemeStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    if (control == CC_ComboBox) {
        // A combo box that is not typed into is a button: the same plain face its text is made
        // readable on (Fusion shades its own, lighter one), the arrow, and the ring while it has the
        // keyboard focus.
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (combo && !combo->editable && combo->frame) {
            QStyleOptionButton face;
            face.QStyleOption::operator=(*combo);
            drawPrimitive(PE_PanelButtonCommand, &face, painter, widget);
            QStyleOption arrow(*combo);
            arrow.rect = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget).adjusted(2, 0, -2, 0);
            drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
            if (keyboardFocus(option))
                paintFocusRing(*painter, QRectF(option->rect), ringRadius, option->palette,
                    buttonFaceColor(option->palette, groupOf(option), faceOf(option)));
            return;
        }
    }
    if (control == CC_ScrollBar && !styleHint(SH_ScrollBar_Transient, option, widget)) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            paintScrollBarTrack(*this, *bar, painter, widget);
            // Fusion draws the arrow buttons, which are small.
            QStyleOptionSlider arrows(*bar);
            arrows.subControls &= SC_ScrollBarAddLine | SC_ScrollBarSubLine;
            if (arrows.subControls)
                QProxyStyle::drawComplexControl(control, &arrows, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_SpinBox)
        return;
    const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
    if (!spin || !spin->frame)
        return;
    strokeFrame(painter, option->rect, controlBoundaryColor(option->palette));
    if (option->state & State_HasFocus)
        paintFocusRing(*painter, QRectF(option->rect), ringRadius, option->palette);
}

QSize ThemeStyle::sizeFromContents(
    ContentsType type, const QStyleOption* option, const QSize& contents, const QWidget* widget) const
{
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    // Fusion leaves a long label four pixels from the edge of its button; a label keeps room either side.
    if (type == CT_PushButton)
        size.setWidth(std::max(size.width(), contents.width() + 2 * buttonLabelPadding));
    return size;
}

void lookUpClearButtonIcon()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        (void)QApplication::style()->standardIcon(QStyle::SP_LineEditClearButton);
}

void ThemeStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
    const QString& text, QPalette::ColorRole textRole) const
{
    if (text.isEmpty() || !isPlainOneLine(flags, text)) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    // The pen Fusion draws item texts with.
    const QPen saved = painter->pen();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), saved.widthF()));
    drawTextLine(*painter, QRectF(rect), Qt::Alignment(flags), text, Qt::ElideNone);
    painter->setPen(saved);
}

void installThemeStyle()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    installActivationRepaints();
    if (qobject_cast<ThemeStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new ThemeStyle);
}

} // namespace orvanta::ui
