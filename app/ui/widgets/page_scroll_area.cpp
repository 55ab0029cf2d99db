#include "app/ui/widgets/page_scroll_area.h"

#include <QApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>

namespace orvanta::ui {

namespace {

// Room kept around a child scrolled into view, so its focus ring and a bit of context show.
constexpr int revealMargin = 12;

} // namespace

PageScrollArea::PageScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content is sized here, to the viewport's width, never to its own minimum width.
    QScrollArea::setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    followsFocus_
        = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { revealFocus(now); });
}

PageScrollArea::~PageScrollArea()
{
    // The content goes after this object's own parts, and a focused field going with it moves the focus:
    // Qt would disconnect only once this is half destroyed.
    disconnect(followsFocus_);
}

void PageScrollArea::setWidget(QWidget* content)
{
    QScrollArea::setWidget(content);
    adopt(content);
}

void PageScrollArea::adopt(QWidget* content)
{
    if (adopted_ == content)
        return;
    adopted_ = content;
    if (!content)
        return;
    content->setAutoFillBackground(false);
    fitContent();
}

bool PageScrollArea::viewportEvent(QEvent* event)
{
    const bool handled = QScrollArea::viewportEvent(event);
    switch (event->type()) {
    case QEvent::ChildAdded: // QScrollArea::setWidget called on a base pointer
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        adopt(widget());
        fitContent();
        break;
    default:
        break;
    }
    return handled;
}

bool PageScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = QScrollArea::eventFilter(watched, event);
    // QScrollArea watches its content; a changed layout may need another height.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        fitContent();
    return handled;
}

void PageScrollArea::fitContent()
{
    QWidget* content = widget();
    if (!content || fitting_)
        return;
    const QScopedValueRollback guard(fitting_, true);
    const int width = viewport()->width();
    int height = content->hasHeightForWidth() ? content->heightForWidth(width) : -1;
    if (height < 0)
        height = content->sizeHint().height();
    height = std::min(std::max({height, content->minimumHeight(), viewport()->height()}), content->maximumHeight());
    if (content->size() != QSize(width, height))
        content->resize(width, height);
}

void PageScrollArea::revealFocus(QWidget* focused)
{
    // A click lands on what is already in view; only a keyboard (or program) move may need scrolling.
    if (!focused || !widget() || !widget()->isAncestorOf(focused) || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    ensureWidgetVisible(focused, revealMargin, revealMargin);
}

} // namespace orvanta::ui
