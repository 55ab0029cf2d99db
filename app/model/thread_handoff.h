#pragma once
// Work that Qt carries to another thread (a queued call, a task of the thread pool) passes through locks
// inside Qt that the thread sanitizer cannot see, since Qt is not built with it. handOver(work) tells it
// what those locks guarantee: whatever the sending thread did before the hand-off happens before the work
// runs. Without the sanitizer it is the work itself.

#include <memory>
#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace orvanta {

#if defined(__SANITIZE_THREAD__)

template <typename F> class HandedOver {
public:
    explicit HandedOver(F work)
        : token_(std::make_shared<char>())
        , work_(std::move(work))
    {
        __tsan_release(token_.get());
    }
    // Qt moves or copies the work into its own storage inside the posting call: releasing again after
    // each keeps those writes before the hand-off too.
    HandedOver(HandedOver&& other) noexcept
        : token_(std::move(other.token_))
        , work_(std::move(other.work_))
    {
        __tsan_release(token_.get());
    }
    HandedOver(const HandedOver& other)
        : token_(other.token_)
        , work_(other.work_)
    {
        __tsan_release(token_.get());
    }
    HandedOver& operator=(const HandedOver&) = delete;
    HandedOver& operator=(HandedOver&&) = delete;
    ~HandedOver() = default;

    decltype(auto) operator()()
    {
        __tsan_acquire(token_.get());
        return work_();
    }

private:
    std::shared_ptr<char> token_;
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
