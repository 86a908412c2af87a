/*
 * Counts how many pages of the program's relocation table are mapped in before and after
 * RelocationTables::release(). The helper finds the table through the loader's dynamic section and
 * reads each page's state from /proc/self/pagemap. The count before must come first: the release
 * lasts for the life of the process, so a later count has nothing left to show.
 */
#include "app/relocation_tables.h"

#include <QFile>
#include <QTest>

#ifdef Q_OS_LINUX
#include <link.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstring>

using namespace zentavo;

namespace {

#ifdef Q_OS_LINUX
// The pages of the program's own relocation table (.rela.dyn) mapped in, from the kernel.
int residentRelocationPages()
{
    struct Range {
        std::uintptr_t start = 0;
        std::uintptr_t size = 0;
    } range;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* found = static_cast<Range*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type != PT_DYNAMIC)
                    continue;
                for (auto* e
                     = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                     e->d_tag != DT_NULL; ++e) {
                    // The address may be absolute or still relative to the load base. One below
                    // the base is taken as relative: base 0x5000 and 0x600 give 0x5600.
                    if (e->d_tag == DT_RELA)
                        found->start = e->d_un.d_ptr < info->dlpi_addr ? e->d_un.d_ptr + info->dlpi_addr
                                                                       : e->d_un.d_ptr;
                    if (e->d_tag == DT_RELASZ)
                        found->size = e->d_un.d_val;
                }
            }
            // A non-zero return ends the walk after the first object, which is the program itself.
            return 1;
        },
        &range);
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Only whole pages count: 4096-byte pages, start 5000 and size 10000 give 8192 to 12288, one
    // page.
    const std::uintptr_t begin = (range.start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (range.start + range.size) & ~(page - 1);
    if (end <= begin)
        return -1;
    // The process's own page table (not the page cache's, which mincore tells): bit 63 of
    // each page's entry says whether the page is mapped in.
    QFile pagemap(QStringLiteral("/proc/self/pagemap"));
    if (!pagemap.open(QIODevice::ReadOnly) || !pagemap.seek(qint64(begin / page) * 8))
        return -1;
    const QByteArray entries = pagemap.read(qint64((end - begin) / page) * 8);
    int resident = 0;
    for (qsizetype at = 0; at + 8 <= entries.size(); at += 8) {
        std::uint64_t entry = 0;
        std::memcpy(&entry, entries.constData() + at, 8);
        resident += (entry >> 63) & 1;
    }
    return resident;
}
#endif

} // namespace

class TestRelocationTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theLoadersTablesLeaveMemoryOnce()
    {
#ifndef Q_OS_LINUX
        QSKIP("the loader's tables are given back on Linux");
#else
        // Also fails on -1, the helper's answer when it cannot measure.
        QVERIFY(residentRelocationPages() > 0);
        QVERIFY(RelocationTables::release() > 0);
        QCOMPARE(residentRelocationPages(), 0);
        QCOMPARE(RelocationTables::release(), 0);
#endif
    }
};

QTEST_GUILESS_MAIN(TestRelocationTables)
#include "test_relocation_tables.moc"
