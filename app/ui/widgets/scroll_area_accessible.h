#pragma once
// The accessible form of every scroll area, in place of Qt 6.4's, which hands a screen reader's request
// for a child by index straight to its list: the scroll bars come and go with the content (a row deleted,
// a window made taller), so a reader that counted the children a moment earlier asks for one that is no
// longer there, Qt reads past the end of its list and the program crashes. This one answers the same
// children (the viewport, then the containers of the visible scroll bars, then a visible corner widget)
// and nothing for an index it no longer has.

#include <QAccessibleWidget>

class QAbstractScrollArea;

namespace orvanta::ui {

class ScrollAreaAccessible : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area);

    bool isValid() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QAbstractScrollArea* area() const;
    QWidgetList children() const;
};

// Makes every QScrollArea, and every QAbstractScrollArea that Qt gives no interface of its own, answer
// through ScrollAreaAccessible. Call it once the QApplication exists, before any window is shown.
void installScrollAreaAccessible();

} // namespace orvanta::ui
