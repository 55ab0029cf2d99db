// "Importa" on a preview large enough to be merged in the background: the merge reads the sheet's own
// preview, which stays on screen, and the merged book lands without the sheet converting its rows again.

#include "app/model/app_texts.h"
#include "tests/app/ui/import/import_test_support.h"

#include <QMessageBox>
#include <QPushButton>
#include <memory>
#include <optional>
#include <string>

using namespace orvanta;

namespace {

class ImportCommitTest : public test::ImportTest { };

TEST_F(ImportCommitTest, TheBackgroundMergeReadsTheSheetsOwnPreviewAndLandsWithoutAConversion)
{
    auto model = makeModel();
    const std::size_t rows = LedgerViewModel::backgroundMergeThreshold + 1;
    std::string text = "Data;Importo;Descrizione\n";
    for (std::size_t i = 0; i < rows; ++i)
        text += "02/03/2026;-" + std::to_string(i + 1) + ";Riga\n";
    ASSERT_TRUE(read(*model, statement("grande.csv", text)));
    auto sheet = openSheet(*model);
    const std::weak_ptr<const ImportPreview> shown = sheet->preview();
    auto* import = child<QPushButton>(*sheet, "import");
    const QString label = import->text();
    // Whether the sheet was converting its rows again as the merged book landed.
    std::optional<bool> convertingAtLanding;
    QObject::connect(model.get(), &LedgerViewModel::ledgerRevisionChanged, sheet.get(),
        [&] { convertingAtLanding = sheet->isConverting(); });

    import->click();
    ASSERT_TRUE(model->isMergingImport());
    // The merge holds the preview on screen, not a copy of its movements; the sheet still shows it.
    EXPECT_GT(shown.use_count(), 1);
    EXPECT_EQ(sheet->preview(), shown.lock());
    EXPECT_EQ(import->text(), label);

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return sheet->findChild<QMessageBox*>(QStringLiteral("importSummary")); }, 120000));
    ASSERT_TRUE(convertingAtLanding);
    EXPECT_FALSE(*convertingAtLanding);
    EXPECT_EQ(sheet->preview(), shown.lock());
    EXPECT_EQ(model->ledger().transactions.size(), rows);
    EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 3, 1));
    model->disk().waitUntilIdle();
    EXPECT_EQ(bookOnDisk().transactions.size(), rows);
}

} // namespace
