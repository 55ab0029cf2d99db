/*
 * Builds a row of mutually exclusive segment buttons and keeps everything around them in step. No
 * index is stored: the checked button is the choice. A click, an arrow key or a program call ends
 * in checking a button, whose toggled signal then moves the tab stop, rewrites the accessible
 * description, repaints the control and reports the new index. Arrow keys and focus changes arrive
 * through an event filter on the buttons. The track, dividers and focus ring are painted here,
 * beneath the buttons' own faces.
 */
#include "app/ui/widgets/segmented_control.h"

#include "app/ui/theme/card_background.h"
#include "app/ui/theme/control_colors.h"
#include "app/ui/widgets/segment_button.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace orvanta::ui {

namespace {

constexpr int inset = 2;
// The segments' corner radius of 5 plus the inset of 2, so the two curves run parallel.
constexpr qreal trackRadius = 7;

} // namespace

SegmentedControl::SegmentedControl(const std::vector<Segment>& segments, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(0);
    int widest = 0;
    for (const Segment& segment : segments) {
        auto* button = new SegmentButton(segment.text, this);
        button->setObjectName(segment.key);
        button->installEventFilter(this);
        widest = std::max(widest, button->sizeHint().width());
        // Moving the choice toggles two buttons, the one left and the one taken. Both refresh the
        // control, but the signal goes out for the newly checked one alone, so one change is
        // reported once.
        connect(button, &SegmentButton::toggled, this, [this, button](bool checked) {
            updateTabStop();
            describeChoice();
            update();
            if (!checked)
                return;
            const auto at = std::find(buttons_.begin(), buttons_.end(), button);
            Q_EMIT currentIndexChanged(static_cast<int>(at - buttons_.begin()));
        });
        buttons_.push_back(button);
        row->addWidget(button, 1);
    }
    // Segments share the width equally, each at least as wide as the widest text needs.
    for (SegmentButton* button : buttons_)
        button->setMinimumWidth(widest);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateTabStop();
}

int SegmentedControl::currentIndex() const
{
    for (int i = 0; i < count(); ++i)
        if (buttons_[static_cast<std::size_t>(i)]->isChecked())
            return i;
    return -1;
}

QString SegmentedControl::currentKey() const
{
    const int index = currentIndex();
    return index < 0 ? QString() : buttons_[static_cast<std::size_t>(index)]->objectName();
}

void SegmentedControl::setCurrentIndex(int index)
{
    choose(index, false);
}

void SegmentedControl::setCurrentKey(const QString& key)
{
    for (int i = 0; i < count(); ++i)
        if (buttons_[static_cast<std::size_t>(i)]->objectName() == key)
            choose(i, false);
}

void SegmentedControl::choose(int index, bool moveFocus)
{
    if (index < 0 || index >= count())
        return;
    SegmentButton* button = buttons_[static_cast<std::size_t>(index)];
    // Checking a segment that is already checked toggles nothing, so setting the same choice again
    // emits no signal.
    button->setChecked(true);
    if (moveFocus)
        button->setFocus(Qt::TabFocusReason);
}

void SegmentedControl::describeChoice()
{
    const int index = currentIndex();
    const QString chosen = index < 0 ? QString() : buttons_[static_cast<std::size_t>(index)]->text();
    // describedAs_ is the last text set here. While the description still equals it, the new
    // choice replaces it; any other text was set by the screen and stays.
    if (accessibleDescription() != describedAs_)
        return;
    describedAs_ = chosen;
    setAccessibleDescription(chosen);
}

// Only the chosen segment (or the first, while none is) is a tab stop; a click still focuses any.
void SegmentedControl::updateTabStop()
{
    // With nothing chosen currentIndex() is -1, which becomes 0, so Tab can still reach the
    // control.
    const int stop = std::max(0, currentIndex());
    for (int i = 0; i < count(); ++i)
        buttons_[static_cast<std::size_t>(i)]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool SegmentedControl::eventFilter(QObject* watched, QEvent* event)
{
    // The ring is drawn by the control, which would not repaint by itself when a child gains or
    // loses focus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto at = std::find(buttons_.begin(), buttons_.end(), watched);
    if (at == buttons_.end())
        return false;
    const int index = static_cast<int>(at - buttons_.begin());
    int step = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        // Other keys go on to the button, so Space still presses it.
        return false;
    }
    // The choice stops at either end; a disabled segment is stepped over.
    for (int next = index + step; next >= 0 && next < count(); next += step) {
        // With three segments and the middle one disabled, Right on segment 0 tries 1, skips it
        // and chooses 2.
        if (buttons_[static_cast<std::size_t>(next)]->isEnabled()) {
            choose(next, true);
            break;
        }
    }
    // The arrow is consumed even when no segment was left to move to; otherwise QAbstractButton
    // would handle it and could move the focus itself.
    return true;
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawPath(roundedRectPath(track, trackRadius));
    strokeInside(painter, track, trackRadius, controlBoundaryColor(palette()), 1);
    // Dividers between two segments that are not chosen.
    const int chosen = currentIndex();
    painter.setPen(QPen(controlBoundaryColor(palette()), 1));
    for (int i = 0; i + 1 < count(); ++i) {
        // With the first of three chosen, the divider between 0 and 1 is left out and the one
        // between 1 and 2 is drawn.
        if (i == chosen || i + 1 == chosen)
            continue;
        const QRect left = buttons_[static_cast<std::size_t>(i)]->geometry();
        // QRect::right() is the last pixel inside: a segment at x 2, 60 wide, has right() 61, so
        // the line falls at 62, where the next segment begins.
        const qreal x = left.right() + 1;
        painter.drawLine(QPointF(x, track.top() + 6), QPointF(x, track.bottom() - 6));
    }
    // The keyboard focus rings the whole control.
    const bool focused
        = std::any_of(buttons_.begin(), buttons_.end(), [](const QWidget* b) { return showsFocusRing(b); });
    if (focused)
        paintFocusRing(painter, track, trackRadius, palette(), palette().color(QPalette::Button));
}

} // namespace orvanta::ui
