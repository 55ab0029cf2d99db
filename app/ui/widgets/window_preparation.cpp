#include "app/ui/widgets/window_preparation.h"

#include <QBackingStore>
#include <QCoreApplication>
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

} // namespace orvanta::ui
