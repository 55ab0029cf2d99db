#pragma once
// Hiding or showing a page makes Qt send an accessibility event for every visible widget inside it,
// and the screen reader's bridge turns each into a message on the bus: hundreds per page switch, most
// of the switch's time while a screen reader listens.

#include <functional>

class QWidget;

namespace orvanta::ui {

// Hides `page`, which is leaving the window (taken out of it, or deleted), telling assistive
// technologies of `page` alone: the widgets inside it go out of their reach with it. Every other
// event (focus moving out of the page, say) goes on as usual; a table whose rows changed meanwhile is
// announced as reset.
void hidePageLeavingWindow(QWidget* page);

// Shows `page`. Of the widgets inside it, those that were shown when hidePageLeavingWindow() last hid
// it are not announced again: no reader was told they went, and one that keeps the states it read
// still holds them shown; those of them hidden while the page was away are announced as hidden now.
// The others are announced as Qt does.
void showPageInWindow(QWidget* page);

// Runs `build`, which makes a window not yet shown (a sheet, say) and fills it. Qt tells readers of
// each name, text and item set meanwhile, on widgets none of them can reach before the window first
// shows: those events are left out. Every other event goes on as usual.
void buildOutOfReach(const std::function<void()>& build);

// Runs `show`, which shows `window`, a top-level window hidden until now, telling readers of the window
// alone: a reader reads what a window holds when it learns of it, and Qt would announce each widget
// inside as shown, one message on the bus each, in the turn that shows it.
void showWindowQuietly(QWidget& window, const std::function<void()>& show);

} // namespace orvanta::ui
