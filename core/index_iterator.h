#pragma once
// A forward iterator over a container read by position, whose elements are made when read (views or
// rows rebuilt from a compact store), so it hands out values rather than references.

#include <cstddef>
#include <iterator>

namespace orvanta {

template <typename Container, typename Value>
class IndexIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Value;

    IndexIterator() = default;
    IndexIterator(const Container* container, std::size_t index)
        : container_(container)
        , index_(index)
    { }

    Value operator*() const { return (*container_)[index_]; }
    IndexIterator& operator++()
    {
        ++index_;
        return *this;
    }
    IndexIterator operator++(int)
    {
        IndexIterator before = *this;
        ++index_;
        return before;
    }
    bool operator==(const IndexIterator& other) const { return index_ == other.index_; }

private:
    const Container* container_ = nullptr;
    std::size_t index_ = 0;
};

} // namespace orvanta
