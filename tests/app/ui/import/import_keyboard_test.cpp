// The import sheet by keyboard while "Importa" cannot be pressed for a moment (a conversion after the book
// changed, a large merge running): the keyboard waits beside it on "Annulla", never at the top of the
// sheet where a key would change the options, and comes back to "Importa" once it can be pressed again.

#include "tests/app/ui/import/import_test_support.h"
#include "tests/app/ui/widgets/keyboard_walk.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>

using namespace orvanta;

namespace {

class ImportKeyboardTest : public test::ImportTest {
public:
    std::unique_ptr<ui::ImportView> openOn(LedgerViewModel& model, const std::string& text, QPushButton*& import)
    {
        EXPECT_TRUE(read(model, statement("conto.csv", text)));
        auto sheet = openSheet(model);
        import = child<QPushButton>(*sheet, "import");
        EXPECT_TRUE(test::tabTo(*sheet, import));
        return sheet;
    }
};

TEST_F(ImportKeyboardTest, TheKeyboardWaitsOnAnnullaWhileTheBookChangesUnderThePreview)
{
    auto model = makeModel();
    QPushButton* import = nullptr;
    auto sheet = openOn(*model, "Data;Importo;Descrizione\n01/03/2026;-5;Pane\n", import);
    // A change of the book converts the statement again.
    ASSERT_EQ(model->addCustomCategory("Palestra", "figure.run", TransactionKind::expense), std::nullopt);
    ASSERT_TRUE(sheet->isConverting());
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(*sheet, "cancel"))
        << test::described(QApplication::focusWidget()).toStdString();
    settle(*sheet);
    EXPECT_EQ(QApplication::focusWidget(), import) << test::described(QApplication::focusWidget()).toStdString();
}

TEST_F(ImportKeyboardTest, ACancelledMergeGivesTheKeyboardBackToImporta)
{
    auto model = makeModel();
    std::string text = "Data;Importo;Descrizione\n";
    for (std::size_t i = 0; i <= LedgerViewModel::backgroundMergeThreshold; ++i)
        text += "01/03/2026;-" + std::to_string(i + 1) + ";Riga\n";
    QPushButton* import = nullptr;
    auto sheet = openOn(*model, text, import);
    QTest::keyClick(import, Qt::Key_Space);
    ASSERT_TRUE(model->isMergingImport());
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(*sheet, "cancel"))
        << test::described(QApplication::focusWidget()).toStdString();
    auto* progress = sheet->findChild<QProgressDialog*>(QStringLiteral("mergeProgress"));
    ASSERT_NE(progress, nullptr);
    progress->findChild<QPushButton*>()->click();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    EXPECT_EQ(QApplication::focusWidget(), import) << test::described(QApplication::focusWidget()).toStdString();
    EXPECT_TRUE(model->ledger().transactions.empty());
}

// The count of unreadable rows has the keyboard when a conversion reads every row (a screen reader picks
// another column without moving the keyboard): it goes, the keyboard waits on "Annulla", and comes back
// with the count once a conversion finds unreadable rows again.
TEST_F(ImportKeyboardTest, TheCountOfUnreadableRowsGoneLeavesTheKeyboardOnAnnullaAndTakesItBack)
{
    auto model = makeModel();
    ASSERT_TRUE(read(*model, statement("conto.csv", "Data;Importo;Altro\n01/03/2026;-5;-5\n02/03/2026;xx;-7\n")));
    auto sheet = openSheet(*model);
    auto* toggle = child<QToolButton>(*sheet, "problemsToggle");
    ASSERT_TRUE(toggle->isVisible());
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    ASSERT_TRUE(test::tabTo(*sheet, toggle));

    choose(*sheet, "amountColumn", 2);
    ASSERT_FALSE(toggle->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(*sheet, "cancel"))
        << test::described(QApplication::focusWidget()).toStdString();
    choose(*sheet, "amountColumn", 1);
    ASSERT_TRUE(toggle->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), toggle) << test::described(QApplication::focusWidget()).toStdString();
}

} // namespace
