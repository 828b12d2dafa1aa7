#pragma once

#include <cstddef>
#include <string_view>

// Memory for the rows of a big load. The first touch of fresh memory costs a fault for each page, which
// in a virtual machine can take most of the time of a big load; a transparent huge page is filled in one
// fault for 512 pages. But where the machine hands free blocks of a huge page's size back to its host
// (free page reporting), a huge page comes from memory the host has to provide again, while small pages
// are recycled within the machine and may then fill several times faster.
namespace korvel {

constexpr std::size_t kHugePageSize = std::size_t(2) << 20;

// Whether the kernel backs memory advised with MADV_HUGEPAGE by huge pages: its setting
// (/sys/kernel/mm/transparent_hugepage/enabled) says "always" or "madvise" and the process has not
// turned them off. Read once.
bool hugePagesOffered();
// Whether that setting's text selects "always" or "madvise" (the choice in brackets).
bool hugePagesOfferedBy(std::string_view setting);

// Memory for many small blocks made one after another on one thread (the rows of a load), cut from
// pages of kHugePageSize of its own, each filled as it is taken into use: as one huge page or as small
// pages, whichever filled faster lately. A page goes back to the system once every block cut from it has
// been freed (on any thread) and the arena has moved on from it; the arena's last page keeps only the
// part in use. Not cut here: the first kHugePageSize bytes asked for, blocks of more than kMaxBlock
// bytes, and any block where huge pages are not used.
class HugePageArena {
public:
    static constexpr std::size_t kMaxBlock = 64 * 1024;

    // Cuts blocks where `use` (normally where the kernel offers huge pages), else never.
    explicit HugePageArena(bool use = hugePagesOffered()) : use_(use) {}
    ~HugePageArena();
    HugePageArena(const HugePageArena&) = delete;
    HugePageArena& operator=(const HugePageArena&) = delete;

    // `size` bytes aligned for any object of up to 8 bytes' alignment; nullptr when the block is not
    // cut here (the caller takes it from the heap).
    void* cut(std::size_t size);
    // Takes back the block cut last, unused, so that the next block is cut in its place.
    void uncutLast(void* block);
    // Frees a block of `size` bytes cut by any arena.
    static void free(void* block, std::size_t size) noexcept;

private:
    struct Page;

    static constexpr std::size_t kRegionPages = 8;

    // Maps the next pages, of one kind; false when there is no memory.
    bool mapRegion();
    // Unmaps the pages mapped and not taken into use.
    void dropSpare() noexcept;
    // Lets go of the page being cut; with `trim` its unused end goes back to the system.
    void leavePage(bool trim) noexcept;

    bool use_;
    std::size_t declined_ = 0;  // bytes asked for before the first page
    char* spare_ = nullptr;     // the pages mapped and not yet taken into use
    std::size_t spareCount_ = 0;
    bool regionHuge_ = false;   // whether they are filled as huge pages
    Page* page_ = nullptr;
    std::size_t used_ = 0;  // bytes of page_ cut so far, its header included
    void* last_ = nullptr;  // the block cut last
};

}  // namespace korvel
