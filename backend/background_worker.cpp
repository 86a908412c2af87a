/*
 * Does the backend's deferred work: setting up identities, delivering notifications, summing up
 * devices, settling ledgers, paying sessions and cascading removed accounts. A lease document in
 * the store decides which of several backends drains this work; renew() takes or extends it in a
 * transaction. Listeners and timers only leave marks and call wake(), which queues a single
 * drain() on the event loop, and drain() works the marks off until none is left. The shared state
 * lives in Core: running coroutines own it, callbacks hold it weakly, and the stopped flag tells
 * both that the worker has closed.
 */
#include "backend/background_worker.h"

#include "backend/abandoned_session_closer.h"
#include "backend/account_cascade.h"
#include "backend/approval_reward_ledger.h"
#include "backend/device_session_follower.h"
#include "backend/device_session_summary.h"
#include "backend/identity_registry.h"
#include "backend/identity_setup.h"
#include "backend/lease_holder_process.h"
#include "backend/notification_delivery.h"
#include "backend/web_link_base.h"
#include "cloud/account_path.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_store.h"
#include "cloud/listener_registration.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "cloud/write_operation.h"
#include "foundation/clock_source.h"
#include "foundation/timer_handle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QSet>
#include <QUuid>

namespace zentavo {

namespace {

// A program that ends cleanly is gone within a few hundred milliseconds of saying so.
constexpr qint64 takeOverRetryMs = 200;
// 25 tries at 200 ms each cover about five seconds.
constexpr int takeOverRetries = 25;

} // namespace

// Has to be created through make_shared: the callbacks are built from weak_from_this(), which
// yields nothing for an object no shared pointer owns.
struct BackgroundWorker::Core : std::enable_shared_from_this<BackgroundWorker::Core> {
    explicit Core(Context c)
        : context(std::move(c))
        , holder(QUuid::createUuid().toString(QUuid::WithoutBraces))
        , process(LeaseHolderProcess::current())
    {
    }

    Context context;
    LedgerSettlement::DayMatcher matcher;
    QString holder;
    LeaseHolderProcess process;
    // The result of the last finished renewal, not a look at the lease's expiry.
    bool holds = false;
    // Set before the first transaction starts and never cleared. It lets giveUpLease() look for a
    // lease that a renewal has committed but not yet reported back through holds.
    bool askedForLease = false;
    bool stopped = false;
    // True from the moment wake() queues a drain until that drain ends, so there are never two at
    // once.
    bool draining = false;
    // Set by holdWork(). Only wake() looks at it, so a drain already running is not interrupted.
    bool held = false;
    bool passWanted = false;
    // The timer's pass looks only at what time changes: the activities' rewards follow the
    // activities' own changes, so a timed pass reconciles only accounts whose last try failed.
    bool timedPassWanted = false;
    // Holds account ids, not activity ids: the accounts whose reconciliation failed at least in
    // part and which the timed pass therefore takes along.
    QSet<QString> activitiesToRetry;
    // This set and the three below are sets of ids, so many changes to one thing before its turn
    // cost a single run.
    QSet<QString> dirtyAccounts;
    QSet<QString> dirtyIdentities;
    QSet<QString> dirtyNotifications;
    QSet<QString> dirtyDevices;
    TimerHandle renewTimer;
    TimerHandle passTimer;
    // After the serving program said it ends, the lease is asked for again shortly until its
    // process is gone (a bounded number of times).
    TimerHandle takeOverTimer;
    int takeOverTries = 0;
    std::unique_ptr<QFileSystemWatcher> watcher;
    std::function<void(bool)> onLeaseChanged;
    QList<ListenerRegistration> listeners;
    // The keys also record which accounts are followed, which keeps followAccount() from listening
    // twice.
    QHash<QString, QList<ListenerRegistration>> accountListeners;
    QHash<QString, std::shared_ptr<DeviceSessionFollower>> deviceFollowers;

    // Built anew for each delivery, so that a web link base that has changed is picked up by the
    // next notification.
    NotificationDelivery::Context delivery() const
    {
        return { context.store, *context.outbox, *context.tokens, context.webLinks->current() };
    }

    // The stopped flag goes first, so that a renewal or pass resuming later leaves the state
    // alone. The lease is given up here without a call to onLeaseChanged.
    void stop()
    {
        stopped = true;
        giveUpLease();
        renewTimer = TimerHandle();
        passTimer = TimerHandle();
        takeOverTimer = TimerHandle();
        watcher.reset();
        for (const ListenerRegistration& listener : listeners) {
            listener.remove();
        }
        for (const QList<ListenerRegistration>& each : accountListeners) {
            for (const ListenerRegistration& listener : each) {
                listener.remove();
            }
        }
        listeners.clear();
        accountListeners.clear();
        deviceFollowers.clear();
    }

    // A backend that closes gives its lease up at once, so that the next one (in this process or
    // another) need not wait it out. Written only while the lease is still this backend's own,
    // unchanged since it was read: one that ran out and was taken by another stays as it is.
    // Done on the engine directly, since nothing waits for a later turn of a closing backend.
    void giveUpLease()
    {
        // A renewal under way may have taken it (its commit goes first: the read below sees it).
        if (!holds && !askedForLease) {
            return;
        }
        // Cleared before the store is asked, so a drain under way ends after its present piece of
        // work even if the lease cannot be handed back.
        holds = false;
        DocumentStore& engine = context.store->store();
        const Principal& principal = context.store->principal();
        const QString id = QStringLiteral("worker");
        // The version read here goes into the commit as its condition: if another backend writes
        // the lease in between, the commit fails and that backend's lease stands.
        qint64 version = 0;
        const Outcome<DocumentSnapshot> current
            = engine.getDocument(principal, leaseCollection, id, &version);
        if (!current.ok() || !current.value().exists()) {
            return;
        }
        DocumentMap lease = current.value().data();
        const DocumentValue owner = lease.value(QStringLiteral("holder"));
        const DocumentValue until = lease.value(QStringLiteral("expiresAtMs"));
        const qint64 now = ClockSource::instance().nowMs();
        if (!owner.isText() || owner.toText() != holder || !until.isInteger() || until.toInteger() <= now) {
            return;
        }
        // An expiry equal to the present moment already counts as free, since renew() tests for
        // "<= now". The document stays in place with its other fields.
        lease.insert(QStringLiteral("expiresAtMs"), now);
        WriteOperation given;
        given.collectionPath = leaseCollection;
        given.id = id;
        given.data = lease;
        const Outcome<void> written
            = engine.commit(principal, { given }, { { leaseCollection, id, version } });
        if (!written.ok()) {
            qWarning("The backend's lease was not given up: %s", qPrintable(written.error().toString()));
        }
    }

    // Work runs on a later turn of the event loop, one drain at a time.
    void wake()
    {
        // Returning early loses nothing, as the marks stay where they are. A running drain finds
        // them itself, resumeWork() wakes again, and a newly won lease starts with a full pass.
        if (draining || stopped || !holds || held) {
            return;
        }
        draining = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak = weak_from_this()] {
                if (const auto self = weak.lock()) {
                    drain(self).then([](const Outcome<void>&) {});
                }
            },
            Qt::QueuedConnection);
    }

    void followAccount(const QString& accountId)
    {
        // Each pass calls this for every account present, so a second call must do nothing.
        if (accountListeners.contains(accountId)) {
            return;
        }
        const auto mark = [weak = weak_from_this(), accountId]() {
            if (const auto self = weak.lock()) {
                self->dirtyAccounts.insert(accountId);
                self->wake();
            }
        };
        // The sweep reads what it needs itself: these only tell that the account changed, and
        // keep none of its documents (a family's activities, transactions and unpaid sessions
        // held decoded for as long as the backend runs).
        DocumentDatabase& store = *context.store;
        accountListeners.insert(accountId,
            { store.collection(account_path::collection(accountId, QStringLiteral("transactions")))
                    .changes(mark),
                store.collection(account_path::collection(accountId, QStringLiteral("sessions")))
                    .where(QStringLiteral("paid"), QueryOperator::Equal, false)
                    .changes(mark),
                store.collection(account_path::collection(accountId, QStringLiteral("activities")))
                    .changes(mark) });
        deviceFollowers.insert(accountId,
            std::make_shared<DeviceSessionFollower>(
                context.store, accountId, [weak = weak_from_this()](const QString& deviceId) {
                    if (const auto self = weak.lock()) {
                        self->dirtyDevices.insert(deviceId);
                        self->wake();
                    }
                }));
    }

    void unfollowAccount(const QString& accountId)
    {
        // take() also removes the entry, so that an account which appears again under this id can
        // be followed anew.
        for (const ListenerRegistration& listener : accountListeners.take(accountId)) {
            listener.remove();
        }
        deviceFollowers.remove(accountId);
    }

    // Time alone makes a device's summary due: a running session that went quiet.
    void recheckDevices() const
    {
        for (const std::shared_ptr<DeviceSessionFollower>& follower : deviceFollowers) {
            follower->recheck();
        }
    }

    static QCoro::Task<Outcome<void>> drain(std::shared_ptr<Core> self)
    {
        // Self is taken by value, which keeps Core alive across the awaits even when the worker is
        // destroyed. One piece of work is done per round and the choice then starts from the top,
        // so a pass asked for meanwhile goes ahead of single marks. A failed identity,
        // notification or account is not marked again here; the next pass goes over all of them.
        Outcome<void> last;
        while (!self->stopped && self->holds) {
            if (self->passWanted) {
                self->passWanted = false;
                // A full pass includes all that a timed one does, so a waiting timed pass is
                // dropped.
                self->timedPassWanted = false;
                self->recheckDevices();
                last = co_await pass(self);
                continue;
            }
            if (self->timedPassWanted) {
                self->timedPassWanted = false;
                self->recheckDevices();
                last = co_await pass(self, false);
                continue;
            }
            if (!self->dirtyIdentities.isEmpty()) {
                // Copied, since remove() destroys the element in the set. The mark goes before the
                // work starts: a change that arrives during the await marks the id again and gets
                // another run. The branches below follow the same order.
                const QString uid = *self->dirtyIdentities.begin();
                self->dirtyIdentities.remove(uid);
                last = report(
                    co_await IdentitySetup::run(self->context.store, *self->context.identities, uid));
                continue;
            }
            if (!self->dirtyNotifications.isEmpty()) {
                const QString id = *self->dirtyNotifications.begin();
                self->dirtyNotifications.remove(id);
                last = report(co_await NotificationDelivery::deliver(self->delivery(), id));
                continue;
            }
            if (!self->dirtyDevices.isEmpty()) {
                const QString deviceId = *self->dirtyDevices.begin();
                self->dirtyDevices.remove(deviceId);
                last = report(co_await DeviceSessionSummary::keep(self->context.store, deviceId));
                continue;
            }
            if (!self->dirtyAccounts.isEmpty()) {
                const QString accountId = *self->dirtyAccounts.begin();
                self->dirtyAccounts.remove(accountId);
                last = co_await sweep(self, accountId);
                continue;
            }
            break;
        }
        // No await lies between the last look at the marks and this line, so on the one event loop
        // no mark can slip in unseen while wake() still believes a drain is running.
        self->draining = false;
        co_return last;
    }

    template <class T> static Outcome<void> report(const Outcome<T>& outcome)
    {
        // Logs the failure and drops the value, so that results of different types can be kept in
        // one Outcome<void>.
        if (!outcome.ok()) {
            qWarning("Backend work failed: %s", qPrintable(outcome.error().toString()));
            return outcome.error();
        }
        return {};
    }

    // Accounts that are gone are cascaded; new ones are noted and followed.
    static QCoro::Task<Outcome<void>> reconcileAccounts(std::shared_ptr<Core> self)
    {
        // The known accounts are the memory of what once existed; without them a deleted account
        // would leave nothing to tell that its remains need cascading. With A and B known and B
        // and C present, A is cascaded and forgotten, C is followed and noted, and B is merely
        // followed.
        DocumentDatabase& store = *self->context.store;
        const Outcome<QuerySnapshot> accounts = co_await store.collection(QStringLiteral("accounts")).get();
        const Outcome<QuerySnapshot> known = co_await store.collection(knownAccountsCollection).get();
        // A failed read must not pass for an empty list: every known account would then look
        // deleted and be cascaded.
        if (!accounts.ok() || !known.ok()) {
            co_return accounts.ok() ? known.error() : accounts.error();
        }
        if (self->stopped) {
            co_return Outcome<void>();
        }
        QSet<QString> present;
        for (const DocumentSnapshot& account : accounts.value().documents()) {
            present.insert(account.id());
        }
        QSet<QString> noted;
        for (const DocumentSnapshot& account : known.value().documents()) {
            noted.insert(account.id());
            if (self->stopped) {
                co_return Outcome<void>();
            }
            if (present.contains(account.id())) {
                continue;
            }
            // Before the cascade, so that its own deletions do not mark the account as changed.
            self->unfollowAccount(account.id());
            const Outcome<void> cascaded = co_await AccountCascade::cascade(
                self->context.store, *self->context.identities, account.id());
            if (!cascaded.ok()) {
                co_return cascaded.error();
            }
            // Forgotten only once the cascade has succeeded. After a failure or an early stop the
            // account is still known, and the next pass takes it up again.
            const Outcome<void> forgotten
                = co_await store.collection(knownAccountsCollection).doc(account.id()).remove();
            if (!forgotten.ok()) {
                co_return forgotten.error();
            }
        }
        for (const QString& accountId : present) {
            if (!self->stopped) {
                // Applies to accounts already noted as well: the notes are kept in the store, but
                // the listeners end with each worker and have to be set up again.
                self->followAccount(accountId);
            }
            if (noted.contains(accountId)) {
                continue;
            }
            const DocumentMap note { { QStringLiteral("accountId"), accountId } };
            const Outcome<void> written
                = co_await store.collection(knownAccountsCollection).doc(accountId).set(note);
            if (!written.ok()) {
                co_return written.error();
            }
        }
        co_return Outcome<void>();
    }

    // A full pass, or the timed one, which leaves out the activities' rewards.
    static QCoro::Task<Outcome<void>> pass(std::shared_ptr<Core> self, bool full = true)
    {
        // A failure in one step does not end the pass; the outcome keeps the latest failure while
        // the remaining work goes on. Only an unreadable account list, without which nothing can
        // be swept, returns at once.
        Outcome<void> outcome = co_await reconcileAccounts(self);
        // A backend closed meanwhile leaves the rest to whoever holds the lease next.
        if (self->stopped) {
            co_return outcome;
        }
        for (const Identity& identity : self->context.identities->all()) {
            if (self->stopped) {
                co_return outcome;
            }
            const Outcome<void> setUp = report(
                co_await IdentitySetup::run(self->context.store, *self->context.identities, identity.uid));
            if (!setUp.ok()) {
                outcome = setUp;
            }
        }
        const Outcome<QuerySnapshot> requests
            = co_await self->context.store->collection(NotificationDelivery::collection).get();
        if (requests.ok()) {
            for (const DocumentSnapshot& request : requests.value().documents()) {
                if (self->stopped) {
                    co_return outcome;
                }
                const Outcome<void> delivered
                    = report(co_await NotificationDelivery::deliver(self->delivery(), request.id()));
                if (!delivered.ok()) {
                    outcome = delivered;
                }
            }
        }
        // Read again because reconcileAccounts() hands back only whether it succeeded, and
        // accounts may have come or gone during the steps above.
        const Outcome<QuerySnapshot> accounts
            = co_await self->context.store->collection(QStringLiteral("accounts")).get();
        if (!accounts.ok()) {
            co_return accounts.error();
        }
        for (const DocumentSnapshot& account : accounts.value().documents()) {
            if (self->stopped) {
                co_return outcome;
            }
            // Both kinds of pass look for sessions left open; they differ only in whether the
            // activities are reconciled.
            const Outcome<void> swept = co_await sweep(self, account.id(), full, true);
            if (!swept.ok()) {
                outcome = swept;
            }
        }
        co_return outcome;
    }

    // `timedWork`: also what time alone makes due (a session its program left open).
    static QCoro::Task<Outcome<void>> sweep(
        std::shared_ptr<Core> self, QString accountId, bool withActivities = true, bool timedWork = false)
    {
        // The order of the steps carries the meaning: scheduled entries are expanded, pending ones
        // settled, abandoned sessions closed, unpaid ones paid and the rewards reconciled last.
        // Each step reads the store afresh to see what the one before has written.
        const std::shared_ptr<DocumentDatabase> store = self->context.store;
        Outcome<void> outcome;
        // Logs a failure and lets the sweep continue, so one bad entry does not hold up the
        // others. The outcome returned is the last failure noted, or success when there was none.
        const auto note = [&outcome](const auto& result) {
            if (!result.ok()) {
                qWarning("Backend work on an account failed: %s", qPrintable(result.error().toString()));
                outcome = result.error();
            }
        };

        const Outcome<QuerySnapshot> entries
            = co_await store->collection(account_path::collection(accountId, QStringLiteral("transactions")))
                  .get();
        note(entries);
        if (entries.ok()) {
            // Scheduled entries first, so the entries they make settle in this pass.
            for (const DocumentSnapshot& entry : entries.value().documents()) {
                const DocumentValue calendars = entry.data().value(QStringLiteral("recurringCalendars"));
                // A missing, non-list or empty value means the entry is not scheduled.
                if (calendars.isList() && !calendars.toList().isEmpty()) {
                    note(co_await LedgerSettlement::expandScheduled(
                        store, accountId, entry.id(), self->matcher));
                }
            }
            // Queried again instead of filtered from the entries above, which were read before the
            // expansion and lack the entries it made. The empty DocumentValue asks for those whose
            // "doneAt" is null.
            const Outcome<QuerySnapshot> pending
                = co_await store
                      ->collection(account_path::collection(accountId, QStringLiteral("transactions")))
                      .where(QStringLiteral("doneAt"), QueryOperator::Equal, DocumentValue())
                      .get();
            note(pending);
            if (pending.ok()) {
                for (const DocumentSnapshot& entry : pending.value().documents()) {
                    note(co_await LedgerSettlement::settle(store, accountId, entry.id()));
                }
            }
            // Goes through the first list, so entries made during this sweep are left to a later
            // one.
            for (const DocumentSnapshot& entry : entries.value().documents()) {
                if (!entry.data().contains(QStringLiteral("concreteTypes"))) {
                    note(co_await LedgerSettlement::refillConcreteTypes(store, accountId, entry.id()));
                }
            }
        }

        // Before the charges: a session its program left open ends first, then is paid as over.
        if (timedWork) {
            const Outcome<QuerySnapshot> open
                = co_await store->collection(account_path::collection(accountId, QStringLiteral("sessions")))
                      .where(QStringLiteral("finished"), QueryOperator::Equal, false)
                      .get();
            note(open);
            if (open.ok()) {
                for (const DocumentSnapshot& session : open.value().documents()) {
                    note(co_await AbandonedSessionCloser::close(store, accountId, session.id()));
                }
            }
        }

        // Queried after the closing step, so that a session just closed is paid in the same sweep.
        // The filter asks for "paid" alone, so sessions still running can be among the results.
        const Outcome<QuerySnapshot> unpaid
            = co_await store->collection(account_path::collection(accountId, QStringLiteral("sessions")))
                  .where(QStringLiteral("paid"), QueryOperator::Equal, false)
                  .get();
        note(unpaid);
        if (unpaid.ok()) {
            for (const DocumentSnapshot& session : unpaid.value().documents()) {
                note(co_await LedgerSettlement::paySession(store, accountId, session.id()));
            }
        }

        // The timed pass ends here, except for an account whose rewards failed last time. Sweeps
        // caused by a change, and full passes, go on.
        if (!withActivities && !self->activitiesToRetry.contains(accountId)) {
            co_return outcome;
        }
        // Kept apart from the outcome: a failed ledger entry or session must not put the account
        // on the list for retrying its activities.
        bool activitiesFailed = false;
        const auto noteActivity = [&](const auto& result) {
            activitiesFailed = activitiesFailed || !result.ok();
            note(result);
        };
        const Outcome<QuerySnapshot> activities
            = co_await store->collection(account_path::collection(accountId, QStringLiteral("activities")))
                  .get();
        noteActivity(activities);
        if (activities.ok()) {
            for (const DocumentSnapshot& activity : activities.value().documents()) {
                noteActivity(co_await ApprovalRewardLedger::reconcile(store, accountId, activity.id()));
            }
        }
        // One failed activity keeps the whole account on the list, and the next timed pass
        // reconciles all its activities. A run without failures takes it off.
        if (activitiesFailed) {
            self->activitiesToRetry.insert(accountId);
        } else {
            self->activitiesToRetry.remove(accountId);
        }
        co_return outcome;
    }

    static QCoro::Task<Outcome<bool>> renew(std::shared_ptr<Core> self)
    {
        self->askedForLease = true;
        const std::shared_ptr<DocumentDatabase> store = self->context.store;
        const DocumentReference lease = store->collection(leaseCollection).doc(QStringLiteral("worker"));
        // Copied out of Core, so that the transaction's body does not reach into the worker's
        // state.
        const QString holder = self->holder;
        const LeaseHolderProcess process = self->process;
        // The lambda is a coroutine and reads its captures from the closure after each suspension,
        // so the closure must live until the transaction is over. As a local variable of renew()
        // it does.
        const std::function<QCoro::Task<Outcome<bool>>(Transaction&)> body
            = [lease, holder, process](Transaction& tx) -> QCoro::Task<Outcome<bool>> {
            const Outcome<DocumentSnapshot> current = co_await tx.get(lease);
            if (!current.ok()) {
                co_return current.error();
            }
            const qint64 now = ClockSource::instance().nowMs();
            const DocumentMap& data = current.value().data();
            const DocumentValue owner = data.value(QStringLiteral("holder"));
            const DocumentValue until = data.value(QStringLiteral("expiresAtMs"));
            // A holder that was a process of this machine and runs no more (a killed program)
            // is not waited out.
            const bool free = !current.value().exists() || !until.isInteger() || until.toInteger() <= now
                || (owner.isText() && owner.toText() == holder)
                || LeaseHolderProcess::fromLease(data).knownGone();
            // The lease is free when it does not exist, has no usable expiry, has run out, is
            // already this backend's own, or belongs to a process known to be gone. At 100000 ms,
            // another running holder's lease until 100001 is respected, while one until 100000 can
            // be taken. A refusal is the value false, not an error.
            if (!free) {
                co_return false;
            }
            // Built from scratch rather than from the data read, so that nothing about the
            // previous holder's process is carried over.
            DocumentMap taken { { QStringLiteral("holder"), holder },
                { QStringLiteral("expiresAtMs"), now + leaseMs } };
            process.writeInto(taken);
            tx.set(lease, taken);
            co_return true;
        };
        // Unsynced: a renewal lost to a power cut is no harm (the lease's holder goes with the
        // power, and a start after it takes the lease of an earlier boot at once), and a synced
        // commit each 30 s cost the idle program a few sleeps of its main thread on the disk.
        QCoro::Task<Outcome<bool>> run = store->runTransaction<bool>(body, false);
        const Outcome<bool> held = co_await std::move(run);
        // The worker closed while the transaction ran, and stop() has already dealt with the
        // lease. Setting holds or calling back now would bring a closed worker to life again.
        if (self->stopped) {
            co_return held;
        }
        const bool before = self->holds;
        // A renewal that failed with an error counts as not holding the lease, so the drain pauses
        // until a later one succeeds and brings a full pass with it.
        self->holds = held.ok() && held.value();
        if (self->holds && !before) {
            // Whatever happened while another backend held the lease is looked at now.
            self->passWanted = true;
            self->wake();
        }
        // Told only when the state changes, not at each renewal. wake() has merely queued the
        // drain, so the listener hears of a new lease before any of that work begins.
        if (self->holds != before && self->onLeaseChanged) {
            self->onLeaseChanged(self->holds);
        }
        co_return held;
    }

    // The shared folder changed: identities another program made, or the serving program gone.
    void folderChanged()
    {
        context.identities->refresh();
        // Identities are refreshed on every change of the folder, but the lease is sought only if
        // this backend lacks it, is not already trying, and the serving file is gone.
        if (holds || takeOverTimer.isActive()
            || QFileInfo::exists(QDir(context.sharedFolder).filePath(servingFile))) {
            return;
        }
        takeOverTries = 0;
        takeOverTimer = ClockSource::periodic(takeOverRetryMs, nullptr, [weak = weak_from_this()] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // Ticks 1 to 25 each ask for the lease; the 26th, after about 5.2 s, ends the timer.
            // From then on the regular renewal alone keeps trying.
            if (self->holds || ++self->takeOverTries > takeOverRetries) {
                self->takeOverTimer = TimerHandle();
                return;
            }
            renew(self).then([](const Outcome<bool>&) {});
        });
        // The first try is made at once, without waiting for the timer's first tick.
        renew(shared_from_this()).then([](const Outcome<bool>&) {});
    }
};

BackgroundWorker::BackgroundWorker(Context context)
    : m_core(std::make_shared<Core>(std::move(context)))
{
}

// Coroutines under way may keep Core alive beyond this point, so the stop is called here and not
// left to Core's destructor. The registry can outlive the worker and must not keep its callback.
BackgroundWorker::~BackgroundWorker()
{
    m_core->stop();
    m_core->context.identities->setOnCreated({});
}

void BackgroundWorker::setDayMatcher(LedgerSettlement::DayMatcher matcher)
{
    // Used by each later expansion of scheduled entries, so it should be in place before the work
    // starts.
    m_core->matcher = std::move(matcher);
}

const QString& BackgroundWorker::holderId() const
{
    return m_core->holder;
}

bool BackgroundWorker::holdsLease() const
{
    return m_core->holds;
}

void BackgroundWorker::setOnLeaseChanged(std::function<void(bool holds)> onChanged)
{
    m_core->onLeaseChanged = std::move(onChanged);
}

// Sets up all sources of work first and asks for the lease last. Marks that arrive before the
// lease is won are kept, since wake() does nothing until then.
void BackgroundWorker::start()
{
    Core& core = *m_core;
    const std::weak_ptr<Core> weak = m_core;
    core.context.identities->setOnCreated([weak](const QString& uid) {
        if (const auto self = weak.lock()) {
            self->dirtyIdentities.insert(uid);
            self->wake();
        }
    });
    DocumentDatabase& store = *core.context.store;
    core.listeners.append(
        store.collection(QStringLiteral("accounts")).snapshots([weak](const QuerySnapshot&) {
            if (const auto self = weak.lock()) {
                // Any change to an account asks for a full pass, because only the comparison in
                // reconcileAccounts() tells which account is new or gone.
                self->passWanted = true;
                self->wake();
            }
        }));
    core.listeners.append(
        store.collection(NotificationDelivery::collection).snapshots([weak](const QuerySnapshot& requests) {
            if (const auto self = weak.lock()) {
                // The snapshot lists all requests in the collection, not just the changed ones, so
                // those left waiting from before the start are marked too.
                for (const DocumentSnapshot& request : requests.documents()) {
                    self->dirtyNotifications.insert(request.id());
                }
                self->wake();
            }
        }));
    const auto renewNow = [weak] {
        if (const auto self = weak.lock()) {
            Core::renew(self).then([](const Outcome<bool>&) {});
        }
    };
    // The lease's length, leaseMs, must stay longer than this interval, or the lease would run out
    // between two renewals and another backend could take it.
    core.renewTimer = ClockSource::aligned(renewMs, nullptr, renewNow);
    // Without a shared folder there is nothing to watch, and a lease held elsewhere is sought by
    // the regular renewal only.
    if (!core.context.sharedFolder.isEmpty()) {
        core.watcher = std::make_unique<QFileSystemWatcher>(QStringList { core.context.sharedFolder });
        QObject::connect(core.watcher.get(), &QFileSystemWatcher::directoryChanged, [weak](const QString&) {
            if (const auto self = weak.lock()) {
                self->folderChanged();
            }
        });
    }
    core.passTimer = ClockSource::aligned(passMs, nullptr, [weak] {
        if (const auto self = weak.lock()) {
            self->timedPassWanted = true;
            self->wake();
        }
    });
    renewNow();
}

// Stops new drains from being queued. Marks still gather, the lease is still renewed, and a drain
// already under way runs on to its end.
void BackgroundWorker::holdWork()
{
    m_core->held = true;
}

void BackgroundWorker::resumeWork()
{
    // A resume without a hold before it does nothing.
    if (!std::exchange(m_core->held, false)) {
        return;
    }
    m_core->wake();
}

QCoro::Task<Outcome<bool>> BackgroundWorker::renewLease()
{
    co_return co_await Core::renew(m_core);
}

// Runs a full pass within the caller's await, whatever holds, held and draining say, so the work
// is finished when it returns.
QCoro::Task<Outcome<void>> BackgroundWorker::runOnce()
{
    co_return co_await Core::pass(m_core);
}

// Like runOnce(), goes straight to the work without asking for the lease; activities and sessions
// left open are included.
QCoro::Task<Outcome<void>> BackgroundWorker::sweepAccount(QString accountId)
{
    co_return co_await Core::sweep(m_core, std::move(accountId), true, true);
}

} // namespace zentavo
