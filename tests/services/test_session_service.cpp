#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/fault_injector.h"
#include "cloud/store_error.h"
#include "foundation/current_time_zone.h"
#include "foundation/custom_date_range.h"
#include "foundation/log_service.h"
#include "services/session_service.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/clocked_store_fixture.h"

#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace zentavo;

namespace {

const QString sessionsPath = QStringLiteral("accounts/a1/sessions");

Timestamp utc(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return Timestamp::fromDateTime(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()));
}

Session session(const QString& id, const Timestamp& createdAt,
    const QString& avatarId = QStringLiteral("kid"), const QString& deviceId = QStringLiteral("pc"))
{
    Session::Fields f;
    f.avatarId = avatarId;
    f.deviceId = deviceId;
    f.profileId = QStringLiteral("m1");
    f.createdAt = createdAt;
    f.updatedAt = createdAt;
    f.secondsOnline = 60;
    f.paid = false;
    return Session(id, f);
}

QStringList idsOf(const QList<Session>& sessions)
{
    QStringList ids;
    for (const Session& s : sessions)
        ids.append(s.id());
    return ids;
}

// The latest list a stream delivered, kept while the subscription lives.
template <class T> struct Latest {
    std::optional<T> value;
    int deliveries = 0;
    StreamSubscription subscription;

    explicit Latest(const Stream<T>& stream)
        : subscription(stream.listen([this](const T& v) {
            value = v;
            ++deliveries;
        }))
    {
    }
};

} // namespace

class TestSessionService : public QObject {
    Q_OBJECT

    std::unique_ptr<ClockedStoreFixture> fx_;
    std::unique_ptr<SessionService> service_;

    void put(const Session& s, const QString& path = sessionsPath)
    {
        QVERIFY(finish(fx_->store.admin->collection(path).doc(s.id()).set(s.forRequest())).ok());
    }

    QList<Session> today()
    {
        const std::optional<Stream<QList<Session>>> stream = service_->todaysAccountSessionsStream();
        if (!stream)
            return {};
        Latest<QList<Session>> latest(*stream);
        [&] { QTRY_VERIFY(latest.value.has_value()); }();
        return latest.value.value_or(QList<Session>());
    }

private Q_SLOTS:
    void init()
    {
        CurrentTimeZone::reset();
        // Wednesday 4 March 2026, 12:00 UTC.
        fx_ = std::make_unique<ClockedStoreFixture>(utc(2026, 3, 4, 12).toMillisecondsSinceEpoch());
        service_
            = std::make_unique<SessionService>(fx_->provider, fx_->ids, LogService::instance(), fx_->time);
    }

    void cleanup()
    {
        service_.reset();
        fx_.reset();
        CurrentTimeZone::reset();
    }

    void withoutAccountEverythingIsInert()
    {
        fx_->ids.accountId().add(std::nullopt);
        const Outcome<void> written
            = finish(service_->set(QStringLiteral("s1"), session("s1", fx_->time.now())));
        QVERIFY(!written.ok());
        QVERIFY(!finish(service_->update(QStringLiteral("s1"), { { "paid", true } })).ok());
        QVERIFY(fx_->store.readAll(sessionsPath).isEmpty());
        const Outcome<QList<Session>> day = finish(service_->getByAvatarAndDay("kid", fx_->time.now()));
        QVERIFY(day.ok());
        QVERIFY(day.value().isEmpty());
        const Outcome<std::optional<Session>> last = finish(service_->getAvatarLastSession("kid"));
        QVERIFY(last.ok());
        QVERIFY(!last.value().has_value());
        QVERIFY(!service_->todaysAccountSessionsStream());
        QVERIFY(!service_->unpaidSessions());
        QVERIFY(!service_->sessionStream("s1"));
        CustomDateRange range;
        QVERIFY(!service_->sessionsTableStream(std::nullopt, range, 10));
    }

    void todayStartsAtLocalMidnight()
    {
        put(session("late-yesterday", utc(2026, 3, 3, 23, 59, 59)));
        put(session("midnight", utc(2026, 3, 4, 0)));
        put(session("morning", utc(2026, 3, 4, 9)));
        put(session("tomorrow", utc(2026, 3, 5, 0)));
        QCOMPARE(idsOf(today()), QStringList({ "morning", "midnight" }));
    }

    void daysFollowTheLocalCalendar_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<Timestamp>("inside");
        QTest::addColumn<Timestamp>("outside");

        // Berlin: 25 October 2026 has 25 hours, 29 March 2026 has 23.
        QTest::newRow("last hour of a 25-hour day")
            << QDate(2026, 10, 25) << utc(2026, 10, 25, 22, 30) << utc(2026, 10, 25, 23, 0);
        QTest::newRow("first hour after a 23-hour day")
            << QDate(2026, 3, 29) << utc(2026, 3, 29, 21, 59) << utc(2026, 3, 29, 22, 30);
    }

    void daysFollowTheLocalCalendar()
    {
        QFETCH(QDate, day);
        QFETCH(Timestamp, inside);
        QFETCH(Timestamp, outside);
        CurrentTimeZone::setZone(QTimeZone("Europe/Berlin"));
        put(session("inside", inside));
        put(session("outside", outside));

        const Timestamp noon
            = Timestamp::fromDateTime(QDateTime(day, QTime(12, 0), QTimeZone("Europe/Berlin")));
        const Outcome<QList<Session>> sessions = finish(service_->getByAvatarAndDay("kid", noon));
        QVERIFY(sessions.ok());
        QCOMPARE(idsOf(sessions.value()), QStringList({ "inside" }));

        fx_->clock.setNow(inside.toMillisecondsSinceEpoch());
        QCOMPARE(idsOf(today()), QStringList({ "inside" }));
    }

    void lastSessionIsTheOneUpdatedLast()
    {
        Session::Changes later;
        later.updatedAt = utc(2026, 3, 4, 11);
        put(session("old-but-running", utc(2026, 3, 4, 8)).copyWith(later));
        put(session("newer", utc(2026, 3, 4, 10)));
        put(session("other-child", utc(2026, 3, 4, 11, 30), "sis"));
        const Outcome<std::optional<Session>> last = finish(service_->getAvatarLastSession("kid"));
        QVERIFY(last.ok());
        QCOMPARE(last.value()->id(), QStringLiteral("old-but-running"));
    }

    void refusedLastSessionReadGivesNone()
    {
        put(session("s1", utc(2026, 3, 4, 8)));
        fx_->store.store->faults().failNext(FaultInjector::Operation::Query, sessionsPath,
            QString::fromLatin1(StoreErrorCode::permissionDenied));
        const Outcome<std::optional<Session>> last = finish(service_->getAvatarLastSession("kid"));
        QVERIFY(last.ok());
        QVERIFY(!last.value().has_value());

        fx_->store.store->faults().failNext(
            FaultInjector::Operation::Query, sessionsPath, QString::fromLatin1(StoreErrorCode::unavailable));
        QVERIFY(!finish(service_->getAvatarLastSession("kid")).ok());
        fx_->store.store->faults().failNext(FaultInjector::Operation::Query, sessionsPath,
            QString::fromLatin1(StoreErrorCode::permissionDenied));
        const Outcome<QList<Session>> day = finish(service_->getByAvatarAndDay("kid", utc(2026, 3, 4, 8)));
        QVERIFY(!day.ok());
        QCOMPARE(day.error().code(), QString::fromLatin1(StoreErrorCode::permissionDenied));
    }

    void unpaidSessionsStopAtTheLimit()
    {
        for (int i = 0; i < 101; ++i)
            put(session(QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')), utc(2026, 3, 1, 8, i % 60)));
        Session::Changes paid;
        paid.paid = true;
        put(session("paid", utc(2026, 3, 1, 9)).copyWith(paid));

        testing::CapturedLog log;
        Latest<QList<Session>> unpaid(*service_->unpaidSessions());
        QTRY_VERIFY(unpaid.value.has_value());
        QCOMPARE(unpaid.value->size(), 100);
        QVERIFY(!idsOf(*unpaid.value).contains("paid"));
        QCOMPARE(log.count("Unpaid sessions reached the limit of 100"), 1);
    }

    void failingWriteIsLoggedAndReported()
    {
        testing::CapturedLog log;
        fx_->store.store->faults().failNext(
            FaultInjector::Operation::Write, sessionsPath, QString::fromLatin1(StoreErrorCode::unavailable));
        const Outcome<void> written = finish(service_->set("s1", session("s1", fx_->time.now())));
        QVERIFY(!written.ok());
        QCOMPARE(written.error().code(), QString::fromLatin1(StoreErrorCode::unavailable));
        QCOMPARE(log.count("setSession"), 1);
        QVERIFY(!fx_->store.read(sessionsPath, "s1"));

        QVERIFY(finish(service_->set("s1", session("s1", fx_->time.now()))).ok());
        QVERIFY(fx_->store.read(sessionsPath, "s1"));
    }

    void tickNeverUndoesChargeOrStop_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("paid by the backend") << "paid";
        QTest::newRow("finished by a parent") << "finished";
    }

    void tickNeverUndoesChargeOrStop()
    {
        QFETCH(QString, key);
        const Session running = session("s1", utc(2026, 3, 4, 11));
        QVERIFY(finish(service_->set("s1", running)).ok());
        QVERIFY(finish(fx_->store.admin->collection(sessionsPath).doc("s1").update({ { key, true } })).ok());

        Session::Changes tick;
        tick.secondsOnline = 120.0;
        tick.updatedAt = utc(2026, 3, 4, 12);
        QVERIFY(finish(service_->set("s1", running.copyWith(tick))).ok());

        const DocumentMap stored = *fx_->store.read(sessionsPath, "s1");
        QCOMPARE(stored.value(key), DocumentValue(true));
        QCOMPARE(stored.value("secondsOnline"), DocumentValue(120.0));
        QCOMPARE(stored.value("updatedAt"), DocumentValue(utc(2026, 3, 4, 12)));
    }

    // Cut off from a family's server a transaction cannot read; the tick is queued as a plain
    // write instead of being lost, and still leaves a stored charge or stop as it is.
    void aTickWhoseTransactionCannotReadIsQueuedKeepingChargeOrStop_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("paid by the backend") << "paid";
        QTest::newRow("finished by a parent") << "finished";
        QTest::newRow("nothing settled") << "";
    }

    void aTickWhoseTransactionCannotReadIsQueuedKeepingChargeOrStop()
    {
        QFETCH(QString, key);
        const Session running = session("s1", utc(2026, 3, 4, 11));
        QVERIFY(finish(service_->set("s1", running)).ok());
        if (!key.isEmpty())
            QVERIFY(
                finish(fx_->store.admin->collection(sessionsPath).doc("s1").update({ { key, true } })).ok());

        fx_->store.store->faults().failNext(
            FaultInjector::Operation::Get, sessionsPath, QString::fromLatin1(StoreErrorCode::unavailable));
        Session::Changes tick;
        tick.secondsOnline = 120.0;
        tick.updatedAt = utc(2026, 3, 4, 12);
        QVERIFY(finish(service_->set("s1", running.copyWith(tick))).ok());

        const DocumentMap stored = *fx_->store.read(sessionsPath, "s1");
        QCOMPARE(stored.value("secondsOnline"), DocumentValue(120.0));
        QCOMPARE(stored.value("updatedAt"), DocumentValue(utc(2026, 3, 4, 12)));
        QCOMPARE(stored.value("paid"), DocumentValue(key == QLatin1String("paid")));
        QCOMPARE(stored.value("finished"), DocumentValue(key == QLatin1String("finished")));
    }

    // A session that was never stored is written whole by such a tick.
    void aNewSessionWhoseTransactionCannotReadIsWrittenWhole()
    {
        fx_->store.store->faults().failNext(
            FaultInjector::Operation::Get, sessionsPath, QString::fromLatin1(StoreErrorCode::unavailable));
        const Session fresh = session("s2", utc(2026, 3, 4, 12));
        QVERIFY(finish(service_->set("s2", fresh)).ok());
        QCOMPARE(fx_->store.read(sessionsPath, "s2"), std::optional<DocumentMap>(fresh.forRequest()));
    }

    void engineMayFinishASession()
    {
        QVERIFY(finish(service_->set("s1", session("s1", utc(2026, 3, 4, 11)))).ok());
        Session::Changes finished;
        finished.finished = true;
        QVERIFY(finish(service_->set("s1", session("s1", utc(2026, 3, 4, 11)).copyWith(finished))).ok());
        QCOMPARE(fx_->store.read(sessionsPath, "s1")->value("finished"), DocumentValue(true));
    }

    void updateChangesNamedFieldsOnly()
    {
        put(session("s1", utc(2026, 3, 4, 11)));
        QVERIFY(finish(service_->update("s1", { { "secondsOffline", 5.0 }, { "paid", true } })).ok());
        const DocumentMap stored = *fx_->store.read(sessionsPath, "s1");
        QCOMPARE(stored.value("paid"), DocumentValue(true));
        QCOMPARE(stored.value("secondsOffline"), DocumentValue(5.0));
        QCOMPARE(stored.value("avatarId"), DocumentValue("kid"));
    }

    void followsTheSelectedAccount()
    {
        put(session("mine", utc(2026, 3, 4, 9)));
        put(session("theirs", utc(2026, 3, 4, 10)), QStringLiteral("accounts/a2/sessions"));
        QCOMPARE(idsOf(today()), QStringList({ "mine" }));

        fx_->ids.accountId().add(QStringLiteral("a2"));
        QCOMPARE(idsOf(today()), QStringList({ "theirs" }));
        QVERIFY(finish(service_->set("new", session("new", utc(2026, 3, 4, 11)))).ok());
        QVERIFY(fx_->store.read(QStringLiteral("accounts/a2/sessions"), "new"));
        QVERIFY(!fx_->store.read(sessionsPath, "new"));
    }

    void sessionStreamFollowsOneDocument()
    {
        Latest<std::optional<Session>> followed(*service_->sessionStream("s1"));
        QTRY_COMPARE(followed.deliveries, 1);
        QVERIFY(!followed.value->has_value());
        put(session("s1", utc(2026, 3, 4, 11)));
        QTRY_VERIFY(followed.value->has_value());
        QCOMPARE((*followed.value)->fields().avatarId, QStringLiteral("kid"));
    }

    void tableListsByRangeChildAndDevice_data()
    {
        QTest::addColumn<std::optional<QString>>("avatarId");
        QTest::addColumn<std::optional<QString>>("deviceId");
        QTest::addColumn<bool>("bounded");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("no conditions") << std::optional<QString>() << std::optional<QString>() << false
                                       << QStringList { "a", "b", "c", "d" };
        QTest::newRow("one child") << std::optional<QString>("kid") << std::optional<QString>() << false
                                   << QStringList { "a", "b", "d" };
        QTest::newRow("one device") << std::optional<QString>() << std::optional<QString>("tablet") << false
                                    << QStringList { "b", "c" };
        QTest::newRow("child, device and range")
            << std::optional<QString>("kid") << std::optional<QString>("tablet") << true
            << QStringList { "b" };
        QTest::newRow("range bounds included")
            << std::optional<QString>() << std::optional<QString>() << true << QStringList { "a", "b", "c" };
    }

    void tableListsByRangeChildAndDevice()
    {
        QFETCH(std::optional<QString>, avatarId);
        QFETCH(std::optional<QString>, deviceId);
        QFETCH(bool, bounded);
        QFETCH(QStringList, expected);
        put(session("a", utc(2026, 3, 1, 0), "kid", "pc"));
        put(session("b", utc(2026, 3, 2, 0), "kid", "tablet"));
        put(session("c", utc(2026, 3, 3, 0), "sis", "tablet"));
        put(session("d", utc(2026, 3, 3, 0, 0, 1), "kid", "pc"));

        CustomDateRange range;
        if (bounded) {
            range.setStartDate(utc(2026, 3, 1, 0));
            range.setEndDate(utc(2026, 3, 3, 0));
        }
        Latest<QList<Session>> table(*service_->sessionsTableStream(avatarId, range, 50, deviceId));
        QTRY_VERIFY(table.value.has_value());
        QStringList ids = idsOf(*table.value);
        ids.sort();
        QCOMPARE(ids, expected);
    }
};

QTEST_GUILESS_MAIN(TestSessionService)
#include "test_session_service.moc"
