#pragma once

#include <QtGlobal>

#include <cstdint>
#include <utility>
#include <vector>

namespace zentavo {

// The pages of a loaded library that the process never writes: its code and read-only data,
// the segments the loader maps without write permission (not the relocated tables it makes
// read-only after it has written them). They are the file's own pages, shared with the
// system's cache, so that giving them back loses nothing: the next read of one maps it in
// again from the cache, or reads it from the file.
class LoadedLibraryPages {
public:
    // The library that holds address (one of its functions); none where the platform has no
    // such pages or no loaded library holds it.
    explicit LoadedLibraryPages(const void* address);

    // Bytes of those pages mapped into the process now, from its page map; -1 where it
    // cannot be read.
    [[nodiscard]] qint64 residentBytes() const;

    // Unmaps them from the process (MADV_DONTNEED), but for a segment of which a page was
    // written after all (a private copy, which would be lost). Returns the bytes that were
    // mapped in and are given back.
    qint64 giveBack() const;

private:
    // Page-aligned [begin, end) of each segment.
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges_;
};

} // namespace zentavo
