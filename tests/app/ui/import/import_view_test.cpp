// The import sheet on a real model: what it shows of small statements (column names, preview rows,
// problems, the import button), the options the user changes, the account, the fallback categories,
// and the import itself with the book on disk and the summary.

#include "app/model/app_texts.h"
#include "app/ui/import/import_texts.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "tests/app/support/paint_counter.h"
#include "tests/app/ui/import/import_test_support.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <string>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// A header and `count` expenses on the first days of March 2026 (1,01 €, 1,02 €, …).
std::string expenses(int count, std::string header = "Data;Importo;Descrizione\n")
{
    std::string text = std::move(header);
    // Row 1 is "1/03/2026;-1,01;Spesa 1" and row 10 has "-1,10". Days wrap after 28, so row 29 is
    // on day 1 again, and the cents wrap at 100. In long statements it is the number in the note
    // that keeps rows distinct.
    for (int i = 1; i <= count; ++i)
        text += std::to_string(1 + (i - 1) % 28) + "/03/2026;-1," + (i < 10 ? "0" : "") + std::to_string(i % 100)
            + ";Spesa " + std::to_string(i) + "\n";
    return text;
}

// One statement as raw bytes, with what the sheet must show for it. The counts are long long
// because they are passed on to the text functions, whose formats use %lld.
struct SheetCase {
    const char* name;
    std::string bytes;
    QStringList columnNames;
    // Rows in the preview list, which stops at 8: nine movements give 8 listed and 1 in the "more"
    // line.
    int listed;
    long long more; // 0: no "… e altri" line
    long long problems;
    long long importCount;
    // Left null when the note of the first movement is not part of the case; the test then skips
    // that check, which an empty preview could not answer.
    const char* firstNote = nullptr;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages, instead of
// dumping the bytes of the struct.
inline void PrintTo(const SheetCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<SheetCase> sheetCases()
{
    // One good row, then 25 whose date "mai" cannot be read. That is more than the 20 problem
    // lines the sheet lists, so the total and the listed count differ.
    std::string problems = "Data;Importo;Descrizione\n01/03/2026;-4;Buona\n";
    for (int i = 0; i < 25; ++i)
        problems += "mai;-1;Riga rotta\n";
    const QStringList dataAmountNote {QStringLiteral("Data"), QStringLiteral("Importo"), QStringLiteral("Descrizione")};
    // Blank or absent header cells are named by position, counting from 1, and the longest record
    // sets the number of columns: the record "01/03/2026;-5;a;b" has four fields under a header of
    // two, hence "Colonna 3" and "Colonna 4". In the last case \xE8 and \xF9 are single
    // Windows-1252 bytes that must come out as è and ù.
    return {
        {"HeaderCellsTrimmedAndBlankOneNamed", " Data \t;Importo;  ;Descrizione\n01/03/2026;-12,50;x;Pane\n",
            {QStringLiteral("Data"), QStringLiteral("Importo"), QStringLiteral("Colonna 3"),
                QStringLiteral("Descrizione")},
            1, 0, 0, 1, "Pane"},
        {"RaggedRecordsOfferTheLongest", "Data;Importo\n01/03/2026;-5;a;b\n02/03/2026;-6\n",
            {QStringLiteral("Data"), QStringLiteral("Importo"), QStringLiteral("Colonna 3"),
                QStringLiteral("Colonna 4")},
            2, 0, 0, 2},
        {"OnlyTheHeader", "Data;Importo;Descrizione\n", dataAmountNote, 0, 0, 0, 0},
        {"EightRows", expenses(8), dataAmountNote, 8, 0, 0, 8, "Spesa 1"},
        {"NineRows", expenses(9), dataAmountNote, 8, 1, 0, 9},
        {"TwentyFiveProblems", problems, dataAmountNote, 1, 0, 25, 1},
        {"Windows1252", "Data;Importo;Descrizione\r\n01/03/2026;-3;Caff\xE8 e pi\xF9\r\n", dataAmountNote, 1, 0, 0, 1,
            "Caffè e più"},
    };
}

class ImportSheetTest : public test::ImportTest { };
// A separate fixture, because GoogleTest does not let TEST_P and TEST_F share one suite. The
// parameter interface is mixed in since the base fixture already derives from the test class.
class ImportSheetShowsTest : public ImportSheetTest, public ::testing::WithParamInterface<SheetCase> { };

TEST_P(ImportSheetShowsTest, ColumnsPreviewProblemsAndTheImportButton)
{
    const SheetCase& c = GetParam();
    auto model = makeModel();
    ASSERT_TRUE(read(*model, statement("conto.csv", c.bytes)));
    auto sheet = openSheet(*model);
    // Checks the preview's model against Qt's rules for item models, now and at each later change.
    // Declared after the sheet, so it is destroyed before the model it watches.
    QAbstractItemModelTester tester(child<QListView>(*sheet, "previewMovements")->model());

    EXPECT_EQ(sheet->columnNames(), c.columnNames);
    auto* dateColumn = child<QComboBox>(*sheet, "dateColumn");
    // One entry more than the columns: "Nessuna" stands at index 0, so column n, counted from 0,
    // is at index n + 1.
    ASSERT_EQ(dateColumn->count(), c.columnNames.size() + 1);
    EXPECT_EQ(dateColumn->itemText(0), appText("Nessuna"));
    EXPECT_EQ(dateColumn->itemText(1), c.columnNames.front());

    EXPECT_EQ(listedRows(*sheet, "previewMovements"), c.listed);
    auto* more = child<QLabel>(*sheet, "previewMore");
    EXPECT_EQ(more->isVisible(), c.more > 0);
    if (c.more > 0) {
        EXPECT_EQ(more->text(), appTextN("… e un altro", "… e altri %lld", c.more));
    }
    // The empty label depends on there being no movements to import, as with a statement that
    // holds just its header.
    EXPECT_EQ(child<QLabel>(*sheet, "previewEmpty")->isVisible(), c.importCount == 0);
    EXPECT_FALSE(child<QLabel>(*sheet, "previewBusy")->isVisible());
    if (c.firstNote) {
        EXPECT_EQ(sheet->preview()->movements.front().note, c.firstNote);
    }

    auto* toggle = child<QToolButton>(*sheet, "problemsToggle");
    EXPECT_EQ(toggle->isVisible(), c.problems > 0);
    auto* lines = child<QListView>(*sheet, "problemLines");
    // The problem lines start folded, even when there are some, and open on a click on the toggle.
    EXPECT_FALSE(lines->isVisible());
    if (c.problems > 0) {
        EXPECT_EQ(toggle->text(), appTextN("%lld riga non importabile", "%lld righe non importabili", c.problems));
        toggle->click();
        EXPECT_TRUE(lines->isVisible());
        // The list stops at 20 lines while the toggle's text gives the full count: 25 problems
        // give 20 rows.
        EXPECT_EQ(lines->model()->rowCount(), std::min<long long>(c.problems, 20));
        EXPECT_EQ(lines->model()->index(0, 0).data().toString(),
            appText("Riga %lld: %@", {3LL, *sheet->preview()->problems.front().problem}));
    }

    auto* import = child<QPushButton>(*sheet, "import");
    EXPECT_EQ(import->text(), appTextN("Importa %lld movimento", "Importa %lld movimenti", c.importCount));
    EXPECT_EQ(import->isEnabled(), c.importCount > 0);
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Import, ImportSheetShowsTest, ::testing::ValuesIn(sheetCases()),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportSheetTest, TurningTheHeaderOffRenamesTheColumnsAndReadsTheFirstRecord)
{
    auto model = makeModel();
    ASSERT_TRUE(read(*model, statement("conto.csv", "Data;Importo\n01/03/2026;-5\n")));
    auto sheet = openSheet(*model);
    child<QCheckBox>(*sheet, "hasHeader")->setChecked(false);
    // The conversion runs apart from the click, so the preview must be waited for before it is
    // read.
    settle(*sheet);
    EXPECT_EQ(sheet->columnNames(), (QStringList {QStringLiteral("Colonna 1"), QStringLiteral("Colonna 2")}));
    // Index 2 is the second column, because "Nessuna" takes index 0.
    EXPECT_EQ(child<QComboBox>(*sheet, "amountColumn")->itemText(2), QStringLiteral("Colonna 2"));
    // The header record is now a row: it cannot be read as a date.
    EXPECT_EQ(sheet->preview()->movements.size(), 1u);
    // Fatal on purpose: the next line reads the first problem, which an empty list does not have.
    ASSERT_EQ(sheet->preview()->problemCount, 1u);
    EXPECT_EQ(sheet->preview()->problems.front().line, 1);
}

TEST_F(ImportSheetTest, SwitchingTheAmountModeKeepsTheColumnsOfTheOtherMode)
{
    auto model = makeModel();
    ASSERT_TRUE(read(*model, statement("conto.csv", "Data;Entrate;Uscite;Importo\n01/03/2026;;5;-5\n")));
    auto sheet = openSheet(*model);
    // Choices go by the entry's data, the column counted from 0 with no shift for "Nessuna": 3 is
    // "Importo", 1 "Entrate" and 2 "Uscite".
    choose(*sheet, "amountColumn", 3);
    choose(*sheet, "amountMode", int(CSVImportOptions::AmountMode::separate));
    // Visibility is asked relative to the sheet, so the answer is about the form's own hiding and
    // not about whether the window is on screen.
    EXPECT_FALSE(child<QComboBox>(*sheet, "amountColumn")->isVisibleTo(sheet.get()));
    EXPECT_TRUE(child<QComboBox>(*sheet, "incomeColumn")->isVisibleTo(sheet.get()));
    choose(*sheet, "incomeColumn", 1);
    choose(*sheet, "expenseColumn", 2);
    choose(*sheet, "amountMode", int(CSVImportOptions::AmountMode::signed_));
    EXPECT_TRUE(child<QComboBox>(*sheet, "amountColumn")->isVisibleTo(sheet.get()));
    EXPECT_EQ(child<QComboBox>(*sheet, "amountColumn")->currentData().toInt(), 3);
    // The options keep both income and expense columns while the signed mode is on, which is what
    // lets the pickers show them again on the way back.
    EXPECT_EQ(sheet->options().incomeColumn, 1);
    EXPECT_EQ(sheet->options().expenseColumn, 2);
    choose(*sheet, "amountMode", int(CSVImportOptions::AmountMode::separate));
    EXPECT_EQ(child<QComboBox>(*sheet, "incomeColumn")->currentData().toInt(), 1);
    EXPECT_EQ(child<QComboBox>(*sheet, "expenseColumn")->currentData().toInt(), 2);
    ASSERT_EQ(sheet->preview()->movements.size(), 1u);
    // The row has an empty "Entrate" and 5 in "Uscite". The amount is held as a positive 5, with
    // no sign for the expense.
    EXPECT_EQ(sheet->preview()->movements.front().amount, dec("5"));
}

TEST_F(ImportSheetTest, OneAccountHasNoAccountSectionAndImportsOnTheMainAccount)
{
    auto model = makeModel();
    ASSERT_TRUE(read(*model, statement("conto.csv", expenses(2))));
    auto sheet = openSheet(*model);
    // A book with one account leaves nothing to choose, so the section is hidden and movements get
    // the main account's id.
    EXPECT_FALSE(child<ui::GroupedFormSection>(*sheet, "accountSection")->isVisibleTo(sheet.get()));
    for (const Transaction& t : sheet->preview()->movements)
        EXPECT_EQ(t.accountID, "principale");
}

TEST_F(ImportSheetTest, TheChosenSecondAccountCarriesEveryMovementIntoTheBook)
{
    LedgerData book;
    book.accounts.push_back(Account {"conto-carta", "Carta", "creditcard", Decimal(0), std::nullopt});
    // The book must be on disk before the model is made, so that the model starts with two
    // accounts.
    writeBook(book);
    auto model = makeModel();
    ASSERT_TRUE(read(*model, statement("conto.csv", expenses(3))));
    auto sheet = openSheet(*model);
    EXPECT_TRUE(child<ui::GroupedFormSection>(*sheet, "accountSection")->isVisibleTo(sheet.get()));
    choose(*sheet, "account", QStringLiteral("conto-carta"));
    for (const Transaction& t : sheet->preview()->movements)
        EXPECT_EQ(t.accountID, "conto-carta");
    child<QPushButton>(*sheet, "import")->click();
    // Saving happens on the disk worker. Reading the file before it is idle could find the book as
    // it was before the import.
    model->disk().waitUntilIdle();
    const Ledger onDisk = bookOnDisk();
    ASSERT_EQ(onDisk.transactions.size(), 3u);
    for (const Transaction& t : onDisk.transactions)
        EXPECT_EQ(t.accountID, "conto-carta");
}

TEST_F(ImportSheetTest, TheFallbackFooterNamesTheRulesOnlyWhenTheBookHasSome)
{
    auto model = makeModel();
    ASSERT_TRUE(read(*model, statement("conto.csv", expenses(1))));
    auto sheet = openSheet(*model);
    // Looks the label up at each call, so the text is the current one even after the form has
    // changed. The search starts from the categories section, which keeps it away from other
    // sections' footers.
    auto footer = [&] {
        return child<ui::GroupedFormSection>(*sheet, "categoriesSection")
            ->findChild<QLabel*>(QStringLiteral("sectionFooter"))
            ->text();
    };
    EXPECT_EQ(footer(), appText("Potrai cambiare la categoria di ogni movimento anche dopo l'import."));

    // The book changes under the open sheet: the rule is named and applied to the preview.
    CategoryRule rule;
    rule.id = Uuid::random();
    // The statement's single row is noted "Spesa 1", and the lower-case pattern is expected to
    // match it.
    rule.pattern = "spesa";
    rule.categoryID = "spesa";
    // No value means the rule was saved without an error. The saved rule changes the book, which
    // starts a new conversion, hence the wait that follows.
    ASSERT_EQ(model->saveRule(rule), std::nullopt);
    settle(*sheet);
    EXPECT_EQ(footer(),
        appText("Prima valgono le tue regole di categorizzazione. Potrai cambiare la categoria di ogni movimento "
                "anche dopo l'import."));
    EXPECT_EQ(sheet->preview()->movements.front().categoryID, "spesa");
}

TEST_F(ImportSheetTest, TheFallbackCategoryChosenGoesToUncategorisedMovements)
{
    auto model = makeModel();
    ASSERT_TRUE(read(*model, statement("conto.csv", expenses(1))));
    auto sheet = openSheet(*model);
    // Index 1 needs a new book to have at least two expense categories. The id is read from the
    // model, so the test does not depend on what the category is called.
    const std::string second = model->ledger().categories(TransactionKind::expense)[1].id;
    choose(*sheet, "expenseCategory", QString::fromStdString(second));
    EXPECT_EQ(sheet->preview()->movements.front().categoryID, second);
}

TEST_F(ImportSheetTest, TheNewestOfQuickChangesIsTheOneShownAndImported)
{
    auto model = makeModel();
    ASSERT_TRUE(read(*model, statement("conto.csv", "Data;Importo;Altro\n01/03/2026;-5;-7\n")));
    auto sheet = openSheet(*model);
    auto* amountColumn = child<QComboBox>(*sheet, "amountColumn");
    // Three changes in one turn of the event loop: the two older conversions are dropped.
    for (int column : {0, 2, 1}) {
        // Setting the index from code does not emit activated, which Qt keeps for the user's own
        // choices, so the signal is sent by hand.
        amountColumn->setCurrentIndex(amountColumn->findData(column));
        Q_EMIT amountColumn->activated(amountColumn->currentIndex());
        // Checked with no event loop turn in between: the sheet must count as converting, with the
        // button off, from the moment of the change. Otherwise a quick click could import the old
        // preview.
        EXPECT_TRUE(sheet->isConverting());
        EXPECT_FALSE(child<QPushButton>(*sheet, "import")->isEnabled());
        EXPECT_TRUE(child<QLabel>(*sheet, "previewBusy")->isVisibleTo(sheet.get()));
    }
    settle(*sheet);
    ASSERT_EQ(sheet->preview()->movements.size(), 1u);
    // Column 1 was chosen last and holds -5. A late answer for column 2 would show 7 here.
    EXPECT_EQ(sheet->preview()->movements.front().amount, dec("5"));
    child<QPushButton>(*sheet, "import")->click();
    model->disk().waitUntilIdle();
    ASSERT_EQ(bookOnDisk().transactions.size(), 1u);
    EXPECT_EQ(bookOnDisk().transactions.front().amount, dec("5"));
}

TEST_F(ImportSheetTest, ImportingWritesTheBookAndAnyDismissalOfTheSummaryClosesTheSheet)
{
    auto model = makeModel();
    const auto file = statement("conto.csv", expenses(3));
    // Both rounds share one model and one book, so their order matters: the first adds the 3 rows,
    // the second finds them all present and adds none.
    for (const char* dismissal : {"ok", "escape"}) {
        ASSERT_TRUE(read(*model, file));
        auto sheet = openSheet(*model);
        QSignalSpy finished(sheet.get(), &QDialog::finished);
        child<QPushButton>(*sheet, "import")->click();
        // Looked for straight after the click, without waiting: an import this small is merged
        // within the click itself.
        auto* summary = sheet->findChild<QMessageBox*>(QStringLiteral("importSummary"));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->windowTitle(), appText("Import completato"));
        model->disk().waitUntilIdle();
        // Three after either round. Six after the second would mean that duplicates had been
        // added.
        ASSERT_EQ(bookOnDisk().transactions.size(), 3u) << dismissal;
        if (std::string_view(dismissal) == "ok") {
            EXPECT_EQ(summary->informativeText(), appText("Importati %lld movimenti.", {3LL}));
            summary->button(QMessageBox::Ok)->click();
        } else {
            // The same file again: every row is already in the book.
            EXPECT_EQ(summary->informativeText(),
                appText("Importati %lld movimenti.", {0LL}) + QLatin1Char(' ')
                    + appText("%lld erano già presenti e sono stati saltati.", {3LL}));
            QTest::keyClick(summary, Qt::Key_Escape);
        }
        // Closing the summary must end the sheet exactly once, by the button or by Escape.
        EXPECT_EQ(finished.count(), 1) << dismissal;
        EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 3, 1));
    }
}

TEST_F(ImportSheetTest, TheSheetReadsTheSessionsOwnRecordsWhichGoOnceSessionAndSheetAreClosed)
{
    auto model = makeModel();
    // Large enough to be freed off the main thread.
    ASSERT_TRUE(read(*model, statement("grande.csv", expenses(1500))));
    // A weak pointer watches the records without keeping them alive; a shared one held here would
    // stop them from ever being freed.
    const std::weak_ptr<const CSVRecords> records = model->importSession()->rows;
    auto sheet = openSheet(*model);
    // Compares addresses, not contents: the sheet must use the session's records and not a copy of
    // them.
    EXPECT_EQ(&sheet->records(), records.lock().get());
    EXPECT_EQ(sheet->preview()->movements.size(), 1500u);
    // As the shell closes it: the session goes first, the sheet after.
    model->setImportSession(std::nullopt);
    // The session has let go of its share, yet the sheet still reads the records, so its own share
    // must keep them alive.
    EXPECT_FALSE(records.expired());
    sheet.reset();
    // Waited for rather than checked at once, because the last share may be dropped on another
    // thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return records.expired(); }, 10000));
}

TEST_F(ImportSheetTest, ALargeMergeRunsInTheBackgroundAndItsCancelLeavesTheBookAlone)
{
    auto model = makeModel();
    // One row above the threshold, the smallest statement sure to be merged in the background. The
    // amounts run from 1 upwards, so rows with the same date and note still differ.
    const std::size_t rows = LedgerViewModel::backgroundMergeThreshold + 1;
    std::string text = "Data;Importo;Descrizione\n";
    for (std::size_t i = 0; i < rows; ++i)
        text += "01/03/2026;-" + std::to_string(i + 1) + ";Riga\n";
    ASSERT_TRUE(read(*model, statement("grande.csv", text)));
    auto sheet = openSheet(*model);
    ASSERT_EQ(sheet->preview()->movements.size(), rows);
    // Taken before the merge starts, to show later that a cancelled one did not touch the book.
    const auto revision = model->ledgerRevision();

    child<QPushButton>(*sheet, "import")->click();
    EXPECT_TRUE(model->isMergingImport());
    EXPECT_FALSE(child<QPushButton>(*sheet, "import")->isEnabled());
    auto* progress = sheet->findChild<QProgressDialog*>(QStringLiteral("mergeProgress"));
    ASSERT_NE(progress, nullptr);
    // Its "Annulla", as the user presses it.
    ASSERT_NE(progress->findChild<QPushButton*>(), nullptr);
    progress->findChild<QPushButton*>()->click();
    // Cancelling takes effect within the click: the model is free and the button is back before
    // the event loop runs again.
    EXPECT_FALSE(model->isMergingImport());
    EXPECT_TRUE(child<QPushButton>(*sheet, "import")->isEnabled());
    // Any answer of the dropped merge would come through the event loop: let it run.
    QTest::qWait(50);
    EXPECT_EQ(model->ledgerRevision(), revision);
    EXPECT_TRUE(model->ledger().transactions.empty());
    EXPECT_EQ(sheet->findChild<QMessageBox*>(QStringLiteral("importSummary")), nullptr);

    // Again, to the end.
    child<QPushButton>(*sheet, "import")->click();
    // After a cancel the same sheet and session must be able to merge again. This time the answer
    // comes through the event loop, so the summary is waited for.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return sheet->findChild<QMessageBox*>(QStringLiteral("importSummary")); }, 120000));
    model->disk().waitUntilIdle();
    EXPECT_EQ(bookOnDisk().transactions.size(), rows);
    EXPECT_FALSE(model->isMergingImport());
}

TEST_F(ImportSheetTest, TheRepaintForTheSheetsActivationComesInALaterTurnThanTheOneItWasAskedIn)
{
    auto model = makeModel();
    ASSERT_TRUE(read(*model, statement("estratto.csv", expenses(3))));
    auto sheet = openSheet(*model);
    // Active and inactive colours that differ, as every theme's do, also beyond the selection's: once a
    // test before this one in the same process has the program's style, a change of activation repaints
    // only what a difference in the selection's colours shows (the focus widget).
    QPalette palette = sheet->palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, Qt::blue);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
    palette.setColor(QPalette::Active, QPalette::Base, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Base, QColor(250, 250, 250));
    sheet->setPalette(palette);
    // Lets the repaints caused by showing the sheet and changing its palette finish, so that the
    // counter starts from a quiet button.
    QTest::qWait(50);
    auto* button = child<QPushButton>(*sheet, "import");
    test::PaintCounter counter;
    button->installEventFilter(&counter);

    // Sent straight to the sheet, so the test does not depend on a window manager to activate it.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(sheet.get(), &activate);
    // The turn that delivers the repaint it asked for leaves the sheet unpainted…
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(counter.paints, 0);
    // …and a later one paints it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 1000));

    // Any other repaint is not held back.
    const int before = counter.paints;
    button->update();
    QCoreApplication::sendPostedEvents();
    // Unlike the activation's repaint, this one arrives in the first delivery after it was asked
    // for.
    EXPECT_GT(counter.paints, before);
}

TEST(ImportSummaryText, OnlyTheCountsAboveZeroAfterTheAddedOneInOrderEachInItsNumber)
{
    struct Case {
        ImportResult result; // transfers, added, duplicates, invalid
        const char* text;
    };
    // The sentences do not follow the order of the fields: added comes first, then transfers,
    // duplicates and invalid rows. {2, 3, 1, 0} gives 3 imported, 2 turned into transfers and 1
    // skipped, and says nothing of invalid rows because that count is 0. Each sentence takes
    // singular or plural from its own count, and thousands are grouped: 36555 reads "36.555".
    const Case cases[] {
        {{0, 5, 2, 0}, "Importati 5 movimenti. 2 erano già presenti e sono stati saltati."},
        {{0, 4, 0, 0}, "Importati 4 movimenti."},
        {{1, 12, 0, 0}, "Importati 12 movimenti. 1 è diventato un giroconto con un altro conto."},
        {{2, 3, 1, 0},
            "Importati 3 movimenti. 2 sono diventati giroconti con un altro conto. 1 era già presente ed è stato "
            "saltato."},
        {{0, 1, 0, 1}, "Importato 1 movimento. 1 non era valido e non è stato importato."},
        {{0, 36555, 0, 3}, "Importati 36.555 movimenti. 3 non erano validi e non sono stati importati."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::importSummaryText(c.result), QString::fromUtf8(c.text));
}

} // namespace
