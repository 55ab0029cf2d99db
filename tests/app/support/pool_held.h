#pragma once
// Holds every thread of Qt's global pool: a test shows that some work never waits for that pool.

#include "app/model/thread_handoff.h"

#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <thread>

namespace orvanta::test {

// Every thread of the global pool busy until released, or until a watchdog gives up on the paint.
class PoolHeld {
public:
    PoolHeld()
    {
        QThreadPool& pool = *QThreadPool::globalInstance();
        pool.waitForDone();
        count_ = pool.maxThreadCount();
        for (int i = 0; i < count_; ++i)
            // As our own pool work: after the task the thread goes back to Qt's bookkeeping of the pool
            // (its lists of idle threads, under a lock the thread sanitizer cannot see).
            startOn(pool, [this] {
                started_.release();
                gate_.acquire();
            });
        started_.acquire(count_);
        watchdog_ = std::thread([this] {
            if (!done_.tryAcquire(1, 10'000))
                waited_ = true;
            gate_.release(count_);
        });
    }
    PoolHeld(const PoolHeld&) = delete;
    PoolHeld& operator=(const PoolHeld&) = delete;
    ~PoolHeld() { release(); }

    // Whether nothing needed the pool while it was held.
    bool release()
    {
        if (watchdog_.joinable()) {
            done_.release();
            watchdog_.join();
            QThreadPool::globalInstance()->waitForDone();
        }
        return !waited_;
    }

private:
    int count_ = 0;
    QSemaphore started_;
    QSemaphore gate_;
    QSemaphore done_;
    std::atomic<bool> waited_ {false};
    std::thread watchdog_;
};

} // namespace orvanta::test
