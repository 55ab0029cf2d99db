#pragma once
// The sidebar as assistive tools meet it: a list whose pages are items named by what the row shows (a
// page's title and its badge's number, a saved search's own name) and whose group titles are headings,
// not items a reader could pick. Qt's own list would make every row an item, group titles included.
// Pressing an item opens its page, as a click does.

#include "app/ui/widgets/item_list_accessible.h"

class QModelIndex;

namespace orvanta::ui {

class SidebarView;

class SidebarAccessible : public ItemListAccessible {
public:
    explicit SidebarAccessible(SidebarView* view);

    // Makes every sidebar's list this interface (once per process; the view asks at construction).
    static void install();

    // Each row's item reads its row live.
    int itemCount() const override;
    QString itemText(int position, QAccessible::Text type) const override;
    QRect itemRect(int position) const override;
    QAccessible::Role itemRole(int position) const override;
    QAccessible::State itemState(int position) const override;
    QStringList itemActions(int position) const override;
    void doItemAction(int position, const QString& action) const override;

protected:
    int itemAt(const QPoint& global) const override;
    int focusedItem() const override;

private:
    SidebarView* view() const;
    QModelIndex index(int row) const;
    bool isPage(int row) const;
};

} // namespace orvanta::ui
