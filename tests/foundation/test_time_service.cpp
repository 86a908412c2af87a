/*
 * Tests the clock of the application, which adds a stored correction in seconds to the device time
 * and presents the result in a current time zone. Each test gets its own temporary preferences
 * folder and a fake clock standing at 10:30 UTC on 5 March 2025. The zone lives in two places, the
 * preferences and a static current zone, and several tests check that the two change together or
 * apart as intended. Log lines are captured through a sink, because some outcomes, such as an
 * unknown zone, show up there.
 */
#include "foundation/app_shared_keys.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/async_preferences.h"
#include "foundation/cached_preferences.h"
#include "foundation/current_time_zone.h"
#include "foundation/format_error.h"
#include "foundation/log_service.h"
#include "foundation/state_error.h"
#include "foundation/system_timezone_utils.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/scoped_localisations.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

// Months count from 1, and seconds are zero.
qint64 utcMs(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()).toMSecsSinceEpoch();
}

// The time is the wall clock of the named zone: in("Europe/Berlin", 2025, 3, 4, 23, 0) is 22:00
// UTC.
QDateTime in(const char* zone, int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(zone));
}

} // namespace

// The fixtures are rebuilt for each test function and data row, so no stored zone or offset
// carries over.
class TestTimeService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    // The service is not handed this object, yet its time follows it, so the clock must exist
    // while a test asks for the time.
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;
    QStringList lines_;

    // Reduces captured lines to their bare text: a leading warning or error sign is taken off,
    // then everything up to the first remaining space. It works on copies, so tests can still look
    // at the signs in the captured lines.
    QStringList messages() const
    {
        QStringList out;
        for (QString line : lines_) {
            for (LogLevel level : { LogLevel::warn, LogLevel::error }) {
                if (line.startsWith(LogLevels::sign(level)))
                    line.remove(0, LogLevels::sign(level).size());
            }
            // Section 1 onwards is everything after the first space, so "x a b" becomes "a b".
            out.append(line.section(QLatin1Char(' '), 1).trimmed());
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_->path());
        clock_ = std::make_unique<FakeClock>(utcMs(2025, 3, 5, 10, 30));
        time_ = std::make_unique<TimeService>(*prefs_);
        lines_.clear();
        // The log service is shared and the sink captures this object, so cleanup must remove it
        // again.
        LogService::instance().setSink([this](const QString& line) { lines_.append(line); });
        // Puts the static current zone back to UTC, which the tests start from.
        CurrentTimeZone::reset();
    }
    void cleanup()
    {
        LogService::instance().setSink({});
        CurrentTimeZone::reset();
        // The reverse of the order in init: the service was built on the preferences, and these
        // were opened in the folder, so the folder goes last.
        time_.reset();
        clock_.reset();
        prefs_.reset();
        dir_.reset();
    }

    void offsetMovesNow()
    {
        QCOMPARE(time_->now().toMillisecondsSinceEpoch(), clock_->nowMs());
        prefs_->setCorrectionTimeOffset(3600);
        QCOMPARE(time_->now().toMillisecondsSinceEpoch(), clock_->nowMs() + 3'600'000);
        // 10:30 plus one hour is 11:30, or 41400 seconds since midnight.
        QCOMPARE(time_->nowAsDaySeconds(), qint64(11 * 3600 + 30 * 60));
    }

    // The clock keeps the offset it read until the preferences change, by whichever path.
    void nowFollowsEveryChangeOfTheStoredOffset()
    {
        const QString key = keyText(AppSharedKeys::CORRECTION_TIME_OFFSET);
        QCOMPARE(time_->now().toMillisecondsSinceEpoch(), clock_->nowMs());
        // Writes past the dedicated setter, straight to the underlying store. The service must
        // notice this as well as the asynchronous write and the clearing below, or it would go on
        // using the offset it has read.
        prefs_->cachedPrefs().setInt(key, 60);
        QCOMPARE(time_->now().toMillisecondsSinceEpoch(), clock_->nowMs() + 60'000);
        QVERIFY(QCoro::waitFor(prefs_->asyncPrefs().setInt(key, 90)));
        QCOMPARE(time_->now().toMillisecondsSinceEpoch(), clock_->nowMs() + 90'000);
        prefs_->cachedPrefs().clear();
        QCOMPARE(time_->now().toMillisecondsSinceEpoch(), clock_->nowMs());

        // Another folder's preferences, read afresh, hold their own offset.
        QTemporaryDir other;
        {
            // The inner block closes this second instance before the main one opens the same
            // folder.
            AppSharedPreferences elsewhere;
            elsewhere.initialize(other.path());
            elsewhere.setCorrectionTimeOffset(30);
        }
        prefs_->setCorrectionTimeOffset(45);
        // Reading the time here makes the service take up 45 just before the preferences close.
        // After the reopening it must use 30, so a kept offset would be noticed.
        QCOMPARE(time_->now().toMillisecondsSinceEpoch(), clock_->nowMs() + 45'000);
        prefs_->closeForTesting();
        // Without open preferences the time is refused; it does not fall back to an offset of zero
        // or to the last one read.
        QVERIFY_THROWS_EXCEPTION(StateError, time_->now());
        prefs_->initialize(other.path());
        QCOMPARE(time_->now().toMillisecondsSinceEpoch(), clock_->nowMs() + 30'000);
    }

    void sameZoneAndOffsetChangeNothingButTheCurrentZone()
    {
        prefs_->setCorrectionTimeZone(QStringLiteral("Europe/Kyiv"));
        prefs_->setCorrectionTimeOffset(120);
        // Both values equal the stored ones, so nothing is logged. The current zone still has to
        // be set, since init left it at UTC and the setters above touched just the preferences.
        time_->setTimeZone(QStringLiteral("Europe/Kyiv"), 120);
        QVERIFY(lines_.isEmpty());
        QCOMPARE(CurrentTimeZone::zone().id(), QByteArray("Europe/Kyiv"));
        QCOMPARE(prefs_->getCorrectionTimeOffset(), qint64(120));
    }

    void setTimeZoneStoresThenMakesCurrent()
    {
        time_->setTimeZone(QStringLiteral("Australia/Sydney"), 3600);
        // The zone is reported before the offset, with one message for each value that changed.
        QCOMPARE(messages(),
            (QStringList { "TimeZone changed: New TimeZone: Australia/Sydney",
                "Time offset changed: New offset: 3600" }));
        QCOMPARE(prefs_->getCorrectionTimeZone(), std::optional<QString>("Australia/Sydney"));
        QCOMPARE(prefs_->getCorrectionTimeOffset(), qint64(3600));
        QCOMPARE(time_->dateTimeNow().timeZone().id(), QByteArray("Australia/Sydney"));
        // 11:30 UTC is 22:30 in Sydney (summer time).
        QCOMPARE(time_->dateTimeNow().time(), QTime(22, 30));
    }

    void absentZoneRemovesTheStoredOneButKeepsTheCurrent()
    {
        time_->setTimeZone(QStringLiteral("Europe/Kyiv"), 0);
        lines_.clear();
        // No zone means that the stored one is forgotten, while the running application keeps the
        // zone it has.
        time_->setTimeZone(std::nullopt, 0);
        QCOMPARE(messages(), QStringList { "TimeZone changed: New TimeZone: null" });
        QVERIFY(!prefs_->getCorrectionTimeZone().has_value());
        QCOMPARE(CurrentTimeZone::zone().id(), QByteArray("Europe/Kyiv"));
    }

    void offsetZeroRemovesTheKey()
    {
        prefs_->setCorrectionTimeOffset(120);
        time_->setTimeZone(std::nullopt, 0);
        // No zone was stored before, so passing none changes nothing there and just the offset is
        // reported.
        QCOMPARE(messages(), QStringList { "Time offset changed: New offset: 0" });
        QCOMPARE(prefs_->getCorrectionTimeOffset(), qint64(0));
    }

    void invalidZoneIsLoggedAndStaysStored()
    {
        time_->setTimeZone(QStringLiteral("Europe/Kyiv"), 0);
        lines_.clear();
        time_->setTimeZone(QStringLiteral("Mars/Olympus"), 0);
        // The first line reports the change, the second the failure: the name is stored before it
        // is tried. The unknown zone therefore remains in the preferences, and the current zone
        // stays as it was.
        QCOMPARE(lines_.size(), 2);
        QVERIFY(lines_[1].startsWith(QStringLiteral("\u274C ")));
        QVERIFY(messages()[1].startsWith("Invalid timezone from server: Mars/Olympus "));
        QCOMPARE(prefs_->getCorrectionTimeZone(), std::optional<QString>("Mars/Olympus"));
        QCOMPARE(CurrentTimeZone::zone().id(), QByteArray("Europe/Kyiv"));
    }

    void daysAgo_data()
    {
        QTest::addColumn<qint64>("nowMs");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<qint64>("expected");
        const qint64 now = utcMs(2025, 3, 5, 10, 30); // 11:30 in Berlin
        // Counts calendar days, not spans of 24 hours: from 11:30 back to 23:00 is 12.5 hours, but
        // the date is one earlier.
        QTest::newRow("yesterday 23:00") << now << in("Europe/Berlin", 2025, 3, 4, 23, 0) << qint64(-1);
        QTest::newRow("tomorrow 00:30") << now << in("Europe/Berlin", 2025, 3, 6, 0, 30) << qint64(1);
        QTest::newRow("today") << now << in("Europe/Berlin", 2025, 3, 5, 23, 59) << qint64(0);
        // An invalid date stands for "no value" in this table; the test turns it into an empty
        // optional, for which the answer is 0.
        QTest::newRow("nothing") << now << QDateTime() << qint64(0);
        // 30 March has 23 hours in Berlin.
        QTest::newRow("across summer time")
            << utcMs(2025, 4, 2, 10, 0) << in("Europe/Berlin", 2025, 3, 26, 8, 0) << qint64(-7);
        QTest::newRow("ahead across summer time")
            << utcMs(2025, 3, 29, 10, 0) << in("Europe/Berlin", 2025, 3, 31, 8, 0) << qint64(2);
    }
    void daysAgo()
    {
        QFETCH(qint64, nowMs);
        QFETCH(QDateTime, value);
        QFETCH(qint64, expected);
        // Must come before the question, because the dates are compared in the current zone and
        // the rows are written for Berlin.
        time_->setTimeZone(QStringLiteral("Europe/Berlin"), 0);
        clock_->setNow(nowMs);
        QCOMPARE(time_->daysAgo(value.isValid() ? std::optional(value) : std::nullopt), expected);
    }

    void weekDayFollowsTheCurrentZone()
    {
        // Saturday 22:00 UTC is already Sunday in Sydney.
        clock_->setNow(utcMs(2025, 3, 1, 22, 0));
        QCOMPARE(time_->getWeekDayName(), QStringLiteral("sat"));
        time_->setTimeZone(QStringLiteral("Australia/Sydney"), 0);
        QCOMPARE(time_->getWeekDayName(), QStringLiteral("sun"));
    }

    void dayStartAndEnd()
    {
        time_->setTimeZone(QStringLiteral("Australia/Sydney"), 0);
        clock_->setNow(utcMs(2025, 3, 1, 22, 0));
        // 22:00 UTC on 1 March is 09:00 on 2 March in Sydney, so start and end belong to the 2nd,
        // not to the UTC date.
        QCOMPARE(time_->nowAtDayStart(), in("Australia/Sydney", 2025, 3, 2, 0, 0));
        QCOMPARE(time_->nowAtDayEnd(), in("Australia/Sydney", 2025, 3, 2, 23, 59, 59));
        // The day ends at its last whole second, not at 23:59:59.999.
        QCOMPARE(time_->nowAtDayEnd().time().msec(), 0);
    }

    void parseToDateTime()
    {
        CurrentTimeZone::setZone(QTimeZone("Europe/Kyiv"));
        // The day comes first, then the month: 05-03 is 5 March, at midnight in the current zone.
        // Text with the year in front is refused.
        QCOMPARE(TimeService::parseToDateTime("05-03-2025"), in("Europe/Kyiv", 2025, 3, 5, 0, 0));
        QVERIFY_THROWS_EXCEPTION(FormatError, TimeService::parseToDateTime("2025-03-05"));
    }

    void familyLocalTime()
    {
        testing::ScopedLocalisations english;
        const QDateTime t = in("UTC", 2025, 3, 5, 15, 5);
        // Kyiv is two hours ahead of UTC in early March, so 15:05 becomes 17:05, shown on the
        // twelve-hour clock.
        QCOMPARE(TimeService::getFamilyLocalTime(t, QStringLiteral("Europe/Kyiv")),
            std::optional<QString>("5:05pm"));
        // A missing zone is an ordinary case and stays silent. An unknown one also gives no text,
        // but leaves one line in the log.
        QVERIFY(!TimeService::getFamilyLocalTime(t, std::nullopt).has_value());
        QVERIFY(lines_.isEmpty());
        QVERIFY(!TimeService::getFamilyLocalTime(t, QStringLiteral("Nowhere/Land")).has_value());
        QCOMPARE(lines_.size(), 1);
        QVERIFY(messages().first().startsWith("Error getting family local time: "));
    }

    void startUpRestoresTheStoredZone()
    {
        prefs_->setCorrectionTimeZone(QStringLiteral("Asia/Tokyo"));
        // Brings back the stored zone without a log line, because nothing changes in the
        // preferences.
        TimeService::restoreCachedTimeZone(*prefs_);
        QCOMPARE(CurrentTimeZone::zone().id(), QByteArray("Asia/Tokyo"));
        QVERIFY(lines_.isEmpty());
    }

    void startUpDropsAnUnknownStoredZone()
    {
        prefs_->setCorrectionTimeZone(QStringLiteral("Mars/Olympus"));
        // Start-up treats an unknown zone differently from a change while running: the stored name
        // is removed with a warning, and the current zone stays UTC.
        TimeService::restoreCachedTimeZone(*prefs_);
        QVERIFY(CurrentTimeZone::isUtc());
        QVERIFY(!prefs_->getCorrectionTimeZone().has_value());
        QCOMPARE(lines_.size(), 1);
        QVERIFY(lines_.first().startsWith(QStringLiteral("\u26A1 ")));
        QVERIFY(messages().first().startsWith(
            "Invalid cached timezone: Mars/Olympus, clearing cache and using default timezone "));
    }

    void systemZoneIsReadForTheRecordOnly()
    {
        // Reading the device's zone is asynchronous, so the test waits for the task. The last
        // check shows that reading it does not make it the current zone.
        const std::optional<QString> id = QCoro::waitFor(SystemTimezoneUtils::read());
        QVERIFY(id.has_value());
        QCOMPARE(*id, QString::fromUtf8(QTimeZone::systemTimeZoneId()));
        QVERIFY(CurrentTimeZone::isUtc());
    }
};

QTEST_GUILESS_MAIN(TestTimeService)
#include "test_time_service.moc"
