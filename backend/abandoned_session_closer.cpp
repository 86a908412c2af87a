/*
 * Closes one idle session inside a store transaction: the body reads the session, decides from
 * that read whether it is still open and idle for long enough, and only then writes. A missing
 * session and one that must stay open both give false, while a failed read gives the error.
 */
#include "backend/abandoned_session_closer.h"

#include "backend/ledger_settlement.h"
#include "cloud/account_path.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "foundation/clock_source.h"
#include "model/session.h"

namespace zentavo {

QCoro::Task<Outcome<bool>> AbandonedSessionCloser::close(
    std::shared_ptr<DocumentDatabase> store, QString accountId, QString sessionId)
{
    // A lambda coroutine reads its captures from the closure, so the closure has to stay alive
    // while a run is suspended.
    const std::function<QCoro::Task<Outcome<bool>>(Transaction&)> body
        = [store, accountId, sessionId](Transaction& tx) -> QCoro::Task<Outcome<bool>> {
        const DocumentReference sessionRef
            = store->collection(account_path::collection(accountId, QStringLiteral("sessions")))
                  .doc(sessionId);
        const Outcome<DocumentSnapshot> snapshot = co_await tx.get(sessionRef);
        if (!snapshot.ok()) {
            co_return snapshot.error();
        }
        if (!snapshot.value().exists()) {
            co_return false;
        }
        const Session session = Session::fromDocumentSnapshot(sessionId, snapshot.value().data());
        const Session::Fields& s = session.fields();
        const qint64 idleMs = ClockSource::instance().nowMs() - s.updatedAt.toMillisecondsSinceEpoch();
        // Idle time equal to the limit already closes the session; an updatedAt ahead of the clock
        // gives a negative idle time and leaves it open.
        if (session.isPlaceholder() || s.finished || idleMs < LedgerSettlement::abandonedSessionMs) {
            co_return false;
        }
        tx.update(sessionRef, DocumentMap { { QStringLiteral("finished"), true } });
        co_return true;
    };
    QCoro::Task<Outcome<bool>> run = store->runTransaction<bool>(body);
    co_return co_await std::move(run);
}

} // namespace zentavo
