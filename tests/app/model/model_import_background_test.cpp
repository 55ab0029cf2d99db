// The import's work off the main thread: reading a chosen statement (newest read wins, a cancelled
// read says nothing) and the background merge (the same result as the synchronous one, merged again
// when the book moved meanwhile, and a cancel that leaves the book and its file alone).

#include "app/model/app_texts.h"
#include "app/model/import_preview.h"
#include "tests/app/model/model_test_support.h"

#include <QTest>

using namespace orvanta;
using namespace orvanta::testing_support;
using orvanta::testing::writeText;

namespace {

class ModelImportBackgroundTest : public test::ModelTest {
protected:
    std::filesystem::path statement(const std::string& name, std::string_view bytes)
    {
        const std::filesystem::path file = root() / name;
        writeText(file, bytes);
        return file;
    }
    // The movements of the two books, compared by id (a book read back keeps its own order of blocks).
    static void expectSameMovements(const Ledger& a, const Ledger& b)
    {
        ASSERT_EQ(a.transactions.size(), b.transactions.size());
        for (const Transaction& t : b.transactions)
            EXPECT_EQ(a.transaction(t.id), t);
    }
    static bool idle(LedgerViewModel& model)
    {
        return QTest::qWaitFor([&] { return !model.isReadingStatement() && !model.isMergingImport(); }, 60000);
    }
    std::vector<Transaction> rows(int count) const
    {
        std::vector<Transaction> list;
        for (int i = 1; i <= count; ++i) {
            list.push_back(expense(std::to_string(i), calendar.date(2026, 2, 1 + i % 28, 12), "altre-uscite"));
            list.back().note = "Riga " + std::to_string(i);
        }
        return list;
    }
};

TEST_F(ModelImportBackgroundTest, TheNewestReadWinsAndACancelledReadSaysNothing)
{
    auto model = makeModel();
    QSignalSpy sessions(model.get(), &LedgerViewModel::importSessionChanged);
    QSignalSpy reading(model.get(), &LedgerViewModel::isReadingStatementChanged);

    model->beginImport(root() / "manca.csv");
    model->beginImport(statement("conto.csv", "a;b\n1;2\n"));
    EXPECT_TRUE(model->isReadingStatement());
    EXPECT_FALSE(model->importSession()); // never during the call
    ASSERT_TRUE(idle(*model));
    EXPECT_FALSE(model->errorMessage()); // the missing file's read was dropped
    ASSERT_TRUE(model->importSession());
    EXPECT_EQ(model->importSession()->fileName, "conto.csv");
    EXPECT_EQ(sessions.count(), 1);

    model->beginImport(statement("altro.csv", "c;d\n"));
    model->cancelStatementRead();
    EXPECT_FALSE(model->isReadingStatement());
    // The model going waits for its workers; nothing of the dropped read arrived before.
    QTest::qWait(20);
    EXPECT_EQ(model->importSession()->fileName, "conto.csv");
    EXPECT_FALSE(model->errorMessage());
    EXPECT_EQ(sessions.count(), 1);
    EXPECT_EQ(reading.count(), 4); // on, off; on, off
}

TEST_F(ModelImportBackgroundTest, ABackgroundMergeStoresWhatTheSynchronousOneWould)
{
    const std::vector<Transaction> list = rows(30);
    LedgerData book;
    book.transactions.push_back(list[4]); // one duplicate
    writeBook(book);

    auto synchronous = makeModel();
    const ImportResult expected = synchronous->commitImport(list, true);
    const Ledger merged = synchronous->ledger();
    synchronous.reset();
    writeBook(book);

    auto model = makeModel();
    writesSinceLastLook(*model);
    std::optional<ImportResult> answer;
    model->commitImportInBackground(list, true, [&](ImportResult result) { answer = result; });
    EXPECT_TRUE(model->isMergingImport());
    EXPECT_FALSE(answer); // never during the call
    ASSERT_TRUE(idle(*model));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, expected);
    EXPECT_EQ((ImportResult {0, 29, 1, 0}), expected);
    EXPECT_EQ(model->ledger(), merged);
    EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 2, 1));
    EXPECT_EQ(writesSinceLastLook(*model), 1u);
    expectSameMovements(bookOnDisk(), merged);
}

TEST_F(ModelImportBackgroundTest, ABookChangedDuringTheMergeIsMergedAgainAndKeepsTheChange)
{
    auto model = makeModel();
    std::optional<ImportResult> answer;
    model->commitImportInBackground(rows(10), false, [&](ImportResult result) { answer = result; });
    // Before the worker's answer can be handled: the book moves on.
    ASSERT_EQ(model->quickAdd(TransactionKind::expense, "3", "spesa", "pane"), std::nullopt);
    ASSERT_TRUE(idle(*model));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->added, 10u);
    model->disk().waitUntilIdle();
    const Ledger onDisk = bookOnDisk();
    EXPECT_EQ(onDisk.transactions.size(), 11u);
    expectSameMovements(onDisk, model->ledger());
}

TEST_F(ModelImportBackgroundTest, ACancelledMergeLeavesTheBookAndItsFileAsTheyWere)
{
    LedgerData book;
    book.transactions.push_back(rows(1).front());
    writeBook(book);
    const Ledger before = bookOnDisk();
    {
        auto model = makeModel();
        const auto revision = model->ledgerRevision();
        bool answered = false;
        model->commitImportInBackground(rows(50), true, [&](ImportResult) { answered = true; });
        model->cancelImportMerge();
        EXPECT_FALSE(model->isMergingImport());
        QTest::qWait(20);
        EXPECT_FALSE(answered);
        EXPECT_EQ(model->ledgerRevision(), revision);
        // Gone with its workers stopped and waited for.
    }
    EXPECT_EQ(bookOnDisk(), before);
}

TEST_F(ModelImportBackgroundTest, APreviewListsTheFirstTwentyProblemsAndCountsThemAll)
{
    std::vector<CSVRecord> list {{"Data", "Importo", "Descrizione"}};
    for (int i = 0; i < 25; ++i)
        list.push_back({"mai", "-1", "x"});
    list.push_back({"02/03/2026", "-4", "Pane"});
    CSVImportOptions options;
    options.dateColumn = 0;
    options.amountColumn = 1;
    options.descriptionColumn = 2;
    LedgerData data;
    data.accounts.push_back(Account {"conto-carta", "Carta", "creditcard", Decimal(0), std::nullopt});
    const Ledger book(data);

    const ImportPreview preview = makeImportPreview(CSVRecords(list), options, book, "conto-carta", calendar);
    EXPECT_EQ(preview.problemCount, 25u);
    ASSERT_EQ(preview.problems.size(), 20u);
    EXPECT_EQ(preview.problems.front().line, 2);
    ASSERT_EQ(preview.movements.size(), 1u);
    EXPECT_EQ(preview.movements.front().accountID, "conto-carta");

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_TRUE(makeImportPreview(CSVRecords(list), options, book, "conto-carta", calendar, stopped.get_token())
                    .movements.empty());
}

} // namespace
