/*
 * Maps all pages of one loaded module ahead of their first use. makeModuleResident hands a Search
 * to dl_iterate_phdr, which calls visitModule for one module after another; the module that holds
 * the address has its loadable segments passed to populate and their sizes added up in the same
 * Search.
 */
#include "platform/ResidentModule.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_READ
// For system headers that lack these names; a kernel that does not know the advice refuses it, and
// populate falls back.
#define MADV_POPULATE_READ 22
#endif
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace
{
struct Search
{
    std::uintptr_t address = 0; // an address inside the module to find
    std::size_t covered = 0;
};

// Maps a range read-only by touching one byte of every page, for systems without MADV_POPULATE_READ.
void touchPages (std::uintptr_t start, std::uintptr_t end, std::uintptr_t page) noexcept
{
    // The volatile read keeps the compiler from dropping the loop.
    unsigned char sum = 0;
    for (auto at = start; at < end; at += page)
        sum = static_cast<unsigned char> (sum + *reinterpret_cast<const volatile unsigned char*> (at));
    (void) sum;
}

void populate (std::uintptr_t start, std::uintptr_t end, bool writable) noexcept
{
    const auto page = static_cast<std::uintptr_t> (sysconf (_SC_PAGESIZE));
    // madvise needs a page-aligned start. With 4096-byte pages, 0x1234 to 0x2345 widens to 0x1000
    // to 0x3000.
    start &= ~(page - 1);
    end = (end + page - 1) & ~(page - 1);
    auto* address = reinterpret_cast<void*> (start);
    const auto length = static_cast<std::size_t> (end - start);
    // Writable segments may have been made read-only after relocation: then they are mapped as read.
    if (writable && madvise (address, length, MADV_POPULATE_WRITE) == 0)
        return;
    if (madvise (address, length, MADV_POPULATE_READ) != 0)
        touchPages (start, end, page);
}

int visitModule (dl_phdr_info* info, std::size_t, void* data)
{
    auto& search = *static_cast<Search*> (data);
    // The address may lie in any segment, so the module is identified before the second loop maps
    // anything.
    bool holdsAddress = false;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const auto& header = info->dlpi_phdr[i];
        const auto start = static_cast<std::uintptr_t> (info->dlpi_addr + header.p_vaddr);
        holdsAddress = holdsAddress
                       || (header.p_type == PT_LOAD && search.address >= start && search.address < start + header.p_memsz);
    }
    if (! holdsAddress)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const auto& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || header.p_memsz == 0)
            continue;
        const auto start = static_cast<std::uintptr_t> (info->dlpi_addr + header.p_vaddr);
        populate (start, start + header.p_memsz, (header.p_flags & PF_W) != 0);
        search.covered += header.p_memsz;
    }
    // A non-zero result ends the walk over the modules.
    return 1;
}
} // namespace

std::size_t makeModuleResident (const void* addressInModule) noexcept
{
    Search search;
    search.address = reinterpret_cast<std::uintptr_t> (addressInModule);
    dl_iterate_phdr (visitModule, &search);
    return search.covered;
}
