#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace zentavo {

class DocumentDatabase;

// Ends a session that its program left open: one neither finished nor ticked for the time
// after which the ledger charges it as over (LedgerSettlement::abandonedSessionMs), as when
// the program was killed or crashed and never started again. Only "finished" is written, so
// the session keeps the time it really ran, up to its last tick; the devices and sessions
// screens then stop showing it as live but offline. Read and written in one transaction, so
// a tick that came in the meantime keeps the session running.
class AbandonedSessionCloser {
public:
    AbandonedSessionCloser() = delete;

    // True when it ended the session.
    [[nodiscard]] static QCoro::Task<Outcome<bool>> close(
        std::shared_ptr<DocumentDatabase> store, QString accountId, QString sessionId);
};

} // namespace zentavo
