/*
 * Checks the rules that turn a session into a status, a label, a colour and counts of seconds. The
 * status is worked out first, from the session's flags and the time since its last update; the
 * label, colour and time line are then asked for with that status. The fake clock holds the
 * current time still, so an update's age can be tested to the second.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "support/foundation/fake_clock.h"
#include "widgets/sessions/session_status_look.h"
#include "widgets/theme/kit_palette.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zentavo;

namespace {

const qint64 nowMs = 1'767'358'245'000;

// The offset is counted from now, so -60 means updated a minute ago and 60 a minute ahead. The
// fractions in the seconds are chosen so that cutting them at the wrong step changes the results
// checked in the last test.
Session sessionUpdated(qint64 updatedOffsetSeconds, bool finished, bool illegal)
{
    Session::Fields fields;
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(nowMs - 3'600'000);
    fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(nowMs + updatedOffsetSeconds * 1000);
    fields.finished = finished;
    fields.illegally = illegal;
    fields.secondsOnPoints = 600.9;
    fields.secondsOnline = 1500.7;
    fields.secondsOffline = 300.6;
    return Session(QStringLiteral("s"), fields);
}

// The label expected for a finished session: its last update as a friendly time.
QString endOf(const Session& session)
{
    return TZDateTimeExtensions::toFriendlyTime(TimestampExtensions::toDateTime(session.fields().updatedAt));
}

} // namespace

// One status, label and colour for every view that shows a session.
class TestSessionStatusLook : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;

private Q_SLOTS:
    void init()
    {
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_.path());
        // The clock stands at the fixed time before TimeService is made, and cleanup() removes the
        // two in reverse order, with the preferences last.
        clock_ = std::make_unique<FakeClock>(nowMs);
        time_ = std::make_unique<TimeService>(*prefs_);
    }
    void cleanup()
    {
        time_.reset();
        clock_.reset();
        prefs_.reset();
    }

    // Qt Test calls this before init(), so the rows must not use the preferences, clock or time
    // service.
    void statusLabelAndColour_data()
    {
        QTest::addColumn<qint64>("updated");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("illegal");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<quint32>("colour");
        // Taken from the translations, so the rows hold for whichever language is in use.
        const QString live = LocKey(QStringLiteral("session_status"), QStringLiteral("live")).text();
        const QString offline = LocKey(QStringLiteral("session_status"), QStringLiteral("offline")).text();
        QTest::newRow("updated 59 s ago is live")
            << qint64(-59) << false << false << int(SessionStatusEnum::LIVE) << live
            << quint32(KitPalette::switchGreen);
        // The limit itself is already offline: 59 seconds still count as live, 60 do not.
        QTest::newRow("updated 60 s ago is offline")
            << qint64(-60) << false << false << int(SessionStatusEnum::LIVE_OFFLINE) << offline
            << quint32(KitPalette::orange);
        // The distance from now counts in both directions, so an update time a minute in the
        // future is offline too.
        QTest::newRow("updated 60 s ahead is offline")
            << qint64(60) << false << false << int(SessionStatusEnum::LIVE_OFFLINE) << offline
            << quint32(KitPalette::orange);
        // An illegal session keeps the live label; only the status and the colour tell it apart.
        QTest::newRow("live and illegal is red")
            << qint64(-10) << false << true << int(SessionStatusEnum::LIVE_ILLEGAL) << live
            << quint32(KitPalette::red);
        // An empty label stands for the end time, which the test works out from the session
        // itself.
        QTest::newRow("finished normally shows its end")
            << qint64(-600) << true << false << int(SessionStatusEnum::FINISHED_NORMAL) << QString()
            << quint32(KitPalette::label().rgba());
        QTest::newRow("finished illegally shows its end in red")
            << qint64(-600) << true << true << int(SessionStatusEnum::FINISHED_ILLEGAL) << QString()
            << quint32(KitPalette::red);
    }
    void statusLabelAndColour()
    {
        QFETCH(qint64, updated);
        QFETCH(bool, finished);
        QFETCH(bool, illegal);
        QFETCH(int, status);
        QFETCH(QString, label);
        QFETCH(quint32, colour);
        const Session session = sessionUpdated(updated, finished, illegal);
        const SessionStatusEnum shown = SessionStatusLook::status(session, *time_);
        QCOMPARE(int(shown), status);
        QCOMPARE(SessionStatusLook::label(session, shown), label.isEmpty() ? endOf(session) : label);
        QCOMPARE(SessionStatusLook::colour(shown).rgba(), QRgb(colour));
        // The time line must end in the very label the other views show, after the dash.
        QVERIFY(SessionStatusLook::timeLine(session, shown)
                    .endsWith(QStringLiteral(" - ") + SessionStatusLook::label(session, shown)));
    }

    void theDeviceSheetMarksAnIllegalEnd()
    {
        const Session session = sessionUpdated(-600, true, true);
        // The extra argument asks for the mark. It is added to an illegal end only: the normal one
        // below gets the same argument and stays plain.
        QCOMPARE(SessionStatusLook::label(session, SessionStatusEnum::FINISHED_ILLEGAL, true),
            endOf(session) + QLatin1Char('!'));
        const Session normal = sessionUpdated(-600, true, false);
        QCOMPARE(SessionStatusLook::label(normal, SessionStatusEnum::FINISHED_NORMAL, true), endOf(normal));
    }

    // trunc(1500.7 + 300.6) - trunc(600.9): whole seconds before the subtraction.
    void secondsAreCutBeforeSubtracting()
    {
        const Session session = sessionUpdated(-600, true, false);
        QCOMPARE(SessionStatusLook::tokenSeconds(session), qint64(600));
        // The online and offline times are added before the cut: 1500.7 + 300.6 = 1801.3, so 1801.
        // Cutting each one first would give 1800.
        QCOMPARE(SessionStatusLook::countedSeconds(session), qint64(1801));
        // 1801 - 600 = 1201. Subtracting first would give 1801.3 - 600.9 = 1200.4, and so 1200.
        QCOMPARE(SessionStatusLook::freeSeconds(session), qint64(1201));
    }
};

QTEST_MAIN(TestSessionStatusLook)
#include "test_session_status_look.moc"
