#include "support/allocation_failures.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> allocationsLeft{-1};  // -1: unlimited
std::atomic<std::thread::id> onlyThread{};
std::atomic<std::size_t> largestAllowed{0};  // 0: any size

bool allocationFails(std::size_t size)
{
    const std::size_t largest = largestAllowed.load();
    if (largest != 0 && size > largest)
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

void failAllocationsOver(std::size_t bytes)
{
    largestAllowed = bytes;
}

void failAllocationsOffThread(std::thread::id thread)
{
    onlyThread = thread;
}

}  // namespace korvel
