#include "app/ui/widgets/window_preparation.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace orvanta::ui {

void prepareLayout(QWidget& window)
{
    Q_ASSERT(window.isWindow());
    if (window.isVisible())
        return;
    window.ensurePolished();
    if (QLayout* layout = window.layout())
        layout->activate();
}

void prepareWindow(QWidget& window)
{
    prepareLayout(window);
    if (window.isVisible())
        return;
    // The native window, unmapped, with its backing store. winId() also marks the window native, which
    // would make every child of its parent window native too: not while this runs.
    const bool siblings = !QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    window.winId();
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, !siblings);
    QBackingStore* store = window.backingStore();
    if (!store)
        return;
    const QRect all(QPoint(0, 0), window.size());
    if (store->size() != all.size())
        store->resize(all.size());
    // The first writes to a new store's shared memory fault its pages in: done here, not in the paint.
    store->beginPaint(all);
    if (QPaintDevice* device = store->paintDevice()) {
        QPainter painter(device);
        painter.fillRect(all, window.palette().window());
    }
    store->endPaint();
}

void showInTurns(QWidget& window, std::function<bool()> stillWanted, std::function<void()> show)
{
    const QPointer<QWidget> guarded(&window);
    const auto next = [guarded](std::function<void()> step) {
        QMetaObject::invokeMethod(guarded.data(), std::move(step), Qt::QueuedConnection);
    };
    next([guarded, stillWanted, show, next] {
        if (!guarded || !stillWanted())
            return;
        prepareLayout(*guarded);
        next([guarded, stillWanted, show, next] {
            if (!guarded || !stillWanted())
                return;
            prepareWindow(*guarded);
            next([guarded, stillWanted, show] {
                if (guarded && stillWanted())
                    show();
            });
        });
    });
}

namespace {

class LayoutsBeforePaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            ++delivered_;
        } else if (event->type() == QEvent::UpdateRequest && !settling_) {
            // A layout that repaints something at once must not lay out again from inside.
            settling_ = true;
            settlePendingLayouts();
            settling_ = false;
        }
        return false;
    }

private:
    // Lays out now every layout a change asked to lay out later. Each round can queue the next: a widget
    // whose hint changed asks its parent, a resized widget with a layout of its own asks itself, and Qt
    // leaves what is queued while it sends for its next call. Left for a later turn, a level would repaint
    // the window once more.
    void settlePendingLayouts()
    {
        for (int round = 0; round < 16; ++round) {
            delivered_ = 0;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (delivered_ == 0)
                return;
        }
    }

    bool settling_ = false;
    int delivered_ = 0;
};

} // namespace

void settleLayoutsBeforePaint(QObject& owner)
{
    QCoreApplication::instance()->installEventFilter(new LayoutsBeforePaint(&owner));
}

void showWithPage(QWidget& row)
{
    if (row.parentWidget() != nullptr && row.parentWidget()->isVisible())
        row.show();
}

LayoutBatch::LayoutBatch(QWidget& inside)
{
    for (QWidget* widget = &inside; widget; widget = widget->parentWidget()) {
        QLayout* layout = widget->layout();
        if (layout && layout->isEnabled()) {
            layout->setEnabled(false);
            waiting_.emplace_back(layout);
        }
        if (widget->isWindow())
            break;
    }
}

LayoutBatch::~LayoutBatch()
{
    for (const QPointer<QLayout>& layout : waiting_)
        if (layout)
            layout->setEnabled(true);
    // As Qt does after showing one widget: each layout from the inside out.
    for (const QPointer<QLayout>& layout : waiting_)
        if (layout && layout->parentWidget() && layout->parentWidget()->isVisible())
            layout->activate();
}

} // namespace orvanta::ui
