/*
 * Answers the questions of ItemListAccessible about a tab bar, position by position. Every answer
 * is read from the bar at the time of the call, so no copy of the tabs can go stale. The current
 * index decides which tab is selected, which one has the focus and which name an unnamed bar
 * takes.
 */
#include "app/ui/widgets/tab_bar_accessible.h"

#include <QTabBar>

namespace orvanta::ui {

namespace {

// A mnemonic's "&" is not read; "&&" is a literal one.
QString withoutMnemonic(QString text)
{
    // The placeholder shields a literal ampersand while the single ones are removed: "R&&D &Notes"
    // ends as "R&D Notes". Removing first would lose both characters of the pair.
    text.replace(QLatin1String("&&"), QStringLiteral("\x1f"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x1f"), QStringLiteral("&"));
    return text;
}

} // namespace

TabBarAccessible::TabBarAccessible(QTabBar* bar)
    : ItemListAccessible(bar, QAccessible::PageTabList)
{ }

QTabBar* TabBarAccessible::bar() const
{
    return static_cast<QTabBar*>(object());
}

QString TabBarAccessible::text(QAccessible::Text type) const
{
    // Unnamed, the list reads as its open tab, as Qt's own does.
    if (type == QAccessible::Name && bar() && bar()->accessibleName().isEmpty() && bar()->currentIndex() >= 0) {
        // An empty bar has index -1 and never gets here; if no child comes back, the base class
        // answers instead.
        if (QAccessibleInterface* open = child(bar()->currentIndex()))
            return open->text(QAccessible::Name);
    }
    return ItemListAccessible::text(type);
}

int TabBarAccessible::itemCount() const
{
    return bar()->count();
}

QString TabBarAccessible::itemText(int position, QAccessible::Text type) const
{
    switch (type) {
    case QAccessible::Name: {
        // A name set for accessibility wins and is used as it stands; only the visible text has
        // its mnemonic removed.
        const QString name = bar()->accessibleTabName(position);
        return name.isEmpty() ? withoutMnemonic(bar()->tabText(position)) : name;
    }
    case QAccessible::Description:
        return bar()->tabToolTip(position);
    default:
        return {};
    }
}

QRect TabBarAccessible::itemRect(int position) const
{
    return onScreen(bar(), bar()->tabRect(position));
}

QAccessible::Role TabBarAccessible::itemRole(int) const
{
    return QAccessible::PageTab;
}

QAccessible::State TabBarAccessible::itemState(int position) const
{
    QAccessible::State state;
    const bool current = bar()->currentIndex() == position;
    state.selectable = true;
    state.selected = current;
    state.focusable = bar()->focusPolicy() != Qt::NoFocus;
    // At most one tab is focused: the current one, while the bar itself holds the keyboard focus.
    state.focused = current && bar()->hasFocus();
    state.disabled = !bar()->isEnabled() || !bar()->isTabEnabled(position);
    state.invisible = !bar()->isVisible() || !bar()->isTabVisible(position);
    return state;
}

QStringList TabBarAccessible::itemActions(int) const
{
    return {QAccessibleActionInterface::pressAction()};
}

void TabBarAccessible::doItemAction(int position, const QString& action) const
{
    // setCurrentIndex() would also switch to a disabled tab, so these checks keep a press from
    // doing what a click could not.
    if (action == QAccessibleActionInterface::pressAction() && bar()->isEnabled() && bar()->isTabEnabled(position))
        bar()->setCurrentIndex(position);
}

int TabBarAccessible::itemAt(const QPoint& global) const
{
    // tabAt() gives -1 for a point outside the tabs, the same value focusedItem() uses for none.
    return bar()->tabAt(bar()->mapFromGlobal(global));
}

int TabBarAccessible::focusedItem() const
{
    return bar()->hasFocus() ? bar()->currentIndex() : -1;
}

void installTabBarAccessible()
{
    installItemListAccessible<QTabBar, TabBarAccessible>();
}

} // namespace orvanta::ui
