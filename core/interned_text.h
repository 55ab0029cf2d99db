#pragma once
// An immutable text kept once per process: every distinct text is stored in one entry that is never
// freed, and each InternedText is a pointer to its entry. Meant for the ids of accounts, categories
// and currencies, of which a book has few, so that a movement carries them in 8 bytes each, copies
// them without touching the heap, and compares them by pointer. Not for free text (notes, names
// typed by the user): every distinct text ever interned stays in memory until the process ends.
//
// Any thread may intern and read; entries never change once published.

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace orvanta {

class InternedText {
public:
    // The empty text.
    InternedText() noexcept
        : entry_(emptyEntry())
    { }
    InternedText(std::string_view text)
        : entry_(intern(text))
    { }
    InternedText(const std::string& text)
        : InternedText(std::string_view(text))
    { }
    InternedText(const char* text)
        : InternedText(std::string_view(text))
    { }

    operator const std::string&() const noexcept { return entry_->text; }
    operator std::string_view() const noexcept { return entry_->text; }
    const std::string& str() const noexcept { return entry_->text; }
    std::string_view view() const noexcept { return entry_->text; }
    bool empty() const noexcept { return entry_->text.empty(); }
    std::size_t size() const noexcept { return entry_->text.size(); }
    const char* data() const noexcept { return entry_->text.data(); }
    const char* c_str() const noexcept { return entry_->text.c_str(); }
    bool starts_with(std::string_view prefix) const noexcept { return view().starts_with(prefix); }
    // Equal to std::hash<std::string_view> of the text, without reading it.
    std::size_t hash() const noexcept { return entry_->hash; }

    // Equal texts share one entry.
    friend bool operator==(InternedText a, InternedText b) noexcept { return a.entry_ == b.entry_; }
    friend std::strong_ordering operator<=>(InternedText a, InternedText b) noexcept
    {
        return a.entry_ == b.entry_ ? std::strong_ordering::equal : a.view() <=> b.view();
    }
    // Against other texts without interning them (a lookup must not grow the table).
    friend bool operator==(InternedText a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(InternedText a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(InternedText a, const char* b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(InternedText a, std::string_view b) noexcept { return a.view() <=> b; }
    friend std::strong_ordering operator<=>(InternedText a, const std::string& b) noexcept
    {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(InternedText a, const char* b) noexcept
    {
        return a.view() <=> std::string_view(b);
    }

private:
    struct Entry {
        std::string text;
        std::size_t hash;
    };
    static const Entry* emptyEntry() noexcept
    {
        static const Entry* const empty = intern({});
        return empty;
    }
    static const Entry* intern(std::string_view text);

    const Entry* entry_;
};

} // namespace orvanta

template <> struct std::hash<orvanta::InternedText> {
    std::size_t operator()(orvanta::InternedText text) const noexcept { return text.hash(); }
};
