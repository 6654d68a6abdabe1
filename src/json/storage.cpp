// Blocks of list storage: mapped straight from the system, so the heap's policy of returning
// memory never applies to them, and kept mapped while they are in use or in the bounded cache.
#include "json/storage.hpp"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace talvery::json::storage {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
// Lists larger than this have the general heap's own large-block handling.
constexpr std::size_t kLargest = kBlockSize / 4;
constexpr std::size_t kAlign = 16;
// Up to 64 MB of empty blocks wait for the next reply; beyond that they go back to the system.
constexpr std::size_t kCachedLimit = 1024;

struct alignas(64) Block {
    // Lists cut from the block and not yet freed, plus one while it is a thread's current block.
    std::atomic<std::size_t> live{0};
    // Used only by the thread whose current block it is.
    std::size_t used = 0;
};
constexpr std::size_t kHeader = sizeof(Block);

Block* blockOf(void* p) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockSize - 1));
}

// A block aligned to its own size, so any list finds its block from its address.
Block* mapBlock() {
    void* raw = mmap(nullptr, 2 * kBlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kBlockSize - 1) & ~(kBlockSize - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t tail = aligned + kBlockSize;
    const std::uintptr_t end = start + 2 * kBlockSize;
    if (end > tail) munmap(reinterpret_cast<void*>(tail), end - tail);
    return new (reinterpret_cast<void*>(aligned)) Block;
}

class Cache {
public:
    Block* take() {
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                Block* b = free_.back();
                free_.pop_back();
                return b;
            }
        }
        return mapBlock();
    }

    void give(Block* b) noexcept {
        {
            std::lock_guard lock(mutex_);
            if (free_.size() < kCachedLimit) {
                // Room was reserved up to the limit, so this never allocates.
                free_.push_back(b);
                return;
            }
        }
        b->~Block();
        munmap(b, kBlockSize);
    }

    std::size_t size() noexcept {
        std::lock_guard lock(mutex_);
        return free_.size();
    }

    Cache() { free_.reserve(kCachedLimit); }

private:
    std::mutex mutex_;
    std::vector<Block*> free_;
};

// Never destroyed: lists may still be freed by other statics' destructors at exit.
Cache& cache() {
    static Cache* c = new Cache;
    return *c;
}

void drop(Block* b) noexcept {
    if (b->live.fetch_sub(1, std::memory_order_acq_rel) == 1) cache().give(b);
}

// The block this thread cuts lists from; given up when the thread ends.
struct Current {
    Block* block = nullptr;
    ~Current() {
        if (block) drop(block);
        block = nullptr;
    }
};
thread_local Current current;

Block* fresh() {
    Block* b = cache().take();
    b->used = kHeader;
    b->live.store(1, std::memory_order_relaxed);
    return b;
}

thread_local bool reading = false;

// Each list is preceded by a word saying where it came from, so it goes back there whatever
// happened to it since: lists the reader made are cut from blocks, every other list (built,
// grown or copied by callers, whose lifetimes nobody can foresee) comes from the heap.
enum class Source : std::size_t { Heap, Block };
constexpr std::size_t kTag = kAlign;

void* tagged(void* raw, Source source) {
    *static_cast<Source*>(raw) = source;
    return static_cast<char*>(raw) + kTag;
}

void* cut(std::size_t bytes) {
    Block* b = current.block;
    if (!b || b->used + bytes > kBlockSize) {
        Block* next = fresh();
        if (b) drop(b);
        current.block = b = next;
    }
    void* p = reinterpret_cast<char*>(b) + b->used;
    b->used += bytes;
    b->live.fetch_add(1, std::memory_order_relaxed);
    return p;
}

}  // namespace

ReadingScope::ReadingScope() noexcept : outer_(reading) { reading = true; }
ReadingScope::~ReadingScope() { reading = outer_; }

void* allocate(std::size_t bytes) {
    const std::size_t total = ((bytes + kAlign - 1) & ~(kAlign - 1)) + kTag;
    if (!reading || total > kLargest) return tagged(::operator new(total), Source::Heap);
    return tagged(cut(total), Source::Block);
}

void release(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    void* raw = static_cast<char*>(p) - kTag;
    const std::size_t total = ((bytes + kAlign - 1) & ~(kAlign - 1)) + kTag;
    if (*static_cast<Source*>(raw) == Source::Heap) {
        ::operator delete(raw);
        return;
    }
    Block* b = blockOf(raw);
    // The last list cut from this thread's block: its room is cut again next time.
    if (b == current.block &&
        static_cast<char*>(raw) + total == reinterpret_cast<char*>(b) + b->used)
        b->used -= total;
    drop(b);
}

std::size_t cachedBlocks() noexcept { return cache().size(); }

}  // namespace talvery::json::storage
