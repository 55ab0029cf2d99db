#pragma once
// Showing a large top-level window for the first time does, in one turn of the loop, the window's
// polish and layout, its native window, a fresh backing store (whose pages the first paint faults in)
// and the paint itself. These split that work over turns of its own, so the turn that shows the window
// only maps and paints it.

#include <functional>

class QWidget;

namespace orvanta::ui {

// Polishes and lays out `window`, a hidden top-level widget; it stays hidden.
void prepareLayout(QWidget& window);
// Also makes its native window and backing store, unmapped.
void prepareWindow(QWidget& window);

// In the turns after this one: lays `window` out, then makes its native window, then calls `show`.
// Each step is skipped once the window is gone or `stillWanted` says no.
void showInTurns(QWidget& window, std::function<bool()> stillWanted, std::function<void()> show);

} // namespace orvanta::ui
