// Shots of the bank-statement import sheet and its summary.

#include "app/model/ledger_view_model.h"
#include "app/tools/shot_registry.h"
#include "app/ui/import/import_summary.h"
#include "app/ui/import/import_view.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace orvanta;
using orvanta::tools::ShotContext;

namespace {

// A heading row and twelve records that serve both amount modes: column 1 holds signed amounts,
// while columns 3 and 4 hold the same figures split into income and expense, as -42,80 and 42,80.
// One date does not exist (31/02), one record has no amount and another no description, which
// gives the preview problems to list.
const std::vector<CSVRecord> statementRecords {
    {"Data operazione", "Importo", "Descrizione", "Entrate", "Uscite"},
    {"02/03/2026", "-42,80", "Esselunga via Ripamonti", "", "42,80"},
    {"03/03/2026", "1.850,00", "Stipendio marzo", "1.850,00", ""},
    {"04/03/2026", "-9,99", "Abbonamento musica", "", "9,99"},
    {"05/03/2026", "-61,30", "Bolletta luce e gas, bimestre gennaio-febbraio con conguaglio", "", "61,30"},
    {"06/03/2026", "-3,20", "Bar Centrale", "", "3,20"},
    {"07/03/2026", "-25,00", "", "", "25,00"},
    {"08/03/2026", "-120,00", "Farmacia", "", "120,00"},
    {"09/03/2026", "-14,50", "Pizzeria Da Gino", "", "14,50"},
    {"10/03/2026", "-7,40", "Metro", "", "7,40"},
    {"31/02/2026", "-5,00", "Data impossibile", "", "5,00"},
    {"11/03/2026", "", "Importo assente", "", ""},
    {"12/03/2026", "-18,00", "Cinema", "", "18,00"},
};

// The sheet on a session of these records, with its first preview on screen. The session is cleared
// again at once, so no other shot's window finds an import to show.
ui::ImportView* openSheet(ShotContext& context, std::vector<CSVRecord> records)
{
    context.model.setImportSession(ImportSession {Uuid::random(), "estratto-marzo.csv", std::make_shared<const CSVRecords>(records)});
    auto* sheet = new ui::ImportView(context.model);
    // Only after the sheet is built, since its constructor gets nothing but the model and must
    // find the session there.
    context.model.setImportSession(std::nullopt);
    QEventLoop loop;
    QObject::connect(sheet, &ui::ImportView::previewShown, &loop, &QEventLoop::quit);
    // Waits only while a conversion is running: if the preview were already there, no further
    // signal would come to end the loop. The connection is made first so that the signal can't be
    // missed.
    if (sheet->isConverting())
        loop.exec();
    return sheet;
}

// Picks an entry by its data as a user would. The picker must exist and hold that value: the
// pointer isn't checked, and findData gives -1 for an unknown value, which would clear the
// selection.
void choose(ui::ImportView& sheet, const char* picker, int data)
{
    auto* combo = sheet.findChild<QComboBox*>(QString::fromLatin1(picker));
    const int index = combo->findData(data);
    combo->setCurrentIndex(index);
    // Setting the index from code doesn't emit activated, which Qt keeps for the user's own
    // choice, so it is emitted by hand.
    Q_EMIT combo->activated(index);
}

// The form scrolled to its end, where the preview and its problems are.
ui::ImportView* scrolledToEnd(ui::ImportView* sheet)
{
    // The scroll bar has its real range only once the form is laid out, which takes showing the
    // sheet and processing its events; before that the maximum could still be 0.
    sheet->show();
    QCoreApplication::processEvents();
    QScrollBar* bar = sheet->findChild<QScrollArea*>(QStringLiteral("importForm"))->verticalScrollBar();
    bar->setValue(bar->maximum());
    return sheet;
}

// The same wait as in openSheet, for a conversion started by later choices; returns at once if
// none is running.
ui::ImportView* settled(ui::ImportView* sheet)
{
    QEventLoop loop;
    QObject::connect(sheet, &ui::ImportView::previewShown, &loop, &QEventLoop::quit);
    if (sheet->isConverting())
        loop.exec();
    return sheet;
}

const tools::ShotArea import(QStringLiteral("import"),
    {
        {QStringLiteral("mapped"), 0, [](ShotContext& context) { return openSheet(context, statementRecords); }, false},
        {QStringLiteral("two_amount_columns"), 0,
            [](ShotContext& context) {
                ui::ImportView* sheet = openSheet(context, statementRecords);
                // The mode is chosen before the two columns. Columns count from 0, so the salary's
                // 1.850,00 is in column 3 and the 42,80 spent in column 4.
                choose(*sheet, "amountMode", int(CSVImportOptions::AmountMode::separate));
                choose(*sheet, "incomeColumn", 3);
                choose(*sheet, "expenseColumn", 4);
                return settled(sheet);
            },
            false},
        {QStringLiteral("problems_open"), 0,
            [](ShotContext& context) {
                ui::ImportView* sheet = openSheet(context, statementRecords);
                // Unfolded before scrolling, so that the opened list counts in the form's height.
                sheet->findChild<QToolButton*>(QStringLiteral("problemsToggle"))->click();
                return scrolledToEnd(sheet);
            },
            false},
        {QStringLiteral("empty_preview"), 0,
            [](ShotContext& context) {
                // A heading row with no records under it leaves the preview nothing to show.
                return scrolledToEnd(openSheet(context, {{"Data operazione", "Importo", "Descrizione"}}));
            },
            false},
        {QStringLiteral("summary"), 0,
            [](ShotContext&) -> QWidget* {
                // The result is filled in by hand; no import runs and the context's book stays as
                // it is.
                return ui::makeImportSummary(ImportResult {1, 12, 3, 2}, nullptr);
            },
            false},
    });

} // namespace
