#pragma once

#include "foundation/outcome.h"

#include <QList>
#include <QString>

namespace zentavo {

// The check a store file passes before the store opens it: SQLite's quick check, and a file
// with tables must hold the store's "meta" table (another program's database is not ours),
// its tables that the store uses must have the columns the store reads, and it holds no view
// or trigger (the store makes none; one could act on the store's writes behind its back).
// It never writes to the file, its write-ahead log or its shared-memory file. With a log or
// journal left over (a program that ended without closing, or one still running), it checks
// a copy: a connection on the file itself would copy the log into the file when it closes,
// and a file that fails must stay exactly as it was, for whoever recovers it.
class StoreFileCheck {
public:
    // Nothing for a missing or empty file. A failure is data-loss and names the files left.
    [[nodiscard]] static Outcome<void> run(const QString& filePath);

    // The longest text or blob a connection on a store file reads: more than any stored
    // document (DocumentMutator::maxDocumentBytes) with its path. A damaged or hostile file
    // may claim a value of up to a gigabyte, which SQLite would otherwise make room for and
    // clear, taking seconds and the memory, before it found the file short.
    static constexpr int maxValueBytes = 4 * 1024 * 1024;
    // What SQLite may hold in all, for every connection of the process: the stores' caches
    // need a few megabytes. SQLite 3.40 reads a damaged schema record at the size the record
    // claims, up to a gigabyte, without the length limit above; past this it gives up at once.
    static constexpr qint64 maxSqliteHeapBytes = 256LL * 1024 * 1024;
    // Sets maxSqliteHeapBytes as SQLite's hard heap limit, unless one is set already.
    static void limitSqliteHeap();
    // What SQLite may allocate beyond what it holds already while it checks one file. Reading
    // a record past its page, SQLite 3.40 first makes and clears a table of the record's
    // overflow pages sized by the length the record claims (up to 4 GiB): 8 bytes per page,
    // 64 MiB for a damaged record of 512-byte pages, made again for each statement that reads
    // the schema. A healthy file needs far less: the check's page cache (2 MiB), one bit per
    // page (2 MiB for a 64 GiB file of 4 KiB pages), a value up to maxValueBytes, and for
    // that value an overflow table of a few kilobytes.
    static constexpr qint64 checkHeapBytes = 24LL * 1024 * 1024;

    // Statements that read no row but fail unless each of the store's tables exists with the
    // columns the store reads; the store runs them too, once its tables are made.
    static const QList<const char*>& shapeProbes();

private:
    // The check on one file (the store file or its copy): true when it passes.
    static bool passes(const QString& filePath);
    static bool hasCompanions(const QString& filePath);
};

} // namespace zentavo
