#pragma once
// One piece of background work at a time for an owner on the main thread. The work runs on a worker
// thread over the values it was handed (never over the owner's state) and its answer is delivered on
// the owner's thread by a queued call. Starting again, cancelling or destroying stops the work in
// flight through its token and drops its answer, so the newest work always wins; the destructor waits
// until no worker runs. Whatever `work` and `answer` capture must be safe to destroy on either thread.

#include "app/model/thread_handoff.h"

#include <QMetaObject>
#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <utility>

namespace orvanta {

class LatestJob : public QObject {
public:
    explicit LatestJob(QObject* parent = nullptr)
        : QObject(parent)
    { }
    ~LatestJob() override
    {
        cancel();
        workers_->waitUntilNone();
    }

    // Whether work was started and its answer has not been delivered nor dropped yet.
    bool isRunning() const { return running_; }

    template <typename Result>
    void start(std::function<Result(std::stop_token)> work, std::function<void(Result)> answer)
    {
        cancel();
        const std::uint64_t generation = generation_;
        running_ = true;
        workers_->arrive();
        startOn(latestJobPool(),
            [this, generation, workers = workers_, stop = stop_.get_token(), work = std::move(work),
                answer = std::move(answer)]() mutable {
                // Counted out last: what the worker holds is let go of before the destructor can return.
                const Leaving leaving(*workers);
                auto ownWork = std::move(work);
                auto ownAnswer = std::move(answer);
                if (stop.stop_requested())
                    return;
                Result result = ownWork(stop);
                if (stop.stop_requested())
                    return;
                // `this` outlives the worker (its destructor waits), and only the main thread reads it.
                postTo(this, [this, generation, result = std::move(result), answer = std::move(ownAnswer)]() mutable {
                    if (generation != generation_)
                        return;
                    running_ = false;
                    answer(std::move(result));
                });
            });
    }

    // Stops the work in flight; its answer never comes.
    void cancel()
    {
        stop_.request_stop();
        stop_ = std::stop_source();
        ++generation_;
        running_ = false;
    }

private:
    // The workers started and not yet ended, shared with them: the destructor waits for none.
    class Workers {
    public:
        void arrive()
        {
            const std::lock_guard lock(mutex_);
            ++running_;
        }
        void leave()
        {
            const std::lock_guard lock(mutex_);
            if (--running_ == 0)
                none_.notify_all();
        }
        void waitUntilNone()
        {
            std::unique_lock lock(mutex_);
            none_.wait(lock, [this] { return running_ == 0; });
        }

    private:
        std::mutex mutex_;
        std::condition_variable none_;
        int running_ = 0;
    };
    struct Leaving {
        explicit Leaving(Workers& workers)
            : workers(workers)
        { }
        ~Leaving() { workers.leave(); }
        Leaving(const Leaving&) = delete;
        Leaving& operator=(const Leaving&) = delete;
        Workers& workers;
    };

    std::shared_ptr<Workers> workers_ = std::make_shared<Workers>();
    std::stop_source stop_;
    std::uint64_t generation_ = 0;
    bool running_ = false;
};

} // namespace orvanta
