/*
 * Exercises DiskWriter's background queue against real files in a temporary folder, mostly by
 * blocking the queue with a gate, piling up saves or jobs, then releasing it and waiting until
 * idle before looking at the disk. The checks cover which snapshot reaches the file, how a failed
 * write is reported, which attachment files a removal pass deletes, and what happens to jobs still
 * queued at destruction. Books come from a seeded sequence, so an expected book is rebuilt from a
 * seed and a count instead of being stored. The last test uses this to judge a file left by a
 * killed child process.
 */
#include "app/model/disk_writer.h"
#include "bench/support/book_generator.h"
#include "tests/app/model/model_test_support.h"

#include <QCoreApplication>
#include <csignal>
#include <future>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvanta;
using namespace orvanta::testing_support;
using orvanta::testing::TemporaryFolder;
using orvanta::testing::writeText;

namespace {

// The same movements for the same seed, so a child process and the test agree on every snapshot.
class MovementSequence {
public:
    explicit MovementSequence(std::uint64_t seed)
        : random_(seed)
    { }
    // Each call advances both the generator and the counter, so a movement depends on its position
    // in the sequence as well as on the seed. The dates are one hour apart: 1'770'000'000 for the
    // first, 1'770'003'600 for the second.
    Transaction next()
    {
        Transaction t;
        t.id = random_.uuid();
        t.amount = Decimal(static_cast<long long>(random_.between(1, 500)));
        // Dates rise, so the file's order (by date) is the order of the sequence.
        t.date = Instant(std::chrono::seconds(1'770'000'000 + 3600 * count_++));
        t.categoryID = "spesa";
        t.note = "Movimento " + std::to_string(random_.below(1000));
        return t;
    }

private:
    SplitMix64 random_;
    long long count_ = 0;
};

// Starts a fresh sequence on each call, so a shorter book is a prefix of a longer one with the
// same seed: firstMovements(7, 2) holds the first two movements of firstMovements(7, 3).
LedgerData firstMovements(std::uint64_t seed, std::size_t count)
{
    MovementSequence sequence(seed);
    LedgerData data;
    for (std::size_t i = 0; i < count; ++i)
        data.transactions.push_back(sequence.next());
    return data;
}

class DiskWriterTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::filesystem::path file() const { return folder / "movimenti.json"; }
    std::filesystem::path attachments() const { return folder / "Allegati"; }
    LedgerStore store() const { return LedgerStore(file()); }

    // The date is the cutoff for the removal pass that follows a successful write. Without an
    // attachment store that pass touches nothing, so tests about the book alone can leave both
    // defaults.
    DiskWriter::Save saveOf(LedgerData data, std::optional<AttachmentStore> attachmentStore = std::nullopt,
        Instant date = LedgerViewModel::systemNow())
    {
        return {std::move(data), store(), std::move(attachmentStore), {}, date};
    }

    // Holds the writer's queue until the returned promise is set.
    static std::shared_ptr<std::promise<void>> blockQueue(DiskWriter& writer)
    {
        // The caller must keep the returned pointer: destroying an unset promise also makes the
        // future ready, which would release the queue early. A test that returns early is not left
        // hanging for the same reason, since its gate is destroyed before the writer declared
        // above it. The shared future keeps the job copyable.
        auto gate = std::make_shared<std::promise<void>>();
        writer.schedule([future = gate->get_future().share()] { future.wait(); });
        return gate;
    }
};

TEST_F(DiskWriterTest, SavesRequestedBeforeTheQueueRunsWriteOnlyTheNewest)
{
    DiskWriter writer;
    auto gate = blockQueue(writer);
    EXPECT_TRUE(writer.hasWork());
    // All three requests wait behind the gate, so the books of one and two movements are
    // superseded before the queue reaches them and a single write stores the book of three.
    for (std::size_t count = 1; count <= 3; ++count)
        writer.requestSave(saveOf(firstMovements(7, count)), {});
    gate->set_value();
    writer.waitUntilIdle();
    EXPECT_EQ(writer.writeCount(), 1u);
    EXPECT_EQ(LedgerStore(file()).load(), firstMovements(7, 3));
    EXPECT_FALSE(writer.hasWork());
}

TEST_F(DiskWriterTest, AFailedWriteIsReportedAndRemovesNoAttachment)
{
    writeText(attachments() / "orphan.pdf", "x");
    // Puts a non-empty folder at the book's own path, so the write fails whatever the user's
    // permissions, even for root.
    std::filesystem::create_directories(file() / "blocker");
    DiskWriter writer;
    std::vector<QString> reports;
    // With the cutoff an hour ahead, the orphan is old enough to be removed. Its survival
    // therefore shows that a failed write skips the removal pass.
    writer.requestSave(saveOf(firstMovements(1, 2), AttachmentStore(attachments()),
                           LedgerViewModel::systemNow() + std::chrono::hours(1)),
        [&](const QString& message) { reports.push_back(message); });
    writer.waitUntilIdle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("Non riesco a salvare i movimenti: ")))
        << reports[0].toStdString();
    // Some reason must follow the fixed prefix.
    EXPECT_GT(reports[0].size(), QStringLiteral("Non riesco a salvare i movimenti: ").size());
    EXPECT_TRUE(std::filesystem::exists(attachments() / "orphan.pdf"));
    EXPECT_EQ(writer.writeCount(), 0u);
}

TEST_F(DiskWriterTest, AfterAWriteOnlyUnnamedFilesOlderThanTheRequestGo)
{
    const Instant now = LedgerViewModel::systemNow();
    LedgerData book = firstMovements(3, 1);
    Transaction named = book.transactions[0];
    named.editExtras([&](TransactionExtras& e) {
        e.attachments.push_back({Uuid::random(), "a.pdf", "named.pdf", 1, now});
    });
    book.transactions.replace(0, named);
    for (const char* name : {"named.pdf", "draft.pdf", "orphan.pdf"})
        writeText(attachments() / name, "x");
    const Attachment draft {Uuid::random(), "b.pdf", "draft.pdf", 1, now};

    DiskWriter writer;
    // A request made before the files existed removes nothing that came later.
    writer.requestSave(saveOf(book, AttachmentStore(attachments()), now - std::chrono::hours(1)), {});
    writer.waitUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(attachments() / "orphan.pdf"));
    // Without an attachment store nothing is touched.
    writer.requestSave(saveOf(book, std::nullopt, now + std::chrono::hours(1)), {});
    writer.waitUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(attachments() / "orphan.pdf"));

    // All three files are now older than the cutoff. The book names one and the unsaved list names
    // another, so the orphan alone is left to remove.
    DiskWriter::Save later = saveOf(book, AttachmentStore(attachments()), now + std::chrono::hours(1));
    later.unsavedAttachments.push_back(draft);
    writer.requestSave(std::move(later), {});
    writer.waitUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(attachments() / "named.pdf"));
    EXPECT_TRUE(std::filesystem::exists(attachments() / "draft.pdf"));
    EXPECT_FALSE(std::filesystem::exists(attachments() / "orphan.pdf"));
    EXPECT_EQ(writer.writeCount(), 3u);
}

// A removal pass queued with a cutoff an hour ahead of the file system's clock (a clock stepped back, a
// data folder on another machine) runs only after the open editor imported a file: the pass must still
// keep it, both as the clean-up after a load and as the clean-up after a write. Closing the editor lets
// the next pass take it.
TEST_F(DiskWriterTest, AFileImportedForTheEditorAfterARemovalPassWasQueuedSurvivesIt)
{
    const Instant ahead = LedgerViewModel::systemNow() + std::chrono::hours(1);
    const AttachmentStore attachmentStore(attachments());
    writeText(folder / "foto.jpg", "jpg");
    struct Pass {
        const char* name;
        std::function<void(DiskWriter&)> queue;
    };
    const Pass passes[] = {
        {"after a load",
            [&](DiskWriter& writer) {
                writer.schedule(
                    [&writer, &attachmentStore, ahead] { writer.removeUnreferenced(attachmentStore, {}, ahead); });
            }},
        {"after a write",
            [&](DiskWriter& writer) { writer.requestSave(saveOf(firstMovements(1, 2), attachmentStore, ahead), {}); }},
    };
    for (const Pass& pass : passes) {
        writeText(attachments() / "orphan.pdf", "o");
        DiskWriter writer;
        auto gate = blockQueue(writer);
        pass.queue(writer);
        // The import runs on the calling thread while the queue is still blocked, so the file
        // appears after the pass was queued and before it runs.
        const Attachment copied = writer.importForDraft(attachmentStore, folder / "foto.jpg", ahead);
        gate->set_value();
        writer.waitUntilIdle();
        EXPECT_TRUE(std::filesystem::exists(attachments() / copied.storedName)) << pass.name;
        // Without this check the imported file could survive merely because no pass took place.
        EXPECT_FALSE(std::filesystem::exists(attachments() / "orphan.pdf")) << pass.name << ": the pass ran";

        writer.forgetDraftFiles();
        // Same store and same cutoff as before: the forgotten draft is the one thing that changed,
        // so it accounts for the removal.
        writer.schedule([&] { writer.removeUnreferenced(attachmentStore, {}, ahead); });
        writer.waitUntilIdle();
        EXPECT_FALSE(std::filesystem::exists(attachments() / copied.storedName)) << pass.name;
    }
}

TEST_F(DiskWriterTest, JobsRunInOrderAndTheDestructorRunsWhatIsStillQueued)
{
    // Declared outside the writer's scope because queued jobs still append to it while the
    // destructor drains the queue. It is read after that, when no job can be running.
    std::vector<int> order;
    {
        DiskWriter writer;
        auto gate = blockQueue(writer);
        for (int i = 0; i < 5; ++i)
            writer.schedule([&order, i] { order.push_back(i); });
        // A job that throws must not stop the queue: the save requested after it still has to
        // reach the file.
        writer.schedule([] { throw std::runtime_error("dropped"); });
        writer.requestSave(saveOf(firstMovements(5, 4)), {});
        EXPECT_TRUE(DiskWriter::processHasWork());
        gate->set_value();
    }
    EXPECT_EQ(order, (std::vector<int> {0, 1, 2, 3, 4}));
    EXPECT_EQ(LedgerStore(file()).load(), firstMovements(5, 4));
    EXPECT_FALSE(DiskWriter::processHasWork());
}

class DiskWriterModelTest : public test::ModelTest { };

TEST_F(DiskWriterModelTest, ABurstOfAThousandChangesEndsWithTheLastBookOnDisk)
{
    auto model = makeModel();
    MovementSequence sequence(11);
    for (int i = 0; i < 1000; ++i) {
        Transaction t = sequence.next();
        model->applyChange([&](Ledger& book) { book.addTransaction(t); });
    }
    model->disk().waitUntilIdle();
    // The exact count depends on how many changes arrive during each write, so only the upper
    // bound of one write per change is fixed.
    EXPECT_LE(model->disk().writeCount(), 1000u);
    EXPECT_EQ(bookOnDisk(), model->ledger());
    EXPECT_EQ(bookOnDisk().transactions.size(), 1000u);
}

TEST_F(DiskWriterTest, AProcessKilledMidBurstLeavesAFileThatLoadsAsOneOfItsSnapshots)
{
    constexpr std::uint64_t seed = 2026;
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    // Forks before this test creates a writer, because a forked child keeps only the thread that
    // called fork. The child makes its own writer, whose queue then runs in the child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(progress[0]);
        {
            DiskWriter writer;
            MovementSequence sequence(seed);
            LedgerData book;
            // An upper limit that the kill should forestall: with a pause of 200 microseconds per
            // round, the full loop takes at least 20 seconds, while 3000 ticks can pass in under
            // one.
            for (int i = 0; i < 100'000; ++i) {
                book.transactions.push_back(sequence.next());
                // Passes a copy of the book, so movements added later do not alter a snapshot
                // already requested.
                writer.requestSave(saveOf(book), {});
                const char tick = 't';
                if (::write(progress[1], &tick, 1) != 1)
                    break;
                ::usleep(200);
            }
        }
        ::_exit(0);
    }
    ::close(progress[1]);
    // Let the child run a while and make sure a file exists, then kill it while it writes.
    int ticks = 0;
    char buffer[64];
    // A tick marks a requested save, not a finished one, so the count alone does not prove that a
    // file exists.
    while (ticks < 3000 || !std::filesystem::exists(file())) {
        // One read may collect up to 64 ticks. It returns 0 once the child has ended, because the
        // parent closed its own writing end.
        const ssize_t n = ::read(progress[0], buffer, sizeof buffer);
        ASSERT_GT(n, 0) << "the child stopped early";
        ticks += static_cast<int>(n);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(progress[0]);
    // Confirms that the signal ended the child, rather than a normal exit after its queue had
    // drained.
    EXPECT_TRUE(WIFSIGNALED(status));

    const LedgerData loaded = LedgerStore(file()).load();
    ASSERT_GE(loaded.transactions.size(), 1u);
    // The loaded size selects the snapshot to compare with: a file of 1200 movements must equal
    // the first 1200 of the seed. A partial or mixed write would not match.
    EXPECT_EQ(loaded, firstMovements(seed, loaded.transactions.size()));
}

} // namespace
