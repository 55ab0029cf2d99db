/*
 * Two flags, one for being away and one for a change noted meanwhile, decide when the page's
 * callbacks run.
 */
#include "app/ui/widgets/catch_up_on_return.h"

#include <QEvent>

namespace orvanta::ui {

CatchUpOnReturn::CatchUpOnReturn(std::function<void(bool)> back, std::function<void()> leave)
    : back_(std::move(back))
    , leave_(std::move(leave))
{
}

bool CatchUpOnReturn::noteIfAway()
{
    if (away_)
        changed_ = true;
    return away_;
}

void CatchUpOnReturn::pageShown(const QEvent& event)
{
    if (event.spontaneous() || !away_)
        return;
    // Both flags are reset before the callback, so a change reported from inside it is followed at
    // once.
    away_ = false;
    const bool changed = changed_;
    changed_ = false;
    back_(changed);
}

void CatchUpOnReturn::pageHidden(const QEvent& event)
{
    if (event.spontaneous() || away_)
        return;
    away_ = true;
    if (leave_)
        leave_();
}

} // namespace orvanta::ui
