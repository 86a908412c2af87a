#include "app/relocation_tables.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cstdint>
#include <iterator>

namespace zentavo {

namespace {

#ifdef Q_OS_LINUX
struct Tables {
    std::uintptr_t ranges[3][2] {};
    // The program's segments that nobody writes: a table elsewhere is left alone, since
    // dropping a written page of a private mapping would lose what was written.
    std::uintptr_t readOnly[8][2] {};
    int readOnlyCount = 0;

    bool insideReadOnly(std::uintptr_t begin, std::uintptr_t end) const
    {
        for (int i = 0; i < readOnlyCount; ++i) {
            if (begin >= readOnly[i][0] && end <= readOnly[i][1])
                return true;
        }
        return false;
    }
};

// The address of a dynamic entry's table: the loader may or may not have moved the entries of
// the program's dynamic section by its load address, and a position-independent program's own
// addresses lie far below that address.
std::uintptr_t addressOf(std::uintptr_t value, std::uintptr_t base)
{
    return value < base ? value + base : value;
}

int findTables(dl_phdr_info* info, size_t, void* data)
{
    // The program itself comes first.
    auto* tables = static_cast<Tables*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type == PT_LOAD && !(header.p_flags & PF_W) && tables->readOnlyCount < 8) {
            const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
            tables->readOnly[tables->readOnlyCount][0] = start;
            tables->readOnly[tables->readOnlyCount][1] = start + header.p_memsz;
            ++tables->readOnlyCount;
        }
    }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_DYNAMIC)
            continue;
        const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + header.p_vaddr);
        // Each table's address tag and size tag, in the order of `Tables::ranges`.
        static constexpr ElfW(Sxword) tags[][2] = { { DT_RELA, DT_RELASZ }, { DT_JMPREL, DT_PLTRELSZ },
#ifdef DT_RELR
            { DT_RELR, DT_RELRSZ }
#endif
        };
        for (; entry->d_tag != DT_NULL; ++entry) {
            const auto value = static_cast<std::uintptr_t>(entry->d_un.d_val);
            for (std::size_t table = 0; table < std::size(tags); ++table) {
                if (entry->d_tag == tags[table][0])
                    tables->ranges[table][0] = addressOf(value, info->dlpi_addr);
                else if (entry->d_tag == tags[table][1])
                    tables->ranges[table][1] = value;
            }
        }
    }
    return 1;
}
#endif

std::atomic<bool> released { false };

} // namespace

long long RelocationTables::release()
{
#ifdef Q_OS_LINUX
    if (released.exchange(true))
        return 0;
    Tables tables;
    dl_iterate_phdr(findTables, &tables);
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    long long given = 0;
    for (const auto& range : tables.ranges) {
        if (range[0] == 0 || range[1] == 0)
            continue;
        // Only the pages wholly inside the table: its neighbours (the symbol table the loader
        // still reads for later libraries) stay.
        const std::uintptr_t begin = (range[0] + page - 1) & ~(page - 1);
        const std::uintptr_t end = (range[0] + range[1]) & ~(page - 1);
        if (end <= begin || !tables.insideReadOnly(begin, end))
            continue;
        if (::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) == 0)
            given += static_cast<long long>(end - begin);
    }
    return given;
#else
    return 0;
#endif
}

} // namespace zentavo
