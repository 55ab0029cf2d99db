#pragma once
// The size of the generated book a benchmark program runs on. scripts/bench runs the same program
// with --movements=N for several sizes; a program that includes this header records its size in
// the output's context ("movements"), which is how the script tells sized programs from the rest.

#include <cstddef>

namespace orvanta::bench {

// --movements=N, else 100,000.
std::size_t movements();

namespace detail {
bool markSized();
inline const bool sized = markSized();
} // namespace detail

} // namespace orvanta::bench
