#pragma once
// One piece of background work at a time for an owner on the main thread. The work runs on a worker
// thread over the values it was handed (never over the owner's state) and its answer is delivered on
// the owner's thread by a queued call. Starting again, cancelling or destroying stops the work in
// flight through its token and drops its answer, so the newest work always wins; the destructor waits
// until no worker runs. Whatever `work` and `answer` capture must be safe to destroy on either thread.

#include "app/model/thread_handoff.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <utility>

namespace orvanta {

class LatestJob : public QObject {
public:
    explicit LatestJob(QObject* parent = nullptr)
        : QObject(parent)
    {
        // A stopped worker may still be finishing while the next one starts.
        pool_.setMaxThreadCount(2);
    }
    ~LatestJob() override
    {
        cancel();
        pool_.waitForDone();
    }

    // Whether work was started and its answer has not been delivered nor dropped yet.
    bool isRunning() const { return running_; }

    template <typename Result>
    void start(std::function<Result(std::stop_token)> work, std::function<void(Result)> answer)
    {
        cancel();
        const std::uint64_t generation = generation_;
        running_ = true;
        startOn(pool_,
            [this, generation, stop = stop_.get_token(), work = std::move(work), answer = std::move(answer)]() mutable {
                if (stop.stop_requested())
                    return;
                Result result = work(stop);
                if (stop.stop_requested())
                    return;
                // `this` outlives the worker (its destructor waits), and only the main thread reads it.
                postTo(this, [this, generation, result = std::move(result), answer = std::move(answer)]() mutable {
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
    QThreadPool pool_;
    std::stop_source stop_;
    std::uint64_t generation_ = 0;
    bool running_ = false;
};

} // namespace orvanta
