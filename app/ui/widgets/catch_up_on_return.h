#pragma once
// For a page kept, hidden, while another page is shown: a change while it is away is only noted, and when
// it is shown again it catches up before its first paint. A spontaneous hide (the window minimised) is no
// leaving; a page not shown yet is not away and follows the book as usual. The page hands over its show
// and hide events (from its own showEvent and hideEvent, which its destruction does not reach).

#include <functional>

class QEvent;

namespace orvanta::ui {

class CatchUpOnReturn {
public:
    // `leave` runs when the page is hidden for another page; `back` when it is shown again, told whether a
    // change was noted meanwhile.
    explicit CatchUpOnReturn(std::function<void(bool changed)> back, std::function<void()> leave = {});

    // Notes a change when the page is away, for its return; false when the page should follow it now.
    bool noteIfAway();
    void pageShown(const QEvent& event);
    void pageHidden(const QEvent& event);

private:
    std::function<void(bool)> back_;
    std::function<void()> leave_;
    bool away_ = false;
    bool changed_ = false;
};

} // namespace orvanta::ui
