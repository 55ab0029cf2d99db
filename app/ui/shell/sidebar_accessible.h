#pragma once
// The sidebar as assistive tools meet it: a list whose pages are items named by what the row shows (a
// page's title and its badge's number, a saved search's own name) and whose group titles are headings,
// not items a reader could pick. Qt's own list would make every row an item, group titles included.
// Pressing an item opens its page, as a click does.

#include <QAccessibleWidget>
#include <map>

namespace orvanta::ui {

class SidebarView;

class SidebarAccessible : public QAccessibleWidget {
public:
    explicit SidebarAccessible(SidebarView* view);
    ~SidebarAccessible() override;

    // Makes every sidebar's list this interface (once per process; the view asks at construction).
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    SidebarView* view() const;

    // One interface per row number, registered with Qt's cache; each reads its row live.
    mutable std::map<int, QAccessible::Id> rows_;
};

} // namespace orvanta::ui
