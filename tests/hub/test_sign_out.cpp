/*
 * Drives GlobalDataHolder's two ways out, signOut() and avatarSignOut(), against recording fakes
 * and checks what was called and in which order. The fixture seeds the stored ids, builds the
 * holder over them and binds the shell, session control, native calls, cloud sign-out, account
 * reader and chat reset to its sign-out sequences. They share one journal, so a single list shows
 * how calls from different parts interleave. The sequences are coroutines that wait on a fake
 * clock: a test starts one, then turns the event loop and moves the clock until the work is done.
 */
#include "foundation/app_shared_keys.h"
#include "foundation/cached_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "hub/global_data_holder.h"
#include "hub/hub_permission_sign_out_hook.h"
#include "support/foundation/clocked_preferences.h"
#include "support/hub/fake_desktop_native_methods.h"
#include "support/hub/fake_hub_shell.h"
#include "support/hub/fake_session_control.h"
#include "support/model/captured_log.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

using namespace zentavo;

namespace {

// Preference keys the fixture fills before the holder exists; a full sign-out has to remove all
// six. avatarSignOut() keeps some of them, such as account_id, and removes others, such as
// avatar_id.
const QStringList kIdKeys { QStringLiteral("logged_account_id"), QStringLiteral("account_id"),
    QStringLiteral("user_id"), QStringLiteral("avatar_id"), QStringLiteral("profile_id"),
    QStringLiteral("device_id") };

// One PC of a signed-in family: stored ids, the holder and recording fakes of everything the
// sign-out drives, all writing into one journal.
struct SignOutFixture {
    // Preferences are filled before the holder is built, because later checks expect its
    // accountId() to start as stored-account_id. The bindings then take pointers to this fixture
    // and its fakes, so the fixture must not move while the holder lives.
    SignOutFixture()
    {
        // Every value is its key with a prefix, such as stored-account_id for account_id, so a
        // check that finds one id in place of another fails.
        for (const QString& key : kIdKeys)
            clocked.prefs.cachedPrefs().setString(key, QStringLiteral("stored-") + key);
        clocked.prefs.cachedPrefs().setString(keyText(AppSharedKeys::ACCOUNT_CLAIMS), QStringLiteral("{}"));
        holder = std::make_unique<GlobalDataHolder>(clocked.time, clocked.prefs);
        SignOutSequences& sequences = holder->signOutSequences();
        sequences.bindShell(&shell);
        sequences.bindSessionControl(&session);
        sequences.bindNativeMethods(&native);
        // authOutcome is read when the sequence gets here, not when the binding is made, so a test
        // can still turn it into an error after the fixture is built.
        sequences.bindAuthSignOut([this]() -> QCoro::Task<Outcome<void>> {
            journal.record(QStringLiteral("auth.signOut"));
            co_return authOutcome;
        });
        // The double check of signOut() asks here: an Account means the sign-in still works and
        // nothing is signed out, while nullopt lets the sequence go on. The id goes into the
        // journal to show which stored account was read.
        sequences.bindAccountReader([this](QString id) -> QCoro::Task<std::optional<Account>> {
            journal.record(QStringLiteral("account.read:") + id);
            if (!accountReadable)
                co_return std::nullopt;
            co_return Account(id, Account::Fields {});
        });
        sequences.bindChatReset([this] { journal.record(QStringLiteral("chat.reset")); });
        // The ids as the listeners see them, to place their clearing in the sequence.
        holder->userId().listen([this](const std::optional<QString>& id) {
            if (!id)
                journal.record(QStringLiteral("ids.user:none"));
        });
        // Values other than none are ignored, so the journal holds the moment of clearing and
        // nothing of the stored id the holder starts with.
        holder->accountId().listen([this](const std::optional<QString>& id) {
            if (!id)
                journal.record(QStringLiteral("ids.account:none"));
        });
    }

    // Runs the event loop and moves the fake clock until the task is done.
    void drive(QCoro::Task<void> task)
    {
        // The loop is bounded at 1000 turns of 100 ms, 100 s on the fake clock, so a task that
        // hangs fails the check below instead of hanging the run. Events are handled before the
        // clock moves, which lets queued work set up its waits first.
        bool done = false;
        auto continuation = task.then([&done] { done = true; });
        for (int i = 0; i < 1000 && !done; ++i) {
            QCoreApplication::processEvents();
            clocked.clock.advance(100);
        }
        // A failed QVERIFY returns from drive() alone: the test is marked as failed, yet the lines
        // after its drive() call still run.
        QVERIFY(done);
    }

    // Looks in the preferences and not in the holder, so a test can tell an id dropped from memory
    // from one that was also removed from storage.
    bool keyStored(const QString& key) const { return clocked.prefs.cachedPrefs().containsKey(key); }

    // First member, so the platform is already set when the holder is built and is restored after
    // the rest is gone. avatarSignOut() depends on it: under the Android kind it does nothing.
    SecurePlatform::ScopedOverride desktop { SecurePlatform::Kind::Linux };
    ClockedPreferences clocked { 1'700'000'000'000 };
    // Declared ahead of the three fakes built on it, since members are built in this order and
    // destroyed in reverse.
    CallJournal journal;
    FakeHubShell shell { journal };
    FakeSessionControl session { journal };
    FakeDesktopNativeMethods native { journal };
    Outcome<void> authOutcome = Outcome<void>::success();
    // Unreadable by default, so a sign-out with the double check goes through unless a test sets
    // this to true.
    bool accountReadable = false;
    // Last member, so it is destroyed first, while the fakes its sequences point to still exist.
    std::unique_ptr<GlobalDataHolder> holder;
};

QString signingOutText()
{
    // Looking the text up, instead of spelling it out, keeps the comparison independent of the
    // wording in force.
    return LocKey(QStringLiteral("global"), QStringLiteral("signing_out_from_account")).text();
}

} // namespace

// Tests build a fixture of their own, so ids, journal and clock start afresh. LogService is shared
// by the process, so the test that gives it a hook takes it off again.
class TestSignOut : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Compares the whole journal, so a step that is added, lost or moved fails here. The session
    // is stopped, its web rules cleared and the native protection switched off before the cloud
    // sign-out; the ids go after it, and the splash page comes last.
    void signOutRunsItsStepsInOrder()
    {
        SignOutFixture f;
        f.drive(f.holder->signOut({ .reason = QStringLiteral("User was log out") }));

        // The given reason serves twice: as the text on the progress page and as the reason for
        // stopping the session. No account.read appears, because no double check was asked for.
        const QStringList expected { QStringLiteral("shell.progress:User was log out"),
            QStringLiteral("session.stop:User was log out"), QStringLiteral("session.clearWebRules"),
            QStringLiteral("native.watchdog:stop"), QStringLiteral("native.protection:off"),
            QStringLiteral("auth.signOut"), QStringLiteral("ids.account:none"),
            QStringLiteral("ids.user:none"), QStringLiteral("shell.clearGuide"), QStringLiteral("chat.reset"),
            QStringLiteral("native.forceUnlock"), QStringLiteral("shell.popToFirst"),
            QStringLiteral("shell.splash") };
        QCOMPARE(f.journal.entries(), expected);
        QCOMPARE(f.shell.route(), QStringLiteral("/"));
        for (const QString& key : kIdKeys)
            QVERIFY2(!f.keyStored(key), qPrintable(key));
        QVERIFY(!f.keyStored(keyText(AppSharedKeys::ACCOUNT_CLAIMS)));
        // value_or(true) makes a missing value fail as well: the sign-out must leave a definite
        // false.
        QVERIFY(!f.holder->isManager().currentValue().value_or(true));
    }

    // Without a reason the two uses part: the progress page falls back to a localised text, while
    // the session is given no reason at all.
    void signOutWithoutReasonShowsTheDefaultText()
    {
        SignOutFixture f;
        f.drive(f.holder->signOut());
        QCOMPARE(f.journal.entries().first(), QStringLiteral("shell.progress:") + signingOutText());
        // The engine is stopped without a reason of its own.
        QCOMPARE(f.session.stopReasons(), QList<std::optional<QString>> { std::nullopt });
    }

    // An error from the cloud sign-out must not leave the PC half signed out: the account id is
    // still cleared and the route still ends at the start page.
    void failedCloudSignOutIsLoggedAndTheSequenceGoesOn()
    {
        SignOutFixture f;
        testing::CapturedLog log;
        f.authOutcome = Error(QStringLiteral("auth/network"), QStringLiteral("cloud sign-out refused"));
        f.drive(f.holder->signOut());
        QCOMPARE(log.count(QStringLiteral("cloud sign-out refused")), 1);
        QCOMPARE(f.shell.route(), QStringLiteral("/"));
        QVERIFY(!f.holder->accountId().currentValue());
    }

    // Three ways to end before the first step: the account is still readable, the person says no,
    // or there is no navigator to ask on. The last row has confirmAnswer true, which shows that an
    // unasked question does not count as a yes.
    void nothingChanges_data()
    {
        QTest::addColumn<bool>("navigator");
        QTest::addColumn<bool>("showConfirm");
        QTest::addColumn<bool>("confirmAnswer");
        QTest::addColumn<bool>("doubleCheck");
        QTest::addColumn<bool>("accountReadable");
        QTest::addColumn<QStringList>("journal");

        QTest::newRow("double check, account still readable")
            << true << false << true << true << true
            << QStringList { QStringLiteral("account.read:stored-account_id") };
        QTest::newRow("confirmation declined")
            << true << true << false << false << false << QStringList { QStringLiteral("shell.confirm") };
        QTest::newRow("no navigator") << false << true << true << false << false << QStringList {};
    }
    void nothingChanges()
    {
        QFETCH(bool, navigator);
        QFETCH(bool, showConfirm);
        QFETCH(bool, confirmAnswer);
        QFETCH(bool, doubleCheck);
        QFETCH(bool, accountReadable);
        QFETCH(QStringList, journal);

        SignOutFixture f;
        f.shell.setNavigatorPresent(navigator);
        f.shell.setConfirmAnswer(confirmAnswer);
        f.accountReadable = accountReadable;
        // Three states are needed here: empty means the callback was not called, which differs
        // from being called with false.
        std::optional<bool> told;
        f.drive(f.holder->signOut({ .showConfirm = showConfirm,
            .confirmCallback = [&told](bool confirmed) { told = confirmed; },
            .doubleCheck = doubleCheck }));

        QCOMPARE(f.journal.entries(), journal);
        // The declined row has showConfirm and navigator both true and expects false. The other
        // two rows have one of them false, so no question is put and the callback stays silent.
        QCOMPARE(told, showConfirm && navigator ? std::optional<bool>(false) : std::nullopt);
        QCOMPARE(f.holder->accountId().currentValue(),
            std::optional<QString>(QStringLiteral("stored-account_id")));
        QVERIFY(f.keyStored(QStringLiteral("device_id")));
        QVERIFY(f.shell.route().isEmpty());
    }

    void confirmedSignOutTellsTheCallerAndRuns()
    {
        SignOutFixture f;
        std::optional<bool> told;
        // The fake shell is left at its default answer, which is yes, as the callback's true
        // shows.
        f.drive(f.holder->signOut({ .showConfirm = true, .confirmCallback = [&told](bool c) { told = c; } }));
        QCOMPARE(told, std::optional<bool>(true));
        QCOMPARE(f.journal.entries().first(), QStringLiteral("shell.confirm"));
        QCOMPARE(f.shell.route(), QStringLiteral("/"));
    }

    // A second sign-out asked for while the first runs waits for it. One asked for by a person
    // or a command then runs in full; an automatic one (the double check: an error of the
    // refused sign-in, which come in bursts) is already answered by the first, and running it
    // again would take the sign-in page a parent types on down and up again.
    void concurrentSignOutsRunInTurn_data()
    {
        // splashes counts the runs that reached their end, since a full sign-out shows the splash
        // page once.
        QTest::addColumn<bool>("doubleCheck");
        QTest::addColumn<int>("splashes");
        QTest::newRow("asked for: runs in full") << false << 2;
        QTest::newRow("automatic: answered by the first") << true << 1;
    }
    void concurrentSignOutsRunInTurn()
    {
        QFETCH(bool, doubleCheck);
        QFETCH(int, splashes);
        SignOutFixture f;
        f.accountReadable = true;
        // QCoro tasks start as soon as they are called, so the first sign-out is under way when
        // the second is asked for. Driving them one after the other waits for their ends and does
        // not decide their order.
        auto first = f.holder->signOut({ .reason = QStringLiteral("first") });
        auto second = f.holder->signOut({ .doubleCheck = doubleCheck, .reason = QStringLiteral("second") });
        f.drive(std::move(first));
        f.drive(std::move(second));

        const QStringList& entries = f.journal.entries();
        QCOMPARE(f.journal.withPrefix(QStringLiteral("shell.splash")).size(), splashes);
        // Zero in both rows although accountReadable is true: one row asks for no double check,
        // and in the other the waiting call is answered without reading the account.
        QCOMPARE(f.journal.withPrefix(QStringLiteral("account.read")).size(), 0);
        const qsizetype firstSplash = entries.indexOf(QStringLiteral("shell.splash"));
        if (splashes == 2) {
            QCOMPARE(entries.indexOf(QStringLiteral("shell.progress:second")), firstSplash + 1);
            // indexOf gives -1 for a missing entry, so this also fails if the second stop did not
            // happen at all.
            QVERIFY(entries.indexOf(QStringLiteral("session.stop:second")) > firstSplash);
        } else {
            QVERIFY(!entries.contains(QStringLiteral("shell.progress:second")));
        }

        // A later automatic one, after the first finished, runs as ever.
        auto third = f.holder->signOut({ .doubleCheck = true, .reason = QStringLiteral("third") });
        // The first run has cleared the account id by now, and the double check does not hold this
        // one back although accountReadable is still true.
        f.drive(std::move(third));
        QVERIFY(f.journal.entries().contains(QStringLiteral("shell.progress:third")));
    }

    void permissionDeniedErrorSignsOutOnceTheAccountIsUnreadable()
    {
        SignOutFixture f;
        testing::CapturedLog log;
        // LogService outlives this test while the hook refers to the test's holder, so the hook
        // must be taken off before the fixture goes.
        LogService::instance().setPermissionSignOutHook(
            std::make_shared<HubPermissionSignOutHook>(*f.holder));
        LogService::instance().error(QStringLiteral("[cloud_firestore/permission-denied] read refused"));
        LogService::instance().setPermissionSignOutHook(nullptr);
        // There is no task to drive, since the hook started the sign-out itself. The route is
        // watched instead, for at most 100 turns of 100 ms, 10 s on the fake clock.
        for (int i = 0; i < 100 && f.shell.route().isEmpty(); ++i) {
            QCoreApplication::processEvents();
            f.clocked.clock.advance(100);
        }
        QCOMPARE(f.journal.entries().first(), QStringLiteral("account.read:stored-account_id"));
        QCOMPARE(
            f.session.stopReasons(), QList<std::optional<QString>> { LogService::permissionDeniedReason });
        QCOMPARE(f.shell.route(), QStringLiteral("/"));
    }

    // The last row sets refused to true without a check being made: a person's sign-out must
    // unlock whatever the sign-in service would have answered.
    void aRefusedSignInKeepsThePcLocked_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("lastLockCall");
        QTest::newRow("automatic, refused") << true << true << true << QStringLiteral("native.forceLock");
        QTest::newRow("automatic, still accepted")
            << true << false << true << QStringLiteral("native.forceUnlock");
        // A person's sign-out asks the sign-in service nothing and hands the screen back.
        QTest::newRow("asked by a person") << false << true << false << QStringLiteral("native.forceUnlock");
    }

    void aRefusedSignInKeepsThePcLocked()
    {
        QFETCH(bool, automatic);
        QFETCH(bool, refused);
        QFETCH(bool, checked);
        QFETCH(QString, lastLockCall);
        SignOutFixture f;
        // The check returns nothing; its verdict travels through the preferences, where a refusal
        // is stored before the sequence comes to lock or unlock the screen.
        f.holder->signOutSequences().bindSignInCheck([&f, refused]() -> QCoro::Task<void> {
            f.journal.record(QStringLiteral("auth.check"));
            if (refused)
                (void)co_await f.clocked.prefs.setSignInRevoked(QStringLiteral("auth/user-token-expired"));
        });
        f.drive(f.holder->signOut({ .doubleCheck = automatic, .reason = QStringLiteral("denied") }));

        const QStringList& entries = f.journal.entries();
        QCOMPARE(entries.contains(QStringLiteral("auth.check")), checked);
        if (checked)
            QVERIFY(entries.indexOf(QStringLiteral("auth.check"))
                < entries.indexOf(QStringLiteral("auth.signOut")));
        // The prefix matches native.forceLock and native.forceUnlock alike. Exactly one call is
        // allowed, so a refused PC is not unlocked for a moment before it is locked.
        QStringList lockCalls = f.journal.withPrefix(QStringLiteral("native.force"));
        QCOMPARE(lockCalls.size(), 1);
        QCOMPARE(lockCalls.last(), lastLockCall);
        QCOMPARE(f.shell.route(), QStringLiteral("/"));
        // The refusal outlives the sign-out: the sign-in page reads it.
        QCOMPARE(f.clocked.prefs.getSignInRevoked().has_value(), refused && automatic);
    }

    void aSignOutStopsWhenTheProgramGoesUnderIt()
    {
        // The holder (and with it the sequences) goes while the sequence waits on its progress
        // pause: nothing after that wait runs, and nothing touches what went.
        SignOutFixture f;
        auto running = f.holder->signOut({ .reason = QStringLiteral("quit") });
        // The event loop turns once while the clock stands still, which leaves the sequence inside
        // its pause.
        QCoreApplication::processEvents();
        QCOMPARE(f.journal.entries(), QStringList { QStringLiteral("shell.progress:quit") });
        f.holder.reset();
        // Passes 3 s of fake time, so that a wait still alive after the holder went would have the
        // chance to end and write more entries.
        for (int i = 0; i < 30; ++i) {
            QCoreApplication::processEvents();
            f.clocked.clock.advance(100);
        }
        QCOMPARE(f.journal.entries(), QStringList { QStringLiteral("shell.progress:quit") });
        QVERIFY(f.keyStored(QStringLiteral("account_id")));
    }

    // Ends the avatar's use of the PC without signing the PC out: user, avatar and profile ids go,
    // and the cloud sign-out is not called.
    void avatarSignOutStopsTheSessionFirstAndKeepsAccountAndDevice()
    {
        SignOutFixture f;
        f.drive(f.holder->avatarSignOut());

        const QString defaultReason
            = LocKey(QStringLiteral("service_tracking"), QStringLiteral("stop_session_action_user_logout"))
                  .text();
        const QStringList expected { QStringLiteral("session.stop:") + defaultReason,
            QStringLiteral("ids.user:none"), QStringLiteral("shell.popToFirst"),
            QStringLiteral("shell.replaceTo:/desktop_post_login") };
        QCOMPARE(f.journal.entries(), expected);
        QVERIFY(!f.holder->avatarId().currentValue());
        QVERIFY(!f.holder->profileId().currentValue());
        QCOMPARE(f.holder->accountId().currentValue(),
            std::optional<QString>(QStringLiteral("stored-account_id")));
        QCOMPARE(
            f.holder->deviceId().currentValue(), std::optional<QString>(QStringLiteral("stored-device_id")));
        QVERIFY(f.keyStored(QStringLiteral("account_id")));
        QVERIFY(!f.keyStored(QStringLiteral("avatar_id")));
    }

    void avatarSignOutDoesNothingOffTheDesktopHost()
    {
        SignOutFixture f;
        // Nested inside the fixture's Linux override and destroyed before it, so the two are
        // undone in reverse order.
        SecurePlatform::ScopedOverride phone(SecurePlatform::Kind::Android);
        f.drive(f.holder->avatarSignOut(QStringLiteral("User was log out")));
        QVERIFY(f.journal.entries().isEmpty());
        QVERIFY(f.holder->avatarId().currentValue());
    }
};

// Supplies the QCoreApplication that processEvents() needs, without a display. The moc include
// below belongs to it, because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSignOut)
#include "test_sign_out.moc"
