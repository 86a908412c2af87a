// The backend's lease document ("backend_lease"/"worker" in the store: who does the family's
// background work, until when, and the process that holds it), as another program sharing the
// store could write it: LeaseHolderProcess::fromLease and knownGone. The input is the document
// as JSON.
//
// What must hold: any map names a holder, never an exception; a holder is known gone only when
// it names this machine, a process id above 0 and a boot, so a holder of another machine, or
// one whose fields are missing or mistyped, is waited out; this very process is never gone;
// a holder written into a lease reads back as the same holder, beside the lease's own fields.

#include "fuzz/fuzz_target.h"

#include "backend/lease_holder_process.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QCoreApplication>

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(lease_record)
{
    fuzz::ensureApplication();
    DocumentMap lease;
    try {
        const DocumentValue parsed = JsonCodec::parse(fuzz::bytes(data, size));
        if (!parsed.isMap())
            return 0;
        lease = parsed.toMap();
    } catch (const Exception&) {
        return 0;
    }
    static const LeaseHolderProcess self = LeaseHolderProcess::current();
    // The input's holder, and the same holder moved onto this machine and this boot.
    LeaseHolderProcess holder;
    try {
        holder = LeaseHolderProcess::fromLease(lease);
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"the lease let an exception out");
    }
    const bool gone = holder.knownGone();
    if (holder.machine != self.machine || holder.machine.isEmpty() || holder.pid <= 0
        || holder.boot.isEmpty())
        ZENTAVO_FUZZ_CHECK(!gone);
    LeaseHolderProcess here = holder;
    here.machine = self.machine;
    if (here.boot.isEmpty() || here.boot == self.boot) {
        here.boot = self.boot;
        // Of this boot: gone only when that process does not run, or another one has its id.
        const qint64 running = LeaseHolderProcess::startOf(here.pid);
        if (running != 0 && (here.started == 0 || here.started == running))
            ZENTAVO_FUZZ_CHECK(!here.knownGone());
    }
    ZENTAVO_FUZZ_CHECK(!self.knownGone());
    LeaseHolderProcess itself = self;
    itself.started = holder.started == self.started ? self.started : 0;
    ZENTAVO_FUZZ_CHECK(!itself.knownGone());
    // Written beside the lease's own fields, read back the same.
    DocumentMap written = lease;
    holder.writeInto(written);
    const LeaseHolderProcess back = LeaseHolderProcess::fromLease(written);
    ZENTAVO_FUZZ_CHECK(back.machine == holder.machine && back.boot == holder.boot && back.pid == holder.pid
        && back.started == holder.started);
    ZENTAVO_FUZZ_CHECK(written.value(QStringLiteral("holder")) == lease.value(QStringLiteral("holder"))
        && written.value(QStringLiteral("expiresAtMs")) == lease.value(QStringLiteral("expiresAtMs")));
    return 0;
}
