#include "app/ui/widgets/focus_keeping.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHash>
#include <QPointer>

namespace orvanta::ui {

bool isTabStop(const QWidget* widget)
{
    return widget && !widget->isWindow() && widget->isVisible() && widget->isEnabled()
        && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy();
}

QWidget* focusWithin(const QWidget* widget)
{
    QWidget* focus = widget ? widget->window()->focusWidget() : nullptr;
    return widget && widget->isAncestorOf(focus) ? focus : nullptr;
}

QWidget* nextTabStopOnPage(QWidget* page, QWidget* from)
{
    if (!page)
        return nullptr;
    QWidget* start = from ? from : page;
    for (QWidget* at = start->nextInFocusChain(); at && at != start; at = at->nextInFocusChain()) {
        if (from && from->isAncestorOf(at))
            continue;
        if (page->isAncestorOf(at) && isTabStop(at))
            return at;
    }
    return nullptr;
}

bool passFocusOn(QWidget* page, QWidget* leaving)
{
    if (!focusWithin(leaving))
        return false;
    QWidget* next = nextTabStopOnPage(page, leaving);
    if (!next)
        return false;
    next->setFocus(Qt::OtherFocusReason);
    return true;
}

RowFocus::RowFocus(const std::vector<QWidget*>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (QWidget* focus = focusWithin(rows[i])) {
            row_ = static_cast<int>(i);
            control_ = focus->objectName();
            focus->clearFocus();
            return;
        }
}

void RowFocus::restore(const std::vector<QWidget*>& rows, QWidget* page) const
{
    if (row_ < 0)
        return;
    QWidget* target = nullptr;
    if (static_cast<std::size_t>(row_) < rows.size()) {
        QWidget* row = rows[static_cast<std::size_t>(row_)];
        if (!control_.isEmpty())
            for (QWidget* named : row->findChildren<QWidget*>(control_))
                if (isTabStop(named)) {
                    target = named;
                    break;
                }
        if (!target)
            target = isTabStop(row) ? row : nextTabStopOnPage(row, nullptr);
    }
    if (!target && !rows.empty())
        target = nextTabStopOnPage(page, rows.back());
    if (!target)
        target = nextTabStopOnPage(page, nullptr);
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void chainTabOrder(const std::vector<QWidget*>& controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (!control)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void placeInTabOrder(QWidget& holder, const std::vector<QWidget*>& parts)
{
    QHash<const QWidget*, std::size_t> partOf;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i])
            partOf.insert(parts[i], i);
    // Each part first, so that what follows a part in the chain is what follows its controls (where a
    // row's focus goes when the row goes), then every widget of it that can take the focus, a click's too
    // (a grid's tiles take turns at the Tab stop), in chain order from the holder: one walk round the window.
    std::vector<std::vector<QWidget*>> chains(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i] && !parts[i]->focusProxy())
            chains[i].push_back(parts[i]);
    for (QWidget* at = holder.nextInFocusChain(); at && at != &holder; at = at->nextInFocusChain()) {
        if (at->focusPolicy() == Qt::NoFocus || at->focusProxy() || at->isWindow())
            continue;
        for (const QWidget* in = at; in && in != &holder; in = in->parentWidget())
            if (const auto found = partOf.constFind(in); found != partOf.constEnd()) {
                if (at != parts[*found])
                    chains[*found].push_back(at);
                break;
            }
    }
    // Qt orders only widgets that take the focus: the holder and the parts lend themselves a policy for
    // the moment.
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> lent;
    const auto lend = [&lent](QWidget* widget) {
        if (widget->focusPolicy() == Qt::NoFocus) {
            lent.emplace_back(widget, Qt::NoFocus);
            widget->setFocusPolicy(Qt::TabFocus);
        }
    };
    lend(&holder);
    QWidget* previous = &holder;
    for (const std::vector<QWidget*>& chain : chains)
        for (QWidget* widget : chain) {
            lend(widget);
            QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    for (const auto& [widget, policy] : lent)
        widget->setFocusPolicy(policy);
}

namespace {

// Keeps the focus off an empty view: Qt gives a window's last focused widget the focus back when the
// window is active again (a question closed), whatever its policy is by then.
class EmptyViewFocus : public QObject {
public:
    EmptyViewFocus(QAbstractItemView& view, QWidget& page)
        : QObject(&view)
        , view_(view)
        , page_(&page)
        , filledPolicy_(view.focusPolicy())
    {
        if (QAbstractItemModel* model = view.model()) {
            for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
                connect(model, signal, this, &EmptyViewFocus::update);
            connect(model, &QAbstractItemModel::modelReset, this, &EmptyViewFocus::update);
            connect(model, &QAbstractItemModel::layoutChanged, this, &EmptyViewFocus::update);
        }
        view.installEventFilter(this);
        update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == &view_ && event->type() == QEvent::FocusIn && !filled() && passFocusOn(page_, &view_);
    }

private:
    bool filled() const
    {
        const QAbstractItemModel* model = view_.model();
        return model && model->rowCount(view_.rootIndex()) > 0;
    }

    void update()
    {
        const bool hasRows = filled();
        if (!hasRows)
            passFocusOn(page_, &view_);
        view_.setFocusPolicy(hasRows ? filledPolicy_ : Qt::NoFocus);
    }

    QAbstractItemView& view_;
    QPointer<QWidget> page_;
    Qt::FocusPolicy filledPolicy_;
};

} // namespace

void takeTabStopWhileFilled(QAbstractItemView& view, QWidget& page)
{
    new EmptyViewFocus(view, page);
}

} // namespace orvanta::ui
