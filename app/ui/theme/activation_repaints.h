#pragma once
// A window that gains or loses activation repaints only what its inactive colours change. Qt repaints
// every widget whose palette has different active and inactive groups, and ours differ only in the
// selection's colours: a sheet opening over the main window would repaint all of it in one turn.
//
// What still repaints: the window's focus widget (with its children), item views with a selection, line
// edits with selected text, progress bars, sliders and menu bars, and any widget whose palette differs
// between the groups in another colour. The events still reach every widget, for what else they do there.

namespace orvanta::ui {

// Installs the application-wide filter, once (after the QApplication exists).
void installActivationRepaints();

} // namespace orvanta::ui
