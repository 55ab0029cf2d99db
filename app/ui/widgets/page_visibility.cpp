#include "app/ui/widgets/page_visibility.h"

#include <QAccessible>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <utility>
#include <vector>

namespace orvanta::ui {

namespace {

// Kept by a page hidden quietly: the widgets inside it that were shown then.
class ShownWhenHidden : public QObject {
public:
    explicit ShownWhenHidden(QWidget* page)
        : QObject(page)
    {
        setObjectName(name());
    }
    static QString name() { return QStringLiteral("shownWhenHidden"); }
    // The one `page` keeps, if any.
    static ShownWhenHidden* of(QWidget* page)
    {
        return dynamic_cast<ShownWhenHidden*>(page->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }
    std::vector<QPointer<QWidget>> widgets;
};

// While a page is hidden or shown quietly, or widgets out of reach are built.
struct Quiet {
    QWidget* page = nullptr; // none while building
    QAccessible::Event leftOut = QAccessible::ObjectHide;
    QSet<const QWidget*> unannounced; // showing: the widgets not to announce
    bool allInside = false; // showing: none of them
    QAccessible::UpdateHandler outer = nullptr;
    std::vector<QPointer<QObject>> changedTables;
};
Quiet* quiet = nullptr;

void passAllButLeftOut(QAccessibleEvent* event);

// What would have happened to the event without the filter.
void forward(QAccessibleEvent* event)
{
    if (quiet->outer) {
        quiet->outer(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&passAllButLeftOut);
}

// A widget whose window has never had a native window: being built, never shown, and listed nowhere a
// reader looks.
bool outOfReach(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && !widget->window()->windowHandle();
}

void passAllButLeftOut(QAccessibleEvent* event)
{
    const QAccessible::Event type = event->type();
    QObject* object = event->object();
    if (!quiet->page) {
        if (outOfReach(object))
            return;
    } else if (type == quiet->leftOut) {
        auto* widget = qobject_cast<QWidget*>(object);
        const bool inside = widget && widget != quiet->page && quiet->page->isAncestorOf(widget);
        if (inside && (type == QAccessible::ObjectHide || quiet->allInside || quiet->unannounced.contains(widget)))
            return;
    }
    if (type == QAccessible::TableModelChanged
        && static_cast<QAccessibleTableModelChangeEvent*>(event)->modelChangeType()
            != QAccessibleTableModelChangeEvent::ModelReset) {
        // The table has already followed this change; handing it over again would apply it twice
        // (its rows shifted twice). A reset afterwards tells the bridge as much, harmlessly.
        quiet->changedTables.emplace_back(object);
        return;
    }
    forward(event);
}

template <typename Change> void quietly(Quiet& state, Change&& change)
{
    quiet = &state;
    state.outer = QAccessible::installUpdateHandler(&passAllButLeftOut);
    change();
    QAccessible::installUpdateHandler(state.outer);
    quiet = nullptr;
    for (const QPointer<QObject>& table : state.changedTables) {
        if (table) {
            QAccessibleTableModelChangeEvent reset(table, QAccessibleTableModelChangeEvent::ModelReset);
            QAccessible::updateAccessibility(&reset);
        }
    }
}

} // namespace

void hidePageLeavingWindow(QWidget* page)
{
    delete ShownWhenHidden::of(page);
    // Events flow only while a reader listens; within another quiet change, that one is in charge.
    if (!QAccessible::isActive() || quiet || page->isHidden()) {
        page->hide();
        return;
    }
    auto* shown = new ShownWhenHidden(page);
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (widget->isVisible())
            shown->widgets.emplace_back(widget);
    }
    Quiet state;
    state.page = page;
    quietly(state, [&] { page->hide(); });
}

void buildOutOfReach(const std::function<void()>& build)
{
    if (!QAccessible::isActive() || quiet) {
        build();
        return;
    }
    Quiet state;
    quietly(state, build);
}

void showWindowQuietly(QWidget& window, const std::function<void()>& show)
{
    if (!QAccessible::isActive() || quiet) {
        show();
        return;
    }
    Quiet state;
    state.page = &window;
    state.leftOut = QAccessible::ObjectShow;
    state.allInside = true;
    quietly(state, show);
}

void showPageInWindow(QWidget* page)
{
    ShownWhenHidden* shown = ShownWhenHidden::of(page);
    if (!shown || !QAccessible::isActive() || quiet) {
        delete shown;
        page->show();
        return;
    }
    Quiet state;
    state.page = page;
    state.leftOut = QAccessible::ObjectShow;
    const std::vector<QPointer<QWidget>> known = std::move(shown->widgets);
    delete shown;
    for (const QPointer<QWidget>& widget : known) {
        if (widget)
            state.unannounced.insert(widget);
    }
    quietly(state, [&] { page->show(); });
    // Hidden while the page was away, which Qt announces to nobody: readers still hold them shown.
    for (const QPointer<QWidget>& widget : known) {
        if (widget && !widget->isVisible()) {
            QAccessibleEvent hidden(widget.data(), QAccessible::ObjectHide);
            QAccessible::updateAccessibility(&hidden);
        }
    }
}

} // namespace orvanta::ui
