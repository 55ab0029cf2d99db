// The import's work off the main thread: reading a chosen statement (newest read wins, a cancelled
// read says nothing) and the background merge (the same result as the synchronous one, merged again
// when the book moved meanwhile, and a cancel that leaves the book and its file alone; the movements
// handed over without a copy and let go of off the main thread; the landing's changes in the order of
// the synchronous merge).

#include "app/model/app_texts.h"
#include "app/model/import_preview.h"
#include "tests/app/model/model_test_support.h"

#include <QTest>
#include <atomic>
#include <thread>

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
    // What the synchronous merge of `list` into `book` (written as the book's file) gives.
    struct Merged {
        ImportResult result;
        Ledger book;
    };
    Merged mergedSynchronously(const LedgerData& book, const std::vector<Transaction>& list)
    {
        writeBook(book);
        auto synchronous = makeModel();
        const ImportResult result = synchronous->commitImport(list, true);
        return {result, synchronous->ledger()};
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
    const auto [expected, merged] = mergedSynchronously(book, list);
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

TEST_F(ModelImportBackgroundTest, TheMovementsAreHandedOverWithoutACopyAndMergeAsTheSynchronousOnesDo)
{
    const std::vector<Transaction> list = rows(30);
    LedgerData book;
    book.transactions.push_back(list[4]); // one duplicate
    const auto [expected, merged] = mergedSynchronously(book, list);

    struct Case {
        const char* name;
        bool shared;
    };
    for (const Case c : {Case {"moved", false}, Case {"shared", true}}) {
        writeBook(book);
        auto model = makeModel();
        writesSinceLastLook(*model);
        std::optional<ImportResult> answer;
        const auto answered = [&](ImportResult result) { answer = result; };
        auto shared = std::make_shared<const std::vector<Transaction>>(list);
        std::vector<Transaction> moved = list;
        if (c.shared) {
            model->commitImportInBackground(shared, true, answered);
            // The model reads the caller's own list.
            EXPECT_GT(shared.use_count(), 1) << c.name;
        } else {
            model->commitImportInBackground(std::move(moved), true, answered);
            // The list's storage went to the model; the caller is left with nothing.
            EXPECT_TRUE(moved.empty()) << c.name;
        }
        ASSERT_TRUE(idle(*model)) << c.name;
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(*answer, expected) << c.name;
        EXPECT_EQ(model->ledger(), merged) << c.name;
        EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 2, 1)) << c.name;
        EXPECT_EQ(writesSinceLastLook(*model), 1u) << c.name;
        // Once the book is stored the model lets go of the list, and its caller holds it alone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shared.use_count() == 1; }, 10000)) << c.name;
    }
}

TEST_F(ModelImportBackgroundTest, MovementsLeftToTheModelAreFreedOffTheMainThread)
{
    auto model = makeModel();
    std::atomic<bool> freed = false;
    std::thread::id freedOn;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::shared_ptr<const std::vector<Transaction>> list(
        new std::vector<Transaction>(rows(50)), [&](const std::vector<Transaction>* movements) {
            freedOn = std::this_thread::get_id();
            delete movements;
            freed = true;
        });
    bool answered = false;
    model->commitImportInBackground(std::move(list), false, [&](ImportResult) { answered = true; });
    ASSERT_TRUE(idle(*model));
    EXPECT_TRUE(answered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return freed.load(); }, 10000));
    EXPECT_NE(freedOn, mainThread);
}

TEST_F(ModelImportBackgroundTest, TheMergedBookLandsWithTheChangesOfTheSynchronousMergeInTheirOrder)
{
    auto model = makeModel();
    std::vector<std::string> told;
    const auto note = [&](const char* name) { return [&told, name] { told.emplace_back(name); }; };
    QObject::connect(model.get(), &LedgerViewModel::isMergingImportChanged, note("merging"));
    QObject::connect(model.get(), &LedgerViewModel::ledgerChanged, note("ledger"));
    QObject::connect(model.get(), &LedgerViewModel::ledgerRevisionChanged, note("revision"));
    QObject::connect(model.get(), &LedgerViewModel::selectedMonthChanged, note("month"));
    writesSinceLastLook(*model);
    const auto revision = model->ledgerRevision();
    model->commitImportInBackground(rows(20), true, [&](ImportResult result) {
        EXPECT_EQ(result.added, 20u);
        // The book is stored, its month shown and its save asked for before the answer.
        EXPECT_EQ(model->ledgerRevision(), revision + 1);
        EXPECT_EQ(model->ledger().transactions.size(), 20u);
        EXPECT_TRUE(model->disk().hasWork() || model->disk().writeCount() > writesSeen);
        told.emplace_back("answer");
    });
    ASSERT_TRUE(idle(*model));
    EXPECT_EQ(told, (std::vector<std::string> {"merging", "merging", "ledger", "revision", "month", "answer"}));
    EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 2, 1));
    EXPECT_EQ(writesSinceLastLook(*model), 1u);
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
