#include "support/allocation_failures.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Qt's containers (QString, QList) allocate through malloc and realloc, not operator new: the ceiling
// is kept there, in front of the C library's own allocator. A sanitizer brings its own malloc, so its
// builds keep no ceiling.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEL_OWN_MALLOC 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_OWN_MALLOC 1
#endif

namespace {

std::atomic<int> allocationsLeft{-1};  // -1: unlimited
std::atomic<std::thread::id> onlyThread{};
std::atomic<std::size_t> largest{0};  // 0: no ceiling
std::atomic<int> refusedLarge{0};

bool overCeiling(std::size_t size)
{
    const std::size_t ceiling = largest.load(std::memory_order_relaxed);
    if (ceiling == 0 || size <= ceiling)
        return false;
    ++refusedLarge;
    return true;
}

bool allocationFails(std::size_t size)
{
    if (overCeiling(size))
        return true;
    const std::thread::id only = onlyThread.load();
    if (only != std::thread::id() && only != std::this_thread::get_id())
        return true;
    int left = allocationsLeft.load();
    while (left > 0 && !allocationsLeft.compare_exchange_weak(left, left - 1)) {
    }
    return left == 0;
}

}  // namespace

#ifndef KORVEL_OWN_MALLOC
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) noexcept
{
    return overCeiling(size) ? nullptr : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    return overCeiling(count * size) ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept
{
    return overCeiling(size) ? nullptr : __libc_realloc(p, size);
}
}
#endif

void* operator new(std::size_t size)
{
    if (allocationFails(size))
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The non-throwing form too (std::stable_sort's buffer): every block freed below comes from here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace korvel {

void allowAllocations(int count)
{
    allocationsLeft = count;
}

void failAllocationsOffThread(std::thread::id thread)
{
    onlyThread = thread;
}

void failAllocationsOver(std::size_t bytes)
{
    largest = bytes;
    refusedLarge = 0;
}

int refusedLargeAllocations()
{
    return refusedLarge.load();
}

}  // namespace korvel
