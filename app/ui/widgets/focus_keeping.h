#pragma once
// Keeping the keyboard on a page while the control that has it goes away: a row deleted or built anew,
// a link hidden, a list emptied. Qt hands the focus of a widget being hidden to the next one of the
// window's chain, which past a page's last control is the sidebar, and through every row of a list being
// replaced on its way there; a screen reader announces each of them.
//
//     RowFocus kept(oldRows);        // notes the row and the control; takes the focus off the old rows
//     ...old rows deleted, new ones made and shown...
//     kept.restore(newRows, page);   // the same control of the row now at that place, else what follows

#include <QString>
#include <vector>

class QAbstractItemView;
class QWidget;

namespace orvanta::ui {

// Whether Tab can stop on the widget now: shown, enabled, taking Tab, no focus proxy.
bool isTabStop(const QWidget* widget);

// The focus of `widget`'s window when it is `widget` or inside it, also while a question over the window
// has the application's (it comes back on closing); else none.
QWidget* focusWithin(const QWidget* widget);

// The first Tab stop of `page` after `from` and what it holds, coming round to the page's first; the
// page's first when `from` is none. `from` may be hidden already. None when the page has no stop.
QWidget* nextTabStopOnPage(QWidget* page, QWidget* from);

// When the focus of its window is in `leaving` (about to be hidden or deleted), gives it to the next Tab
// stop of `page` outside it: the page keeps the keyboard. Answers whether it moved the focus.
bool passFocusOn(QWidget* page, QWidget* leaving);

// Where the keyboard is among a list's rows (widgets), kept while the rows are built anew.
class RowFocus {
public:
    // Notes the row holding the focus and the object name of the focused control, and takes the focus
    // off it, so the rows can go without sending it along the window's chain. Nothing when no row has it.
    explicit RowFocus(const std::vector<QWidget*>& rows);

    bool held() const { return row_ >= 0; }

    // Gives the focus to the control of the same name in the row now at the noted place (the row after
    // the one that went), else to that row's first Tab stop; past the last row, to the next Tab stop of
    // `page` after the rows. The rows must be shown. Nothing when no row had the focus.
    void restore(const std::vector<QWidget*>& rows, QWidget* page) const;

private:
    int row_ = -1;
    QString control_;
};

// Makes Tab go through the controls in the order given (the null ones left out): rows made after the
// controls below them would otherwise come after those in the window's chain.
void chainTabOrder(const std::vector<QWidget*>& controls);

// Puts the controls inside `parts` (descendants of `holder`, or controls of it) right after `holder` in
// its window's focus chain, part after part, each part's in the order they had: Tab then meets them where
// `holder` was made among its neighbours. A widget made after its neighbours (a row added, a list filled
// anew, a tab's content made again) otherwise comes last in the window's chain. `holder` has no focus proxy.
void placeInTabOrder(QWidget& holder, const std::vector<QWidget*>& parts);

// Makes `view` a Tab stop only while it has rows: an empty list would take a stop that shows nothing.
// When it empties while it has the focus, the next Tab stop of `page` takes it. Call once the view has
// its model.
void takeTabStopWhileFilled(QAbstractItemView& view, QWidget& page);

} // namespace orvanta::ui
