#pragma once
// Work that Qt carries to another thread (a queued call, a task of the thread pool) passes through locks
// inside Qt that the thread sanitizer cannot see, since Qt is not built with it. handOver(work) tells it
// what those locks guarantee: whatever the sending thread did before the hand-off happens before the work
// runs. Without the sanitizer it is the work itself.

#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace orvanta {

#if defined(__SANITIZE_THREAD__)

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

#else

template <typename F> F handOver(F work)
{
    return work;
}

#endif

} // namespace orvanta
