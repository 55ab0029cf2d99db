/*
 * Runs a LedgerViewModel against files in the fixture's temporary folder and compares its book,
 * flags, messages, signals and saved files with what is expected. A test usually plants files
 * first, because building the model already loads the book and posts due recurring movements.
 * Changes then go through the model, which updates memory at once and leaves writing and
 * attachment clean-up to the disk() writer. Files and writeCount() are therefore read after
 * waitUntilIdle() or after the model is destroyed, and a failed write also needs processEvents()
 * before it shows in errorMessage(). The model reads the fixture's clock through a callback, so
 * moving that clock decides which months are due and which attachments count as old.
 */
#include "app/model/app_texts.h"
#include "core/ledger_file.h"
#include "core/recurring_rule.h"
#include "tests/app/model/model_test_support.h"

#include <QCoreApplication>
#include <future>
#include <gmock/gmock.h>
#include <thread>

using namespace orvanta;
using namespace orvanta::testing_support;
using orvanta::testing::readText;
using orvanta::testing::writeText;

namespace {

// Adds nothing to the shared fixture. LoadCase's callbacks take it by reference and reach the
// clock, calendar and paths through it, so those members have to be public there.
class LedgerViewModelTest : public test::ModelTest { };

// ---------------------------------------------------------------------------------------------------
// Start-up and loading

struct LoadCase {
    // Given to SCOPED_TRACE, so a failure inside the shared loop says which case it belongs to.
    const char* name;
    // Prepares the data folder; answers whether the model gets a data folder at all.
    std::function<bool(LedgerViewModelTest&)> prepare;
    // Movements expected in memory after the load; a load that fails leaves 0.
    std::size_t movements;
    // Stays true for a damaged file that was moved aside, since its name is then free for a new
    // book. It is false when the unreadable file still stands there and a save would overwrite it.
    bool canSave;
    // False after any failed load, even when saving is on: an empty book names no attachments, so
    // a clean-up would take the lost book's files for orphans.
    bool canRemoveAttachments;
    // The expected message, given the test; empty: none.
    std::function<QString(LedgerViewModelTest&)> message;
};

TEST_F(LedgerViewModelTest, EveryLoadOutcomeSetsBookFlagsAndMessage)
{
    // Works out the name a damaged file is moved to, from the clock's tick count. The clock stands
    // still during a case, so the name is known before the model exists and can be occupied in
    // advance.
    const auto damagedName = [](LedgerViewModelTest& t) {
        return "movimenti-danneggiato-" + std::to_string(t.clock.time_since_epoch().count()) + ".json";
    };
    const std::vector<LoadCase> cases {
        {"no data folder", [](LedgerViewModelTest&) { return false; }, 0, true, true,
            [](LedgerViewModelTest&) {
                return QStringLiteral("Non trovo la cartella dei dati: le modifiche non verranno salvate.");
            }},
        {"missing file", [](LedgerViewModelTest&) { return true; }, 0, true, true,
            [](LedgerViewModelTest&) { return QString(); }},
        {"readable file",
            [](LedgerViewModelTest& t) {
                LedgerData book;
                book.transactions.push_back(expense("12.50", t.calendar.date(2026, 3, 2, 12)));
                t.writeBook(book);
                return true;
            },
            1, true, true, [](LedgerViewModelTest&) { return QString(); }},
        {"damaged file moved aside",
            [](LedgerViewModelTest& t) {
                // Text that is not JSON, with the target name free: the move succeeds, so saving
                // stays on while attachment removal goes off.
                writeText(t.ledgerFile(), "{ not json");
                return true;
            },
            0, true, false,
            [damagedName](LedgerViewModelTest& t) {
                return QStringLiteral("Il file dei movimenti era danneggiato: l'ho spostato in «")
                    + QString::fromStdString(damagedName(t)) + QStringLiteral("» e Orvanta riparte vuoto.");
            }},
        {"damaged file that cannot be moved",
            [damagedName](LedgerViewModelTest& t) {
                // An empty file counts as damaged, not as missing: a missing file loads as an
                // empty book without any message.
                writeText(t.ledgerFile(), "");
                // Occupies the name the damaged file would be moved to. The model does not replace
                // what is there; it gives up the move and turns saving off.
                writeText(t.root() / damagedName(t), "taken");
                return true;
            },
            0, false, false,
            [](LedgerViewModelTest&) {
                return QStringLiteral("Non riesco a leggere i movimenti. Le modifiche non verranno salvate.");
            }},
        {"newer format",
            [](LedgerViewModelTest& t) {
                // Well-formed JSON with a version the code does not read. It is not treated as
                // damage: the message is the core's own text for version 8, followed by the
                // sentence about saving.
                writeText(t.ledgerFile(), R"({"version": 8})");
                return true;
            },
            0, false, false,
            [](LedgerViewModelTest&) {
                return QString::fromStdString(LedgerFormatError(8).what())
                    + QStringLiteral(" Le modifiche non verranno salvate.");
            }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so a file planted or moved aside by the previous case would
        // change the outcome of the next one.
        std::filesystem::remove_all(root());
        std::filesystem::create_directories(root());
        // Has to run before the model is made, because the model loads the book while it is being
        // built.
        const bool hasFolder = c.prepare(*this);
        auto model = hasFolder ? makeModel()
                               : LedgerViewModel::makeDefault(
                                   std::nullopt, std::nullopt, settings.store(), calendar, [this] { return clock; });
        // Loading is finished when the factory returns, so the book and flags can be read without
        // waiting for the writer.
        EXPECT_EQ(model->ledger().transactions.size(), c.movements);
        EXPECT_EQ(model->ledger().accounts.size(), 1u); // the main account is always there
        EXPECT_EQ(model->canSave(), c.canSave);
        EXPECT_EQ(model->canRemoveAttachments(), c.canRemoveAttachments);
        const QString expected = c.message(*this);
        EXPECT_EQ(model->errorMessage().value_or(QString()), expected);
        // The first case has canSave() true and no store, so canSave() alone does not mean that a
        // change reaches a file.
        EXPECT_EQ(model->store().has_value(), hasFolder);
        // A failed load still leaves the window in its normal starting state: the clock's month,
        // March 2026, and the movements page.
        EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 3, 1));
        EXPECT_EQ(model->sidebarSelection(), SidebarItem(SidebarItem::Page::transactions));
    }
}

TEST_F(LedgerViewModelTest, ADamagedFileIsReplacedByTheFirstChangeAndTheNewerOneIsNeverOverwritten)
{
    writeText(ledgerFile(), "garbage");
    {
        // The inner block destroys the model before the file is read. Its destructor drains the
        // writer, so no waitUntilIdle() is needed.
        auto model = makeModel();
        model->applyChange([&](Ledger& book) { book.addTransaction(expense("3", clock)); });
    }
    EXPECT_EQ(bookOnDisk().transactions.size(), 1u);

    // Apart from its version this is a valid empty book, so the version alone has to stop the
    // save.
    const std::string newer = R"({"version": 9, "transactions": []})";
    writeText(ledgerFile(), newer);
    {
        auto model = makeModel();
        model->applyChange([&](Ledger& book) { book.addTransaction(expense("3", clock)); });
        EXPECT_EQ(model->ledger().transactions.size(), 1u); // the change lives in memory only
    }
    // Compares the text itself, so even a rewrite with the same meaning would fail.
    EXPECT_EQ(readText(ledgerFile()), newer);
}

TEST_F(LedgerViewModelTest, AFailedLoadDeletesNoAttachmentWhileTheModelLives)
{
    // A clock at the real time, so that files made now are older than the model's cutoffs.
    clock = LedgerViewModel::systemNow() + std::chrono::seconds(10);
    writeText(attachmentsFolder() / "orphan.pdf", "x");
    // One brace too many makes the file damaged. It is moved aside, which leaves saving on and
    // removal off, the combination this test needs.
    writeText(ledgerFile(), "{}}");
    auto model = makeModel();
    ASSERT_FALSE(model->canRemoveAttachments());
    // This save succeeds, so a clean-up tied to saving would have its chance here; the orphan must
    // outlive it.
    model->applyChange([&](Ledger& book) { book.addTransaction(expense("3", clock)); });
    model->disk().waitUntilIdle();
    EXPECT_EQ(model->disk().writeCount(), 1u);
    EXPECT_TRUE(std::filesystem::exists(attachmentsFolder() / "orphan.pdf"));

    // A later successful load does not switch removal back on.
    model->loadLedger();
    // The save above left a valid book, so this second load succeeds. Movements lost in the first
    // load are still missing from it, which is why removal stays off for this model.
    model->disk().waitUntilIdle();
    EXPECT_FALSE(model->canRemoveAttachments());
    EXPECT_TRUE(std::filesystem::exists(attachmentsFolder() / "orphan.pdf"));
}

TEST_F(LedgerViewModelTest, ASuccessfulLoadRemovesOnlyOldUnreferencedAttachments)
{
    clock = LedgerViewModel::systemNow() + std::chrono::seconds(10);
    Transaction withFile = expense("9", clock);
    // The book refers to the file by its stored name, kept.pdf. The original name, scontrino.pdf,
    // matches nothing in the folder and plays no part in the clean-up.
    withFile.setAttachments({{Uuid::random(), "scontrino.pdf", "kept.pdf", 1, clock}});
    LedgerData book;
    book.transactions.push_back(withFile);
    writeBook(book);
    writeText(attachmentsFolder() / "kept.pdf", "k");
    writeText(attachmentsFolder() / "orphan.pdf", "o");
    // As old and as unreferenced as orphan.pdf, so the leading dot is what spares it.
    writeText(attachmentsFolder() / ".hidden", "h");

    auto model = makeModel();
    model->disk().waitUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(attachmentsFolder() / "kept.pdf"));
    EXPECT_FALSE(std::filesystem::exists(attachmentsFolder() / "orphan.pdf"));
    EXPECT_TRUE(std::filesystem::exists(attachmentsFolder() / ".hidden"));
}

TEST_F(LedgerViewModelTest, LoadingAnEqualBookRaisesTheRevisionWithoutTellingLedgerObservers)
{
    LedgerData book;
    book.transactions.push_back(expense("1", clock));
    writeBook(book);
    auto model = makeModel();
    const auto revision = model->ledgerRevision();
    // The load done while building the model already counts as a revision.
    EXPECT_GE(revision, 1);
    QSignalSpy ledgerChanged(model.get(), &LedgerViewModel::ledgerChanged);
    QSignalSpy revisionChanged(model.get(), &LedgerViewModel::ledgerRevisionChanged);
    model->loadLedger();
    // The revision counts loads, while ledgerChanged depends on the book's value. Reading the same
    // book again therefore goes from n to n + 1 and emits only the revision's signal.
    EXPECT_EQ(model->ledgerRevision(), revision + 1);
    EXPECT_EQ(ledgerChanged.count(), 0);
    EXPECT_EQ(revisionChanged.count(), 1);
}

TEST_F(LedgerViewModelTest, DueRecurringMovementsArePostedAtStartUp)
{
    LedgerData data;
    Ledger book(data);
    RecurringRule rent;
    rent.id = Uuid::random();
    rent.amount = dec("700");
    rent.categoryID = "casa";
    rent.startDate = calendar.date(2026, 1, 5, 12);
    // Marks January as already posted, so posting resumes with the next month.
    rent.lastGenerated = rent.startDate;
    saveRecurringRule(book, rent);
    writeBook(book.snapshot());

    auto model = makeModel();
    // From 5 January the next dates are 5 February and 5 March, both reached by the clock; 5 April
    // is not. That makes two movements.
    EXPECT_EQ(model->ledger().transactions.size(), 2u); // February and March
    model->disk().waitUntilIdle();
    // The posted movements are saved without any change by the user; otherwise they would exist in
    // memory alone.
    EXPECT_EQ(bookOnDisk(), model->ledger());
}

TEST(LedgerViewModelVersion, MissingPartsAreQuestionMarks)
{
    // Each missing part gets its own question mark, inside and outside the brackets.
    EXPECT_EQ(LedgerViewModel::versionText({}, {}), QStringLiteral("? (?)"));
    EXPECT_EQ(LedgerViewModel::versionText(QStringLiteral("1.4"), QStringLiteral("212")), QStringLiteral("1.4 (212)"));
}

// ---------------------------------------------------------------------------------------------------
// Changing and saving

TEST_F(LedgerViewModelTest, SavingANewRepeatingDraftAddsRuleAndMovementShowsItsMonthAndWrites)
{
    auto model = makeModel();
    // Goes from March 2026 back to October 2025, so the February shown at the end can only come
    // from the saved draft's date.
    model->stepMonth(-5);
    TransactionDraft draft(TransactionKind::expense, calendar.date(2026, 2, 10, 9), "casa", "principale");
    // A decimal comma, as typed in the editor; the rule must hold the plain amount 650.
    draft.amountText = "650,00";
    draft.note = "Affitto";
    model->setDraft(draft);

    model->saveDraft(draft, RecurringRule::Frequency::monthly);

    ASSERT_EQ(model->ledger().transactions.size(), 1u);
    ASSERT_EQ(model->ledger().recurringRules.size(), 1u);
    const Transaction& saved = model->ledger().transactions[0];
    const RecurringRule& rule = model->ledger().recurringRules[0];
    EXPECT_EQ(saved.recurringRuleID, rule.id);
    EXPECT_EQ(rule.startDate, saved.date);
    // The saved movement is the rule's first occurrence. With an earlier or empty value here, the
    // next posting could add 10 February a second time.
    EXPECT_EQ(rule.lastGenerated, saved.date);
    EXPECT_EQ(rule.endDate, std::nullopt);
    EXPECT_EQ(rule.transferToAccountID, std::nullopt);
    EXPECT_EQ(rule.amount, dec("650"));
    EXPECT_EQ(rule.note, "Affitto");
    EXPECT_FALSE(model->draft().has_value());
    EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 2, 1));
    model->disk().waitUntilIdle();
    // Rule and movement are added in one change, so one write carries both and the file does not
    // hold one without the other.
    EXPECT_EQ(model->disk().writeCount(), 1u);
    EXPECT_EQ(bookOnDisk(), model->ledger());
}

TEST_F(LedgerViewModelTest, ARepeatingTransferKeepsItsDestinationInTheRule)
{
    LedgerData book;
    book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt},
        {"carta", "Carta", "creditcard", dec("0"), std::nullopt}};
    writeBook(book);
    auto model = makeModel();
    TransactionDraft draft(TransactionKind::expense, clock, "giroconto", "principale");
    // The destination account is what makes this draft a transfer; its kind is still expense.
    draft.transferToAccountID = "carta";
    draft.amountText = "200";
    model->setDraft(draft);

    model->saveDraft(draft, RecurringRule::Frequency::monthly);

    // Checked first, so that a refusal by the core shows its message instead of just an empty rule
    // list.
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    ASSERT_EQ(model->ledger().recurringRules.size(), 1u);
    const RecurringRule& rule = model->ledger().recurringRules[0];
    EXPECT_EQ(rule.transferToAccountID, "carta");
    EXPECT_EQ(rule.categoryID, "giroconto");
    ASSERT_EQ(model->ledger().transactions.size(), 1u);
    EXPECT_EQ(model->ledger().transactions[0].recurringRuleID, rule.id);
    EXPECT_EQ(model->ledger().transactions[0].transferToAccountID, "carta");
}

TEST_F(LedgerViewModelTest, ACoreErrorLeavesBookDraftAndMonthAsTheyWere)
{
    auto model = makeModel();
    // The category does not exist, so the core refuses the draft although its amount is valid.
    TransactionDraft draft(TransactionKind::expense, clock, "nessuna", "principale");
    draft.amountText = "10";
    model->setDraft(draft);
    // Shows February while the draft is dated in March: a failed save that still jumped to the
    // draft's month would be noticed.
    model->stepMonth(-1);
    const auto revision = model->ledgerRevision();

    model->saveDraft(draft, RecurringRule::Frequency::weekly);

    EXPECT_EQ(model->errorMessage(), QString::fromStdString(LedgerError::unknownCategory("nessuna").what()));
    EXPECT_TRUE(model->ledger().transactions.empty());
    // The draft asked for a weekly rule, so a refused movement must not leave its rule behind.
    EXPECT_TRUE(model->ledger().recurringRules.empty());
    EXPECT_EQ(model->draft(), draft);
    EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 2, 1));
    EXPECT_EQ(model->ledgerRevision(), revision);
    model->disk().waitUntilIdle();
    EXPECT_EQ(model->disk().writeCount(), 0u);
}

TEST_F(LedgerViewModelTest, ADraftWithoutAValidAmountDoesNothing)
{
    auto model = makeModel();
    // Empty, unreadable, zero and negative amounts end the same way: no change, no message, and
    // the draft stays open. A core error, by contrast, sets errorMessage().
    for (const char* text : {"", "abc", "0", "-5"}) {
        TransactionDraft draft(TransactionKind::expense, clock, "spesa", "principale");
        draft.amountText = text;
        model->setDraft(draft);
        const auto revision = model->ledgerRevision();
        model->saveDraft(draft, std::nullopt);
        EXPECT_EQ(model->ledgerRevision(), revision) << text;
        EXPECT_EQ(model->draft(), draft) << text;
        EXPECT_FALSE(model->errorMessage()) << text;
    }
}

TEST_F(LedgerViewModelTest, SavingAnUnchangedMovementStillRaisesTheRevisionAndWrites)
{
    LedgerData book;
    book.transactions.push_back(expense("12.00", calendar.date(2026, 3, 2, 12)));
    writeBook(book);
    auto model = makeModel();
    model->editTransaction(book.transactions[0].id);
    ASSERT_TRUE(model->draft());
    QSignalSpy ledgerChanged(model.get(), &LedgerViewModel::ledgerChanged);
    const auto revision = model->ledgerRevision();

    model->saveDraft(*model->draft(), RecurringRule::Frequency::monthly); // ignored for a stored movement

    // The stored movement is written back with equal values, so observers of the book hear
    // nothing, yet the save still counts as a revision and reaches the disk.
    EXPECT_EQ(ledgerChanged.count(), 0);
    EXPECT_EQ(model->ledgerRevision(), revision + 1);
    EXPECT_TRUE(model->ledger().recurringRules.empty());
    model->disk().waitUntilIdle();
    EXPECT_EQ(model->disk().writeCount(), 1u);
}

TEST_F(LedgerViewModelTest, DeletingThreeIdsRaisesTheRevisionThreeTimesAndSavesOnce)
{
    LedgerData book;
    book.transactions.push_back(expense("1", clock));
    book.transactions.push_back(expense("2", clock));
    writeBook(book);
    auto model = makeModel();
    const auto revision = model->ledgerRevision();
    QSignalSpy ledgerChanged(model.get(), &LedgerViewModel::ledgerChanged);

    // The third id names no movement. It still counts as a step, so three ids give three revisions
    // and three signals, while the write is scheduled once, after the last of them.
    model->deleteTransactions({book.transactions[0].id, book.transactions[1].id, Uuid::random()});

    EXPECT_EQ(model->ledgerRevision(), revision + 3);
    EXPECT_EQ(ledgerChanged.count(), 3);
    EXPECT_TRUE(model->ledger().transactions.empty());
    model->disk().waitUntilIdle();
    EXPECT_EQ(model->disk().writeCount(), 1u);
    EXPECT_TRUE(bookOnDisk().transactions.empty());
}

TEST_F(LedgerViewModelTest, AttemptChangeHandsTheCoreMessageBackAndChangesNothing)
{
    auto model = makeModel();
    const auto revision = model->ledgerRevision();
    // An amount of zero is refused by the core. attemptChange() returns the message to its caller
    // and leaves errorMessage() alone, whereas applyChange() reports through the model.
    const std::optional<QString> message
        = model->attemptChange([&](Ledger& book) { book.addTransaction(expense("0", clock)); });
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isEmpty());
    EXPECT_FALSE(model->errorMessage());
    EXPECT_EQ(model->ledgerRevision(), revision);
    EXPECT_EQ(model->attemptChange([&](Ledger& book) { book.addTransaction(expense("4", clock)); }), std::nullopt);
    EXPECT_EQ(model->ledgerRevision(), revision + 1);
}

TEST_F(LedgerViewModelTest, AFailedWriteReachesErrorMessageKeepsTheBookAndTheNextSaveWritesEverything)
{
    auto model = makeModel();
    // A folder where the file should be: the atomic rename over it fails.
    std::filesystem::create_directories(ledgerFile() / "blocker");
    model->applyChange([&](Ledger& book) { book.addTransaction(expense("5", clock)); });
    model->applyChange([&](Ledger& book) { book.addTransaction(expense("6", clock + std::chrono::hours(1))); });
    model->disk().waitUntilIdle();
    QCoreApplication::processEvents(); // the report arrives on the main thread
    ASSERT_TRUE(model->errorMessage());
    // Only the fixed beginning is compared; what follows depends on the failure.
    EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("Non riesco a salvare i movimenti: ")))
        << model->errorMessage()->toStdString();
    EXPECT_EQ(model->ledger().transactions.size(), 2u);

    std::filesystem::remove_all(ledgerFile());
    // Cleared by hand, so that an empty message at the end proves the next write succeeded and is
    // not confused with the old report.
    model->setErrorMessage(std::nullopt);
    model->applyChange([&](Ledger& book) { book.addTransaction(expense("7", clock + std::chrono::hours(2))); });
    model->disk().waitUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->errorMessage());
    // A save writes the whole book, not just the latest change, so this one success also brings
    // the movements of 5 and 6 to disk.
    EXPECT_EQ(bookOnDisk(), model->ledger());
}

TEST_F(LedgerViewModelTest, AModelDroppedBeforeItsFailedWriteIsReportedTellsNoOne)
{
    auto model = makeModel();
    std::filesystem::create_directories(ledgerFile() / "blocker");
    model->applyChange([&](Ledger& book) { book.addTransaction(expense("5", clock)); });
    model.reset(); // drains the writer; the report's event goes with the model
    // Gives a report still in the queue the chance to run. If it reached the destroyed model it
    // would crash here, so arriving at the next line is the check.
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST_F(LedgerViewModelTest, NothingIsWrittenWithoutAStoreOrWithSavingOff)
{
    auto noFolder = LedgerViewModel::makeDefault(
        std::nullopt, std::nullopt, settings.store(), calendar, [this] { return clock; });
    noFolder->applyChange([&](Ledger& book) { book.addTransaction(expense("5", clock)); });
    noFolder->disk().waitUntilIdle();
    EXPECT_EQ(noFolder->disk().writeCount(), 0u);
    // The change is kept in memory even though there is nowhere to write it.
    EXPECT_EQ(noFolder->ledger().transactions.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(ledgerFile()));
}

TEST_F(LedgerViewModelTest, AttachingFilesCopiesEachAndReportsEachFailure)
{
    auto model = makeModel();
    std::filesystem::create_directories(root() / "in" / "cartella");
    writeText(root() / "in" / "ricevuta.pdf", "pdf");
    model->newTransaction(TransactionEditorMode::expense);

    // The folder comes first on purpose: its failure must not stop the file after it from being
    // copied.
    const auto result = model->importAttachments({root() / "in" / "cartella", root() / "in" / "ricevuta.pdf"});

    ASSERT_EQ(result.attachments.size(), 1u);
    EXPECT_EQ(result.attachments[0].originalName, "ricevuta.pdf");
    // The time is the model's clock, not the file's own time.
    EXPECT_EQ(result.attachments[0].addedAt, clock);
    EXPECT_EQ(
        result.message, QString::fromStdString(AttachmentError(AttachmentErrorCode::notAFile, "cartella").what()));
    // Until the draft is saved no movement names the copy. This list is what ties it to the open
    // editor.
    EXPECT_EQ(model->unsavedAttachments(), result.attachments);
    EXPECT_TRUE(std::filesystem::exists(attachmentsFolder() / result.attachments[0].storedName));

    auto noFolder = LedgerViewModel::makeDefault(
        std::nullopt, std::nullopt, settings.store(), calendar, [this] { return clock; });
    const auto refused = noFolder->importAttachments({root() / "in" / "ricevuta.pdf"});
    EXPECT_TRUE(refused.attachments.empty());
    EXPECT_EQ(refused.message, QStringLiteral("Gli allegati non sono disponibili."));
}

TEST_F(LedgerViewModelTest, TheOpenDraftsFilesSurviveEverySaveUntilTheEditorCloses)
{
    clock = LedgerViewModel::systemNow() + std::chrono::seconds(10);
    auto model = makeModel();
    writeText(root() / "in" / "foto.jpg", "jpg");
    model->newTransaction(TransactionEditorMode::expense);
    const Attachment copied = model->importAttachments({root() / "in" / "foto.jpg"}).attachments.at(0);
    // Unreferenced by the book, just like the imported copy. The difference is that no open draft
    // holds it, so the same clean-up removes one and keeps the other.
    writeText(attachmentsFolder() / "orphan.pdf", "o");

    model->applyChange([&](Ledger& book) { book.addTransaction(expense("1", clock)); });
    model->disk().waitUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(attachmentsFolder() / copied.storedName));
    EXPECT_FALSE(std::filesystem::exists(attachmentsFolder() / "orphan.pdf"));

    // Closed without saving: the copy is named by nothing and goes with the next save.
    model->setDraft(std::nullopt);
    model->applyChange([&](Ledger& book) { book.addTransaction(expense("2", clock + std::chrono::hours(1))); });
    model->disk().waitUntilIdle();
    EXPECT_FALSE(std::filesystem::exists(attachmentsFolder() / copied.storedName));
}

// The model's clock runs an hour ahead of the file system's, and the writer gets to the save's removal
// pass only after the editor imported a file: the file is the editor's and stays.
TEST_F(LedgerViewModelTest, AFileImportedWhileASaveWaitsForTheWriterSurvivesItsCleanUp)
{
    clock = LedgerViewModel::systemNow() + std::chrono::hours(1);
    auto model = makeModel();
    // Lets the start-up clean-up finish first, so the pass under test is the one belonging to the
    // save below.
    model->disk().waitUntilIdle();
    writeText(root() / "in" / "foto.jpg", "jpg");
    model->newTransaction(TransactionEditorMode::expense);

    // Declared after the model and so destroyed before it. If the test ends early, the abandoned
    // promise releases the waiting job and the model's destructor can still drain the writer.
    auto gate = std::make_shared<std::promise<void>>();
    // Holds the writer, so the save queued next cannot start until the gate opens.
    model->disk().schedule([held = gate->get_future().share()] { held.wait(); });
    model->applyChange([&](Ledger& book) { book.addTransaction(expense("1", clock)); });
    // The copy is made on this thread while the save is still queued, so the save was requested
    // before the file existed.
    const Attachment copied = model->importAttachments({root() / "in" / "foto.jpg"}).attachments.at(0);
    // Has to come before waitUntilIdle(), which would otherwise wait forever for the blocked job.
    gate->set_value();
    model->disk().waitUntilIdle();

    EXPECT_TRUE(std::filesystem::exists(attachmentsFolder() / copied.storedName));
    EXPECT_EQ(bookOnDisk(), model->ledger());
}

TEST_F(LedgerViewModelTest, AFileNewerThanTheLoadSurvivesItsCleanUp)
{
    // With the clock an hour behind, the file written next is newer than the load's cutoff.
    // Nothing refers to it, so its age alone keeps it.
    clock = LedgerViewModel::systemNow() - std::chrono::hours(1);
    writeText(attachmentsFolder() / "new.pdf", "n");
    auto model = makeModel();
    model->disk().waitUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(attachmentsFolder() / "new.pdf"));
}

TEST_F(LedgerViewModelTest, AManagedProfilesBookLivesInItsOwnFolder)
{
    ManagedProfile profile;
    profile.id = Uuid::random();
    profile.firstName = "Anna";
    // The model gets the common root and works out the profile's folder from the id, so the first
    // name has no part in the path.
    auto model = LedgerViewModel::makeDefault(profile, root(), settings.store(), calendar, [this] { return clock; });
    model->applyChange([&](Ledger& book) { book.addTransaction(expense("8", clock)); });
    model->disk().waitUntilIdle();
    const std::filesystem::path folder = root() / "Profili" / profile.id.toString();
    EXPECT_EQ(model->store()->fileURL(), folder / "movimenti.json");
    EXPECT_EQ(model->attachmentStore()->folderURL(), folder / "Allegati");
    // Read back through a separate store, which shows that the movement is on disk and not just in
    // the model.
    EXPECT_EQ(LedgerStore(folder / "movimenti.json").load().transactions.size(), 1u);
    // The main book at the root must not appear when a profile's book is saved.
    EXPECT_FALSE(std::filesystem::exists(ledgerFile()));
    EXPECT_EQ(model->profile()->id, profile.id);
}

#ifndef QT_NO_DEBUG
TEST_F(LedgerViewModelTest, UseOutsideTheMainThreadIsCaughtInDebugBuilds)
{
    // The model's writer is a second thread, and forking with threads running is unreliable. This
    // style starts the test program afresh for the child, which builds its own model before
    // reaching the fatal call.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto model = makeModel();
    EXPECT_DEATH(std::thread([&] { model->goToCurrentMonth(); }).join(), "outside the main thread");
}
#endif

// ---------------------------------------------------------------------------------------------------
// Field rule

TEST_F(LedgerViewModelTest, ObservedFieldsSignalOnlyWhenTheValueChanges)
{
    auto model = makeModel();
    QSignalSpy monthChanged(model.get(), &LedgerViewModel::selectedMonthChanged);
    QSignalSpy pageChanged(model.get(), &LedgerViewModel::sidebarSelectionChanged);
    QSignalSpy messageChanged(model.get(), &LedgerViewModel::errorMessageChanged);
    // These three setters repeat what a new model already holds: the current month, the movements
    // page and no message. None of them may signal.
    model->goToCurrentMonth();
    model->setSidebarSelection(SidebarItem(SidebarItem::Page::transactions));
    model->setErrorMessage(std::nullopt);
    EXPECT_EQ(monthChanged.count(), 0);
    EXPECT_EQ(pageChanged.count(), 0);
    EXPECT_EQ(messageChanged.count(), 0);
    const Uuid search = Uuid::random();
    model->setSidebarSelection(SidebarItem::savedSearch(search));
    // The second call passes an equal value, so the two calls together give one signal.
    model->setSidebarSelection(SidebarItem::savedSearch(search));
    model->setErrorMessage(QStringLiteral("x"));
    model->setErrorMessage(QStringLiteral("x"));
    EXPECT_EQ(pageChanged.count(), 1);
    EXPECT_EQ(messageChanged.count(), 1);
}

} // namespace
