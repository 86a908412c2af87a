#pragma once

#include "backend/ledger_settlement.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace zentavo {

class DocumentDatabase;
class IdentityRegistry;
class Outbox;
class TokenService;
class WebLinkBase;

// The backend's work that nobody calls: it follows the store through the backend's
// own admin handle and settles pending ledger entries, charges finished sessions,
// ends sessions their program left open (AbandonedSessionCloser), keeps each device's
// summary of its last session (DeviceSessionSummary), rewards
// approved activities (and takes rewards back), makes the entries of scheduled
// transactions, sets up new identities, cascades deleted accounts and delivers
// notification requests. Every effect is idempotent and made in one store
// transaction, so only the lease decides who works, not who may: one backend per
// store file holds a lease ("backend_lease"/"worker") and renews it; another one
// takes over when it runs out, or at once when its holder was a process of this machine
// that no longer runs.
class BackgroundWorker {
public:
    struct Context {
        std::shared_ptr<DocumentDatabase> store;
        // Shared, so that work still under way when the backend closes finds them.
        std::shared_ptr<IdentityRegistry> identities;
        std::shared_ptr<Outbox> outbox;
        std::shared_ptr<const TokenService> tokens;
        // Where the mailed links lead.
        std::shared_ptr<const WebLinkBase> webLinks;
        // Set when several programs share the backend's folder: its files are watched, so that
        // an identity another program made is set up, and the lease is asked for at once when
        // the program serving the family says it ends (its `servingFile` removed).
        QString sharedFolder;
    };
    // In a shared folder, the file the lease holder keeps while it serves.
    static inline const QString servingFile = QStringLiteral("serving.json");

    static constexpr qint64 leaseMs = 90'000;
    static constexpr qint64 renewMs = 30'000;
    // Time-driven work (abandoned sessions, a new scheduled day) is looked at this often;
    // the activities' rewards follow their own changes and are left out of this pass.
    static constexpr qint64 passMs = 60'000;
    static inline const QString leaseCollection = QStringLiteral("backend_lease");
    // The accounts the backend has seen, so that it knows which ones were deleted.
    static inline const QString knownAccountsCollection = QStringLiteral("backend_accounts");

    explicit BackgroundWorker(Context context);
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Without a matcher scheduled transactions make no entries.
    void setDayMatcher(LedgerSettlement::DayMatcher matcher);
    // Takes the lease when it can, follows the store and runs a first pass.
    void start();
    // Holds the work back until resumeWork(): the lease is still taken and renewed and the
    // store followed, and what comes due meanwhile (the first pass among it) runs once resumed.
    // For a program that shows its window before the backend's first pass.
    void holdWork();
    void resumeWork();
    const QString& holderId() const;
    bool holdsLease() const;
    // Told true when this backend takes the lease and false when it loses it.
    void setOnLeaseChanged(std::function<void(bool holds)> onChanged);

    // Takes or renews the lease; true while this backend holds it.
    [[nodiscard]] QCoro::Task<Outcome<bool>> renewLease();
    // One pass over everything, whether or not the lease is held (tests, and the pass
    // after taking the lease).
    [[nodiscard]] QCoro::Task<Outcome<void>> runOnce();
    // Settles the work of one account: ledger, sessions (those left open by their program
    // ended) and activities.
    [[nodiscard]] QCoro::Task<Outcome<void>> sweepAccount(QString accountId);
    struct Core;

private:
    std::shared_ptr<Core> m_core;
};

} // namespace zentavo
