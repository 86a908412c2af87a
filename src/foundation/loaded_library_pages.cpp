/*
 * Finds the read-only, file-backed page ranges of the library that holds an address, then measures
 * or unmaps them. The constructor walks the loaded objects once and findLibrary fills the ranges;
 * residentBytes and giveBack read the page map afresh for each range at every call, because pages
 * come and go. Outside Linux the ranges stay empty and the two methods return -1 and 0.
 */
#include "foundation/loaded_library_pages.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace zentavo {

namespace {

#ifdef Q_OS_LINUX
using Ranges = std::vector<std::pair<std::uintptr_t, std::uintptr_t>>;

struct Search {
    std::uintptr_t address = 0;
    std::uintptr_t page = 0;
    Ranges ranges;
};

// Looks for the text relocation mark in both of its forms, the separate DT_TEXTREL entry and the
// DF_TEXTREL bit in DT_FLAGS, since a linker may set either one.
bool writesItsText(const dl_phdr_info* info)
{
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_DYNAMIC)
            continue;
        for (const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + header.p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)))
                return true;
        }
    }
    return false;
}

// Callback of dl_iterate_phdr: returning 0 goes on to the next object, returning 1 ends the walk.
// The ranges are filled only for the object with a loaded segment around the address; if none has
// one they stay empty, and residentBytes then gives 0, not -1.
int findLibrary(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<Search*>(data);
    const std::uintptr_t page = search->page;
    bool holds = false;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
        if (header.p_type == PT_LOAD && search->address >= start && search->address < start + header.p_memsz)
            holds = true;
    }
    if (!holds)
        return 0;
    // A library whose loader wrote into its code (text relocations) has no page of it left
    // as the file's.
    if (writesItsText(info))
        return 1;
    // The pages a written segment shares with its neighbour are left out, so that no page
    // given back can hold a private copy.
    Ranges written;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
        // Rounds outwards to whole pages: with 4096-byte pages, start 0x1234 and size 0x2000 give
        // [0x1000, 0x4000).
        const std::uintptr_t begin = start & ~(page - 1);
        const std::uintptr_t end = (start + header.p_memsz + page - 1) & ~(page - 1);
        // A written segment counts with its size in memory, which includes its zero-filled tail;
        // an unwritten one ends with its file data, as there is nothing in the file to reload
        // beyond that.
        if (header.p_flags & PF_W)
            written.emplace_back(begin, end);
        else
            search->ranges.emplace_back(begin, (start + header.p_filesz + page - 1) & ~(page - 1));
    }
    for (auto& [begin, end] : search->ranges) {
        for (const auto& [writtenBegin, writtenEnd] : written) {
            // Cuts the overlap off the range: [0x1000, 0x4000) against a written [0x3000, 0x6000)
            // becomes [0x1000, 0x3000). If the written part lies in the middle, only the piece
            // before it is kept. The min stops begin from passing end when the whole range is
            // covered.
            if (writtenBegin < end && writtenEnd > begin) {
                if (writtenBegin <= begin)
                    begin = std::min(end, writtenEnd);
                else
                    end = writtenBegin;
            }
        }
    }
    // Empty ranges must go: they would yield no page entries, which the callers take for an
    // unreadable page map.
    std::erase_if(search->ranges, [](const auto& range) { return range.second <= range.first; });
    return 1;
}

// The page map's entry of each page of [begin, end): bit 63 present, bit 62 swapped, bit 61
// a page of a file (or shared), so that a present page without it is a private copy.
std::vector<std::uint64_t> pageEntries(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t page)
{
    const int file = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    std::vector<std::uint64_t> entries((end - begin) / page);
    const auto size = static_cast<ssize_t>(entries.size() * sizeof(std::uint64_t));
    // The map has one 8-byte entry per page, indexed by page number: with 4096-byte pages, address
    // 0x10000 is page 16, at offset 128. A short read counts as a failure, so callers get an entry
    // for every page or none.
    const ssize_t read
        = ::pread(file, entries.data(), size, static_cast<off_t>(begin / page * sizeof(std::uint64_t)));
    ::close(file);
    if (read != size)
        return {};
    return entries;
}

constexpr std::uint64_t presentBit = 1ULL << 63;
constexpr std::uint64_t swappedBit = 1ULL << 62;
constexpr std::uint64_t fileBit = 1ULL << 61;

// Bytes of the pages of `entries` that are mapped in.
qint64 presentBytes(const std::vector<std::uint64_t>& entries, std::uintptr_t page)
{
    return qint64(page) * std::count_if(entries.cbegin(), entries.cend(), [](std::uint64_t entry) {
        return (entry & presentBit) != 0;
    });
}

std::uintptr_t pageSize()
{
    return static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
}
#endif

} // namespace

LoadedLibraryPages::LoadedLibraryPages(const void* address)
{
#ifdef Q_OS_LINUX
    Search search;
    search.address = reinterpret_cast<std::uintptr_t>(address);
    search.page = pageSize();
    dl_iterate_phdr(findLibrary, &search);
    ranges_ = std::move(search.ranges);
#else
    Q_UNUSED(address);
#endif
}

qint64 LoadedLibraryPages::residentBytes() const
{
#ifdef Q_OS_LINUX
    const std::uintptr_t page = pageSize();
    qint64 resident = 0;
    for (const auto& [begin, end] : ranges_) {
        const std::vector<std::uint64_t> entries = pageEntries(begin, end, page);
        // One unreadable range makes the whole result -1, so that a partial sum is not mistaken
        // for the total.
        if (entries.empty())
            return -1;
        resident += presentBytes(entries, page);
    }
    return resident;
#else
    return -1;
#endif
}

qint64 LoadedLibraryPages::giveBack() const
{
#ifdef Q_OS_LINUX
    const std::uintptr_t page = pageSize();
    qint64 given = 0;
    for (const auto& [begin, end] : ranges_) {
        // Where the page map cannot tell, nothing is given back.
        const std::vector<std::uint64_t> entries = pageEntries(begin, end, page);
        // A swapped page counts as a copy too, because its contents are no longer the file's. One
        // such page keeps the whole range mapped; pages that are neither present nor swapped do
        // not matter.
        const bool copied = std::any_of(entries.cbegin(), entries.cend(), [](std::uint64_t entry) {
            return (entry & swappedBit) != 0 || ((entry & presentBit) != 0 && (entry & fileBit) == 0);
        });
        if (entries.empty() || copied)
            continue;
        // The entries were read before the call, so they still tell which pages were mapped in;
        // read afterwards, they would no longer show what was given back.
        if (::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) == 0)
            given += presentBytes(entries, page);
    }
    return given;
#else
    return 0;
#endif
}

} // namespace zentavo
