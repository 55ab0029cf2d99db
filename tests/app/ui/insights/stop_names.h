#pragma once
// What a reader hears of a page's Tab stops: two stops of one page read the same only when a user cannot
// tell which row each acts on.

#include "tests/app/ui/widgets/tab_stops.h"

#include <QAccessible>
#include <QMap>
#include <QStringList>

namespace orvanta::test {

// The names read by more than one stop of the walk, each once with its stops.
inline QStringList sharedNames(const TabWalk& walk)
{
    QMap<QString, QStringList> stops;
    for (const QWidget* stop : walk.stops)
        if (stop)
            if (QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(stop)))
                stops[reader->text(QAccessible::Name)] << describeStop(stop);
    QStringList shared;
    for (auto it = stops.cbegin(); it != stops.cend(); ++it)
        if (it->size() > 1)
            shared << it->join(QStringLiteral(", "));
    return shared;
}

} // namespace orvanta::test
