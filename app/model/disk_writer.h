#pragma once
// DiskWriter takes the writing of a book off the main thread: one writer thread runs the jobs of one
// serial queue in order (ledger writes, the removal of unreferenced attachment files, backups), and a
// single pending slot holds the newest snapshot, so a burst of saves writes the file once.

#include "core/attachment.h"
#include "core/attachment_store.h"
#include "core/calendar.h"
#include "core/ledger.h"
#include "core/ledger_store.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace orvanta {

class DiskWriter {
public:
    // One snapshot to write. A value: nothing in it is shared with the main thread's later changes
    // (the movements are copy-on-write blocks, so taking it copies no movement).
    struct Save {
        LedgerData data;
        LedgerStore store;
        // Where to remove unreferenced files after the write; none removes nothing.
        std::optional<AttachmentStore> attachmentStore;
        // The open draft's files, which no movement names yet.
        std::vector<Attachment> unsavedAttachments;
        // Only files last changed before the request may be removed.
        Instant date {};
    };
    using Job = std::function<void()>;
    // Receives a failure's message on the writer thread; the receiver hands it to the main thread.
    using Report = std::function<void(const QString& message)>;

    DiskWriter();
    // Runs every job still queued, then stops the thread.
    ~DiskWriter();
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    // Queues a job and returns at once. A job that throws is dropped quietly.
    void schedule(Job job);
    // Puts the snapshot into the pending slot (replacing one not yet written) and queues a flush.
    void requestSave(Save save, Report report);
    // Returns when every job queued before the call has run. Never call it from a job.
    void waitUntilIdle();

    // The open editor's files live here too, guarded by a lock that an import holds while it copies and a
    // removal pass holds while it decides: a copy made after a pass was queued is never taken for an
    // orphan, however the file system's clock and the model's differ.
    // Copies a file in for the open editor (see AttachmentStore::importFile).
    Attachment importForDraft(const AttachmentStore& store, const std::filesystem::path& file, Instant addedAt);
    // The editor closed: its files are named by nothing any more.
    void forgetDraftFiles();
    // Removes the files that neither `keeping` nor the open editor names and that changed before the
    // cutoff; runs on the writer thread, as a job or within one.
    void removeUnreferenced(const AttachmentStore& store, std::vector<Attachment> keeping, Instant cutoff);

    // Whether a job is queued or running: the process must not be ended now.
    bool hasWork() const { return outstanding_.load() > 0; }
    // The same for every writer of the process (two exist during a profile switch).
    static bool processHasWork() { return processOutstanding_.load() > 0; }
    // Ledger files written so far (a burst of saves counts once).
    std::uint64_t writeCount() const { return writes_.load(); }
    // The message of the last write, when it failed: the book asked to be saved is then not on disk
    // (a later write that succeeds puts it there, since each holds the whole book).
    std::optional<QString> lastFailure() const;

private:
    // A job that is not counted as work (the empty job of a wait).
    struct Entry {
        Job job;
        bool counted = true;
    };
    void enqueue(Entry entry);
    void run();
    // The job a save request queues: writes the newest snapshot, if an earlier job has not already.
    void flush(const Report& report);

    std::mutex pendingLock_; // guards pending_ only, and is never held while writing
    std::optional<Save> pending_;

    std::mutex draftLock_; // guards draftFiles_, held across an import's copy and a removal pass
    std::vector<Attachment> draftFiles_;

    mutable std::mutex failureLock_; // guards lastFailure_ only
    std::optional<QString> lastFailure_;

    std::mutex queueLock_;
    std::condition_variable queueChanged_;
    std::deque<Entry> jobs_;
    bool stopping_ = false;

    std::atomic<int> outstanding_ {0};
    std::atomic<std::uint64_t> writes_ {0};
    static std::atomic<int> processOutstanding_;

    std::thread thread_; // last: starts once everything above exists
};

} // namespace orvanta
