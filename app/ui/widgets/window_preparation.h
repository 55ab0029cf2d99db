#pragma once
// Showing a large top-level window for the first time does, in one turn of the loop, the window's
// polish and layout, its native window, a fresh backing store (whose pages the first paint faults in)
// and the paint itself. These split that work over turns of its own, so the turn that shows the window
// only maps and paints it.

#include <QPointer>
#include <functional>
#include <vector>

class QLayout;
class QObject;
class QWidget;

namespace orvanta::ui {

// Polishes and lays out `window`, a hidden top-level widget; it stays hidden.
void prepareLayout(QWidget& window);
// Also makes its native window and backing store, unmapped.
void prepareWindow(QWidget& window);

// In the turns after this one: lays `window` out, then makes its native window, then calls `show`.
// Each step is skipped once the window is gone or `stillWanted` says no.
void showInTurns(QWidget& window, std::function<bool()> stillWanted, std::function<void()> show);

// Until `owner` goes, every window settles the pending layouts before it paints. A text changed or a
// block shown queues its layout behind the paint already queued: that paint would show the old
// geometry, and the layout then moves everything and paints it again.
void settleLayoutsBeforePaint(QObject& owner);

// Shows a row or card just laid into a page: now if the page is shown, else with the page, laid out once
// at its width (shown at once, it would first lay itself out at a size of no use).
void showWithPage(QWidget& row);

// Shows and hides several widgets of a shown window with one layout pass at the end: Qt lays out
// every layout from a widget up to its window each time it shows one. While this lives, the layouts
// from `inside` up to its window wait; when it goes, they are laid out once.
class LayoutBatch {
public:
    explicit LayoutBatch(QWidget& inside);
    ~LayoutBatch();
    LayoutBatch(const LayoutBatch&) = delete;
    LayoutBatch& operator=(const LayoutBatch&) = delete;

private:
    // Innermost first.
    std::vector<QPointer<QLayout>> waiting_;
};

} // namespace orvanta::ui
