#include "app/model/disk_writer.h"

#include "app/model/app_texts.h"

#include <exception>
#include <future>
#include <memory>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace orvanta {

std::atomic<int> DiskWriter::processOutstanding_ {0};

namespace {

// Niceness of the writer thread: a tenth of the window's weight when both want the core.
[[maybe_unused]] constexpr int backgroundNice = 10;

} // namespace

DiskWriter::DiskWriter()
    : thread_([this] { run(); })
{ }

DiskWriter::~DiskWriter()
{
    {
        std::lock_guard lock(queueLock_);
        stopping_ = true;
    }
    queueChanged_.notify_one();
    thread_.join();
}

void DiskWriter::schedule(Job job)
{
    ++outstanding_;
    ++processOutstanding_;
    enqueue({std::move(job), true});
}

void DiskWriter::enqueue(Entry entry)
{
    {
        std::lock_guard lock(queueLock_);
        jobs_.push_back(std::move(entry));
    }
    queueChanged_.notify_one();
}

void DiskWriter::requestSave(Save save, Report report)
{
    {
        std::lock_guard lock(pendingLock_);
        pending_ = std::move(save);
    }
    schedule([this, report = std::move(report)] { flush(report); });
}

void DiskWriter::waitUntilIdle()
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // Not counted, so hasWork() is already false when the wait returns on an empty queue.
    enqueue({[done] { done->set_value(); }, false});
    finished.wait();
}

void DiskWriter::run()
{
#ifdef __linux__
    // Writing a large book takes tens of milliseconds; on a busy or single core the window's thread
    // comes first, and the writer still gets its share, so no save waits for an idle machine.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), backgroundNice);
#endif
    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(queueLock_);
            queueChanged_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // The queue is drained before the thread stops: a save asked for at quit still lands.
            if (jobs_.empty())
                return;
            entry = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            entry.job();
        } catch (...) { }
        entry.job = nullptr;
        if (entry.counted) {
            --outstanding_;
            --processOutstanding_;
        }
    }
}

void DiskWriter::flush(const Report& report)
{
    std::optional<Save> save;
    {
        std::lock_guard lock(pendingLock_);
        save.swap(pending_);
    }
    if (!save)
        return; // an earlier job of the burst wrote the newest snapshot
    try {
        save->store.save(save->data);
    } catch (const std::exception& error) {
        // Nothing is removed after a failed write: the files on disk may still name those attachments.
        const QString message = appText("Non riesco a salvare i movimenti: %@", {std::string(error.what())});
        {
            std::lock_guard lock(failureLock_);
            lastFailure_ = message;
        }
        if (report)
            report(message);
        return;
    }
    {
        std::lock_guard lock(failureLock_);
        lastFailure_.reset();
    }
    ++writes_;
    if (!save->attachmentStore)
        return;
    std::vector<Attachment> keeping;
    for (const Transaction& transaction : save->data.transactions)
        keeping.insert(keeping.end(), transaction.attachments().begin(), transaction.attachments().end());
    keeping.insert(keeping.end(), save->unsavedAttachments.begin(), save->unsavedAttachments.end());
    try {
        removeUnreferenced(*save->attachmentStore, std::move(keeping), save->date);
    } catch (...) {
        // A file that cannot be removed now is removed by a later clean-up.
    }
}

std::optional<QString> DiskWriter::lastFailure() const
{
    std::lock_guard lock(failureLock_);
    return lastFailure_;
}

Attachment DiskWriter::importForDraft(const AttachmentStore& store, const std::filesystem::path& file, Instant addedAt)
{
    std::lock_guard lock(draftLock_);
    Attachment copied = store.importFile(file, addedAt);
    draftFiles_.push_back(copied);
    return copied;
}

void DiskWriter::forgetDraftFiles()
{
    std::lock_guard lock(draftLock_);
    draftFiles_.clear();
}

void DiskWriter::removeUnreferenced(const AttachmentStore& store, std::vector<Attachment> keeping, Instant cutoff)
{
    std::lock_guard lock(draftLock_);
    keeping.insert(keeping.end(), draftFiles_.begin(), draftFiles_.end());
    store.removeUnreferenced(keeping, cutoff);
}

} // namespace orvanta
