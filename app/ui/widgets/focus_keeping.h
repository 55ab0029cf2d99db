#pragma once
// Keeping the keyboard on a page while the control that has it goes away: a row deleted or built anew,
// a link hidden, a list emptied. Qt hands the focus of a widget being hidden to the next one of the
// window's chain, which past a page's last control is the sidebar, and through every row of a list being
// replaced on its way there; a screen reader announces each of them.
//
//     RowFocus kept(oldRows);                 // notes the row and the control; takes the focus off them
//     ...old rows deleted, new ones made and shown...
//     kept.restore(newRows, page, adder);     // the same control of the row now at that place, or of the
//                                             // last row; none left: what adds one

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractItemView;

namespace orvanta::ui {

// Whether Tab can stop on the widget now: shown, enabled, taking Tab, no focus proxy.
bool isTabStop(const QWidget* widget);

// The focus of `widget`'s window when it is `widget` or inside it, also while a question over the window
// has the application's (it comes back on closing); else none.
QWidget* focusWithin(const QWidget* widget);

// The first Tab stop of `page` after `from` and what it holds, coming round to the page's first; the
// page's first when `from` is none. `from` may be hidden already. None when the page has no stop.
QWidget* nextTabStopOnPage(QWidget* page, QWidget* from);

// The last Tab stop of `page` before `from` and what it holds, coming round to the page's last. None
// when the page has no stop.
QWidget* previousTabStopOnPage(QWidget* page, QWidget* from);

// When the focus of its window is in `leaving` (about to be hidden or deleted), gives it to the next Tab
// stop of `page` outside it: the page keeps the keyboard. Answers whether it moved the focus.
bool passFocusOn(QWidget* page, QWidget* leaving);

// Where the keyboard is among a list's rows (widgets), kept while rows go, come or are built anew. The
// rule, for every list of rows: the keyboard goes to the same control of the row now standing in the
// place of the one that went; when that was the last row, to the same control of the row now last; when
// no row is left, to the control that adds one, else to the page's next control after the rows. Rows are
// given in the page's reading order, which is the order Tab meets them in.
class RowFocus {
public:
    // Notes the row holding the focus, its control (by object name and by its place among the row's
    // Tab stops) and the widget holding the rows, and takes the focus off the control, so the rows can go
    // without sending it along the window's chain. Nothing when no row has it.
    explicit RowFocus(const std::vector<QWidget*>& rows);

    bool held() const { return row_ >= 0; }

    // Puts the keyboard back by the rule. `whenEmpty` is the control that adds a row (none: the page's
    // next Tab stop after where the rows stood). The rows must be shown. Nothing when no row had the focus.
    void restore(const std::vector<QWidget*>& rows, QWidget* page, QWidget* whenEmpty = nullptr) const;

private:
    int row_ = -1;
    QPointer<QWidget> rowWidget_;
    QPointer<QWidget> focus_;
    QString control_;
    int stop_ = -1;
    QPointer<QWidget> holder_;
};

// One list of rows on a page: what its rows are, in reading order, and what adds one. A change that
// removes, makes or moves rows runs through change(), which keeps the keyboard by the rule above. Its
// object name says which list it is.
class RowList : public QObject {
    Q_OBJECT

public:
    using Rows = std::function<std::vector<QWidget*>()>;

    RowList(QWidget& page, Rows rows, QWidget* adder = nullptr, const QString& name = {});

    std::vector<QWidget*> rows() const { return rows_(); }
    QWidget* page() const { return page_; }
    QWidget* adder() const { return adder_; }
    void setAdder(QWidget* adder) { adder_ = adder; }

    template <typename Change> void change(Change&& change)
    {
        const RowFocus kept(rows());
        change();
        kept.restore(rows(), page_, adder_);
    }

private:
    QWidget* page_;
    Rows rows_;
    QPointer<QWidget> adder_;
};

// A control that goes out of the keyboard's reach for a while (disabled while its work runs, hidden
// until it applies again) while it may hold the keys: they wait on a neighbour on the page meanwhile
// (`neighbour`, else the page's Tab stop before it, else the one after it) and come back once the control
// can take them, unless the user has taken them elsewhere in between. `page` bounds the neighbours.
void keysWaitBeside(QWidget& control, QWidget& page, QWidget* neighbour = nullptr);

// Makes Tab go through the controls in the order given (the null ones left out): rows made after the
// controls below them would otherwise come after those in the window's chain.
void chainTabOrder(const std::vector<QWidget*>& controls);

// Puts the controls inside `parts` (descendants of `holder`, or controls of it) right after `holder` in
// its window's focus chain, part after part, each part's in the order they had: Tab then meets them where
// `holder` was made among its neighbours. A widget made after its neighbours (a row added, a list filled
// anew, a tab's content made again) otherwise comes last in the window's chain. `holder` has no focus proxy.
void placeInTabOrder(QWidget& holder, const std::vector<QWidget*>& parts);

// An item view's rows by the rule of RowFocus: a row removed, or the model reset (the rows made anew),
// leaves the current row at the same place, else on the last row; a view left empty while it has the
// keyboard gives it to `whenEmpty` (what adds a row), else to the page's next Tab stop. An empty view
// takes no Tab stop: it would show nothing. Call once the view has its model.
void takeTabStopWhileFilled(QAbstractItemView& view, QWidget& page, QWidget* whenEmpty = nullptr);

} // namespace orvanta::ui
