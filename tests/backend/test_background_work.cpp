/*
 * Runs real backends over an SQLite store file with a clock the tests move by hand, and checks
 * what their workers write. Most tests put records into the store, call a sweep themselves and
 * read the records back; the others start the worker and wait for it to react to the store. One
 * child with a known balance is set up before each test, and its stored balance is compared with
 * the balance a user would see. The lease tests open further backends on the same file, and the
 * summary tests look at device documents.
 */
#include "backend/background_worker.h"
#include "backend/device_session_summary.h"
#include "backend/lease_holder_process.h"
#include "backend/ledger_settlement.h"
#include "backend/local_backend.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/listener_registration.h"
#include "cloud/principal.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "cloud/sqlite_document_store.h"
#include "foundation/activity_status_enum.h"
#include "foundation/current_time_zone.h"
#include "foundation/slow_digest.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "model/balance_action_table.h"
#include "model/calendar.h"
#include "model/ledger_transaction.h"
#include "model/rate_options.h"
#include "model/session.h"
#include "support/cloud/power_cut_vfs.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace zentavo;

namespace {

const QString kAccount = QStringLiteral("acc-1");
const QString kKid = QStringLiteral("kid-1");
// Ends with a slash because collection names are appended to it directly.
const QString kBase = QStringLiteral("accounts/acc-1/");

using Balance = BalanceActionTable::Balance;

// Opens a backend on a folder of its own and gives it the passed database as its store. The result
// is null when opening fails, so callers check it before use.
std::unique_ptr<LocalBackend> openBackend(const QString& folder, std::shared_ptr<DocumentDatabase> admin)
{
    auto opened
        = LocalBackend::open({ folder, QUrl("http://127.0.0.1:1/functions"), QUrl("http://127.0.0.1:1/web"),
            QUrl("http://127.0.0.1:1/auth"), QUrl("http://127.0.0.1:1/storage"), {} });
    if (!opened.ok()) {
        return nullptr;
    }
    std::unique_ptr<LocalBackend> backend = opened.takeValue();
    backend->attachStore(std::move(admin));
    return backend;
}

// The rates 10 and 3 are repeated where the shown balance is worked out. Both places must agree,
// or an exchange would be projected at one rate and settled at another.
DocumentMap accountDocument()
{
    return DocumentMap { { "accountManagers", DocumentList() }, { "activityTemplatesMap", DocumentMap() },
        { "featuresEnabled", DocumentList() }, { "googleIds", DocumentList() },
        { "groupsMap", DocumentMap { { "g", "Family" } } }, { "name", "Family" },
        { "rateOptions", RateOptions(10, 3).toJson() }, { "releaseGroup", DocumentList() },
        { "verified", true } };
}

// A session as the program writes it, reduced to what a device's summary reads.
DocumentMap sessionOn(const QString& deviceId, qint64 updatedAtMs, bool finished = false,
    bool illegally = false, const QString& avatarId = kKid, const QString& userId = QStringLiteral("u-kid"))
{
    Session::Fields f;
    f.avatarId = avatarId;
    // The session began ten minutes before its last update.
    f.createdAt = Timestamp::fromMillisecondsSinceEpoch(updatedAtMs - 600'000);
    f.updatedAt = Timestamp::fromMillisecondsSinceEpoch(updatedAtMs);
    f.deviceId = deviceId;
    f.finished = finished;
    f.illegally = illegally;
    f.userId = userId;
    // The id is empty because the store gives one when the document is added.
    return Session(QString(), f).forRequest();
}

// Compared as a whole map, so a summary with an extra or absent field would not match.
DocumentMap summaryOf(bool finished, bool illegally, qint64 updatedAtMs)
{
    return DocumentMap { { "finished", finished }, { "illegally", illegally },
        { "updatedAt", Timestamp::fromMillisecondsSinceEpoch(updatedAtMs) } };
}

// Has neither a last session nor a last signed-in child, as before a first session.
DocumentMap deviceIn(const DocumentList& accountIds)
{
    return DocumentMap { { "accountIds", accountIds }, { "name", "Study PC" }, { "platform", "win32" } };
}

// Builds an entry that is still pending, since it gets no doneAt. Its creation time is the time
// the fake clock starts at, so it is not in the future for a sweep.
LedgerTransaction entry(const QString& action, const ActivityReward& given, const QString& avatarId = kKid)
{
    LedgerTransaction::Fields f;
    f.accountId = kAccount;
    f.action = action;
    f.avatarMap = DocumentMap { { avatarId, "Kid" } };
    f.avatarId = avatarId;
    f.createdAt = Timestamp::fromMillisecondsSinceEpoch(1'767'358'245'000);
    f.given = given;
    return LedgerTransaction(QString(), f);
}

} // namespace

// The backend's work on records: settlement, sessions, rewards, scheduled entries and the
// lease that lets one backend of a store file do the work.
class TestBackgroundWork : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalBackend> m_backend;

    // The connection the backend under test works on, so tests and worker see the same records.
    std::shared_ptr<DocumentDatabase> admin() const { return m_store->admin; }
    BackgroundWorker& worker() const { return *m_backend->worker(); }

    // A QVERIFY inside a helper leaves only the helper. The failure is recorded, but the calling
    // test goes on to its next line.
    void sweep() { QVERIFY(finish(worker().sweepAccount(kAccount)).ok()); }

    DocumentMap read(const QString& path) { return finish(admin()->doc(path).get()).value().data(); }

    // Reads the child's document anew each time, so it reflects what the last sweep wrote.
    Balance stored()
    {
        const Avatar kid = Avatar::fromDocumentSnapshot(kKid, read(kBase + "avatars/" + kKid));
        return { kid.pointsObj().tokens(), kid.pointsObj().gems(), kid.pointsObj().poketMoney() };
    }

    // The balance the program shows: the stored one, less unpaid sessions, plus pending
    // one-time entries.
    Balance shown()
    {
        Balance balance = stored();
        const auto sessions = finish(
            admin()->collection(kBase + "sessions").where("paid", QueryOperator::Equal, false).get());
        for (const DocumentSnapshot& s : sessions.value().documents()) {
            // An unpaid session's tokens are already spent for the user, although the stored
            // balance still includes them.
            balance.tokens -= Session::fromDocumentSnapshot(s.id(), s.data()).fields().timeInTokens;
        }
        // Pending means no doneAt, and one-time means an empty calendar list. A scheduled entry
        // has calendars and so is not counted.
        const auto pending = finish(admin()
                                        ->collection(kBase + "transactions")
                                        .where("doneAt", QueryOperator::Equal, DocumentValue())
                                        .where("recurringCalendars", QueryOperator::Equal, DocumentList())
                                        .get());
        for (const DocumentSnapshot& t : pending.value().documents()) {
            const LedgerTransaction pendingEntry = LedgerTransaction::fromDocumentSnapshot(t.id(), t.data());
            // The query covers the whole account, so entries of other children are passed over
            // here.
            if (pendingEntry.avatarId() == kKid) {
                // Applied one after another on the running balance: with 4 gems stored, a pending
                // gems-add of 3 shows 7.
                balance = BalanceActionTable::apply(pendingEntry.action(), pendingEntry.given(),
                    BalanceActionTable::Rates::of(RateOptions(10, 3)), balance);
            }
        }
        return balance;
    }

    QString add(const QString& collection, const DocumentMap& data)
    {
        return finish(admin()->collection(kBase + collection).add(data)).value().id();
    }

    // Writes the whole activity with a reward of 1 gem and 10 tokens. The status change carries
    // the clock's present time, so a test that approves twice has to move the clock to get two
    // different approvals.
    void setActivity(const QString& id, ActivityStatusEnum status, bool noRewards = false)
    {
        Activity::Fields f;
        f.avatarMap = DocumentMap { { kKid, "Kid" } };
        f.reward = ActivityReward(0, 1, 0, 10);
        f.createdAt = Timestamp::fromMillisecondsSinceEpoch(m_clock->nowMs());
        Activity activity(id, f);
        Activity::Changes change;
        change.status
            = Activity::StatusChange(status, Timestamp::fromMillisecondsSinceEpoch(m_clock->nowMs()));
        activity = activity.copyWith(change);
        DocumentMap document = activity.forRequest();
        // Put into the finished document map, after the activity has been turned into its stored
        // form.
        if (noRewards) {
            document.insert("completedNoRewards", true);
        }
        QVERIFY(finish(admin()->doc(kBase + "activities/" + id).set(document)).ok());
    }

private Q_SLOTS:
    // The setting is shared by the process, so once before the first test is enough.
    void initTestCase() { SlowDigest::setIterations(1000); }

    void init()
    {
        // The clock is made first, so what is set up after it already runs on the fake time.
        m_clock = std::make_unique<FakeClock>(1'767'358'245'000);
        m_store = std::make_unique<StoreFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
        // The worker is not started here. Sweeps happen when a test calls for them, and the tests
        // that need a running worker start it themselves.
        m_backend = openBackend(m_dir->path(), admin());
        QVERIFY(m_backend);
        QVERIFY(finish(admin()->doc("accounts/" + kAccount).set(accountDocument())).ok());
        Avatar::Fields kid;
        kid.name = "Kid";
        kid.userId = "u-kid";
        // The last three arguments are gems, money and tokens: the child starts with 4 gems, 2
        // money and 50 tokens. Later expectations such as 50 - 12.5 - 2 build on these figures.
        kid.pointsObj = ActivityReward(0, 4, 2, 50);
        QVERIFY(finish(admin()->doc(kBase + "avatars/" + kKid).set(Avatar(kKid, kid).forRequest())).ok());
    }

    void cleanup()
    {
        // Taken down in the reverse order of setting up: the backend goes before the folder and
        // the store it works on, and the clock goes last.
        m_backend.reset();
        m_dir.reset();
        m_store.reset();
        m_clock.reset();
    }

    // Each row names the currencies the settled entry must list, in the order tokens, gems, money.
    void settlementKeepsTheShownBalance_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<ActivityReward>("given");
        QTest::addColumn<QList<ConcreteType>>("kinds");
        const QList<ConcreteType> tokens { ConcreteType::TOKENS };
        const QList<ConcreteType> gems { ConcreteType::GEMS };
        const QList<ConcreteType> money { ConcreteType::MONEY };
        QTest::addRow("tokens-to-gems") << "tokens-to-gems" << ActivityReward(0, 0, 0, 30)
                                        << QList<ConcreteType> { ConcreteType::TOKENS, ConcreteType::GEMS };
        QTest::addRow("gems-to-tokens") << "gems-to-tokens" << ActivityReward(0, 2, 0, 0)
                                        << QList<ConcreteType> { ConcreteType::TOKENS, ConcreteType::GEMS };
        QTest::addRow("gems-to-money") << "gems-to-money" << ActivityReward(0, 3, 0, 0)
                                       << QList<ConcreteType> { ConcreteType::GEMS, ConcreteType::MONEY };
        QTest::addRow("money-remove") << "money-remove" << ActivityReward(0, 0, 1.5, 0) << money;
        QTest::addRow("money-add") << "money-add" << ActivityReward(0, 0, 2, 0) << money;
        // Takes 70 from a child who has 50. The test expects no figure of its own here; settling
        // has to land on the balance that was shown beforehand.
        QTest::addRow("tokens-remove") << "tokens-remove" << ActivityReward(0, 0, 0, 70) << tokens;
        QTest::addRow("tokens-add") << "tokens-add" << ActivityReward(0, 0, 0, 5) << tokens;
        // Removes the 4 gems the child has, down to the last one.
        QTest::addRow("gems-remove") << "gems-remove" << ActivityReward(0, 4, 0, 0) << gems;
        QTest::addRow("gems-add") << "gems-add" << ActivityReward(0, 2, 0, 0) << gems;
        QTest::addRow("steps") << "steps" << ActivityReward(0, 0, 0, 3) << tokens;
        QTest::addRow("reward") << "reward" << ActivityReward(0, 1, 0, 10)
                                << QList<ConcreteType> { ConcreteType::TOKENS, ConcreteType::GEMS };
        QTest::addRow("activity-reject") << "activity-reject" << ActivityReward(0, 1, 0, 10)
                                         << QList<ConcreteType> { ConcreteType::TOKENS, ConcreteType::GEMS };
        QTest::addRow("session-for-tokens")
            << "session-for-tokens" << ActivityReward(0, 0, 0, 12.5) << tokens;
        // Two currencies with opposite signs in one entry: money rises by 1.5 and tokens fall by
        // 5. Gems are not among the kinds, as their amount is zero.
        QTest::addRow("change-balance") << "change-balance" << ActivityReward(0, 0, 1.5, -5)
                                        << QList<ConcreteType> { ConcreteType::TOKENS, ConcreteType::MONEY };
        // Actions are matched whatever their letter case, so this row has to settle as a reward.
        QTest::addRow("other letter case") << "Reward" << ActivityReward(0, 0, 0, 4) << tokens;
    }

    void settlementKeepsTheShownBalance()
    {
        QFETCH(QString, action);
        QFETCH(ActivityReward, given);
        QFETCH(QList<ConcreteType>, kinds);
        const QString id = add("transactions", entry(action, given).forRequest());
        // Taken while the entry is pending, so this is the balance promised to the user.
        const Balance before = shown();
        // Guards against a row that proves nothing: the pending entry must already change what is
        // shown. The steps action is let off this check.
        QVERIFY(before != stored() || action == "steps");

        sweep();
        const DocumentMap settled = read(kBase + "transactions/" + id);
        const LedgerTransaction done = LedgerTransaction::fromDocumentSnapshot(id, settled);
        QVERIFY(done.fields().doneAt.has_value());
        QCOMPARE(done.fields().success, std::optional<bool>(true));
        QCOMPARE(done.fields().concreteTypes, kinds);
        // The stored balance has caught up with the promise.
        QCOMPARE(stored(), before);
        // The entry no longer counts as pending, so what is shown does not move a second time.
        QCOMPARE(shown(), before);

        // A second pass finds nothing to do.
        sweep();
        // The whole record is compared, so even a new doneAt would be noticed.
        QCOMPARE(read(kBase + "transactions/" + id), settled);
        QCOMPARE(stored(), before);
    }

    void refusedEntriesLeaveTheBalance_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<ActivityReward>("given");
        QTest::addColumn<QString>("avatarId");
        QTest::addColumn<bool>("notANumber");
        QTest::addRow("negative exchange")
            << "tokens-to-gems" << ActivityReward(0, 0, 0, -20) << kKid << false;
        QTest::addRow("nothing removed") << "gems-remove" << ActivityReward(0, 0, 0, 0) << kKid << false;
        QTest::addRow("negative cash-out") << "money-remove" << ActivityReward(0, 0, -3, 0) << kKid << false;
        // The entry names a child that has no document, so there is no balance to apply it to.
        QTest::addRow("unknown child") << "tokens-add" << ActivityReward(0, 0, 0, 5) << "ghost" << false;
        QTest::addRow("not a number") << "tokens-add" << ActivityReward(0, 0, 0, 5) << kKid << true;
    }

    void refusedEntriesLeaveTheBalance()
    {
        QFETCH(QString, action);
        QFETCH(ActivityReward, given);
        QFETCH(QString, avatarId);
        QFETCH(bool, notANumber);
        DocumentMap document = entry(action, given, avatarId).forRequest();
        if (notANumber) {
            // The amount is replaced in the stored form, so the worker meets it when it reads the
            // record.
            DocumentMap amounts = document.value("given").toMap();
            amounts.insert("tokens", std::numeric_limits<double>::quiet_NaN());
            document.insert("given", amounts);
        }
        const QString id = add("transactions", document);
        // The stored balance is the reference here, since the shown one would already include the
        // pending entry.
        const Balance before = stored();
        sweep();
        const DocumentMap refused = read(kBase + "transactions/" + id);
        // A refused entry is closed as well: it gets a doneAt, a success of false and a text in
        // result. With doneAt set it no longer counts as pending.
        QVERIFY(refused.value("doneAt").isTimestamp());
        QCOMPARE(refused.value("success"), DocumentValue(false));
        QVERIFY(!refused.value("result").toText().isEmpty());
        QCOMPARE(stored(), before);
    }

    void concreteTypesDroppedByARewriteComeBack()
    {
        const QString id
            = add("transactions", entry("tokens-to-gems", ActivityReward(0, 0, 0, 30)).forRequest());
        sweep();
        const Balance after = stored();
        const DocumentMap settled = read(kBase + "transactions/" + id);
        // The program's editor writes the record's own form, which leaves the backend's fields out.
        const LedgerTransaction rewritten = LedgerTransaction::fromDocumentSnapshot(id, settled);
        // Setting the document replaces it as a whole, so fields that the record's own form leaves
        // out disappear.
        QVERIFY(finish(admin()->doc(kBase + "transactions/" + id).set(rewritten.forRequest())).ok());
        // Makes sure the field is really gone, or the check after the sweep would prove nothing.
        QVERIFY(!read(kBase + "transactions/" + id).contains("concreteTypes"));
        sweep();
        const DocumentMap refilled = read(kBase + "transactions/" + id);
        QCOMPARE(refilled.value("concreteTypes"), DocumentValue(DocumentList { "TOKENS", "GEMS" }));
        // The same doneAt and the same balance show that the list was filled in without settling
        // the entry again.
        QCOMPARE(refilled.value("doneAt"), settled.value("doneAt"));
        QCOMPARE(stored(), after);
    }

    void onlyFinishedSessionsArePaid()
    {
        // Makes a session of the child that began two hours ago; the arguments set whether it
        // finished, how long ago it last ticked and what it costs.
        const auto session = [this](bool finished, qint64 updatedAgoMs, double tokens) {
            Session::Fields f;
            f.avatarId = kKid;
            f.createdAt = Timestamp::fromMillisecondsSinceEpoch(m_clock->nowMs() - 7'200'000);
            f.updatedAt = Timestamp::fromMillisecondsSinceEpoch(m_clock->nowMs() - updatedAgoMs);
            f.finished = finished;
            f.timeInTokens = tokens;
            // Written out as false, because unpaid sessions are looked up by exactly that value.
            f.paid = false;
            return add("sessions", Session(QString(), f).forRequest());
        };
        const QString running = session(false, 5'000, 4);
        const QString finished = session(true, 600'000, 12.5);
        // One millisecond past the limit, so it counts as abandoned although it was never marked
        // finished.
        const QString abandoned = session(false, LedgerSettlement::abandonedSessionMs + 1, 2);
        // 50 less the three unpaid sessions, 4, 12.5 and 2, gives 31.5.
        const Balance before = shown();

        sweep();
        // The running session may still grow, so it is not charged yet.
        QCOMPARE(read(kBase + "sessions/" + running).value("paid"), DocumentValue(false));
        QCOMPARE(read(kBase + "sessions/" + finished).value("paid"), DocumentValue(true));
        QCOMPARE(read(kBase + "sessions/" + abandoned).value("paid"), DocumentValue(true));
        // The charge's id is made from the session's id, so a session has one place for its charge
        // and a repeated pass meets the same document.
        const LedgerTransaction charge = LedgerTransaction::fromDocumentSnapshot(
            "session_" + finished, read(kBase + "transactions/session_" + finished));
        QCOMPARE(charge.action(), QString("session-for-tokens"));
        QCOMPARE(charge.fields().linkedSessionId, std::optional<QString>(finished));
        // The amount given stays positive; the loss shows in the signed result below.
        QCOMPARE(charge.given().tokens(), 12.5);
        // Applied as a loss, signed as every settled entry.
        QCOMPARE(charge.fields().resultPoints, ActivityReward(0, 0, 0, -12.5));
        QVERIFY(charge.fields().doneAt.has_value());
        QCOMPARE(stored().tokens, 50 - 12.5 - 2);
        // Stored is now 35.5, and less the running session's 4 that is again 31.5.
        QCOMPARE(shown(), before);

        sweep();
        // The paid sessions are not charged a second time.
        QCOMPARE(stored().tokens, 50 - 12.5 - 2);
    }

    void aSessionItsProgramLeftOpenEndsAsItWasAtItsLastTick()
    {
        // The start lies 600 s before the last tick, which agrees with the 600 seconds online.
        const auto session = [this](qint64 updatedAgoMs) {
            Session::Fields f;
            f.avatarId = kKid;
            f.deviceId = "crashed-pc";
            f.createdAt = Timestamp::fromMillisecondsSinceEpoch(m_clock->nowMs() - updatedAgoMs - 600'000);
            f.updatedAt = Timestamp::fromMillisecondsSinceEpoch(m_clock->nowMs() - updatedAgoMs);
            f.secondsOnline = 600;
            return add("sessions", Session(QString(), f).forRequest());
        };
        // A tick 30 s ago is recent enough for the session to count as running.
        const QString running = session(30'000);
        const QString left = session(LedgerSettlement::abandonedSessionMs + 1);
        sweep();
        QCOMPARE(read(kBase + "sessions/" + running).value("finished"), DocumentValue(false));
        const Session ended = Session::fromDocumentSnapshot(left, read(kBase + "sessions/" + left));
        QVERIFY(ended.fields().finished);
        // The time it really ran: its last tick's figures and time stay.
        QCOMPARE(ended.fields().secondsOnline, 600.0);
        // The sweep must not put its own time here, or the session would seem to have lasted until
        // the sweep.
        QCOMPARE(ended.fields().updatedAt.toMillisecondsSinceEpoch(),
            m_clock->nowMs() - LedgerSettlement::abandonedSessionMs - 1);
    }

    void approvalThenUndoNetsZero()
    {
        const Balance before = stored();
        setActivity("act-1", ActivityStatusEnum::approved);
        sweep();
        // The reward of 10 tokens and 1 gem takes the child from 50 and 4 to 60 and 5.
        QCOMPARE(stored(), (Balance { before.tokens + 10, before.gems + 1, before.money }));
        sweep();
        // The approval is unchanged, so a second sweep adds nothing.
        QCOMPARE(stored(), (Balance { before.tokens + 10, before.gems + 1, before.money }));

        // Taking the approval back keeps the first entry and adds a second one that cancels it.
        setActivity("act-1", ActivityStatusEnum::due);
        sweep();
        QCOMPARE(stored(), before);
        const auto entries = finish(admin()->collection(kBase + "transactions").get()).value().documents();
        QStringList actions;
        for (const DocumentSnapshot& document : entries) {
            actions.append(document.data().value("action").toText());
            // The reward applied as a gain, its taking back as a loss.
            const ActivityReward applied
                = LedgerTransaction::fromDocumentSnapshot(document.id(), document.data())
                      .fields()
                      .resultPoints;
            // Each entry's result has the sign of its effect, so the two add up to zero.
            QCOMPARE(applied,
                document.data().value("action").toText() == "reward" ? ActivityReward(0, 1, 0, 10)
                                                                     : ActivityReward(0, -1, 0, -10));
        }
        // Sorted because the order in which the query returns the entries does not matter here.
        actions.sort();
        QCOMPARE(actions, (QStringList { "activity-reject", "reward" }));

        // Approved again later: a new reward; approved without rewards: nothing.
        m_clock->advance(60'000);
        // The clock has moved a minute, so this approval has a time of its own and is not taken
        // for the one already rewarded.
        setActivity("act-1", ActivityStatusEnum::approved);
        setActivity("act-2", ActivityStatusEnum::approved, true);
        sweep();
        // The balance rises by one reward: 60 tokens, where paying for the second activity too
        // would give 70.
        QCOMPARE(stored(), (Balance { before.tokens + 10, before.gems + 1, before.money }));
    }

    void scheduledEntriesMakeOneEntryPerCoveredDay()
    {
        // Days are cut by the current time zone. With UTC the worker's days agree with the skipped
        // date, which is worked out in UTC below.
        CurrentTimeZone::setZone(QTimeZone::utc());
        const qint64 now = m_clock->nowMs();
        LedgerTransaction scheduled = entry("tokens-add", ActivityReward(0, 0, 0, 5));
        LedgerTransaction::Changes changes;
        // Three days back covers four calendar days, counting the first one and today.
        changes.createdAt = Timestamp::fromMillisecondsSinceEpoch(now - 3 * 86'400'000LL);
        changes.recurringCalendars = QList<Calendar> { Calendar::instanceDaily(*changes.createdAt) };
        scheduled = scheduled.copyWith(changes);
        const QString id = add("transactions", scheduled.forRequest());
        // Yesterday is left out, so that the run has a gap in its middle.
        const QDate skipped = QDateTime::fromMSecsSinceEpoch(now, QTimeZone::utc()).date().addDays(-1);
        // Replaces the calendar's own decision about a day, so the test depends just on which days
        // are asked about and what is made of the answer.
        worker().setDayMatcher(
            [skipped](const Calendar&, const QDateTime& day) { return day.date() != skipped; });

        sweep();
        // The second sweep goes over the same days and must not make their entries again.
        sweep();
        const auto made = finish(admin()
                                     ->collection(kBase + "transactions")
                                     .where("meta.recurrentTransactionId", QueryOperator::Equal, id)
                                     .get());
        // Four days less the skipped one.
        QCOMPARE(made.value().size(), 3);
        for (const DocumentSnapshot& document : made.value().documents()) {
            // The id of a made entry ends with its day, as in 20300115, so the skipped day can be
            // looked for there.
            QVERIFY(!document.id().endsWith(skipped.toString("yyyyMMdd")));
            QVERIFY(document.data().value("doneAt").isTimestamp());
            // Without calendars of its own a made entry is a one-time entry and does not repeat in
            // turn.
            QCOMPARE(document.data().value("recurringCalendars"), DocumentValue(DocumentList()));
        }
        // Three entries of 5 tokens take 50 to 65.
        QCOMPARE(stored().tokens, 50 + 3 * 5);
        // The scheduled entry itself stays pending and is never applied.
        QVERIFY(read(kBase + "transactions/" + id).value("doneAt").isNull());
        // The zone is process-wide, so it is given back before the next test.
        CurrentTimeZone::reset();
    }

    void twoBackendsOnOneFileSettleOnce()
    {
        // A second engine on the same file, so the two backends share nothing but the stored data.
        auto secondEngine = SqliteDocumentStore::open(m_store->filePath());
        QVERIFY(secondEngine.ok());
        const std::shared_ptr<DocumentDatabase> secondAdmin
            = DocumentDatabase::create(secondEngine.takeValue(), Principal::admin());
        // Declared before the backend that uses it, so the folder is removed after that backend
        // has closed.
        QTemporaryDir secondDir;
        std::unique_ptr<LocalBackend> second = openBackend(secondDir.path(), secondAdmin);
        QVERIFY(second);

        // The value tells whether the backend holds the lease afterwards: the first one takes it
        // and the second is turned away.
        QVERIFY(finish(worker().renewLease()).value());
        QVERIFY(!finish(second->worker()->renewLease()).value());
        // One millisecond past its end the lease is free, and the first backend is then the one
        // turned away.
        m_clock->advance(BackgroundWorker::leaseMs + 1);
        QVERIFY(finish(second->worker()->renewLease()).value());
        QVERIFY(!finish(worker().renewLease()).value());

        // Five entries of 2 tokens: settled once each they make 60, and twice each they would make
        // 70.
        for (int i = 0; i < 5; ++i) {
            add("transactions", entry("tokens-add", ActivityReward(0, 0, 0, 2)).forRequest());
        }
        // Both work at once, as they would right after a lease moved.
        auto first = worker().sweepAccount(kAccount);
        // Both sweeps are started before either is waited for, so their reads and writes can
        // interleave.
        auto other = second->worker()->sweepAccount(kAccount);
        QVERIFY(finish(std::move(first)).ok());
        QVERIFY(finish(std::move(other)).ok());
        QCOMPARE(stored().tokens, 60.0);
    }

    // A backend that closes while this process goes on (a program's second start after a first
    // one in the same process, a tool that seeded the store) gives its lease up, so that the
    // next backend takes it at once rather than after the lease's 90 s; a closing backend never
    // gives up a lease it does not hold, nor one that ran out and another backend took.
    void aClosingBackendGivesUpTheLeaseItHolds_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<bool>("takenAtOnce");
        QTest::newRow("the holder") << "holder" << true;
        QTest::newRow("a backend that never held it") << "never held" << false;
        QTest::newRow("a holder whose lease ran out and moved") << "ran out" << false;
    }
    void aClosingBackendGivesUpTheLeaseItHolds()
    {
        QFETCH(QString, closing);
        QFETCH(bool, takenAtOnce);
        // Opens a backend with its own connection to the store file. It gives null when the engine
        // does not open, and this is checked before use.
        const auto open = [this](const QTemporaryDir& folder) {
            auto engine = SqliteDocumentStore::open(m_store->filePath());
            return engine.ok()
                ? openBackend(folder.path(), DocumentDatabase::create(engine.takeValue(), Principal::admin()))
                : nullptr;
        };
        // The folders come before the backends, so they outlive them.
        QTemporaryDir secondDir;
        QTemporaryDir nextDir;
        std::unique_ptr<LocalBackend> second = open(secondDir);
        std::unique_ptr<LocalBackend> next = open(nextDir);
        QVERIFY(second && next);

        QVERIFY(finish(worker().renewLease()).value());
        if (closing == "ran out") {
            // The second backend takes the lease once it has run out, while the first has not yet
            // noticed.
            m_clock->advance(BackgroundWorker::leaseMs + 1);
            QVERIFY(finish(second->worker()->renewLease()).value());
        } else {
            QVERIFY(!finish(second->worker()->renewLease()).value());
        }
        // The first backend still thinks it holds the lease when it closes.
        QVERIFY(worker().holdsLease());
        // The holder on record before the close, which must still be there if the lease was not
        // given up.
        const QString before = read(BackgroundWorker::leaseCollection + "/worker").value("holder").toText();
        // In this case the backend that was refused is the one to close; otherwise it is the first
        // one.
        if (closing == "never held") {
            second.reset();
        } else {
            m_backend.reset();
        }
        // One second is far less than the lease time, so a lease taken now was given up and did
        // not run out.
        m_clock->advance(1'000);

        QCOMPARE(finish(next->worker()->renewLease()).value(), takenAtOnce);
        // The next backend is named if it got the lease; otherwise the record is as it was.
        QCOMPARE(read(BackgroundWorker::leaseCollection + "/worker").value("holder").toText(),
            takenAtOnce ? next->worker()->holderId() : before);
        // The second that has passed and the full lease time together lie beyond the end of the
        // lease.
        if (!takenAtOnce) {
            // Not given up, the lease still runs out as before.
            m_clock->advance(BackgroundWorker::leaseMs);
            QVERIFY(finish(next->worker()->renewLease()).value());
        }
    }

    // The lease's renewals, every 30 s of an idle program, commit without waiting for the disk:
    // one lost to a power cut is no harm (its holder goes with the power). They still commit,
    // for the other connections to see, and the backend's other writes are still synced.
    void aLeaseRenewalWaitsForNoSyncOfTheStoreFile()
    {
        // Counts the syncs of the store file. It has to exist before the engine opens, so that the
        // file is opened through it.
        PowerCutVfs disk;
        // Opened while the counting file layer is the default.
        auto engine = SqliteDocumentStore::open(m_store->filePath());
        QVERIFY(engine.ok());
        const std::shared_ptr<SqliteDocumentStore> store = engine.takeValue();
        const std::shared_ptr<DocumentDatabase> own = DocumentDatabase::create(store, Principal::admin());
        QTemporaryDir folder;
        std::unique_ptr<LocalBackend> backend = openBackend(folder.path(), own);
        QVERIFY(backend);
        // Taken, and the pass that follows a take done (its writes are synced).
        QVERIFY(finish(backend->worker()->renewLease()).value());
        // Lets work still under way finish, as its syncs would otherwise be counted against the
        // renewals.
        StoreFixture::settle();
        const int syncsBefore = disk.syncCount(store->filePath());

        // The clock moves by the renewal interval each time, so each round has a later expiry to
        // write.
        for (int i = 0; i < 3; ++i) {
            m_clock->advance(BackgroundWorker::renewMs);
            QVERIFY(finish(backend->worker()->renewLease()).value());
        }
        QCOMPARE(disk.syncCount(store->filePath()), syncsBefore);
        // Read through the other connection, which sees a renewal only if it was committed.
        const DocumentMap lease = read(BackgroundWorker::leaseCollection + "/worker");
        QCOMPARE(lease.value("holder").toText(), backend->worker()->holderId());
        // The expiry counts from the last renewal, not from the first take.
        QCOMPARE(lease.value("expiresAtMs").toInteger(), m_clock->nowMs() + BackgroundWorker::leaseMs);
        // Another connection's backend still waits the renewed lease out.
        QVERIFY(!finish(worker().renewLease()).value());

        // An ordinary write on the same connection raises the count. This also shows that the
        // counter works, so the unchanged figure above means something.
        QVERIFY(finish(own->doc("probes/second").set({ { "n", 2 } })).ok());
        QVERIFY(disk.syncCount(store->filePath()) > syncsBefore);
    }

    // A program killed while its backend held the lease: the next start on this machine
    // takes it over at once; a holder that may still run is waited out.
    void aLeaseOfAProcessThatRunsNoMoreIsTakenAtOnce_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("taken");
        QTest::newRow("killed process of this machine") << "killed" << true;
        QTest::newRow("process of an earlier boot") << "earlier boot" << true;
        QTest::newRow("its process id now another process's") << "reused pid" << true;
        QTest::newRow("process still running") << "running" << false;
        QTest::newRow("process of another machine") << "other machine" << false;
        QTest::newRow("lease naming no process") << "unnamed" << false;
    }
    // Writes a lease of a made-up holder that has its full time left. The worker can then get it
    // at once only by judging that the process named in it has ended.
    void aLeaseOfAProcessThatRunsNoMoreIsTakenAtOnce()
    {
        QFETCH(QString, holder);
        QFETCH(bool, taken);
        const LeaseHolderProcess self = LeaseHolderProcess::current();
        // The reused id case needs a start time to differ from, so it has to be known.
        QVERIFY(self.started > 0);
        // No process has the highest id: ids stay below it.
        QFile maxFile("/proc/sys/kernel/pid_max");
        QVERIFY(maxFile.open(QIODevice::ReadOnly));
        const qint64 neverRunning = maxFile.readAll().trimmed().toLongLong();
        QVERIFY(neverRunning > 0);

        // Starts as an exact copy of this process, and each case changes what it is about. The
        // running case changes nothing.
        LeaseHolderProcess other = self;
        if (holder == "killed") {
            other.pid = neverRunning;
        } else if (holder == "earlier boot") {
            other.boot = "an-earlier-boot";
        } else if (holder == "reused pid") {
            // The id belongs to a live process, this one, but the start times differ, so the
            // holder was another process.
            other.started = self.started - 1;
        } else if (holder == "other machine") {
            // The id runs nowhere here, yet that says nothing about another machine, so the lease
            // must be waited out.
            other.machine = "another-machine";
            other.pid = neverRunning;
        }
        DocumentMap lease { { "holder", "a-killed-backend" },
            { "expiresAtMs", m_clock->nowMs() + BackgroundWorker::leaseMs } };
        // A lease without process details gives nothing to judge by and so runs its course.
        if (holder != "unnamed") {
            other.writeInto(lease);
        }
        QVERIFY(finish(admin()->collection(BackgroundWorker::leaseCollection).doc("worker").set(lease)).ok());

        QCOMPARE(finish(worker().renewLease()).value(), taken);
        const DocumentMap stored = read(BackgroundWorker::leaseCollection + "/worker");
        // Whether it was taken also shows in the record: a refused worker leaves the other
        // holder's name in place.
        QCOMPARE(stored.value("holder").toText(), taken ? worker().holderId() : QString("a-killed-backend"));
        if (taken) {
            // The new holder names its own process.
            QCOMPARE(LeaseHolderProcess::fromLease(stored).pid, self.pid);
            // The lease now names the process running this test, so it cannot be judged to have
            // ended.
            QVERIFY(!LeaseHolderProcess::fromLease(stored).knownGone());
        }
    }

    void startedWorkerFollowsTheStore()
    {
        worker().start();
        QTRY_VERIFY(worker().holdsLease());
        // Added once the lease is held. The test neither sweeps nor moves the clock, so the worker
        // has to notice the entry by following the store.
        const QString id = add("transactions", entry("gems-add", ActivityReward(0, 3, 0, 0)).forRequest());
        QTRY_VERIFY(read(kBase + "transactions/" + id).value("doneAt").isTimestamp());
        // 4 gems and the 3 added.
        QCOMPARE(stored().gems, 7.0);
    }

    // Work held back (a program's start, until its first frame): the lease is taken and the
    // store followed, but nothing is settled until the work resumes, and then both the first
    // pass's work and what came due meanwhile are done.
    void heldWorkRunsOnceResumed()
    {
        // Already there before the worker starts, so it falls to the first pass.
        const QString before
            = add("transactions", entry("gems-add", ActivityReward(0, 3, 0, 0)).forRequest());
        // Held before the start; the other way round the first pass could settle the entry at
        // once.
        worker().holdWork();
        worker().start();
        QTRY_VERIFY(worker().holdsLease());
        // Arrives while work is held, so it stands for changes the worker sees but may not act on
        // yet.
        const QString meanwhile
            = add("transactions", entry("gems-add", ActivityReward(0, 2, 0, 0)).forRequest());
        // Lets three pass intervals go by, each with a turn of the event loop, so a timed pass
        // would have had its chance.
        for (int i = 0; i < 3; ++i) {
            m_clock->advance(BackgroundWorker::passMs);
            QCoreApplication::processEvents();
        }
        // Real time for a pass begun by mistake to reach the store before the checks.
        QTest::qWait(50);
        QVERIFY(!read(kBase + "transactions/" + before).value("doneAt").isTimestamp());
        QVERIFY(!read(kBase + "transactions/" + meanwhile).value("doneAt").isTimestamp());
        // Still the 4 gems from the set-up.
        QCOMPARE(stored().gems, 4.0);

        worker().resumeWork();
        QTRY_VERIFY(read(kBase + "transactions/" + before).value("doneAt").isTimestamp());
        QTRY_VERIFY(read(kBase + "transactions/" + meanwhile).value("doneAt").isTimestamp());
        // The starting 4 and both entries, 3 and 2, each applied once.
        QCOMPARE(stored().gems, 9.0);
    }

    // The minute's pass is for what time changes; an approval is rewarded when it is made,
    // and the passes after it neither reward it again nor lose the reward.
    void aStartedWorkerRewardsAnApprovalWhenItIsMade()
    {
        worker().start();
        QTRY_VERIFY(worker().holdsLease());
        const Balance before = stored();
        setActivity("act-1", ActivityStatusEnum::approved);
        // The clock has not moved, so the reward comes from the change itself and not from a timed
        // pass.
        QTRY_COMPARE(stored(), (Balance { before.tokens + 10, before.gems + 1, before.money }));
        // Three timed passes then see the same approval and must leave the balance alone.
        for (int i = 0; i < 3; ++i) {
            m_clock->advance(BackgroundWorker::passMs);
            QCoreApplication::processEvents();
        }
        QCOMPARE(stored(), (Balance { before.tokens + 10, before.gems + 1, before.money }));
        setActivity("act-1", ActivityStatusEnum::due);
        // Undoing the approval is also followed without a pass.
        QTRY_COMPARE(stored(), before);
    }

    // What the devices show of a device's last session follows its newest session, and a
    // running session's ticks do not each write the device.
    void aDeviceSummaryIsDueOnlyWhenWhatIsShownChanges_data()
    {
        // Each row has the device as stored, its newest session, how far the clock is past t0,
        // whether an update is due, and whether that update also names the child and user.
        QTest::addColumn<DocumentMap>("device");
        QTest::addColumn<DocumentMap>("session");
        QTest::addColumn<qint64>("nowAfterMs");
        QTest::addColumn<bool>("due");
        QTest::addColumn<bool>("signedWritten");
        // The same value the fake clock starts with, so the offsets in the rows count from it.
        const qint64 t0 = 1'767'358'245'000;
        DocumentMap live = deviceIn({ kAccount });
        live.insert("lastSessionInfo", summaryOf(false, false, t0));
        live.insert("lastSignedAvatarId", kKid);
        live.insert("lastSignedUserId", "u-kid");
        DocumentMap ended = live;
        ended.insert("lastSessionInfo", summaryOf(true, false, t0));
        // Its stored summary lacks the update time.
        DocumentMap unreadable = live;
        unreadable.insert("lastSessionInfo", DocumentMap { { "finished", false }, { "illegally", false } });
        DocumentMap noUpdate = sessionOn("pc-1", t0);
        noUpdate.remove("updatedAt");

        QTest::newRow("no summary yet")
            << deviceIn({ kAccount }) << sessionOn("pc-1", t0) << 0LL << true << true;
        // Nothing differs from the stored summary. The last column is not looked at in a row where
        // no update is due.
        QTest::newRow("the same tick") << live << sessionOn("pc-1", t0) << 0LL << false << true;
        QTest::newRow("a tick 20 s on")
            << live << sessionOn("pc-1", t0 + 20'000) << 20'000LL << false << true;
        // Exactly the refresh interval after the stored update, so the boundary itself already
        // counts as due.
        QTest::newRow("a tick a minute on") << live << sessionOn("pc-1", t0 + DeviceSessionSummary::refreshMs)
                                            << DeviceSessionSummary::refreshMs << true << true;
        // The same 20 s step as above, but what is shown changes, so it does not wait for the
        // refresh.
        QTest::newRow("disallowed use begins")
            << live << sessionOn("pc-1", t0 + 20'000, false, true) << 20'000LL << true << true;
        QTest::newRow("the session finishes")
            << live << sessionOn("pc-1", t0 + 20'000, true) << 20'000LL << true << true;
        QTest::newRow("a finished session stays as it was")
            << ended << sessionOn("pc-1", t0, true) << 600'000LL << false << true;
        QTest::newRow("another child signs in")
            << live << sessionOn("pc-1", t0 + 20'000, false, false, "kid-2", "u-kid-2") << 20'000LL << true
            << true;
        // The last tick is 60 s old, 100 less 40, and the session still counts as live.
        QTest::newRow("still live after going quiet")
            << live << sessionOn("pc-1", t0 + 40'000) << 100'000LL << false << true;
        // The same tick is now 120 s old. The session has gone quiet, so its last update is stored
        // although the refresh interval was not reached.
        QTest::newRow("gone quiet: the last update is stored")
            << live << sessionOn("pc-1", t0 + 40'000) << 160'000LL << true << true;
        // The newest session is ten minutes older than the summary, and the summary still follows
        // it, so it can go back in time.
        QTest::newRow("an older session is now the newest")
            << live << sessionOn("pc-1", t0 - 600'000) << 0LL << true << true;
        // The session has no user id, so the summary is written but the last signed-in child and
        // user stay as they are.
        QTest::newRow("a manual session leaves who signed in")
            << live << sessionOn("pc-1", t0 + 20'000, true, false, "kid-2", "") << 20'000LL << true << false;
        QTest::newRow("a stored summary that cannot be read")
            << unreadable << sessionOn("pc-1", t0) << 0LL << true << true;
        // Without an update time the session gives no summary, even for a device that has none
        // yet.
        QTest::newRow("a session that cannot be read")
            << deviceIn({ kAccount }) << noUpdate << 0LL << false << true;
    }

    void aDeviceSummaryIsDueOnlyWhenWhatIsShownChanges()
    {
        QFETCH(DocumentMap, device);
        QFETCH(DocumentMap, session);
        QFETCH(qint64, nowAfterMs);
        QFETCH(bool, due);
        QFETCH(bool, signedWritten);
        // Worked out from the passed documents and time alone, without a store. No value means
        // that nothing needs writing.
        const std::optional<DocumentMap> update
            = DeviceSessionSummary::changes(device, session, m_clock->nowMs() + nowAfterMs);
        QCOMPARE(update.has_value(), due);
        if (!update) {
            return;
        }
        const Session newest = Session::fromDocumentSnapshot("s", session);
        // The expected summary is built from the session in the row, so no row has to spell it
        // out.
        QCOMPARE(update->value("lastSessionInfo"),
            DocumentValue(summaryOf(newest.fields().finished, newest.fields().illegally,
                newest.fields().updatedAt.toMillisecondsSinceEpoch())));
        // Both fields come together or not at all.
        QCOMPARE(update->contains("lastSignedAvatarId"), signedWritten);
        QCOMPARE(update->contains("lastSignedUserId"), signedWritten);
        if (signedWritten) {
            QCOMPARE(update->value("lastSignedAvatarId"), DocumentValue(newest.fields().avatarId));
            QCOMPARE(update->value("lastSignedUserId"), DocumentValue(newest.fields().userId));
        }
    }

    // A device of two families: the newest session of either; once kept, keeping it again
    // writes nothing; a device without sessions keeps the summary it holds.
    void keepingADeviceSummaryTakesTheNewestSessionOnce()
    {
        const qint64 t0 = m_clock->nowMs();
        QVERIFY(finish(admin()->doc("devices/pc-1").set(deviceIn({ kAccount, "acc-2" }))).ok());
        // Of the three sessions this one is 30 s old, the other family's is the newest, and the
        // last one is later still but belongs to another device and must not count.
        add("sessions", sessionOn("pc-1", t0 - 30'000));
        QVERIFY(finish(admin()
                           ->collection("accounts/acc-2/sessions")
                           .add(sessionOn("pc-1", t0, false, true, "kid-2", "u-kid-2")))
                    .ok());
        add("sessions", sessionOn("pc-other", t0 + 5'000, true));

        // True means that the device was written, and false below that it was already right.
        QCOMPARE(finish(DeviceSessionSummary::keep(admin(), "pc-1")).value(), true);
        const DocumentMap kept = read("devices/pc-1");
        QCOMPARE(kept.value("lastSessionInfo"), DocumentValue(summaryOf(false, true, t0)));
        QCOMPARE(kept.value("lastSignedAvatarId"), DocumentValue("kid-2"));
        QCOMPARE(kept.value("lastSignedUserId"), DocumentValue("u-kid-2"));
        // The update adds to the device and leaves its other fields as they were.
        QCOMPARE(kept.value("name"), DocumentValue("Study PC"));
        QCOMPARE(finish(DeviceSessionSummary::keep(admin(), "pc-1")).value(), false);
        QCOMPARE(read("devices/pc-1"), kept);

        DocumentMap quiet = deviceIn({ kAccount });
        // The summary is a day old and no session exists for this device, so there is nothing to
        // replace it with.
        quiet.insert("lastSessionInfo", summaryOf(true, false, t0 - 86'400'000));
        QVERIFY(finish(admin()->doc("devices/pc-2").set(quiet)).ok());
        QCOMPARE(finish(DeviceSessionSummary::keep(admin(), "pc-2")).value(), false);
        // A device that does not exist is no error: the call gives false.
        QCOMPARE(finish(DeviceSessionSummary::keep(admin(), "gone")).value(), false);
        QCOMPARE(read("devices/pc-2"), quiet);
    }

    // The started worker follows the sessions the PC writes: the child and "in use" at once,
    // a tick written through only every refresh, the end at once, and a session that went
    // quiet with its own last update at the minute's pass.
    void aStartedWorkerKeepsTheDeviceSummaryOfRunningSessions()
    {
        const qint64 t0 = m_clock->nowMs();
        QVERIFY(finish(admin()->doc("devices/pc-1").set(deviceIn({ kAccount }))).ok());
        // Counts the snapshots of the device: the first comes with listening itself, and each
        // later one with a write.
        int deviceWrites = 0;
        const ListenerRegistration counting
            = admin()->doc("devices/pc-1").snapshots([&deviceWrites](const DocumentSnapshot&) {
                  ++deviceWrites;
              });
        // Changed later to the second session's id; the tick helper refers to this variable and
        // then follows that session.
        QString running = add("sessions", sessionOn("pc-1", t0));
        const auto summary = [this] { return read("devices/pc-1").value("lastSessionInfo"); };
        const auto tick = [this, &running](qint64 atMs, bool finished = false) {
            // The clock is set to the tick's own time, so a tick is fresh at the moment it is
            // written.
            m_clock->setNow(atMs);
            QVERIFY(finish(admin()->doc(kBase + "sessions/" + running).set(sessionOn("pc-1", atMs, finished)))
                        .ok());
        };
        worker().start();
        QTRY_VERIFY(worker().holdsLease());
        QTRY_COMPARE(summary(), DocumentValue(summaryOf(false, false, t0)));
        QCOMPARE(read("devices/pc-1").value("lastSignedAvatarId"), DocumentValue(kKid));
        QCOMPARE(read("devices/pc-1").value("lastSignedUserId"), DocumentValue("u-kid"));
        // The first snapshot and one write for the new summary.
        QTRY_COMPARE(deviceWrites, 2);

        tick(t0 + 20'000);
        tick(t0 + 40'000);
        tick(t0 + DeviceSessionSummary::refreshMs);
        QTRY_COMPARE(summary(), DocumentValue(summaryOf(false, false, t0 + DeviceSessionSummary::refreshMs)));
        // Three ticks led to one more write, the one that reached the refresh interval.
        QTRY_COMPARE(deviceWrites, 3);
        // The end changes what is shown, so it is written without waiting for another refresh.
        tick(t0 + 80'000, true);
        QTRY_COMPARE(summary(), DocumentValue(summaryOf(true, false, t0 + 80'000)));

        const qint64 t1 = t0 + 100'000;
        m_clock->setNow(t1);
        running = add("sessions", sessionOn("pc-1", t1));
        QTRY_COMPARE(summary(), DocumentValue(summaryOf(false, false, t1)));
        // This tick falls short of the refresh interval, so it is not written through when it
        // comes.
        tick(t1 + 20'000);
        // No more ticks come while the clock moves on, so the session goes quiet and a timed pass
        // picks it up.
        for (int i = 0; i < 3; ++i) {
            m_clock->advance(BackgroundWorker::passMs);
            QCoreApplication::processEvents();
        }
        // The summary ends with the session's last tick, not with the time of the pass.
        QTRY_COMPARE(summary(), DocumentValue(summaryOf(false, false, t1 + 20'000)));
        // The callback writes to a local variable, so listening stops before that variable is
        // gone.
        counting.remove();
    }

    // Closing the backend while a pass waits on the store: the pass ends on its own,
    // without touching what the backend owned, and leaves the rest to the next holder.
    void closingMidPassEndsThePassQuietly()
    {
        add("transactions", entry("gems-add", ActivityReward(0, 3, 0, 0)).forRequest());
        // Started but not waited for, so the pass is still open when the backend goes. The test
        // holds the task and the store stays open, so the pass can come to its end.
        auto pass = worker().runOnce();
        m_backend.reset();
        // The pass has to finish with success, neither hanging nor failing. Whether the entry was
        // settled is left open.
        QVERIFY(finish(std::move(pass)).ok());
    }
};

// Runs with a core application and no windows, which is enough for the event loop that the waits
// need.
QTEST_GUILESS_MAIN(TestBackgroundWork)
#include "test_background_work.moc"
