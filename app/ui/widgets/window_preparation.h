#pragma once
// Showing a large top-level window for the first time does, in one turn of the loop, the window's
// polish and layout, its native window, a fresh backing store (whose pages the first paint faults in)
// and the paint itself. prepareWindow() does all but the paint ahead, in a turn of its own, so the turn
// that shows the window only maps and paints it.

class QWidget;

namespace orvanta::ui {

// `window` must be a hidden top-level widget; it stays hidden.
void prepareWindow(QWidget& window);

} // namespace orvanta::ui
