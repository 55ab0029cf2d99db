#include "app/ui/widgets/focus_keeping.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <utility>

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

QWidget* previousTabStopOnPage(QWidget* page, QWidget* from)
{
    if (!page || !from)
        return nullptr;
    for (QWidget* at = from->previousInFocusChain(); at && at != from; at = at->previousInFocusChain()) {
        if (from->isAncestorOf(at))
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

namespace {

// The Tab stops inside `row` in the order Tab meets them, the row itself first when it is one.
std::vector<QWidget*> stopsIn(QWidget* row)
{
    std::vector<QWidget*> stops;
    if (isTabStop(row))
        stops.push_back(row);
    for (QWidget* at = row->nextInFocusChain(); at && at != row; at = at->nextInFocusChain())
        if (row->isAncestorOf(at) && isTabStop(at) && std::find(stops.begin(), stops.end(), at) == stops.end())
            stops.push_back(at);
    return stops;
}

} // namespace

RowFocus::RowFocus(const std::vector<QWidget*>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (QWidget* focus = focusWithin(rows[i])) {
            row_ = static_cast<int>(i);
            rowWidget_ = rows[i];
            focus_ = focus;
            control_ = focus->objectName();
            const std::vector<QWidget*> stops = stopsIn(rows[i]);
            const auto at = std::find(stops.begin(), stops.end(), focus);
            stop_ = at == stops.end() ? -1 : static_cast<int>(at - stops.begin());
            holder_ = rows[i]->parentWidget();
            focus->clearFocus();
            return;
        }
}

void RowFocus::restore(const std::vector<QWidget*>& rows, QWidget* page, QWidget* whenEmpty) const
{
    if (row_ < 0)
        return;
    QWidget* target = nullptr;
    // The row itself still there (another row went, or the rows only moved): its control keeps the keys.
    const auto kept = rowWidget_ ? std::find(rows.begin(), rows.end(), rowWidget_.data()) : rows.end();
    if (kept != rows.end() && focus_ && isTabStop(focus_))
        target = focus_;
    else if (!rows.empty()) {
        QWidget* row = kept != rows.end() ? *kept : rows[std::min(static_cast<std::size_t>(row_), rows.size() - 1)];
        const std::vector<QWidget*> stops = stopsIn(row);
        if (!control_.isEmpty())
            for (QWidget* stop : stops)
                if (stop->objectName() == control_) {
                    target = stop;
                    break;
                }
        if (!target && stop_ >= 0 && static_cast<std::size_t>(stop_) < stops.size())
            target = stops[static_cast<std::size_t>(stop_)];
        if (!target && !stops.empty())
            target = stops.front();
    }
    if (!target && isTabStop(whenEmpty))
        target = whenEmpty;
    if (!target && holder_ && page && (holder_ == page || page->isAncestorOf(holder_)))
        target = nextTabStopOnPage(page, holder_);
    if (!target)
        target = nextTabStopOnPage(page, nullptr);
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

RowList::RowList(QWidget& page, Rows rows, QWidget* adder, const QString& name)
    : QObject(&page)
    , page_(&page)
    , rows_(std::move(rows))
    , adder_(adder)
{
    setObjectName(name);
}

namespace {

// Holds the keys on a neighbour while the control is out of reach, and gives them back.
class KeysWaitBeside : public QObject {
public:
    KeysWaitBeside(QWidget& control, QWidget& page, QWidget* neighbour)
        : QObject(&control)
        , control_(control)
        , page_(&page)
        , neighbour_(neighbour)
    {
        control.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &control_)
            return false;
        switch (event->type()) {
        case QEvent::FocusOut:
            // Qt takes the focus off a control as it is disabled or hidden, to the window's next control.
            if (!reachable())
                waiting_ = true;
            break;
        case QEvent::Hide:
            // Sent before Qt moves the focus on: the neighbour takes it straight away.
            if (focusWithin(&control_)) {
                waiting_ = true;
                wait();
            }
            break;
        case QEvent::EnabledChange:
            if (waiting_ && !reachable())
                wait();
            else if (waiting_ && reachable())
                comeBack();
            break;
        case QEvent::Show:
            if (waiting_ && reachable())
                comeBack();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool reachable() const { return control_.isEnabled() && !control_.isHidden(); }

    void wait()
    {
        QWidget* now = control_.window()->focusWidget();
        QWidget* beside = isTabStop(neighbour_) ? neighbour_.data() : nullptr;
        if (!beside)
            beside = previousTabStopOnPage(page_, &control_);
        if (!beside)
            beside = nextTabStopOnPage(page_, &control_);
        if (beside && beside != now)
            beside->setFocus(Qt::OtherFocusReason);
        holder_ = control_.window()->focusWidget();
        if (!holder_)
            waiting_ = false;
    }

    void comeBack()
    {
        waiting_ = false;
        // The user took the keys elsewhere meanwhile: they stay there.
        if (holder_ && control_.window()->focusWidget() == holder_ && isTabStop(&control_))
            control_.setFocus(Qt::OtherFocusReason);
        holder_.clear();
    }

    QWidget& control_;
    QPointer<QWidget> page_;
    QPointer<QWidget> neighbour_;
    QPointer<QWidget> holder_;
    bool waiting_ = false;
};

} // namespace

void keysWaitBeside(QWidget& control, QWidget& page, QWidget* neighbour)
{
    new KeysWaitBeside(control, page, neighbour);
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
// window is active again (a question closed), whatever its policy is by then. Qt itself moves the current
// row off a removed one to the row after it, else the one before; a reset (the rows made anew) loses it,
// so its place is noted before and given back after.
class ViewRowsFocus : public QObject {
public:
    ViewRowsFocus(QAbstractItemView& view, QWidget& page, QWidget* whenEmpty)
        : QObject(&view)
        , view_(view)
        , page_(&page)
        , whenEmpty_(whenEmpty)
        , filledPolicy_(view.focusPolicy())
    {
        if (QAbstractItemModel* model = view.model()) {
            for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
                connect(model, signal, this, &ViewRowsFocus::update);
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &ViewRowsFocus::noteCurrent);
            connect(model, &QAbstractItemModel::modelReset, this, &ViewRowsFocus::afterReset);
            connect(model, &QAbstractItemModel::layoutChanged, this, &ViewRowsFocus::update);
        }
        view.installEventFilter(this);
        update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == &view_ && event->type() == QEvent::FocusIn && !filled() && leave();
    }

private:
    bool filled() const
    {
        const QAbstractItemModel* model = view_.model();
        return model && model->rowCount(view_.rootIndex()) > 0;
    }

    bool leave()
    {
        if (!focusWithin(&view_))
            return false;
        if (isTabStop(whenEmpty_) && whenEmpty_ != &view_) {
            whenEmpty_->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return passFocusOn(page_, &view_);
    }

    void noteCurrent()
    {
        const QModelIndex current = view_.currentIndex();
        noted_ = current.isValid() && current.parent() == view_.rootIndex() ? current.row() : -1;
        column_ = current.isValid() ? current.column() : 0;
    }

    void afterReset()
    {
        const int row = std::exchange(noted_, -1);
        const QAbstractItemModel* model = view_.model();
        if (row >= 0 && model) {
            const int rows = model->rowCount(view_.rootIndex());
            if (rows > 0)
                view_.setCurrentIndex(model->index(std::min(row, rows - 1), column_, view_.rootIndex()));
        }
        update();
    }

    void update()
    {
        const bool hasRows = filled();
        if (!hasRows)
            leave();
        view_.setFocusPolicy(hasRows ? filledPolicy_ : Qt::NoFocus);
    }

    QAbstractItemView& view_;
    QPointer<QWidget> page_;
    QPointer<QWidget> whenEmpty_;
    Qt::FocusPolicy filledPolicy_;
    int noted_ = -1;
    int column_ = 0;
};

} // namespace

void takeTabStopWhileFilled(QAbstractItemView& view, QWidget& page, QWidget* whenEmpty)
{
    new ViewRowsFocus(view, page, whenEmpty);
}

} // namespace orvanta::ui
