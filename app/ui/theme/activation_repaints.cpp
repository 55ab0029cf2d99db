#include "app/ui/theme/activation_repaints.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <vector>

namespace orvanta::ui {

namespace {

// Whether the active and inactive groups differ in a colour other than the selection's two.
bool differsBeyondSelection(const QPalette& palette)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        if (r == QPalette::Highlight || r == QPalette::HighlightedText || r == QPalette::NoRole)
            continue;
        if (palette.brush(QPalette::Active, r) != palette.brush(QPalette::Inactive, r))
            return true;
    }
    return false;
}

const QAbstractScrollArea* areaOfViewport(const QWidget* widget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget ? area : nullptr;
}

// Whether `widget` can look different in the inactive colours. Only the selection's two colours
// differ, and the style draws them in a control's fill (progress bars, sliders, an open menu bar) and
// in a line edit's selection. Item views hand their delegates the active colours unless the view has
// the focus, but a view or delegate that reads the view's own palette shows its selection in the
// window's colours. Text editors and labels pick their selection's colours by their own focus, and the
// focus ring is in the active colour always. The focus widget loses or regains the focus with its
// window and repaints for that anyway; it is kept, with its children, for whatever else it draws.
bool showsActivation(const QWidget* widget, const QWidget* focus)
{
    if (differsBeyondSelection(widget->palette()))
        return true;
    if (focus && (widget == focus || focus->isAncestorOf(widget)))
        return true;
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->hasSelectedText();
    if (qobject_cast<const QProgressBar*>(widget) || qobject_cast<const QSlider*>(widget)
        || qobject_cast<const QMenuBar*>(widget))
        return true;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(areaOfViewport(widget)))
        return view->selectionModel() && view->selectionModel()->hasSelection();
    return false;
}

// Whether Qt repaints `widget` on a change of activation: any widget whose palette's groups differ, and
// item views' viewports whatever their palette.
bool repaintedOnActivation(const QWidget* widget)
{
    if (!widget->palette().isEqual(QPalette::Active, QPalette::Inactive))
        return true;
    const QAbstractScrollArea* area = areaOfViewport(widget);
    return area && qobject_cast<const QAbstractItemView*>(area);
}

// Stops the repaints of the visible widgets of `widget`'s window (the widget and its children, down to
// other windows, as Qt delivers the events) that would look the same.
void silence(QWidget* widget, const QWidget* focus, std::vector<QPointer<QWidget>>& silenced)
{
    if (widget->updatesEnabled() && repaintedOnActivation(widget) && !showsActivation(widget, focus)) {
        widget->setAttribute(Qt::WA_UpdatesDisabled, true);
        silenced.emplace_back(widget);
    }
    for (QObject* child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(child);
        if (w->isVisible() && !w->isWindow())
            silence(w, focus, silenced);
    }
}

// Delivers a window's activation events itself, with the updates of the widgets that look the same
// held off meanwhile, as Qt holds them off while it sends pending resizes: every widget still hears the
// event, and handles it for whatever else it does.
class ActivationRepaints : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate && event->type() != QEvent::WindowDeactivate)
            return false;
        if (delivering_ || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !window->isVisible())
            return false;
        std::vector<QPointer<QWidget>> silenced;
        silence(window, window->focusWidget(), silenced);
        if (silenced.empty())
            return false;
        delivering_ = true;
        QCoreApplication::sendEvent(window, event);
        delivering_ = false;
        for (const QPointer<QWidget>& widget : silenced)
            if (widget)
                widget->setAttribute(Qt::WA_UpdatesDisabled, false);
        return true;
    }

private:
    bool delivering_ = false;
};

} // namespace

void installActivationRepaints()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    static QPointer<QObject> installed;
    if (!app || installed)
        return;
    installed = new ActivationRepaints(app);
    app->installEventFilter(installed);
}

} // namespace orvanta::ui
