// Where the element and member lists of JSON values live.
//
// A large reply is tens of thousands of lists that are all made while it is read and all freed
// together when it is dropped. Taken from the general heap, freeing them lets the heap hand the
// whole area back to the system, and the next reply of the same size faults every page in again;
// that was most of the time of reading a reply. The lists the reader makes are taken instead
// from blocks that stay mapped between replies: each list is cut from the current block of its
// thread, a block is reused when its last list is freed, and a bounded number of empty blocks is
// kept for the next reply. Lists built or grown by callers, and lists larger than a fraction of
// a block, come from the general heap, which reuses freed room list by list.
//
// The allocator carries no state (any instance frees what any other allocated), so values move,
// copy and swap between threads and documents exactly as with the standard allocator.
#pragma once

#include <cstddef>

namespace talvery::json::storage {

// While one is alive on a thread, the lists it allocates are cut from blocks: the reader
// holds one while it moves a container's gathered members or elements into their list.
class ReadingScope {
public:
    ReadingScope() noexcept;
    ~ReadingScope();
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    bool outer_;
};

void* allocate(std::size_t bytes);
void release(void* p, std::size_t bytes) noexcept;

// Empty blocks kept for reuse, for tests and diagnostics.
std::size_t cachedBlocks() noexcept;

template <class T>
struct Allocator {
    using value_type = T;

    Allocator() noexcept = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(storage::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { storage::release(p, n * sizeof(T)); }

    template <class U>
    friend bool operator==(const Allocator&, const Allocator<U>&) noexcept {
        return true;
    }
};

}  // namespace talvery::json::storage
