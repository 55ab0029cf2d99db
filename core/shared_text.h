#pragma once
// An immutable text shared by reference count, one pointer wide: a copy touches a count, never the
// bytes, and the empty text is no allocation at all. The count, the size and the bytes sit in one
// allocation. Texts made while a bulkmemory::Scope is open on the thread (a whole book being loaded)
// are packed one after another into pages carved from the scope's regions, so a book's many short
// texts cost neither a heap allocation each nor a fresh heap page every few dozen; a page goes back
// when the last text in it goes. Copies may be made and dropped on any thread.

#include <atomic>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace orvanta {

class SharedText {
public:
    SharedText() noexcept = default;
    SharedText(std::string_view text)
        : rep_(make(text))
    { }
    SharedText(const std::string& text)
        : SharedText(std::string_view(text))
    { }
    SharedText(const char* text)
        : SharedText(std::string_view(text))
    { }
    SharedText(const SharedText& other) noexcept
        : rep_(other.rep_)
    {
        if (rep_ != nullptr)
            rep_->count.fetch_add(1, std::memory_order_relaxed);
    }
    SharedText(SharedText&& other) noexcept
        : rep_(std::exchange(other.rep_, nullptr))
    { }
    SharedText& operator=(const SharedText& other) noexcept
    {
        SharedText(other).swap(*this);
        return *this;
    }
    SharedText& operator=(SharedText&& other) noexcept
    {
        SharedText(std::move(other)).swap(*this);
        return *this;
    }
    ~SharedText()
    {
        if (rep_ != nullptr && rep_->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            destroy(rep_);
    }

    void swap(SharedText& other) noexcept { std::swap(rep_, other.rep_); }

    std::string_view view() const noexcept
    {
        return rep_ == nullptr ? std::string_view() : std::string_view(rep_->bytes(), rep_->size);
    }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const noexcept { return rep_ == nullptr; }
    std::size_t size() const noexcept { return rep_ == nullptr ? 0 : rep_->size; }
    // Followed by a zero byte, as a C string.
    const char* data() const noexcept { return rep_ == nullptr ? "" : rep_->bytes(); }

    friend bool operator==(const SharedText& a, const SharedText& b) noexcept
    {
        return a.rep_ == b.rep_ || a.view() == b.view();
    }
    friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) noexcept
    {
        return a.view() <=> b.view();
    }
    // Any text that reads as a string_view (std::string, literals), compared without a SharedText made of it.
    template <typename Text>
        requires(!std::same_as<Text, SharedText> && std::convertible_to<const Text&, std::string_view>)
    friend bool operator==(const SharedText& a, const Text& b) noexcept
    {
        return a.view() == std::string_view(b);
    }
    template <typename Text>
        requires(!std::same_as<Text, SharedText> && std::convertible_to<const Text&, std::string_view>)
    friend std::strong_ordering operator<=>(const SharedText& a, const Text& b) noexcept
    {
        return a.view() <=> std::string_view(b);
    }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text);

private:
    struct Rep {
        std::atomic<std::uint32_t> count;
        std::uint32_t size;
        // Bytes from the start of the page it was packed into; 0 when it is an allocation of its own.
        std::uint32_t offset;
        const char* bytes() const noexcept { return reinterpret_cast<const char*>(this + 1); }
    };

    static Rep* make(std::string_view text);
    static void destroy(Rep* rep) noexcept;

    Rep* rep_ = nullptr;
};

} // namespace orvanta

template <> struct std::hash<orvanta::SharedText> {
    std::size_t operator()(const orvanta::SharedText& text) const noexcept
    {
        return std::hash<std::string_view> {}(text.view());
    }
};
