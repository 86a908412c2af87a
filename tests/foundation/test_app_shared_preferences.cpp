/*
 * Exercises the settings object against a real JSON file in a temporary directory, looking both at
 * what its accessors return and at what reaches the disk. Before each test or data row a new
 * directory is made, and the tests then build the object on it, most of them through one shared
 * helper. Setters that give a task are waited for before the file is read; for plain setters the
 * tests wait for a flush, a signal, a later write or the object's destruction. Calling the helper
 * again stands for an app restart, since the new object has just the file to go by. The
 * environment map, the digest iteration count and the message handler are process-wide, so they
 * are put back after use.
 */
#include "foundation/app_shared_keys.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/argument_error.h"
#include "foundation/async_preferences.h"
#include "foundation/cached_preferences.h"
#include "foundation/custom_header_dismissed_type.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/preference_store.h"
#include "foundation/slow_digest.h"
#include "foundation/state_error.h"
#include "foundation/type_error.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <QCoro/QCoroTask>

#include <memory>

using namespace zentavo;

namespace {

// A file that cannot be opened gives the same empty bytes as a file of size zero, so tests that
// care about the difference ask QFile::exists instead.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces the whole content. The QFile closes on return, which flushes it, so a store opened next
// sees all the bytes. QVERIFY leaves just this helper when it fails: the failure is recorded, but
// the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Takes the name from the store itself, so that the tests and the store work on the same file.
QString prefsFile(const QTemporaryDir& dir)
{
    return dir.filePath(PreferenceStore::fileName());
}

// Shows what is on disk at this moment, not what the cache holds. Wait for the write in question
// first, or the map may lack it.
DocumentMap fileMap(const QTemporaryDir& dir)
{
    return JsonCodec::parse(readFile(prefsFile(dir))).toMap();
}

// The texts passed in end in Z and so give UTC times, which keeps the one-hour checks free of the
// machine's time zone. The milliseconds matter, as some checks differ by just one.
QDateTime at(const char* isoUtc)
{
    return QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODateWithMs);
}

// Collects Qt messages, to show that nothing is logged.
QStringList g_messages;
// A Qt message handler is a plain function pointer and cannot carry a capture, hence the global
// list. While it is installed, messages go to the list and are not printed.
void collectMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}

// Awaits a task that should fail and gives its exception (QCoro::waitFor would wait forever
// on a failed task).
template <class T> std::exception_ptr failureOf(QCoro::Task<T> task)
{
    // Stays null if the task succeeds. Passing a null pointer to std::rethrow_exception is
    // undefined, so use the result that way just for a task that is sure to fail.
    std::exception_ptr failure;
    bool done = false;
    // The coroutine reaches the locals through the closure object, not through copies in its own
    // frame. The closure therefore needs a name and must live until the coroutine ends; calling a
    // temporary lambda here would leave dangling captures after the first suspension.
    auto run = [&]() -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    };
    auto running = run();
    // Runs the event loop until the coroutine has set the flag, so the captured locals cannot go
    // out of scope under it. A task that finishes without suspending has set the flag already, and
    // the loop is skipped.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return failure;
}

const QString kEmail = QStringLiteral("parent@example.com");
// The key that holds all forgot-PIN records together: a JSON text that maps each email address to
// the text of its record.
const QString kBook = QStringLiteral("forgot_pin_email_sent_times");

} // namespace

class TestAppSharedPreferences : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Declared after the directory, so it is destroyed first and the directory still exists when
    // the preferences go away.
    std::unique_ptr<AppSharedPreferences> prefs_;

    // Builds a new object on the current directory. The assignment destroys the previous object
    // before initialize reads the file, so references from an earlier call dangle from then on.
    AppSharedPreferences& open()
    {
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_->path());
        return *prefs_;
    }

private Q_SLOTS:
    // Qt Test calls this once before the first test, so the count is in force for the whole run,
    // and cleanupTestCase undoes it at the end.
    void initTestCase() { SlowDigest::setIterations(1000); }
    void cleanupTestCase()
    {
        SlowDigest::setIterations(0);
        // Let the digest worker's thread end, and OpenSSL free its per-thread state, before
        // the leak check at exit.
        QThreadPool::globalInstance()->waitForDone();
    }
    // Runs before each test and each data row, so no row sees a file left by another. No
    // preferences object is open on the old directory at this point, because cleanup has already
    // dropped it.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        prefs_.reset();
    }
    // Runs after a failed test too. The environment override is static and outlives the object, so
    // without the reset one test's build type would show up in the next test.
    void cleanup()
    {
        prefs_.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    // The file is changed behind the open store, and the second call names another directory.
    // Equal addresses show that the same cache is handed out, and the absent user id shows that
    // the first directory was not read again.
    void initializeTwiceOpensOnce()
    {
        AppSharedPreferences prefs;
        CachedPreferences& first = prefs.initialize(dir_->path());
        writeFile(prefsFile(*dir_), "{\"user_id\": \"from-disk\"}");
        QTemporaryDir other;
        CachedPreferences& second = prefs.initialize(other.path());
        QCOMPARE(&first, &second);
        QCOMPARE(prefs.getUserId(), std::nullopt);
    }

    // Both a getter and a setter are tried, as each must throw at the call itself and not quietly
    // use an empty store.
    void useBeforeInitializeIsRefused()
    {
        AppSharedPreferences prefs;
        QVERIFY(!prefs.isInitialized());
        QVERIFY_THROWS_EXCEPTION(StateError, prefs.getUserId());
        QVERIFY_THROWS_EXCEPTION(StateError, prefs.setCorrectionTimeOffset(3));
    }

    // Four ways to be unreadable: bytes that are not JSON, JSON cut off inside a pair, valid JSON
    // whose top level is a list and not a map, and a file that exists with no bytes in it.
    void unreadableFileIsDeletedAndTheStoreOpensEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("garbage") << QByteArray("\x01\x02garbage");
        QTest::newRow("truncated") << QByteArray("{\"user_id\": \"u1\", \"language\": ");
        QTest::newRow("array") << QByteArray("[\"user_id\"]");
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableFileIsDeletedAndTheStoreOpensEmpty()
    {
        QFETCH(QByteArray, content);
        writeFile(prefsFile(*dir_), content);
        g_messages.clear();
        // The handler covers just the opening, and the old one is put back before the first check.
        // A failing check returns from the test at once and would otherwise leave the collector
        // installed for later tests.
        const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
        AppSharedPreferences& prefs = open();
        qInstallMessageHandler(previous);
        QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join(u'\n')));
        // The file must be gone, not replaced by an empty map; the first later write creates it
        // anew.
        QVERIFY(!QFile::exists(prefsFile(*dir_)));
        QCOMPARE(prefs.getUserId(), std::nullopt);
        QVERIFY(!prefs.hasLanguageSaved());

        // The store works normally afterwards.
        QVERIFY(QCoro::waitFor(prefs.setUserId(QStringLiteral("u2"))));
        // Reads the file with no further wait: when a setter's task gives true, the value must
        // already be on disk.
        QCOMPARE(fileMap(*dir_).value(QStringLiteral("user_id")), DocumentValue("u2"));
    }

    void valuesSurviveARestart()
    {
        AppSharedPreferences& prefs = open();
        QVERIFY(QCoro::waitFor(prefs.setAccountId(QStringLiteral("acc"))));
        // This write and the next three are not waited for, so all of them must have reached the
        // file by the time the reset below returns.
        prefs.setCorrectionTimeOffset(-30);
        prefs.setLastLockTimeStamp(1700000000123);
        prefs.setWebSessionExpTime(QDateTime::fromMSecsSinceEpoch(1800000000000, Qt::UTC));
        prefs.cachedPrefs().setBool(keyText(CustomHeaderDismissedType::SESSIONS_HEADER), true);
        prefs_.reset();

        AppSharedPreferences& again = open();
        QCOMPARE(again.getAccountId(), std::optional<QString>(QStringLiteral("acc")));
        QCOMPARE(again.getCorrectionTimeOffset(), qint64(-30));
        QCOMPARE(again.getLastLockTimeStamp(), std::optional<qint64>(1700000000123));
        // Set as a date and time but read back as milliseconds since the epoch, so the number must
        // be the one the date was built from.
        QCOMPARE(again.getWebSessionExpTime(), std::optional<qint64>(1800000000000));
        // Written through the enum and read through the literal text, which pins the spelling on
        // disk. A changed spelling would lose the values users have already stored.
        QCOMPARE(again.cachedPrefs().getBool(QStringLiteral("sessions_header_dismiss_key")),
            std::optional<bool>(true));
    }

    void offListKeyIsRefusedByName()
    {
        AppSharedPreferences& prefs = open();
        // Uses try and catch because the message is checked as well: it must name the refused key.
        // The read below is refused too, so an off-list key does not pass for one that is simply
        // not set.
        try {
            prefs.cachedPrefs().setString(QStringLiteral("flutter.log_1"), QStringLiteral("x"));
            QFAIL("an off-list key was accepted");
        } catch (const ArgumentError& error) {
            QVERIFY(error.message().contains(QStringLiteral("flutter.log_1")));
        }
        QVERIFY_THROWS_EXCEPTION(
            ArgumentError, prefs.cachedPrefs().getString(QStringLiteral("flutter.log_1")));
        QVERIFY(!prefs.cachedPrefs().containsKey(QStringLiteral("heartbeat_key"))); // reserved, allowed
    }

    void allowListHoldsEveryKeyAndTheTenHeaders()
    {
        const QSet<QString> allowed = AppSharedPreferences::allowList();
        // 34 shared keys plus 10 headers make 44. A set drops duplicates, so two keys with the
        // same text among those 44 would give 43. Adding a key or a header means changing the
        // number here.
        QCOMPARE(allowed.size(), 34 + 10);
        QVERIFY(allowed.contains(QStringLiteral("webblock_manifest_cache")));
        QVERIFY(allowed.contains(QStringLiteral("sign_in_revoked")));
        QVERIFY(allowed.contains(QStringLiteral("app_categories_header_dismiss_key")));
        QVERIFY(allowed.contains(QStringLiteral("actions_header_dismiss_key")));
        // The two text forms differ: textForm gives the enumerator's name with its prefix, while
        // keyText gives the key used in the file, which need not follow the enumerator's spelling.
        QCOMPARE(textForm(AppSharedKeys::ONBOARD_DATA), QStringLiteral("_AppSharedKeys.ONBOARD_DATA"));
        QCOMPARE(keyText(AppSharedKeys::ZT_SESSION_EXP_DATE), QStringLiteral("ztSessionExpDate"));
    }

    // Each row pairs a name that picks a branch in the test with the key that branch should write.
    // A name that matches no branch sets nothing, and the row then fails at the first containsKey
    // check.
    void nothingRemovesTheKey_data()
    {
        QTest::addColumn<QString>("accessor");
        QTest::addColumn<QString>("key");
        QTest::newRow("correction offset 0") << "offset"
                                             << "correction_time_offset";
        QTest::newRow("correction zone") << "zone"
                                         << "correction_time_zone";
        QTest::newRow("post-login route") << "route"
                                          << "post_login_route";
        QTest::newRow("pin wrong attempt") << "pinAttempt"
                                           << "pin_wrong_attempt";
        QTest::newRow("map tile session") << "mapTile"
                                          << "google_map_tile_session_key";
        QTest::newRow("logged account id") << "loggedAccountId"
                                           << "logged_account_id";
        QTest::newRow("account id") << "accountId"
                                    << "account_id";
        QTest::newRow("user id") << "userId"
                                 << "user_id";
        QTest::newRow("avatar id") << "avatarId"
                                   << "avatar_id";
        QTest::newRow("profile id") << "profileId"
                                    << "profile_id";
        QTest::newRow("device id") << "deviceId"
                                   << "device_id";
    }
    void nothingRemovesTheKey()
    {
        QFETCH(QString, accessor);
        QFETCH(QString, key);
        AppSharedPreferences& p = open();
        // Calls the chosen setter with a value or with its form of nothing. For most that is
        // nullopt; for the offset it is 0, so 5 stores the key and 0 takes it away. A failed
        // QVERIFY in here leaves just the lambda, not the test.
        const auto apply = [&](bool present) {
            const std::optional<QString> text
                = present ? std::optional<QString>(QStringLiteral("v")) : std::nullopt;
            const std::optional<DocumentMap> map
                = present ? std::optional<DocumentMap>(DocumentMap { { "time", "x" } }) : std::nullopt;
            if (accessor == QLatin1String("offset"))
                p.setCorrectionTimeOffset(present ? 5 : 0);
            else if (accessor == QLatin1String("zone"))
                p.setCorrectionTimeZone(text);
            else if (accessor == QLatin1String("route"))
                p.setPostLoginRoute(text);
            else if (accessor == QLatin1String("pinAttempt"))
                p.setPinWrongAttemptTime(map);
            else if (accessor == QLatin1String("mapTile"))
                p.setGoogleMapTileSession(map);
            else if (accessor == QLatin1String("loggedAccountId"))
                QVERIFY(QCoro::waitFor(p.setLoggedAccountId(text)));
            else if (accessor == QLatin1String("accountId"))
                QVERIFY(QCoro::waitFor(p.setAccountId(text)));
            else if (accessor == QLatin1String("userId"))
                QVERIFY(QCoro::waitFor(p.setUserId(text)));
            else if (accessor == QLatin1String("avatarId"))
                QVERIFY(QCoro::waitFor(p.setAvatarId(text)));
            else if (accessor == QLatin1String("profileId"))
                QVERIFY(QCoro::waitFor(p.setProfileId(text)));
            else if (accessor == QLatin1String("deviceId"))
                QVERIFY(QCoro::waitFor(p.setDeviceId(text)));
        };
        apply(true);
        // The cache is asked straight after the call, with no wait for the disk, because a setter
        // has to change it at once.
        QVERIFY(p.cachedPrefs().containsKey(key));
        apply(false);
        QVERIFY(!p.cachedPrefs().containsKey(key));
        // The setters for the offset, zone, route, PIN attempt and map tile session are called
        // without a task to wait for, so the flush is what makes the file ready to read. The key
        // itself must be gone, not stored with a null value.
        QVERIFY(QCoro::waitFor(p.cachedPrefs().flushed()));
        QVERIFY(!fileMap(*dir_).contains(key));
    }

    void defaultsWhenAbsent()
    {
        // No file exists yet, so each getter falls back. The finish step starts at 1 while the
        // counters start at 0, and values with no sensible default give nullopt.
        AppSharedPreferences& p = open();
        QCOMPARE(p.getOnboardingFinishStep(), qint64(1));
        QCOMPARE(p.getStartupFailedCount(), qint64(0));
        QCOMPARE(p.getCorrectionTimeOffset(), qint64(0));
        QCOMPARE(p.getHasManuallyNavigatedToDashboard(), false);
        QCOMPARE(p.isAutomationEnabled(), false);
        QCOMPARE(p.hasLanguageSaved(), false);
        QCOMPARE(p.getLastLockTimeStamp(), std::nullopt);
        QCOMPARE(p.getPinWrongAttemptTime(), std::nullopt);
        QCOMPARE(p.getBreadcrumbAnchor(), std::nullopt);
        QCOMPARE(QCoro::waitFor(p.getOnboard()), std::nullopt);
        QCOMPARE(QCoro::waitFor(p.getWebBlockManifest()), std::nullopt);
    }

    void storedValuesReplaceTheDefaults()
    {
        AppSharedPreferences& p = open();
        QVERIFY(QCoro::waitFor(p.setStartupFailedCount(2)));
        QVERIFY(QCoro::waitFor(p.setHasManuallyNavigatedToDashboard(true)));
        QVERIFY(QCoro::waitFor(p.setFromMobileHandoff()));
        QVERIFY(QCoro::waitFor(p.setLocalisationCachedVersion(QStringLiteral("1.0.0 + 1"))));
        // Stored straight through the cache under the enum's key, to show that the getters read
        // the same entries. For the language, just having a value is enough.
        p.cachedPrefs().setInt(keyText(AppSharedKeys::ONBOARDING_FINISH_STEP), 3);
        p.cachedPrefs().setString(keyText(AppSharedKeys::LANGUAGE), QStringLiteral("de"));
        QCOMPARE(p.getStartupFailedCount(), qint64(2));
        QCOMPARE(p.getHasManuallyNavigatedToDashboard(), true);
        QCOMPARE(p.getOnboardingFinishStep(), qint64(3));
        QVERIFY(p.hasLanguageSaved());
        QCOMPARE(p.getLocalisationCachedVersion(), std::optional<QString>(QStringLiteral("1.0.0 + 1")));
        // Clearing removes the stored 3, so the getter returns to its default of 1 and not to 0.
        QVERIFY(QCoro::waitFor(p.clearOnboardingFinishStep()));
        QCOMPARE(p.getOnboardingFinishStep(), qint64(1));
        QCOMPARE(fileMap(*dir_).value(QStringLiteral("from_mobile_handoff")), DocumentValue(true));
    }

    void onboardingRecordIsKeptAsItsJson()
    {
        AppSharedPreferences& p = open();
        // Mixes a number, a list and a bool, so that a type lost on the way through text would
        // show.
        const DocumentMap record { { "step", 2 }, { "children", DocumentList { "a" } }, { "done", false } };
        QVERIFY(QCoro::waitFor(p.setOnboard(record)));
        // The file holds the record as one JSON text value, not as a nested map, so reading it
        // back takes a second parse.
        QVERIFY(fileMap(*dir_).value(QStringLiteral("onboard_key_new")).isText());
        const std::optional<DocumentMap> back = QCoro::waitFor(p.getOnboard());
        QVERIFY(back && back->identical(record));
        QCoro::waitFor(p.cleanOnboard());
        QCOMPARE(QCoro::waitFor(p.getOnboard()), std::nullopt);
    }

    // Each value is a JSON string with its quotes, so the file around it stays valid and just the
    // inner text is at fault. "{time" cannot be parsed and is a format error; "[1, 2]" and "7"
    // parse, but not to a map, and are type errors.
    void recordsThatAreNotJsonMapsFail_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("formatError");
        QTest::newRow("not json") << QByteArray("\"{time\"") << true;
        QTest::newRow("json list") << QByteArray("\"[1, 2]\"") << false;
        QTest::newRow("json number") << QByteArray("\"7\"") << false;
    }
    void recordsThatAreNotJsonMapsFail()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, formatError);
        // Puts the same bad text under three keys, so one row covers three getters.
        writeFile(prefsFile(*dir_),
            "{\"pin_wrong_attempt\": " + stored + ", \"onboard_key_new\": " + stored
                + ", \"account_claims_key\": " + stored + "}");
        AppSharedPreferences& p = open();
        if (formatError) {
            QVERIFY_THROWS_EXCEPTION(FormatError, p.getPinWrongAttemptTime());
            // This getter gives a task, so its exception sits in the task and has to be awaited
            // and rethrown. The two getters around it throw at the call.
            QVERIFY_THROWS_EXCEPTION(FormatError, std::rethrow_exception(failureOf(p.getOnboard())));
            QVERIFY_THROWS_EXCEPTION(FormatError, p.getLastUserClaims(QStringLiteral("u")));
        } else {
            QVERIFY_THROWS_EXCEPTION(TypeError, p.getPinWrongAttemptTime());
            QVERIFY_THROWS_EXCEPTION(TypeError, std::rethrow_exception(failureOf(p.getOnboard())));
            QVERIFY_THROWS_EXCEPTION(TypeError, p.getLastUserClaims(QStringLiteral("u")));
        }
    }

    void claimsOfASecondUserDropTheFirst()
    {
        AppSharedPreferences& p = open();
        const DocumentMap first { { "role", "parent" }, { "exp", 10 } };
        QVERIFY(QCoro::waitFor(p.setLastUserClaims(QStringLiteral("u1"), first)));
        QVERIFY(p.getLastUserClaims(QStringLiteral("u1"))->identical(first));
        QVERIFY(
            QCoro::waitFor(p.setLastUserClaims(QStringLiteral("u2"), DocumentMap { { "role", "child" } })));
        // There is room for one user's claims at a time. Storing u2 replaces u1, and asking for u1
        // gives nothing rather than the claims of u2.
        QCOMPARE(p.getLastUserClaims(QStringLiteral("u1")), std::nullopt);
        QCOMPARE(p.getLastUserClaims(QStringLiteral("u2")),
            std::optional<DocumentMap>(DocumentMap { { "role", "child" } }));
        QVERIFY(QCoro::waitFor(p.removeUserClaims()));
        QCOMPARE(p.getLastUserClaims(QStringLiteral("u2")), std::nullopt);
    }

    void interleavedCachedAndAsynchronousWritesKeepBoth()
    {
        AppSharedPreferences& p = open();
        AsyncPreferences& async = p.asyncPrefs();
        // The four writes start one after the other without a wait between them, alternating
        // between the cached and the asynchronous side. Both sides share one file, so a side that
        // saved from its own outdated copy would wipe out the other's keys.
        auto userWrite = p.setUserId(QStringLiteral("u1"));
        auto logWrite = async.setString(QStringLiteral("log_1700000000000"), QStringLiteral("entry"));
        p.setCorrectionTimeOffset(12);
        auto keysWrite = async.setStringList(QStringLiteral("log_keys"), { QStringLiteral("1700000000000") });
        QVERIFY(QCoro::waitFor(std::move(userWrite)));
        QVERIFY(QCoro::waitFor(std::move(logWrite)));
        QVERIFY(QCoro::waitFor(std::move(keysWrite)));
        // The offset setter gave no task to wait for. This write starts after it and is finished
        // before the file is read, by which time the offset must be there too.
        QVERIFY(QCoro::waitFor(p.setWebBlockManifest(QStringLiteral("{\"hash\":\"abc\"}"))));

        const DocumentMap onDisk = fileMap(*dir_);
        QCOMPARE(onDisk.value(QStringLiteral("user_id")), DocumentValue("u1"));
        QCOMPARE(onDisk.value(QStringLiteral("correction_time_offset")), DocumentValue(12));
        QCOMPARE(onDisk.value(QStringLiteral("log_1700000000000")), DocumentValue("entry"));
        QCOMPARE(onDisk.value(QStringLiteral("log_keys")), DocumentValue(DocumentList { "1700000000000" }));
        QCOMPARE(
            onDisk.value(QStringLiteral("webblock_manifest_cache")), DocumentValue("{\"hash\":\"abc\"}"));

        prefs_.reset();
        AppSharedPreferences& again = open();
        QCOMPARE(QCoro::waitFor(again.asyncPrefs().getString(QStringLiteral("log_1700000000000"))),
            std::optional<QString>(QStringLiteral("entry")));
        QCOMPARE(again.getUserId(), std::optional<QString>(QStringLiteral("u1")));
    }

    void reservedAndForeignKeysSurvive()
    {
        // Two keys that the write below does not touch: heartbeat_key is on the allow list, while
        // log_1 belongs to the asynchronous side. Saving the device id must carry both over.
        writeFile(
            prefsFile(*dir_), "{\"heartbeat_key\": \"kept\", \"log_1\": \"entry\", \"user_id\": \"u\"}");
        AppSharedPreferences& p = open();
        QVERIFY(QCoro::waitFor(p.setDeviceId(QStringLiteral("d"))));
        const DocumentMap onDisk = fileMap(*dir_);
        QCOMPARE(onDisk.value(QStringLiteral("heartbeat_key")), DocumentValue("kept"));
        QCOMPARE(onDisk.value(QStringLiteral("log_1")), DocumentValue("entry"));
        QCOMPARE(p.cachedPrefs().getString(QStringLiteral("heartbeat_key")),
            std::optional<QString>(QStringLiteral("kept")));
    }

    void automationClearKeepsTheFlagAndForeignKeys_data()
    {
        QTest::addColumn<bool>("flag");
        // A stored false is not the same as an absent key: the second row makes sure that clearing
        // keeps the entry even when the flag is off.
        QTest::newRow("flag set") << true;
        QTest::newRow("flag clear") << false;
    }
    void automationClearKeepsTheFlagAndForeignKeys()
    {
        QFETCH(bool, flag);
        AppSharedPreferences& p = open();
        QVERIFY(QCoro::waitFor(p.setAutomation(flag)));
        QVERIFY(QCoro::waitFor(p.setUserId(QStringLiteral("u"))));
        p.cachedPrefs().setBool(QStringLiteral("devices_header_dismiss_key"), true);
        p.cachedPrefs().setString(QStringLiteral("screen_lock_key"), QStringLiteral("reserved"));
        QVERIFY(QCoro::waitFor(p.setWebBlockManifest(QStringLiteral("manifest"))));
        QVERIFY(QCoro::waitFor(p.asyncPrefs().setString(QStringLiteral("log_1"), QStringLiteral("entry"))));

        QVERIFY(QCoro::waitFor(p.automationClear()));
        QCOMPARE(p.isAutomationEnabled(), flag);
        const DocumentMap onDisk = fileMap(*dir_);
        // The order counts in this comparison. The flag was stored before log_1 but is expected
        // after it, as an entry that was removed and then written again would be.
        QCOMPARE(onDisk.keys(),
            (QStringList { QStringLiteral("log_1"), QStringLiteral("automation_enabled_key") }));
        QCOMPARE(onDisk.value(QStringLiteral("automation_enabled_key")), DocumentValue(flag));
        QCOMPARE(QCoro::waitFor(p.getWebBlockManifest()), std::nullopt);
    }

    void failedWritesAreReported()
    {
        AppSharedPreferences& p = open();
        QVERIFY(QCoro::waitFor(p.setUserId(QStringLiteral("old"))));
        QSignalSpy failures(&p, &AppSharedPreferences::writeFailed);
        p.setFailWritesForTesting(true);
        // The task reports the failure as false and does not throw.
        QVERIFY(!QCoro::waitFor(p.setUserId(QStringLiteral("new"))));
        p.setCorrectionTimeZone(QStringLiteral("Europe/Kyiv"));
        // The zone setter gives no task, so the signal is its one report. The macro runs the event
        // loop until both failures, user id and zone, have come in.
        QTRY_COMPARE(failures.size(), 2);
        QCOMPARE(fileMap(*dir_).value(QStringLiteral("user_id")), DocumentValue("old"));
        // A failed write is not rolled back in the cache: the getter gives "new" while the file
        // still has "old", so the two differ until a later write succeeds.
        QCOMPARE(p.getUserId(), std::optional<QString>(QStringLiteral("new")));
        p.setFailWritesForTesting(false);
    }

    void appVersionJoinsVersionAndBuild()
    {
        // The constructor takes a function that supplies the package details. With none to be had,
        // version and build are both empty and just the joining " + " is left, before and after
        // initialize.
        AppSharedPreferences without([] { return std::optional<PackageInfo>(); });
        QCOMPARE(without.appVersion(), QStringLiteral(" + "));
        without.initialize(dir_->path());
        QCOMPARE(without.appVersion(), QStringLiteral(" + "));

        int reads = 0;
        AppSharedPreferences with([&] {
            ++reads;
            return std::optional<PackageInfo>(PackageInfo { QStringLiteral("2.3.4"), QStringLiteral("56") });
        });
        QCOMPARE(with.appVersion(), QStringLiteral(" + ")); // read during initialize
        with.initialize(dir_->path());
        with.initialize(dir_->path());
        QCOMPARE(with.appVersion(), QStringLiteral("2.3.4 + 56"));
        // Initialize ran twice, yet the function was called once: the details are kept from the
        // first opening.
        QCOMPARE(reads, 1);
    }

    void environmentComesFromTheSettingsMap()
    {
        AppSharedPreferences::setEnvForTesting(DocumentMap {
            { "buildType", "prod" },
            { "baseUrl", "https://app.example" },
            { "googleClientID", "client" },
            { "ztTranslateApiKey", "translate" },
            { "googleMapsTileApiKey", "tiles" },
            { "firebase", DocumentMap { { "storageBucketLogs", "logs-bucket" } } },
        });
        QVERIFY(AppSharedPreferences::isProd());
        QVERIFY(!AppSharedPreferences::isStaging());
        QVERIFY(!AppSharedPreferences::isLocalDev());
        QVERIFY(AppSharedPreferences::isProdOrStage());
        QCOMPARE(AppSharedPreferences::buildType(), QStringLiteral("prod"));
        QCOMPARE(AppSharedPreferences::baseUrl(), QStringLiteral("https://app.example"));
        QCOMPARE(AppSharedPreferences::googleClientID(), QStringLiteral("client"));
        QCOMPARE(AppSharedPreferences::ztTranslateApiKey(), QStringLiteral("translate"));
        QCOMPARE(AppSharedPreferences::googleMapsTileApiKey(), QStringLiteral("tiles"));
        // This key is missing from the map above and gives an empty string. A missing base URL or
        // log bucket throws a TypeError instead, as the next block shows.
        QCOMPARE(AppSharedPreferences::googleGeocodingApiKey(), QString());
        QCOMPARE(AppSharedPreferences::storageBucketLogs(), QStringLiteral("logs-bucket"));

        // Replaces the whole map and does not merge with the previous one, which is why the base
        // URL is missing now.
        AppSharedPreferences::setEnvForTesting(DocumentMap { { "buildType", "stage" } });
        QVERIFY(!AppSharedPreferences::isProd());
        QVERIFY(AppSharedPreferences::isStaging());
        QVERIFY(AppSharedPreferences::isProdOrStage());
        QVERIFY_THROWS_EXCEPTION(TypeError, AppSharedPreferences::baseUrl());
        QVERIFY_THROWS_EXCEPTION(TypeError, AppSharedPreferences::storageBucketLogs());

        AppSharedPreferences::setEnvForTesting(DocumentMap { { "buildType", "local" } });
        QVERIFY(AppSharedPreferences::isLocalDev());
        QVERIFY(!AppSharedPreferences::isProdOrStage());
    }

    void compiledSettingsMapIsRead()
    {
        AppSharedPreferences::setEnvForTesting(std::nullopt);
        QVERIFY(AppSharedPreferences::env().contains(QStringLiteral("buildType")));
        // Compares two getters with each other rather than with a fixed value, so the test passes
        // whichever build type was compiled in.
        QCOMPARE(
            AppSharedPreferences::isLocalDev(), AppSharedPreferences::buildType() == QLatin1String("local"));
    }

    // ---- Forgot-PIN record book ----

    void forgotPinRecordLivesOneHour()
    {
        AppSharedPreferences& p = open();
        QVERIFY(QCoro::waitFor(
            p.setForgotPinEmailSentTimes(kEmail, at("2026-03-01T10:00:00.000Z"), "3,15,0,22")));
        // Exactly 60 minutes after sending the record is still live; one millisecond later, below,
        // it is not. The record gives the number of sendings, the time of the last one and a
        // digest of the code.
        const auto live = p.getForgotPinEmailSentTimes(kEmail, at("2026-03-01T11:00:00.000Z"));
        QVERIFY(live);
        QCOMPARE(live->first(), qint64(1));
        QCOMPARE(live->second(), at("2026-03-01T10:00:00.000Z"));
        QVERIFY(live->third().startsWith(QStringLiteral("pbkdf2-sha256$")));

        QCOMPARE(p.getForgotPinEmailSentTimes(kEmail, at("2026-03-01T11:00:00.001Z")), std::nullopt);
        // Asking for the expired record has also deleted it, and as it was the last one, the whole
        // key went with it. The next sending therefore counts from 1 again.
        QVERIFY(!p.cachedPrefs().containsKey(kBook));
        QVERIFY(
            QCoro::waitFor(p.setForgotPinEmailSentTimes(kEmail, at("2026-03-01T12:00:00.000Z"), "1,1,1,1")));
        QCOMPARE(p.getForgotPinEmailSentTimes(kEmail, at("2026-03-01T12:00:00.000Z"))->first(), qint64(1));
    }

    void onlyTheLastCodeMatchesAndNoneIsStored()
    {
        AppSharedPreferences& p = open();
        const QString firstCode = QStringLiteral("3,15,0,22");
        const QString secondCode = QStringLiteral("7,7,24,1");
        QVERIFY(
            QCoro::waitFor(p.setForgotPinEmailSentTimes(kEmail, at("2026-03-01T10:00:00.000Z"), firstCode)));
        QVERIFY(
            QCoro::waitFor(p.setForgotPinEmailSentTimes(kEmail, at("2026-03-01T10:05:00.000Z"), secondCode)));
        const QDateTime now = at("2026-03-01T10:10:00.000Z");
        // Two sendings, at 10:00 and 10:05, fall within the hour: the count goes up to 2, while
        // the digest of the second code takes the place of the first.
        QCOMPARE(p.getForgotPinEmailSentTimes(kEmail, now)->first(), qint64(2));

        const QByteArray onDisk = readFile(prefsFile(*dir_));
        for (const QString& code : { firstCode, secondCode }) {
            // Looks for the code as plain text and as base64, with and without padding, since an
            // encoded code would be just as easy to recover.
            QVERIFY(!onDisk.contains(code.toUtf8()));
            QVERIFY(!onDisk.contains(code.toUtf8().toBase64()));
            QVERIFY(!onDisk.contains(code.toUtf8().toBase64(QByteArray::OmitTrailingEquals)));
        }

        QVERIFY(!QCoro::waitFor(p.matchesForgotPinCode(kEmail, now, firstCode)));
        QVERIFY(QCoro::waitFor(p.matchesForgotPinCode(kEmail, now, secondCode)));
        QVERIFY(
            !QCoro::waitFor(p.matchesForgotPinCode(QStringLiteral("other@example.com"), now, secondCode)));
        // One millisecond more than an hour after the second sending, so even the right code is
        // turned down.
        QVERIFY(!QCoro::waitFor(p.matchesForgotPinCode(kEmail, at("2026-03-01T11:05:00.001Z"), secondCode)));
    }

    void fiveWrongCodesLockTheRecordUntilTheNextSending()
    {
        const QString code = QStringLiteral("3,15,0,22");
        // Lies between the two sendings of this test, 10:00 and 10:02, and is used for each
        // lookup.
        const QDateTime now = at("2026-03-01T10:01:00.000Z");
        {
            AppSharedPreferences& p = open();
            QVERIFY(
                QCoro::waitFor(p.setForgotPinEmailSentTimes(kEmail, at("2026-03-01T10:00:00.000Z"), code)));
            QVERIFY(QCoro::waitFor(p.matchesForgotPinCode(kEmail, now, code))); // a right code does not count
            for (int i = 0; i < AppSharedPreferences::maxWrongForgotPinCodes; ++i)
                QVERIFY(
                    !QCoro::waitFor(p.matchesForgotPinCode(kEmail, now, QStringLiteral("0,0,0,%1").arg(i))));
            // After the allowed number of wrong codes even the right one is refused, so a caller
            // cannot tell a locked record from a wrong code by this result.
            QVERIFY(!QCoro::waitFor(p.matchesForgotPinCode(kEmail, now, code)));
            // The wrong-code count has to be on disk before the object is replaced, because the
            // lock must hold across a restart.
            QVERIFY(QCoro::waitFor(p.cachedPrefs().flushed()));
        }
        AppSharedPreferences& fresh = open();
        QVERIFY(!QCoro::waitFor(fresh.matchesForgotPinCode(kEmail, now, code)));
        // Count and time stay, so the resend limit still holds; a new sending unlocks.
        QCOMPARE(fresh.getForgotPinEmailSentTimes(kEmail, now)->first(), qint64(1));
        QVERIFY(
            QCoro::waitFor(fresh.setForgotPinEmailSentTimes(kEmail, at("2026-03-01T10:02:00.000Z"), code)));
        // The time asked about, 10:01, is a minute before this sending at 10:02. The record must
        // count as live all the same, so a clock that is slightly behind does not drop it.
        QCOMPARE(fresh.getForgotPinEmailSentTimes(kEmail, now)->first(), qint64(2));
        QVERIFY(QCoro::waitFor(fresh.matchesForgotPinCode(kEmail, now, code)));
    }

    void removingTheLastRecordRemovesTheKey()
    {
        AppSharedPreferences& p = open();
        const QString other = QStringLiteral("other@example.com");
        QVERIFY(
            QCoro::waitFor(p.setForgotPinEmailSentTimes(kEmail, at("2026-03-01T10:00:00.000Z"), "1,2,3,4")));
        QVERIFY(
            QCoro::waitFor(p.setForgotPinEmailSentTimes(other, at("2026-03-01T10:00:00.000Z"), "1,2,3,4")));
        // An address without a record is ignored, and removing one of two records leaves the key
        // in place for the other. Just the removal of the last one takes the key away.
        p.removeForgotPinEmailSentTimes(QStringLiteral("nobody@example.com"));
        p.removeForgotPinEmailSentTimes(kEmail);
        QVERIFY(p.cachedPrefs().containsKey(kBook));
        QCOMPARE(p.getForgotPinEmailSentTimes(kEmail, at("2026-03-01T10:00:00.000Z")), std::nullopt);
        p.removeForgotPinEmailSentTimes(other);
        QVERIFY(!p.cachedPrefs().containsKey(kBook));
        p.removeForgotPinEmailSentTimes(other); // nothing left: nothing happens
        QVERIFY(QCoro::waitFor(p.cachedPrefs().flushed()));
        QVERIFY(!fileMap(*dir_).contains(kBook));
    }

    void unreadableForgotPinEntriesCountAsAbsent()
    {
        // Three layers: the file is JSON, the value is a text holding a JSON map by address, and
        // the entry in it is a text that should be JSON but is not. Such an entry reads as absent,
        // without the exception that other damaged records cause, and the next sending starts at
        // 1.
        writeFile(prefsFile(*dir_),
            "{\"forgot_pin_email_sent_times\": \"{\\\"parent@example.com\\\": \\\"not json\\\"}\"}");
        AppSharedPreferences& p = open();
        QCOMPARE(p.getForgotPinEmailSentTimes(kEmail, at("2026-03-01T10:00:00.000Z")), std::nullopt);
        QVERIFY(
            QCoro::waitFor(p.setForgotPinEmailSentTimes(kEmail, at("2026-03-01T10:00:00.000Z"), "1,2,3,4")));
        QCOMPARE(p.getForgotPinEmailSentTimes(kEmail, at("2026-03-01T10:00:00.000Z"))->first(), qint64(1));
    }
};

// Creates a QCoreApplication, whose event loop the waits on tasks depend on, without needing a
// display. The .moc file is included below because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_GUILESS_MAIN(TestAppSharedPreferences)
#include "test_app_shared_preferences.moc"
