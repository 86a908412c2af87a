/*
 * Drives a LogService along its whole path under a fake clock: an entry goes to the console sink,
 * waits in a buffer, is flushed to the preferences under a millisecond key, and is later uploaded
 * in one text file or cleared. The fixture is rebuilt before each test, and the key list under
 * LogService::logKeysKey shows what has been kept. Time moves when a test advances the clock, but
 * a flush may end later than the advance that began it, so several tests also wait for
 * isFlushing() to turn false. Further tests cover journal lines, level names and the JSON form of
 * an entry.
 */
#include "foundation/async_preferences.h"
#include "foundation/format_error.h"
#include "foundation/journal_stream.h"
#include "foundation/json_codec.h"
#include "foundation/log_debug_name.h"
#include "foundation/log_service.h"
#include "foundation/permission_sign_out_hook.h"
#include "foundation/preference_store.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/gate.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

// A whole second on purpose of the sums below: flushes fall on whole seconds, so an entry logged
// at this moment is flushed at exactly start + 10'000, and that number is its key.
constexpr qint64 start = 1'740'823'200'000; // 2025-03-01 10:00 UTC

class RecordingUploader : public LogUploader {
public:
    struct Put {
        QString bucket;
        QString path;
        QByteArray bytes;
        QString contentType;
    };
    QList<Put> puts;
    // Not owned. Null lets an upload finish at once; otherwise the gate must live until the
    // waiting upload has passed it.
    Gate* gate = nullptr;
    Outcome<void> answer = Outcome<void>::success();

    // The arguments are taken by value because the coroutine may be suspended at the gate long
    // after the caller's own copies are gone.
    QCoro::Task<Outcome<void>> putBytes(
        QString bucket, QString path, QByteArray bytes, QString contentType) override
    {
        // Recorded before the wait, so a test can see that an upload has begun while its answer is
        // still held back.
        puts.append({ bucket, path, bytes, contentType });
        if (gate)
            co_await gate->passage();
        co_return answer;
    }
};

class RecordingHook : public PermissionSignOutHook {
public:
    // The reason and the doubleCheck flag of each sign-out, in call order.
    QList<std::pair<QString, bool>> calls;
    QString permissionDeniedMarker() const override
    {
        // The service looks for this full text, brackets included, in a logged message;
        // permissionDeniedStartsTheSignOut shows that the bare word is not enough.
        return QStringLiteral("[cloud_firestore/permission-denied]");
    }
    void signOut(const QString& reason, bool doubleCheck) override { calls.append({ reason, doubleCheck }); }
};

// Lets a plain test slot use a coroutine's result: waitFor runs an event loop until the task is
// done, so other pending work can also proceed during the call. The task is consumed.
template <class T> T await(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

class TestLogService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<AsyncPreferences> prefs_;
    std::unique_ptr<LogService> log_;
    QStringList lines_;

    // A missing list reads the same as an empty one, so a test that must tell them apart looks at
    // store_->keys() instead.
    QStringList index()
    {
        return await(prefs_->getStringList(LogService::logKeysKey)).value_or(QStringList());
    }
    std::optional<QString> stored(const QString& key) { return await(prefs_->getString(key)); }
    // Moves the clock by one full interval, which reaches the flush of anything logged at the
    // current moment. It starts the flush but does not wait for its end.
    void flushByTimer() { clock_->advance(LogService::flushIntervalMs); }

private Q_SLOTS:
    void init()
    {
        // Built from the bottom up: the store needs the directory, the preferences need the store,
        // and the service reaches the preferences through its callback.
        dir_ = std::make_unique<QTemporaryDir>();
        clock_ = std::make_unique<FakeClock>(start);
        store_ = std::make_unique<PreferenceStore>(dir_->path());
        prefs_ = std::make_unique<AsyncPreferences>(*store_);
        // The callback reads prefs_ when it is called, not now, so a test may replace the
        // preferences while the service lives on.
        log_ = std::make_unique<LogService>([this] { return prefs_.get(); });
        lines_.clear();
        // Drops the recorded uploads and also the gate pointer, which one test sets to a local
        // gate that no longer exists when the next test starts.
        uploader_ = {};
        log_->setSink([this](const QString& line) { lines_.append(line); });
    }
    void cleanup()
    {
        // The reverse of init(). The service goes first because its callback uses prefs_, and the
        // directory goes last because closing the store can still write to it.
        log_.reset();
        prefs_.reset();
        store_.reset();
        clock_.reset();
        dir_.reset();
    }

    void consoleSigns_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("level");
        QTest::newRow("debug") << "debug"
                               << ""
                               << "debug";
        QTest::newRow("info") << "info"
                              << ""
                              << "info";
        // The N variants share the level of their plain form: infoN is kept as info and warnN as
        // warn.
        QTest::newRow("infoN") << "infoN"
                               << ""
                               << "info";
        QTest::newRow("warnN") << "warnN" << QStringLiteral("\u26A1 ") << "warn";
        QTest::newRow("error") << "error" << QStringLiteral("\u274C ") << "error";
        QTest::newRow("fatal") << "fatal" << QStringLiteral("\U0001F480 ") << "fatal";
    }
    void consoleSigns()
    {
        QFETCH(QString, operation);
        QFETCH(QString, sign);
        QFETCH(QString, level);
        // The clock has not moved yet, so the console line must carry exactly the date of start.
        const QString date = LogLocalEntity::isoDate(start);
        if (operation == "debug")
            log_->debug("m");
        else if (operation == "info")
            log_->info("m");
        else if (operation == "infoN")
            log_->infoN("m");
        else if (operation == "warnN")
            log_->warnN("m");
        else if (operation == "error")
            log_->error("m");
        else
            log_->fatal("m");
        // The space after the message stays even when no extra info follows it, hence "m " and not
        // "m".
        QCOMPARE(lines_, QStringList { sign + date + " m " });
        flushByTimer();
        // The key is the time of the flush, not of the log call: logged at start, kept under start
        // + 10'000. The sign belongs to the console line, while the kept entry holds the level by
        // name.
        const auto entry = LogLocalEntity::fromJson(stored(QString::number(start + 10'000))->toUtf8());
        QCOMPARE(valueName(entry.logLevel()), level);
    }

    void consoleLineShowsExtraInfo()
    {
        log_->info("Saved", DocumentMap { { "methodName", "update" }, { "count", 3 } });
        // The pairs keep the order in which they were given; sorting would put count before
        // methodName.
        QCOMPARE(lines_.last(), LogLocalEntity::isoDate(start) + " Saved {methodName: update, count: 3}");
        flushByTimer();
        const auto entry = LogLocalEntity::fromJson(stored(QString::number(start + 10'000))->toUtf8());
        // Kept extra values are texts.
        QCOMPARE(entry.extraInfo()->value("count"), DocumentValue("3"));
    }

    // On the journal's stream a line carries its priority for `journalctl -p` and no time.
    void journalLinesCarryThePriorityAndNoTime_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");
        // The number in angle brackets is the syslog priority, where a lower number is more
        // severe: 7 for debug down to 2 for fatal. The sign, where there is one, comes after it,
        // since the priority must open the line to be recognised.
        QTest::newRow("debug") << int(LogLevel::debug) << QStringLiteral("<7>m {a: 1}");
        QTest::newRow("info") << int(LogLevel::info) << QStringLiteral("<6>m {a: 1}");
        QTest::newRow("warn") << int(LogLevel::warn) << QStringLiteral("<4>⚡ m {a: 1}");
        QTest::newRow("error") << int(LogLevel::error) << QStringLiteral("<3>❌ m {a: 1}");
        QTest::newRow("fatal") << int(LogLevel::fatal) << QStringLiteral("<2>💀 m {a: 1}");
    }

    void journalLinesCarryThePriorityAndNoTime()
    {
        QFETCH(int, level);
        QFETCH(QString, line);
        QCOMPARE(JournalStream::logLine(LogLevel(level), "m", DocumentMap { { "a", 1 } }), line);
    }

    void theJournalIsTheStreamItNames_data()
    {
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<bool>("journal");
        // The text has the form device:inode, as systemd sets it in JOURNAL_STREAM. Both numbers
        // have to agree with the stream's own, here 64769 and 123456.
        QTest::newRow("same device and inode") << QByteArray("64769:123456") << true;
        QTest::newRow("another inode (a redirected stderr)") << QByteArray("64769:123457") << false;
        QTest::newRow("another device") << QByteArray("1:123456") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("no colon") << QByteArray("64769123456") << false;
        QTest::newRow("not numbers") << QByteArray("a:b") << false;
        // Exactly two parts are required; a matching beginning such as 64769:123456 does not make
        // up for a third.
        QTest::newRow("three parts") << QByteArray("64769:123456:1") << false;
    }

    void theJournalIsTheStreamItNames()
    {
        QFETCH(QByteArray, named);
        QFETCH(bool, journal);
        QCOMPARE(JournalStream::matches(named, 64769, 123456), journal);
    }

    void oneFlushTenSecondsAfterTheFirstEntry()
    {
        log_->info("a");
        clock_->advance(300);
        log_->info("b");
        clock_->advance(300);
        log_->info("c");
        // 300 + 300 + 9'399 makes 9'999 ms since the first entry, one short of the interval. Had
        // "b" or "c" restarted the wait, the next millisecond would not flush.
        clock_->advance(9'399);
        QCOMPARE(log_->bufferedCount(), 3);
        clock_->advance(1);
        QCOMPARE(log_->bufferedCount(), 0);
        const qint64 t = start + 10'000;
        // Three entries flushed in the same millisecond still need distinct keys, so the later
        // ones count up from the flush time: t, t + 1, t + 2.
        QCOMPARE(
            index(), (QStringList { QString::number(t), QString::number(t + 1), QString::number(t + 2) }));
        QCOMPARE(LogLocalEntity::fromJson(stored(QString::number(t + 2))->toUtf8()).message(),
            QStringLiteral("c"));
        // With the buffer empty no timer is left running; the next entry has to start a new one.
        QCOMPARE(clock_->pendingTimers(), 0);
    }

    void theFlushRidesTheWakeUpOfATimerOnTheWholeSeconds()
    {
        // A shown countdown's 1 s tick, started 300 ms before the entry.
        int ticks = 0;
        const TimerHandle countdown = ClockSource::aligned(1'000, nullptr, [&] { ++ticks; });
        clock_->advance(300);
        log_->info("a");
        // 300 + 9'699 brings the clock to 9'999 ms after start, just before the tenth tick. The
        // entry itself is then 9'699 ms old.
        clock_->advance(9'699);
        QCOMPARE(log_->bufferedCount(), 1);
        // The last whole second within the 10 s, a tick's moment (so in its wake-up): the
        // entry waits no longer than it did for a timer of the flush's own.
        clock_->advance(1);
        QCOMPARE(log_->bufferedCount(), 0);
        QCOMPARE(ticks, 10);
        // The flush came 9.7 s after the entry. A plain ten-second timer would have fired at start
        // + 10'300, in a wake-up of its own.
        QCOMPARE(index(), QStringList { QString::number(start + 10'000) });
    }

    void retentionKeepsOnlyTheLast48Hours()
    {
        // The time at which the flush below will run, worked out beforehand because the age of a
        // key is measured from then.
        const qint64 t = start + 10'000;
        // 48 hours are 172'800'000 ms. A key of exactly that age is still kept, one a millisecond
        // older is dropped, and so is a key that is not a number, such as "abc".
        const QStringList old { "", "abc", QString::number(t - 172'800'001),
            QString::number(t - 172'800'000) };
        for (const QString& key : old)
            QVERIFY(await(prefs_->setString(key, "{}")));
        // Written straight into the preferences, as if earlier runs had left these keys behind.
        QVERIFY(await(prefs_->setStringList(LogService::logKeysKey, old)));
        log_->info("new");
        flushByTimer();
        QCOMPARE(index(), (QStringList { QString::number(t - 172'800'000), QString::number(t) }));
        // Retention must remove the values as well as their keys in the list; a value left without
        // its key could no longer be found by way of the list.
        QVERIFY(!stored("").has_value());
        QVERIFY(!stored("abc").has_value());
        QVERIFY(!stored(QString::number(t - 172'800'001)).has_value());
        QVERIFY(stored(QString::number(t - 172'800'000)).has_value());
    }

    void evaluateLevels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<LogLevel>("level");
        QTest::newRow("warn") << "warn" << LogLevel::warn;
        QTest::newRow("fatal") << "fatal" << LogLevel::fatal;
        // Names are matched by exact case. A name that does not match gives LogLevel::all instead
        // of an error.
        QTest::newRow("upper case") << "WARN" << LogLevel::all;
        QTest::newRow("empty") << "" << LogLevel::all;
    }
    void evaluateLevels()
    {
        QFETCH(QString, name);
        QFETCH(LogLevel, level);
        QCOMPARE(LogLevels::evaluate(name), level);
    }

    void entityForms()
    {
        const LogLocalEntity withExtra("2025-03-01T10:15:02.123", "Upload failed", LogLevel::error,
            DocumentMap { { "methodName", "update" }, { "className", "UserService" } });
        // This form joins the pairs with a bare comma, unlike the console line, which puts a space
        // after it.
        QCOMPARE(withExtra.toString(),
            QStringLiteral("2025-03-01T10:15:02.123 - Type: error - Message: Upload failed - Extra Info: { "
                           "methodName: update,className: UserService }"));
        // An empty map prints like no extra info at all: the "Extra Info" part is left out.
        const LogLocalEntity emptyExtra("2025-03-01T10:15:02.123", "Hi", LogLevel::info, DocumentMap {});
        QCOMPARE(emptyExtra.toString(), QStringLiteral("2025-03-01T10:15:02.123 - Type: info - Message: Hi"));
        // The level is stored as its bare name, "error", not in the "LogLevel.error" style that
        // textForm gives.
        QCOMPARE(withExtra.toJson(),
            QByteArray(R"({"date":"2025-03-01T10:15:02.123","message":"Upload failed","logLevel":"error",)"
                       R"("extraInfo":{"methodName":"update","className":"UserService"}})"));
        QCOMPARE(LogLocalEntity::fromJson(withExtra.toJson()), withExtra);
        const LogLocalEntity noExtra("d", "m", LogLevel::warn, std::nullopt);
        // Absent extra info is written as an explicit null, and reading that null back gives an
        // equal entry.
        QVERIFY(noExtra.toJson().endsWith(R"("extraInfo":null})"));
        QCOMPARE(LogLocalEntity::fromJson(noExtra.toJson()), noExtra);
        QCOMPARE(textForm(LogLevel::warn), QStringLiteral("LogLevel.warn"));
        QCOMPARE(textForm(LogDebugName::appBlocking), QStringLiteral("LogDebugName.appBlocking"));
    }

    void strictEntityReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not json") << QByteArray("{date");
        QTest::newRow("not an object") << QByteArray("[1]");
        QTest::newRow("missing date") << QByteArray(R"({"message":"m","logLevel":"info"})");
        QTest::newRow("message not text") << QByteArray(R"({"date":"d","message":3,"logLevel":"info"})");
        // Null is accepted for extraInfo, but another type such as a list is refused.
        QTest::newRow("extra info a list")
            << QByteArray(R"({"date":"d","message":"m","logLevel":"info","extraInfo":[]})");
    }
    void strictEntityReading()
    {
        QFETCH(QByteArray, json);
        // The exception type matters: bad input has to surface as FormatError, not as an entry
        // with blanks filled in.
        QVERIFY_THROWS_EXCEPTION(FormatError, LogLocalEntity::fromJson(json));
    }

    void uploadWithoutAccountDoesNothing()
    {
        RecordingUploader uploader;
        log_->info("kept in memory");
        // Without an account there is no task to wait for. The call returns before it flushes, so
        // the entry stays in the buffer and the key list stays empty.
        QVERIFY(!log_->uploadLogs(uploader, std::nullopt, "dev", "bucket").has_value());
        QCOMPARE(log_->bufferedCount(), 1);
        QVERIFY(uploader.puts.isEmpty());
        QVERIFY(index().isEmpty());
    }

    void uploadPutsOneTextFile()
    {
        log_->info("first", DocumentMap { { "step", 1 } });
        flushByTimer();
        // Lets the first entry's flush end, so that one entry is in the store and the next is
        // still in the buffer when the upload starts.
        QTRY_VERIFY(!log_->isFlushing());
        log_->warnN("second");
        auto task = log_->uploadLogs(uploader_, QStringLiteral("acc"), "dev", "logs-bucket");
        QVERIFY(task.has_value());
        const LogUpload upload = await(std::move(*task));
        QVERIFY(upload.outcome.ok());
        QCOMPARE(uploader_.puts.size(), 1);
        const auto& put = uploader_.puts.first();
        QCOMPARE(put.bucket, QStringLiteral("logs-bucket"));
        QCOMPARE(put.contentType, QStringLiteral("text/plain"));
        // The file name uses local time. The fake clock has stood still since the upload began, so
        // reading it now gives the same stamp.
        const QString stamp
            = QDateTime::fromMSecsSinceEpoch(clock_->nowMs(), Qt::LocalTime).toString("dd-MM-yyyy_HH-mm-ss");
        QCOMPARE(put.path, "zentavo_logs/acc/dev/" + stamp + ".txt");
        const QStringList text = QString::fromUtf8(put.bytes).split('\n');
        // Both entries are there although no timer ran for the second: the upload flushes the
        // buffer before it reads the store. Lines are joined by a newline with none at the end,
        // which would make a third part here.
        QCOMPARE(text.size(), 2);
        QVERIFY(text[0].endsWith(" - Type: info - Message: first - Extra Info: { step: 1 }"));
        QVERIFY(text[1].endsWith(" - Type: warn - Message: second"));
        // The upload reports the keys it covered, so that a later clearLogs can be limited to
        // them.
        QCOMPARE(upload.keys, index());
    }

    void permissionDeniedStartsTheSignOut_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("signsOut");
        QTest::newRow("marker") << "[cloud_firestore/permission-denied] The caller does not have permission"
                                << true;
        QTest::newRow("word alone") << "got permission-denied from somewhere" << false;
    }
    void permissionDeniedStartsTheSignOut()
    {
        QFETCH(QString, message);
        QFETCH(bool, signsOut);
        // Shared, so that the test can still read the recorded calls after handing the hook to the
        // service.
        auto hook = std::make_shared<RecordingHook>();
        log_->setPermissionSignOutHook(hook);
        log_->error(message);
        if (signsOut)
            QCOMPARE(hook->calls,
                (QList<std::pair<QString, bool>> { { "Permission denied. Login required", true } }));
        else
            QVERIFY(hook->calls.isEmpty());
        // The message itself is logged once in both cases; starting the sign-out adds no console
        // line.
        QCOMPARE(lines_.size(), 1);
    }

    void clearingAnEmptyStore()
    {
        QVERIFY(await(log_->clearLogs()));
        // Clearing must not leave an empty key list behind in a store that had none.
        QVERIFY(store_->keys().isEmpty());
    }

    void clearingRemovesEveryKeptEntry()
    {
        log_->info("a");
        log_->info("b");
        flushByTimer();
        QVERIFY(await(prefs_->setString("language", "en")));
        QVERIFY(await(log_->clearLogs()));
        // The key list goes along with the entries, while a preference that is not part of the log
        // survives.
        QCOMPARE(store_->keys(), QStringList { "language" });
    }

    // An entry flushed while an upload runs was not in the file, so the clear keeps it.
    void entryFlushedDuringUploadSurvivesTheClear()
    {
        log_->info("uploaded");
        // Declared before the task, so it is destroyed after it; a waiting upload refers to this
        // gate.
        Gate gate;
        uploader_.gate = &gate;
        auto task = log_->uploadLogs(uploader_, QStringLiteral("acc"), "dev", "b");
        // Once the put is recorded the content of the file is settled, so whatever is logged from
        // here on cannot be in it.
        QTRY_COMPARE(uploader_.puts.size(), 1);
        log_->info("later");
        flushByTimer();
        // The flush of "later" completes while the upload still waits at the gate, which leaves
        // two keys in the list but one in the file.
        QTRY_COMPARE(index().size(), 2);
        gate.open();
        const LogUpload upload = await(std::move(*task));
        QVERIFY(upload.outcome.ok());
        QCOMPARE(upload.keys.size(), 1);
        // Passing the uploaded keys spares "later". A clear without keys would have removed it
        // before it was ever uploaded.
        QVERIFY(await(log_->clearLogs(upload.keys)));
        const QStringList left = index();
        QCOMPARE(left.size(), 1);
        QCOMPARE(LogLocalEntity::fromJson(stored(left.first())->toUtf8()).message(), QStringLiteral("later"));
        QVERIFY(!stored(upload.keys.first()).has_value());
    }

    void malformedEntryIsSkippedAndCounted()
    {
        log_->info("good");
        flushByTimer();
        QStringList keys = index();
        QVERIFY(await(prefs_->setString("1740823300000", "not json")));
        // Valid JSON, but without the message that an entry must have, so it counts as malformed
        // too.
        QVERIFY(await(prefs_->setString("1740823300001", R"({"date":"d","logLevel":"info"})")));
        keys << "1740823300000"
             << "1740823300001"
             << "1740823300002"; // the last has no value
        QVERIFY(await(prefs_->setStringList(LogService::logKeysKey, keys)));
        const LogUpload upload
            = await(std::move(*log_->uploadLogs(uploader_, QStringLiteral("acc"), "dev", "b")));
        QVERIFY(upload.outcome.ok());
        const QStringList text = QString::fromUtf8(uploader_.puts.first().bytes).split('\n');
        QCOMPARE(text.size(), 2);
        QVERIFY(text[0].endsWith("Message: good"));
        // Two, not three: the key without a value is passed over and not counted. The note takes
        // the place of the bad entries as the last line of the file.
        QCOMPARE(text[1], QStringLiteral("2 malformed log entries were skipped"));
        // All four keys are reported, the unreadable ones included, so a clear after the upload
        // removes those as well and they do not come back in the next file.
        QCOMPARE(upload.keys, keys);
    }

    void clockStepBackGivesNewKeys()
    {
        log_->info("a");
        log_->info("b");
        flushByTimer();
        QTRY_VERIFY(!log_->isFlushing());
        const QStringList first = index();
        // One hour back. Keys taken from the clock alone would now be lower than those already in
        // the list.
        clock_->setNow(clock_->nowMs() - 3'600'000);
        log_->info("c");
        flushByTimer();
        const QStringList all = index();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.mid(0, 2), first);
        // The new key continues from the highest one instead: the first two are t and t + 1, so
        // "c" gets t + 2. This keeps keys unique and the list in logging order.
        QCOMPARE(all[2].toLongLong(), first[1].toLongLong() + 1);
        QCOMPARE(LogLocalEntity::fromJson(stored(first[1])->toUtf8()).message(), QStringLiteral("b"));
    }

    void failingStoreKeepsEntriesForTheNextFlush()
    {
        log_->info("a");
        store_->setFailWritesForTesting(true);
        flushByTimer();
        QTRY_VERIFY(!log_->isFlushing());
        // The entry is back in the buffer after the failed write. The count is one, not two, so
        // the failure notice went to the console without becoming an entry itself, which would
        // otherwise add another on each failed flush.
        QCOMPARE(log_->bufferedCount(), 1);
        QVERIFY(index().isEmpty());
        QVERIFY(lines_.last().startsWith("Log flush failed"));
        // A retry is already scheduled; it does not depend on a further log call.
        QCOMPARE(clock_->pendingTimers(), 1);
        store_->setFailWritesForTesting(false);
        flushByTimer();
        QTRY_VERIFY(!log_->isFlushing());
        QCOMPARE(log_->bufferedCount(), 0);
        QCOMPARE(index().size(), 1);
        QCOMPARE(LogLocalEntity::fromJson(stored(index().first())->toUtf8()).message(), QStringLiteral("a"));
        // Waits until the store has written its file, since the second store below reads from disk
        // and not from the first one's memory.
        QVERIFY(await(store_->flushed()));
        // What reached the file is what a new start reads.
        PreferenceStore reopened(dir_->path());
        QVERIFY(reopened.contains(index().first()));
    }

    void quittingFlushes()
    {
        log_->fatal("Forced exit: watchdog");
        // Raises the signal by name without ending the application, so the remaining tests can
        // still run. The clock is not advanced, which leaves the signal as the sole cause of the
        // flush.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
        QCOMPARE(log_->bufferedCount(), 0);
        QCOMPARE(index().size(), 1);
        // Closing the store writes what is pending.
        prefs_.reset();
        // Closed after the preferences that were built on it.
        store_.reset();
        PreferenceStore reopened(dir_->path());
        QVERIFY(reopened.contains(LogService::logKeysKey));
        // The service is still alive and its callback returns null until prefs_ is set again, so
        // both objects are restored before cleanup() takes the fixture down.
        store_ = std::make_unique<PreferenceStore>(dir_->path());
        prefs_ = std::make_unique<AsyncPreferences>(*store_);
    }

private:
    // A member and not a local, because a suspended upload reads its answer from this object when
    // it resumes. init() resets it between tests.
    RecordingUploader uploader_;
};

QTEST_GUILESS_MAIN(TestLogService)
#include "test_log_service.moc"
