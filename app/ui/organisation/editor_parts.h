#pragma once
// Pieces the editing sheets share on top of SheetScaffold.

#include <QStringList>

class QLabel;

namespace orvanta::ui {

class GroupedFormSection;
class SheetScaffold;
class SymbolGrid;

// Adds `grid` centred across one row of `section`, the row's side margins narrowed so the grid's
// nine columns fit a sheet of the editors' width.
void addSymbolGridRow(GroupedFormSection* section, SymbolGrid* grid);

// The scaffold's refusal label (empty and hidden while there is no refusal).
QLabel* refusalLabelOf(const SheetScaffold* sheet);

} // namespace orvanta::ui
