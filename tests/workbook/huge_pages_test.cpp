#include "workbook/huge_pages.h"
#include "workbook/parallel.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

using namespace korvel;

namespace {

// Whether the page of memory holding `p` is mapped.
bool mapped(const void* p)
{
    const auto page = std::uintptr_t(p) & ~std::uintptr_t(sysconf(_SC_PAGESIZE) - 1);
    unsigned char resident = 0;
    return mincore(reinterpret_cast<void*>(page), 1, &resident) == 0;
}

std::uintptr_t hugePageOf(const void* p)
{
    return std::uintptr_t(p) & ~std::uintptr_t(kHugePageSize - 1);
}

bool holds(const char* block, std::size_t size, char filler)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (block[i] != filler)
            return false;
    }
    return true;
}

TEST(HugePages, UsedOnlyWhereTheKernelOffersThem)
{
    EXPECT_TRUE(hugePagesOfferedBy("always [madvise] never"));
    EXPECT_TRUE(hugePagesOfferedBy("[always] madvise never"));
    EXPECT_FALSE(hugePagesOfferedBy("always madvise [never]"));
    EXPECT_FALSE(hugePagesOfferedBy(""));  // a kernel without them has no such setting

    HugePageArena unused(false);
    for (std::size_t asked = 0; asked < 2 * kHugePageSize; asked += 1000)
        ASSERT_EQ(unused.cut(1000), nullptr);
}

// Blocks cut side by side keep their bytes; a page stays while any block of it lives (one a copy of
// the grid still holds) and goes back to the system with its last one, freed on any thread; the
// unused end of the arena's last page goes back when the arena is done.
TEST(HugePageArena, APageGoesBackWithItsLastBlock)
{
    constexpr std::size_t kBlock = 1000;
    std::vector<char*> blocks;
    {
        HugePageArena arena(true);
        void* first = nullptr;
        while (!(first = arena.cut(kBlock))) {
        }  // a small load's first blocks are left to the heap
        arena.uncutLast(first);
        ASSERT_EQ(arena.cut(kBlock), first) << "a block taken back is cut again in its place";
        blocks.push_back(static_cast<char*>(first));
        while (blocks.size() < 5 * kHugePageSize / 2 / kBlock) {
            blocks.push_back(static_cast<char*>(arena.cut(kBlock)));
            ASSERT_NE(blocks.back(), nullptr);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i)
            std::memset(blocks[i], char(i % 251), kBlock);
    }
    std::map<std::uintptr_t, std::vector<std::size_t>> pages;  // the blocks of each page
    for (std::size_t i = 0; i < blocks.size(); ++i)
        pages[hugePageOf(blocks[i])].push_back(i);
    ASSERT_GE(pages.size(), 3u);
    const char* lastEnd = blocks.back() + kBlock;
    EXPECT_TRUE(mapped(lastEnd - 1));
    EXPECT_FALSE(mapped(reinterpret_cast<const char*>(hugePageOf(lastEnd) + kHugePageSize - 1)));
    EXPECT_FALSE(mapped(reinterpret_cast<const char*>(hugePageOf(lastEnd) + kHugePageSize)));  // never used

    const std::vector<std::size_t>& firstPage = pages.begin()->second;
    const std::size_t survivor = firstPage[firstPage.size() / 2];
    runInParallel(4, [&](std::size_t k) {
        for (std::size_t n = k; n < firstPage.size(); n += 4) {
            if (firstPage[n] != survivor)
                HugePageArena::free(blocks[firstPage[n]], kBlock);
        }
    });
    ASSERT_TRUE(mapped(blocks[survivor]));
    EXPECT_TRUE(holds(blocks[survivor], kBlock, char(survivor % 251)));
    HugePageArena::free(blocks[survivor], kBlock);
    EXPECT_FALSE(mapped(blocks[survivor]));

    for (auto page = std::next(pages.begin()); page != pages.end(); ++page) {
        for (const std::size_t i : page->second) {
            ASSERT_TRUE(holds(blocks[i], kBlock, char(i % 251))) << i;
            HugePageArena::free(blocks[i], kBlock);
        }
        EXPECT_FALSE(mapped(reinterpret_cast<const void*>(page->first)));
    }
}

}  // namespace
