#pragma once
// The accessible form of a tab bar: a page-tab list whose tabs are selectable and say which one is
// selected, so a screen reader tells the open tab apart from the others. Qt's own tabs carry only the
// bar's state. Each tab is named by its text, pressed over the bus as a click selects it.

#include <QAccessibleWidget>
#include <vector>

class QTabBar;

namespace orvanta::ui {

class TabBarAccessible : public QAccessibleWidget {
public:
    explicit TabBarAccessible(QTabBar* bar);
    ~TabBarAccessible() override;

    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    QTabBar* bar() const;

    mutable std::vector<QAccessible::Id> tabs_; // by index, 0 until asked for
};

// Makes every QTabBar answer through TabBarAccessible. Call it before the bar is first asked for its
// interface (Qt keeps the first one it made).
void installTabBarAccessible();

} // namespace orvanta::ui
