#pragma once
// Work that Qt carries to another thread (a queued call, a task of the thread pool) passes through locks
// inside Qt that the thread sanitizer cannot see, since Qt is not built with it. handOver(work) tells it
// what those locks guarantee: whatever the sending thread did before the hand-off happens before the work
// runs. postTo and startOn carry work across threads that way. Without the sanitizer they are plain
// QMetaObject::invokeMethod and QThreadPool::start.

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <memory>
#include <utility>

// GCC says so with a macro, clang only through __has_feature.
#if defined(__SANITIZE_THREAD__)
#define ORVANTA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVANTA_THREAD_SANITIZER 1
#endif
#endif

#if defined(ORVANTA_THREAD_SANITIZER)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace orvanta {

#if defined(ORVANTA_THREAD_SANITIZER)

// The hand-off is marked on the address of the copy Qt keeps (each constructor releases on its own
// address, the call acquires on it): reading a field first, say a token's pointer, would itself race
// with the sending thread's write of it.
template <typename F> class HandedOver {
public:
    explicit HandedOver(F work)
        : work_(std::move(work))
    {
        __tsan_release(this);
    }
    // Qt moves or copies the work into its own storage inside the posting call: the copy it keeps
    // releases on its own address once its fields are written.
    HandedOver(HandedOver&& other) noexcept
        : work_(std::move(other.work_))
    {
        __tsan_release(this);
    }
    HandedOver(const HandedOver& other)
        : work_(other.work_)
    {
        __tsan_release(this);
    }
    HandedOver& operator=(const HandedOver&) = delete;
    HandedOver& operator=(HandedOver&&) = delete;
    // Work dropped unrun (its receiver went first) is destroyed on the receiving thread all the same.
    ~HandedOver() { __tsan_acquire(this); }

    decltype(auto) operator()()
    {
        __tsan_acquire(this);
        return work_();
    }

private:
    F work_;
};

template <typename F> HandedOver<F> handOver(F work)
{
    return HandedOver<F>(std::move(work));
}

namespace detail {

// Qt's own bookkeeping of queues shared between threads (the events posted to a thread, the pool's
// tasks and idle threads) is guarded by Qt's mutexes, futexes the sanitizer cannot see; what it can see
// of it, Qt's memmove and realloc calls, is left out of its view while that bookkeeping runs on our
// behalf. Our own code around it stays checked.
struct QtBookkeeping {
    QtBookkeeping() { __tsan_ignore_thread_begin(); }
    ~QtBookkeeping() { __tsan_ignore_thread_end(); }
    QtBookkeeping(const QtBookkeeping&) = delete;
    QtBookkeeping& operator=(const QtBookkeeping&) = delete;
};

// A thread left out of view until it ends or runs work of ours again, which the sanitizer requires of
// a thread that ends.
class OutOfView {
public:
    void enter()
    {
        if (!ignoring_)
            __tsan_ignore_thread_begin();
        ignoring_ = true;
    }
    void leave()
    {
        if (ignoring_)
            __tsan_ignore_thread_end();
        ignoring_ = false;
    }
    ~OutOfView() { leave(); }

private:
    bool ignoring_ = false;
};

inline thread_local OutOfView threadOutOfView;

// A pool thread runs Qt's bookkeeping between our tasks (taking the next task, going idle, expiring):
// it is out of view from the end of one of our tasks to the start of the next.
template <typename F> class PoolTask {
public:
    explicit PoolTask(F work)
        : work_(std::move(work))
    { }
    void operator()()
    {
        threadOutOfView.leave();
        struct Back {
            ~Back() { threadOutOfView.enter(); }
        } back;
        work_();
    }

private:
    HandedOver<F> work_;
};

} // namespace detail

// Runs work on receiver's thread, after the events already posted there.
template <typename F> void postTo(QObject* receiver, F work)
{
    HandedOver<F> handed(std::move(work));
    const detail::QtBookkeeping outOfView;
    QMetaObject::invokeMethod(receiver, std::move(handed), Qt::QueuedConnection);
}

// Runs work on a thread of pool.
template <typename F> void startOn(QThreadPool& pool, F work)
{
    detail::PoolTask<F> task(std::move(work));
    const detail::QtBookkeeping outOfView;
    pool.start(std::move(task));
}

// Leaves the thread `resident` lives in out of view from now until it ends: for a thread that runs only
// Qt's code, such as Qt's D-Bus thread, whose hand-offs to ours all pass through Qt's locks. What that
// thread did before (its start, say) happens before the caller goes on, as Qt's blocking call ensures.
inline void leaveThreadOutOfView(QObject* resident)
{
    int handedOver = 0;
    {
        const detail::QtBookkeeping outOfView;
        QMetaObject::invokeMethod(
            resident,
            [&handedOver] {
                __tsan_release(&handedOver);
                detail::threadOutOfView.enter();
            },
            Qt::BlockingQueuedConnection);
    }
    __tsan_acquire(&handedOver);
}

#else

template <typename F> F handOver(F work)
{
    return work;
}

template <typename F> void postTo(QObject* receiver, F work)
{
    QMetaObject::invokeMethod(receiver, std::move(work), Qt::QueuedConnection);
}

template <typename F> void startOn(QThreadPool& pool, F work)
{
    pool.start(std::move(work));
}

inline void leaveThreadOutOfView(QObject*) { }

#endif

// Work wholly inside Qt on state Qt itself shares between threads under its own mutexes (the pending
// changes of a settings file, shared by every QSettings on it): left out of the sanitizer's view while
// it runs. Without the sanitizer it does nothing.
#if defined(ORVANTA_THREAD_SANITIZER)
using InsideQtOnly = detail::QtBookkeeping;
#else
struct InsideQtOnly {
    InsideQtOnly() { }
};
#endif

// The pool our own background work runs on, apart from Qt's global pool: Qt's raster engine splits a
// large blend into tasks there and the window's repaint waits for them, so a long job of ours (freeing
// a large statement) would hold a repaint up. Its work is waited for when the application goes.
QThreadPool& backgroundPool();

// The pool LatestJob's work runs on, apart from backgroundPool(): a statement read or a search never
// waits behind a download or a sheet's thumbnails.
QThreadPool& latestJobPool();

// Lets go of a value on a thread of backgroundPool(): when that was the last hold on a large one (a
// book, a list of movements), it is freed there and the window does not wait on it.
template <typename T> void releaseInBackground(std::shared_ptr<T> value)
{
    if (value)
        startOn(backgroundPool(), [value = std::move(value)]() mutable { value.reset(); });
}

} // namespace orvanta
