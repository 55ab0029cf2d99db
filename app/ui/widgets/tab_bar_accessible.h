#pragma once
// The accessible form of a tab bar: a page-tab list whose tabs are selectable and say which one is
// selected, so a screen reader tells the open tab apart from the others. Qt's own tabs carry only the
// bar's state. Each tab is named by its text, pressed over the bus as a click selects it.

#include "app/ui/widgets/item_list_accessible.h"

class QTabBar;

namespace orvanta::ui {

class TabBarAccessible : public ItemListAccessible {
public:
    explicit TabBarAccessible(QTabBar* bar);

    QString text(QAccessible::Text type) const override;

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
    QTabBar* bar() const;
};

// Makes every QTabBar answer through TabBarAccessible. Call it before the bar is first asked for its
// interface (Qt keeps the first one it made).
void installTabBarAccessible();

} // namespace orvanta::ui
