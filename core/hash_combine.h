#pragma once
// One way of feeding several fields into a hash, so records hash alike wherever they are built.

#include <cstddef>
#include <functional>

namespace orvanta {

inline void hashCombine(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <typename T> void hashFeed(std::size_t& seed, const T& value)
{
    hashCombine(seed, std::hash<T> {}(value));
}

} // namespace orvanta
