/*
 * Builds the centred symbol grid row of an editing sheet and finds a sheet's refusal label by its
 * object name, so that name has to stay the same on both sides.
 */
#include "app/ui/organisation/editor_parts.h"

#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/sheet_scaffold.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orvanta::ui {

void addSymbolGridRow(GroupedFormSection* section, SymbolGrid* grid)
{
    auto* centred = new QWidget;
    auto* across = new QHBoxLayout(centred);
    across->setContentsMargins(0, 0, 0, 0);
    across->addStretch(1);
    across->addWidget(grid);
    across->addStretch(1);
    GroupedFormRow* row = section->addRow(centred);
    // Only the side margins change: the row's own top and bottom are read first and handed back.
    if (QLayout* layout = row->layout()) {
        const QMargins margins = layout->contentsMargins();
        layout->setContentsMargins(4, margins.top(), 4, margins.bottom());
    }
}

QLabel* refusalLabelOf(const SheetScaffold* sheet)
{
    return sheet->findChild<QLabel*>(QStringLiteral("refusalLabel"));
}

} // namespace orvanta::ui
