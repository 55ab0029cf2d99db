#pragma once
// What screen readers are told of the search results table: Qt's own table interface, asked only for
// children that exist. A reader counts the children and then asks for them one by one over the bus; when
// the results change in between (a new search, a saved search opened), Qt's table would be asked for
// cells of rows that are gone and warn about each. Here a child beyond the current count, or a cell
// outside the rows and columns, is simply none.

class QAccessibleInterface;
class QObject;
class QString;

namespace orvanta::ui {

// The factory to install for the results table's class.
QAccessibleInterface* resultsTableAccessible(const QString& className, QObject* object);

} // namespace orvanta::ui
