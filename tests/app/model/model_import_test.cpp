// CSV through the model: reading a chosen statement into the import session, the preview, the merge
// with its counts and what it changes, and the exports with the file names they propose.

#include "app/model/app_texts.h"
#include "app/model/import_session.h"
#include "app/model/thread_handoff.h"
#include "core/csv_reader.h"
#include "core/text.h"
#include "tests/app/model/model_test_support.h"
#include "tests/app/support/pool_held.h"

#include <QTest>
#include <gmock/gmock.h>
#include <sys/stat.h>

using namespace orvanta;
using namespace orvanta::testing_support;
using orvanta::testing::writeText;

namespace {

// Runs a LedgerViewModel on the fixture's data folder and follows a CSV statement through it: read
// on a worker, opened as an import session, previewed, merged into the book and exported. A test
// that needs a certain book writes it before making the model, then takes its baselines (revision,
// write count, signal spies) before the call it checks. Reads finish through the event loop, so
// they must be waited for, while previews, merges and exports answer within the call. Saving goes
// through the model's disk queue, which has to be idle before writes are counted or the book's
// file is read back.
class ModelImportTest : public test::ModelTest {
protected:
    std::filesystem::path statement(const std::string& name, std::string_view bytes)
    {
        const std::filesystem::path file = root() / name;
        writeText(file, bytes);
        return file;
    }
    // beginImport, then the main thread's turn that hands the read over.
    static void read(LedgerViewModel& model, const std::filesystem::path& file)
    {
        // The reading flag must already be up when beginImport returns, even for a file that is
        // missing. qWaitFor then runs the event loop, without which the worker's result would
        // never land. A failed ASSERT_TRUE leaves this helper but not the test that called it, so
        // callers check the session or the message themselves.
        model.beginImport(file);
        EXPECT_TRUE(model.isReadingStatement());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isReadingStatement(); }, 30000));
    }
    // The count is cumulative, so a test takes it once as a baseline and again after the change,
    // and compares the two. Waiting first keeps a save still in the queue, such as one from
    // start-up, from being counted against the wrong step.
    std::uint64_t writesAfterIdle(LedgerViewModel& model)
    {
        model.disk().waitUntilIdle();
        return model.disk().writeCount();
    }
};

// Adds the card account alone. The tests count on "principale" being in the loaded book as well,
// which makes this the two-account case and a plain LedgerData the one-account case.
LedgerData bookWithCard()
{
    LedgerData book;
    book.accounts.push_back(Account {"conto-carta", "Carta", "creditcard", Decimal(0), std::nullopt});
    return book;
}

// ---------------------------------------------------------------------------------------------------
// Reading the chosen file

struct ReadCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold letters and
    // digits, without spaces or punctuation.
    const char* name;
    std::string fileName;
    std::string bytes; // empty name: no file at all
    // Decides which half of the test runs, so a case that should succeed needs at least one
    // expected row.
    std::vector<CSVRecord> rows; // empty: a failure
    // Null for the cases that succeed, where it is not read.
    const char* message; // with %@ for the file name
    // Takes precedence over the bytes. With neither given, nothing is created and the path stays
    // missing.
    void (*make)(const std::filesystem::path& file) = nullptr; // what stands at the file's place, when not bytes
};

// Failure messages name the case.
inline void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<ReadCase> readCases()
{
    // The two encoding cases differ in their bytes: E8 and F9 followed by plain ASCII are not
    // UTF-8 but are è and ù in Windows-1252, while 81 and 8D neither start a UTF-8 character nor
    // have a character in Windows-1252, so no reading is left.
    return {
        {"Utf8", "conto.csv", "Data;Importo;Descrizione\n01/03/2026;-12,50;Caffè\n",
            {{"Data", "Importo", "Descrizione"}, {"01/03/2026", "-12,50", "Caffè"}}, nullptr},
        {"Windows1252Accents", "banca.csv", "Data,Importo,Descrizione\r\n01/03/2026,-3,Caff\xE8 e pi\xF9\r\n",
            {{"Data", "Importo", "Descrizione"}, {"01/03/2026", "-3", "Caffè e più"}}, nullptr},
        {"OnlyBlankLines", "vuoto.csv", "\n  \n\t\n", {}, "«%@» non contiene righe da importare."},
        {"NeitherUtf8Nor1252", "rotto.csv", "Data;Importo\n\x81\x8D;1\n", {}, "Non riesco a leggere «%@»."},
        {"Missing", "sparito.csv", "", {}, "Non riesco a leggere «%@»."},
        {"AFolder", "cartella.csv", "", {}, "Non riesco a leggere «%@».",
            [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
        // A pipe is refused at once, never waited on.
        {"APipe", "tubo.csv", "", {}, "Non riesco a leggere «%@».",
            [](const std::filesystem::path& file) { ::mkfifo(file.c_str(), 0600); }},
        {"ALinkToADevice", "zero.csv", "", {}, "Non riesco a leggere «%@».",
            [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); }},
        // A chosen file may be a link.
        {"ALinkToAStatement", "collegato.csv", "", {{"a", "b"}}, nullptr,
            [](const std::filesystem::path& file) {
                // The target has another name on purpose: the session is expected to carry the
                // name of the link that was chosen, "collegato.csv", not "vero.csv".
                writeText(file.parent_path() / "vero.csv", "a;b\n");
                std::filesystem::create_symlink(file.parent_path() / "vero.csv", file);
            }},
        // Refused before anything is read: the file holds no data blocks at all.
        {"OverTheSizeLimit", "enorme.csv", "", {}, "Il file è troppo grande per essere importato (più di 100 MB).",
            [](const std::filesystem::path& file) {
                // resize_file needs an existing file, hence the empty write first. One byte over
                // the limit is the smallest size that must be refused.
                writeText(file, "");
                std::filesystem::resize_file(file, maxStatementBytes + 1);
            }},
    };
}

class ReadStatementTest : public ModelImportTest, public ::testing::WithParamInterface<ReadCase> { };

TEST_P(ReadStatementTest, OpensASessionOrSaysWhyNotAndKeepsTheEarlierSession)
{
    const ReadCase& c = GetParam();
    std::filesystem::path file = root() / c.fileName;
    // The path is set beforehand, so a case with neither a maker nor bytes reads a name where
    // nothing stands.
    if (c.make)
        c.make(file);
    else if (!c.bytes.empty())
        file = statement(c.fileName, c.bytes);
    auto model = makeModel();
    read(*model, statement("prima.csv", "a;b\n"));
    // A copy taken before the second read, to compare with what the model holds afterwards. The
    // spy is attached after the first read, so it counts the second one's signals alone.
    const std::optional<ImportSession> earlier = model->importSession();
    ASSERT_TRUE(earlier);
    QSignalSpy sessionChanged(model.get(), &LedgerViewModel::importSessionChanged);

    read(*model, file);

    if (c.rows.empty()) {
        // A refused read sets the message and must leave the open session equal to the earlier
        // one, with no signal sent.
        EXPECT_EQ(model->errorMessage(), appText(c.message, {c.fileName}));
        EXPECT_EQ(model->importSession(), earlier);
        EXPECT_EQ(sessionChanged.count(), 0);
    } else {
        EXPECT_FALSE(model->errorMessage());
        ASSERT_TRUE(model->importSession());
        EXPECT_EQ(model->importSession()->fileName, c.fileName);
        EXPECT_EQ(model->importSession()->rows->toRecords(), c.rows);
        // A fresh id tells the new session from the one it replaced.
        EXPECT_NE(model->importSession()->id, earlier->id);
        EXPECT_EQ(sessionChanged.count(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Import, ReadStatementTest, ::testing::ValuesIn(readCases()),
    [](const auto& info) { return std::string(info.param.name); });

// A large statement is freed off the main thread, on our own pool: Qt's global pool may be busy with
// the parts of a repaint, and the window waits for those.
TEST(ReleaseStatement, ALargeStatementIsFreedWhileQtsGlobalPoolIsBusy)
{
    std::string text;
    // The row count is asserted after parsing, since a parse that gave fewer rows would no longer
    // test a large statement.
    for (int row = 0; row < 5000; ++row)
        text += "2026-03-01;spesa;-12,50\n";
    auto rows = std::make_shared<const CSVRecords>(CSV::readRecords(text, U';'));
    ASSERT_EQ(rows->size(), 5000u);
    // Watches the rows without keeping them alive.
    const std::weak_ptr<const CSVRecords> watched = rows;
    test::PoolHeld held;
    // Moving gives up the test's own reference, so from here the rows live just as long as the
    // release work holds them.
    releaseStatement(std::move(rows));
    // The wait comes before the look at the weak pointer. Had the release been queued on Qt's held
    // pool, this pool would be done at once and the rows would still be alive on the next line.
    EXPECT_TRUE(backgroundPool().waitForDone(5000));
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(held.release());
}

TEST_F(ModelImportTest, ReadingTheSameFileAgainOpensAFreshSessionAndTellsObservers)
{
    auto model = makeModel();
    const auto file = statement("conto.csv", "a;b\n1;2\n");
    QSignalSpy sessionChanged(model.get(), &LedgerViewModel::importSessionChanged);
    read(*model, file);
    // Copied before the second read replaces the session.
    const Uuid first = model->importSession()->id;
    read(*model, file);
    EXPECT_EQ(sessionChanged.count(), 2);
    EXPECT_NE(model->importSession()->id, first);
}

TEST_F(ModelImportTest, ChoosingAFileWhileAnImportIsOpenKeepsThatImport)
{
    auto model = makeModel();
    read(*model, statement("conto.csv", "a;b\n1;2\n"));
    const std::optional<ImportSession> open = model->importSession();
    ASSERT_TRUE(open);
    model->chooseImportFile();
    EXPECT_FALSE(model->isChoosingImportFile());
    EXPECT_EQ(model->importSession(), open);
    // Closing the session and asking again shows that the open import was what held the chooser
    // back.
    model->setImportSession(std::nullopt);
    model->chooseImportFile();
    EXPECT_TRUE(model->isChoosingImportFile());
}

TEST_F(ModelImportTest, ChoosingAFileTellsObserversOnlyWhenTheChooserWasClosed)
{
    auto model = makeModel();
    QSignalSpy choosing(model.get(), &LedgerViewModel::isChoosingImportFileChanged);
    model->chooseImportFile();
    // The second call finds the chooser already open and sends nothing, so the count stays at 1
    // until the close below makes it 2.
    model->chooseImportFile();
    EXPECT_TRUE(model->isChoosingImportFile());
    EXPECT_EQ(choosing.count(), 1);
    model->setIsChoosingImportFile(false);
    EXPECT_EQ(choosing.count(), 2);
}

// ---------------------------------------------------------------------------------------------------
// Preview

TEST_F(ModelImportTest, PreviewAppliesTheRulesAndSetsTheAccount)
{
    // Three rows with the same note, of which one should change: the film is an expense still in
    // the catch-all category, the bread has a category of its own, and the refund is an income.
    const Instant day = at(calendar, 2026, 3, 2);
    Transaction film = expense("9.99", day, "altre-uscite");
    film.note = "Netflix";
    Transaction bread = expense("2", day, "spesa");
    bread.note = "Netflix"; // already categorised: left alone
    Transaction refund = income("9.99", day, "altre-entrate");
    refund.note = "Netflix"; // the rule is for expenses
    const std::vector<Transaction> rows {film, bread, refund};

    struct Case {
        const char* name;
        bool card;
        // With a single account the requested "conto-carta" is not in the book, and the rows fall
        // to "principale".
        std::string expectedAccount;
    };
    for (const Case& c : {Case {"one account", false, "principale"}, Case {"two accounts", true, "conto-carta"}}) {
        SCOPED_TRACE(c.name);
        LedgerData book = c.card ? bookWithCard() : LedgerData {};
        // The pattern is in lower case and the notes say "Netflix", so the match must ignore case.
        book.categoryRules.push_back(CategoryRule {Uuid::random(), "netflix", "abbonamenti"});
        writeBook(book);
        auto model = makeModel();
        const auto revision = model->ledgerRevision();

        const std::vector<Transaction> preview = model->previewImport(rows, "conto-carta");

        ASSERT_EQ(preview.size(), 3u);
        EXPECT_EQ(preview[0].categoryID, "abbonamenti");
        EXPECT_EQ(preview[1].categoryID, "spesa");
        EXPECT_EQ(preview[2].categoryID, "altre-entrate");
        for (std::size_t i = 0; i < preview.size(); ++i) {
            EXPECT_EQ(preview[i].accountID, c.expectedAccount);
            // Ids pass through unchanged, in the order of the rows given. The revision below shows
            // that a preview does not touch the book.
            EXPECT_EQ(preview[i].id, rows[i].id);
        }
        EXPECT_EQ(model->ledgerRevision(), revision);
    }
}

// ---------------------------------------------------------------------------------------------------
// Merge

TEST_F(ModelImportTest, CommitMergesShowsTheLatestMonthAndSaves)
{
    writeBook(LedgerData {});
    auto model = makeModel();
    const std::uint64_t writes = writesAfterIdle(*model);
    const auto revision = model->ledgerRevision();
    QSignalSpy ledgerChanged(model.get(), &LedgerViewModel::ledgerChanged);
    // Same amount, day and note, but separate movements. Neither is in the book yet, and equal
    // rows within one list do not count as duplicates of each other.
    const Transaction a = expense("5", at(calendar, 2026, 1, 10));
    Transaction b = expense("5", at(calendar, 2026, 1, 10));
    b.note = a.note; // two equal lines of one statement: both added
    const Transaction c = income("7", at(calendar, 2025, 12, 3));
    // An observer told of the merge already reads figures of the merged book.
    std::size_t seenByObserver = model->search(TransactionFilter {}).size();
    QObject::connect(model.get(), &LedgerViewModel::ledgerChanged, model.get(),
        [&] { seenByObserver = model->search(TransactionFilter {}).size(); });

    const ImportResult result = model->commitImport({a, b, c}, false);

    // The four counts are, in order, transfers paired, movements added, duplicates skipped and
    // invalid rows.
    EXPECT_EQ(result, (ImportResult {0, 3, 0, 0}));
    EXPECT_EQ(model->ledger().transactions.size(), 3u);
    // The latest date in the list decides, not the last row: c comes last but is from December
    // 2025, so January 2026 is shown.
    EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 1, 1));
    EXPECT_EQ(model->ledgerRevision(), revision + 1);
    EXPECT_EQ(ledgerChanged.count(), 1);
    EXPECT_EQ(seenByObserver, 3u);
    EXPECT_EQ(writesAfterIdle(*model), writes + 1);
    const Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.transactions.size(), 3u);
    // Looked up by id, so the order in the file does not matter.
    for (const Transaction& merged : model->ledger().transactions)
        EXPECT_EQ(disk.transaction(merged.id), merged);
}

TEST_F(ModelImportTest, ACommitOfOnlyDuplicatesStillRaisesTheRevisionMovesTheMonthAndSaves)
{
    LedgerData book;
    const Transaction stored = expense("5", at(calendar, 2025, 11, 10));
    book.transactions.push_back(stored);
    writeBook(book);
    auto model = makeModel();
    const std::uint64_t writes = writesAfterIdle(*model);
    const auto revision = model->ledgerRevision();
    // The content is the same under a new id, so the duplicate has to be recognised by its
    // content. Given twice against one stored movement, both copies are skipped: the result is 0,
    // 0, 2, 0.
    Transaction again = stored;
    again.id = Uuid::random();

    EXPECT_EQ(model->commitImport({again, again}, true), (ImportResult {0, 0, 2, 0}));
    EXPECT_EQ(model->ledgerRevision(), revision + 1);
    EXPECT_EQ(model->selectedMonth(), calendar.date(2025, 11, 1));
    EXPECT_EQ(writesAfterIdle(*model), writes + 1);
}

TEST_F(ModelImportTest, AnEmptyCommitLeavesTheMonthButStillSaves)
{
    auto model = makeModel();
    const Instant month = model->selectedMonth();
    const std::uint64_t writes = writesAfterIdle(*model);
    const auto revision = model->ledgerRevision();

    // With no dates in the list there is no month to move to, yet the revision and the save follow
    // as for any other commit.
    EXPECT_EQ(model->commitImport({}, true), ImportResult {});
    EXPECT_EQ(model->selectedMonth(), month);
    EXPECT_EQ(model->ledgerRevision(), revision + 1);
    EXPECT_EQ(writesAfterIdle(*model), writes + 1);
}

TEST_F(ModelImportTest, TransfersArePairedOnlyWithTwoAccountsAndTheToggleOn)
{
    const Instant day = at(calendar, 2026, 3, 2);
    struct Case {
        const char* name;
        bool card;
        bool toggle;
        ImportResult expected;
    };
    const Case cases[] = {
        {"one account, toggle on", false, true, {0, 1, 0, 0}},
        {"two accounts, toggle off", true, false, {0, 1, 0, 0}},
        {"two accounts, toggle on", true, true, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData book = c.card ? bookWithCard() : LedgerData {};
        // The stored half of a possible transfer: 100 leaves "principale", and the arrival below
        // brings 100 to the card on the same day. When they pair, the arrival counts as 1 transfer
        // and 0 added; otherwise it is added as an ordinary income.
        book.transactions.push_back(expense("100", day, "altre-uscite", "principale"));
        writeBook(book);
        auto model = makeModel();
        const Transaction arrival = income("100", day, "altre-entrate", c.card ? "conto-carta" : "principale");
        EXPECT_EQ(model->commitImport({arrival}, c.toggle), c.expected);
    }
}

TEST_F(ModelImportTest, InvalidRowsAreCountedWithoutAMessage)
{
    auto model = makeModel();
    // The amount and date are ordinary; the category "nessuna" is what makes the row invalid. It
    // shows up in the fourth count, and the caller learns of it from there.
    EXPECT_EQ(model->commitImport({expense("5", clock, "nessuna")}, false), (ImportResult {0, 0, 0, 1}));
    EXPECT_FALSE(model->errorMessage());
}

// ---------------------------------------------------------------------------------------------------
// Export

TEST_F(ModelImportTest, MonthExportFollowsTheFilterAndTheBookExportHoldsEverything)
{
    LedgerData book = bookWithCard();
    // Each movement but the first fails one condition of the month export: onMain is in the right
    // month on the other account, older is on the right account a month earlier.
    Transaction onCard = expense("25", at(calendar, 2026, 3, 5), "spesa", "conto-carta");
    onCard.note = "Carta marzo";
    Transaction onMain = expense("40", at(calendar, 2026, 3, 2), "spesa");
    onMain.note = "Principale marzo";
    Transaction older = expense("10", at(calendar, 2026, 2, 20), "spesa", "conto-carta");
    older.note = "Carta febbraio";
    book.transactions = {onCard, onMain, older};
    writeBook(book);
    auto model = makeModel();
    model->setSelectedAccountID("conto-carta");
    QSignalSpy exportChanged(model.get(), &LedgerViewModel::exportRequestChanged);

    model->exportCSV(true);
    ASSERT_TRUE(model->exportRequest());
    // A copy of the text, since the next export replaces the request.
    const std::string month = model->exportRequest()->document.text;
    EXPECT_THAT(month, ::testing::HasSubstr("Carta marzo"));
    EXPECT_THAT(month, ::testing::Not(::testing::HasSubstr("Principale marzo")));
    EXPECT_THAT(month, ::testing::Not(::testing::HasSubstr("Carta febbraio")));
    EXPECT_EQ(model->exportRequest()->fileName, "Orvanta 03-2026");

    // The card is still the selected account here, so finding the note of "principale" shows that
    // the book export ignores the selection.
    model->exportCSV(false);
    const std::string whole = model->exportRequest()->document.text;
    for (const char* note : {"Carta marzo", "Principale marzo", "Carta febbraio"})
        EXPECT_THAT(whole, ::testing::HasSubstr(note));
    EXPECT_EQ(model->exportRequest()->fileName, "Orvanta");
    EXPECT_EQ(exportChanged.count(), 2);

    // The same export again still opens the panel.
    model->exportCSV(false);
    // Observers must be told even though the request has the same content as the last; a signal
    // sent just on a difference would leave the count at 2.
    EXPECT_EQ(exportChanged.count(), 3);
}

TEST_F(ModelImportTest, SearchExportNamesItsFileAfterTheTitle)
{
    LedgerData book;
    Transaction t = expense("3", clock);
    t.note = "Caffè";
    book.transactions.push_back(t);
    writeBook(book);
    auto model = makeModel();

    model->exportSearchCSV(model->search(TransactionFilter {}), appText("ricerca").toStdString());
    ASSERT_TRUE(model->exportRequest());
    EXPECT_EQ(model->exportRequest()->fileName, "Orvanta ricerca");
    EXPECT_THAT(model->exportRequest()->document.text, ::testing::HasSubstr("Caffè"));

    // An empty result list still makes a request. The slash in the title would split the name into
    // folders, so it becomes a dash.
    model->exportSearchCSV({}, "Spese 2025/26");
    EXPECT_EQ(model->exportRequest()->fileName, "Orvanta Spese 2025-26");
}

TEST(ExportFileName, HoldsNoSlashOrNulAndFitsWithItsExtension)
{
    struct Case {
        std::string title;
        std::string expected;
    };
    // The NUL case gives its length, 3, because a string built from the bare literal would end at
    // "a". Dots are kept, as they are harmless to the name once the slashes are dashes, and an
    // empty title leaves the prefix with its space.
    const Case cases[] = {
        {"ricerca", "Orvanta ricerca"},
        {"03/2026", "Orvanta 03-2026"},
        {"../../etc/passwd", "Orvanta ..-..-etc-passwd"},
        {std::string("a\0b", 3), "Orvanta a-b"},
        {"", "Orvanta "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exportFileName(c.title), c.expected);

    // Too long for a file name: cut between characters, never inside one.
    std::string longTitle;
    // Each è takes two bytes, so the title is 400 bytes and the name would be 408 with its prefix.
    for (int i = 0; i < 200; ++i)
        longTitle += "è";
    const std::string cut = exportFileName(longTitle);
    // The limit is in bytes: 255 less 4 for the extension leaves 251, and after the 8 of the
    // prefix 121 whole characters fit, 250 bytes in all. The lower bound catches a cut that throws
    // away far more than it must, and the UTF-8 check one that splits a character.
    EXPECT_LE(cut.size() + 4, 255u); // with ".csv"
    EXPECT_GT(cut.size(), 240u);
    EXPECT_TRUE(text::isValidUtf8(cut));
    EXPECT_EQ(cut.substr(0, 8), "Orvanta ");
}

} // namespace
