#pragma once
// Checks of a screen as a reader and a keyboard meet it: the accessible names heard under a widget, in
// the tree's order (decoration, no role and invisible, and hidden widgets passed over; a named container
// is heard as well as its children), and the Tab stops that are containers rather than controls.

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QFrame>
#include <QStringList>
#include <QWidget>

namespace orvanta::test {

inline void collectHeardNames(QAccessibleInterface* node, QStringList& names)
{
    if (!node || !node->isValid() || node->state().invisible)
        return;
    if (const QString name = node->text(QAccessible::Name); !name.isEmpty())
        names << name;
    for (int i = 0; i < node->childCount(); ++i)
        collectHeardNames(node->child(i), names);
}

// The names heard in the widget's subtree, its own included.
inline QStringList heardNames(QWidget* widget)
{
    QStringList names;
    collectHeardNames(QAccessible::queryAccessibleInterface(widget), names);
    return names;
}

// The accessible interface of a widget, as a reader gets it.
inline QAccessibleInterface* accessibleOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The widgets under `page` that Tab would stop on although they are only containers: scroll areas that
// are not item views, and frames or plain widgets. Named by their object names (or class names).
inline QStringList containerTabStops(QWidget* page)
{
    QStringList stops;
    const QList<QWidget*> all = page->findChildren<QWidget*>();
    for (QWidget* widget : all) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(page) || !widget->isEnabled())
            continue;
        const QMetaObject* type = widget->metaObject();
        const bool scrollArea = qobject_cast<QAbstractScrollArea*>(widget) && !qobject_cast<QAbstractItemView*>(widget);
        const bool bare = type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject;
        if (scrollArea || bare)
            stops << (widget->objectName().isEmpty() ? QString::fromLatin1(type->className()) : widget->objectName());
    }
    if ((page->focusPolicy() & Qt::TabFocus) && qobject_cast<QAbstractScrollArea*>(page)
        && !qobject_cast<QAbstractItemView*>(page))
        stops.prepend(page->objectName());
    return stops;
}

} // namespace orvanta::test
