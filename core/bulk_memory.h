#pragma once
// Memory for the blocks of a large structure built in one go, such as a whole book being loaded.
// While a Scope lives on a thread, the blocks allocated through this allocator on that thread are
// carved one after another from large regions that the kernel is asked to back with huge pages: a
// fresh 4 KiB page costs a fault (and, on some virtual machines, far more), and a large book's blocks
// need tens of thousands of them. Anywhere else, and for small blocks, it is operator new.
//
// A region goes back to the system when the last block carved from it is released; until then the
// region keeps the memory of its released blocks (at most the size of what was built in the scope).
// Blocks may be released on any thread.

#include <cstddef>
#include <new>

namespace orvanta::bulkmemory {

// Opens a carving on this thread until destroyed; nested scopes share the outer one's.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// Whether a scope is open on this thread.
bool inScope() noexcept;
// While a scope is open: has `finish` run on this thread when the outermost scope ends (once, however
// often it is asked for during the scope), for those who keep a block of their own filling while the
// scope lasts.
void atScopeEnd(void (*finish)() noexcept);

// Aligned for any type of alignment 16 or less.
void* allocate(std::size_t bytes);
void deallocate(void* block) noexcept;
// The bytes of the blocks carved from regions and not yet released (they are not on the heap).
std::size_t carvedBytes() noexcept;

template <typename T> struct Allocator {
    static_assert(alignof(T) <= 16);
    using value_type = T;
    Allocator() = default;
    template <typename U> Allocator(const Allocator<U>&) noexcept { }
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / 2 / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(bulkmemory::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { bulkmemory::deallocate(p); }
    template <typename U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

} // namespace orvanta::bulkmemory
