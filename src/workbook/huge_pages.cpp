#include "workbook/huge_pages.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <new>
#include <string>
#include <utility>

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace korvel {

namespace {

constexpr std::size_t kAlign = 8;

std::size_t roundUp(std::size_t n, std::size_t unit)
{
    return (n + unit - 1) / unit * unit;
}

std::size_t systemPageSize()
{
    static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
    return size;
}

char* bytesAt(void* p, std::size_t offset)
{
    return static_cast<char*>(p) + offset;
}

// Which kind of page fills faster depends on the machine and on what its memory did lately (see
// huge_pages.h): each kind is timed as the pages fill.

// Nanoseconds the last pages filled as small pages [0] and as a huge page [1] took, smoothed; 0 before
// the first.
std::atomic<std::int64_t> fillNanos[2];

// Whether the pages of the next region are filled as huge pages: so while that is not slower than small
// pages were when last filled. Each kind is thus tried once, and again when the other one gets slower.
bool nextRegionHuge()
{
    return fillNanos[1].load(std::memory_order_relaxed) <= fillNanos[0].load(std::memory_order_relaxed);
}

// `size` bytes mapped on their own from a huge page's boundary; nullptr when there is no memory.
void* mapAligned(std::size_t size)
{
    // Mapped a huge page longer, then cut to start at a boundary.
    void* mapped = mmap(nullptr, size + kHugePageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const std::size_t head = roundUp(std::uintptr_t(mapped), kHugePageSize) - std::uintptr_t(mapped);
    if (head > 0)
        munmap(mapped, head);
    if (head < kHugePageSize)
        munmap(bytesAt(mapped, head + size), kHugePageSize - head);
    return bytesAt(mapped, head);
}

// Processor time of the calling thread: the time a fill takes without the time other threads ran.
std::int64_t threadNanos()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Fills a page of a region of its kind, and counts the time it took.
void fillPage(void* page, bool huge)
{
    // Touched page by page rather than filled by madvise(MADV_POPULATE_WRITE), which holds the lock on
    // the process's mappings meanwhile: other threads changing theirs would wait.
    const std::int64_t start = threadNanos();
    for (std::size_t i = 0; i < kHugePageSize; i += systemPageSize())
        static_cast<volatile char*>(page)[i] = 0;
    const std::int64_t nanos = threadNanos() - start;
    std::atomic<std::int64_t>& average = fillNanos[huge ? 1 : 0];
    const std::int64_t before = average.load(std::memory_order_relaxed);
    average.store(before == 0 ? nanos : (7 * before + nanos) / 8, std::memory_order_relaxed);
}

void unmap(void* block, std::size_t size)
{
    // Memory mapped there later must not find the marks of the blocks once cut here.
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    munmap(block, size);
}

}  // namespace

bool hugePagesOfferedBy(std::string_view setting)
{
    return setting.find("[always]") != std::string_view::npos || setting.find("[madvise]") != std::string_view::npos;
}

bool hugePagesOffered()
{
    static const bool offered = [] {
        std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
        std::string setting;
        std::getline(file, setting);
        // 1: turned off for this process; other bits beside it leave advised memory huge.
        return hugePagesOfferedBy(setting) && prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) != 1;
    }();
    return offered;
}

// The header at the start of each page.
struct HugePageArena::Page {
    // Blocks cut and not yet freed, and one more while the arena cuts here.
    std::atomic<std::size_t> blocks{1};
    std::size_t mapped = kHugePageSize;  // bytes still mapped from the page's start
};

void* HugePageArena::cut(std::size_t size)
{
    size = roundUp(size, kAlign);
    if (!use_ || size > kMaxBlock)
        return nullptr;
    // The rows of a small file stay on the heap: a page of their own would stand mostly empty.
    if (declined_ < kHugePageSize) {
        declined_ += size;
        return nullptr;
    }
    if (!page_ || used_ + size > kHugePageSize) {
        leavePage(false);
        // A region of the kind that has got slower gives up its pages not yet used.
        if (spareCount_ > 0 && regionHuge_ != nextRegionHuge())
            dropSpare();
        if (spareCount_ == 0 && !mapRegion())
            return nullptr;
        void* memory = std::exchange(spare_, bytesAt(spare_, kHugePageSize));
        --spareCount_;
        fillPage(memory, regionHuge_);
        page_ = new (memory) Page;
        used_ = roundUp(sizeof(Page), kAlign);
        ASAN_POISON_MEMORY_REGION(bytesAt(page_, used_), kHugePageSize - used_);
    }
    void* block = bytesAt(page_, used_);
    used_ += size;
    page_->blocks.fetch_add(1, std::memory_order_relaxed);
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    last_ = block;
    return block;
}

bool HugePageArena::mapRegion()
{
    // The pages are mapped several at a time: each change of the process's mappings waits for the
    // faults of other threads. A kind not timed yet is tried on one page, as each thread of a load may
    // try it at once.
    regionHuge_ = nextRegionHuge();
    const std::size_t pages = fillNanos[regionHuge_ ? 1 : 0].load(std::memory_order_relaxed) > 0 ? kRegionPages : 1;
    spare_ = static_cast<char*>(mapAligned(pages * kHugePageSize));
    if (!spare_)
        return false;
    spareCount_ = pages;
    madvise(spare_, pages * kHugePageSize, regionHuge_ ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    return true;
}

HugePageArena::~HugePageArena()
{
    leavePage(true);
    dropSpare();
}

void HugePageArena::dropSpare() noexcept
{
    if (spareCount_ > 0)
        unmap(spare_, spareCount_ * kHugePageSize);
    spareCount_ = 0;
}

void HugePageArena::uncutLast(void* block)
{
    if (block != last_ || !page_)
        return;
    ASAN_POISON_MEMORY_REGION(block, std::size_t(bytesAt(page_, used_) - static_cast<char*>(block)));
    used_ = std::size_t(static_cast<char*>(block) - bytesAt(page_, 0));
    page_->blocks.fetch_sub(1, std::memory_order_relaxed);
    last_ = nullptr;
}

void HugePageArena::free(void* block, std::size_t size) noexcept
{
    ASAN_POISON_MEMORY_REGION(block, roundUp(size, kAlign));
    auto* page = reinterpret_cast<Page*>(std::uintptr_t(block) & ~(kHugePageSize - 1));
    if (page->blocks.fetch_sub(1, std::memory_order_acq_rel) == 1)
        unmap(page, page->mapped);
}

void HugePageArena::leavePage(bool trim) noexcept
{
    if (!page_)
        return;
    // Unmapped, the unused end holds no memory and cannot be filled in again when the kernel gathers
    // small pages into huge ones. A page left for the next is full but for a small end, which stays.
    const std::size_t keep = roundUp(used_, systemPageSize());
    if (trim && keep < kHugePageSize) {
        unmap(bytesAt(page_, keep), kHugePageSize - keep);
        page_->mapped = keep;
    }
    if (page_->blocks.fetch_sub(1, std::memory_order_acq_rel) == 1)
        unmap(page_, page_->mapped);
    page_ = nullptr;
    last_ = nullptr;
}

}  // namespace korvel
