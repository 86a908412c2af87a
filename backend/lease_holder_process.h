#pragma once

#include "foundation/document_map.h"

#include <QString>

namespace zentavo {

// The process that holds the backend's lease, as the lease names it: the machine, the boot
// of that machine, the process id and the moment the process started. Another process of the
// same machine can tell from it that the holder no longer runs (killed, crashed, or from an
// earlier boot) and take the lease over at once instead of waiting it out; a holder on
// another machine, or one whose state cannot be read, is waited out as before.
struct LeaseHolderProcess {
    QString machine;
    QString boot;
    qint64 pid = 0;
    // The process's start in clock ticks since boot: a reused process id is another process.
    qint64 started = 0;

    // This process.
    static LeaseHolderProcess current();
    // The holder a lease document names (fields missing in leases written before them).
    static LeaseHolderProcess fromLease(const DocumentMap& lease);
    // Written into the lease beside its holder id and end.
    void writeInto(DocumentMap& lease) const;
    // True only when the holder is known to run no more on this machine.
    bool knownGone() const;

    // The start of a process of this machine in clock ticks since boot; 0 when it does not run
    // (or cannot be read).
    static qint64 startOf(qint64 pid);
};

} // namespace zentavo
