/*
 * Checks that the PIN and the quit code are guarded by one shared count of wrong tries, and that
 * the quit code follows the day and the secret. Three wrong tries lock both for 180 seconds, and
 * tests step a fake clock to one second before that end and then onto it. A restart is played by
 * destroying one Services and building another on the same preferences, which is how the lock-out
 * is carried over.
 */
#include "foundation/async_preferences.h"
#include "foundation/log_service.h"
#include "foundation/slow_digest.h"
#include "services/quit_shortcut_service.h"
#include "services/unlock_pin_code_service.h"
#include "services/wrong_attempt_lockout.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/finish_task.h"

#include <QTest>

#include <memory>
#include <vector>

using namespace zentavo;

namespace {

// 2026-12-16 12:00:00 UTC.
constexpr qint64 noonMs = 1'797'422'400'000;
const QString rightPin = QStringLiteral("4821");
const QByteArray secret("deployment-secret");

// The PIN check and the quit code over one lock-out, as the program wires them, on
// preferences that outlive any one set of services.
struct Services {
    Services(ClockedPreferences& clocked, QByteArray quitSecret = secret)
        : lockout(
            clocked.time, clocked.prefs.asyncPrefs(), LogService::instance(), QStringLiteral("quit_guard"))
        , pin(lockout)
        , quit(clocked.time, lockout, LogService::instance(), std::move(quitSecret))
    {
    }
    // Has to stay the first member: members are initialised in declaration order, and both pin and
    // quit are built from it.
    WrongAttemptLockout lockout;
    UnlockPinCodeService pin;
    QuitShortcutService quit;
};

// Each entry is answered before the next is tried. An empty verifier is handed on as no value,
// which means that no PIN is set.
QString answers(UnlockPinCodeService& pin, const QString& verifier, const QStringList& entries)
{
    QStringList out;
    for (const QString& entry : entries)
        out.append(
            finish(pin.compareUnlockPin(entry, verifier.isEmpty() ? std::nullopt : std::optional(verifier)))
                ? QStringLiteral("yes")
                : QStringLiteral("no"));
    return out.join(QLatin1Char(','));
}

} // namespace

class TestUnlockPinCodeService : public QObject {
    Q_OBJECT
    QString verifier_;

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the verifier is made, so hashing rightPin runs with 1000 iterations too.
        SlowDigest::setIterations(1000);
        verifier_ = SlowDigest::hashNow(rightPin);
    }
    void cleanupTestCase() { SlowDigest::setIterations(0); }

    void pinEntries_data()
    {
        QTest::addColumn<bool>("pinSet");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("wrongAfter");
        QTest::newRow("right at once") << true << QStringList { rightPin } << "yes" << 0;
        QTest::newRow("wrong, wrong, right")
            << true << QStringList { "1111", "2222", rightPin } << "no,no,yes" << 0;
        // The fourth entry is right but refused, and the count stays at 3.
        QTest::newRow("three wrong lock the right one out")
            << true << QStringList { "1111", "2222", "3333", rightPin } << "no,no,no,no" << 3;
        // Without a PIN any entry passes, the empty one included, and nothing is counted as wrong.
        QTest::newRow("no PIN on the device") << false << QStringList { "1111", "" } << "yes,yes" << 0;
    }
    void pinEntries()
    {
        QFETCH(bool, pinSet);
        QFETCH(QStringList, entries);
        QFETCH(QString, expected);
        QFETCH(int, wrongAfter);
        ClockedPreferences clocked(noonMs);
        Services s(clocked);
        QCOMPARE(answers(s.pin, pinSet ? verifier_ : QString(), entries), expected);
        QCOMPARE(s.pin.wrongAttempts(), wrongAfter);
        // The time is there only after a lock-out, which among the rows is the one that ends at 3.
        QCOMPARE(s.pin.lastTimePinEntered().has_value(), wrongAfter == 3);
    }

    void lockOutEndsAfter180Seconds()
    {
        ClockedPreferences clocked(noonMs);
        Services s(clocked);
        QCOMPARE(answers(s.pin, verifier_, { "1", "2", "3" }), QStringLiteral("no,no,no"));
        QCOMPARE(s.pin.lastTimePinEntered()->toMSecsSinceEpoch(), noonMs);
        clocked.clock.advance(179'000);
        QCOMPARE(answers(s.pin, verifier_, { rightPin }), QStringLiteral("no"));
        clocked.clock.advance(1'000);
        // Time alone brings the count back to 0, before any new entry. So 9 is a first wrong try
        // again and the right PIN after it passes.
        QCOMPARE(s.pin.wrongAttempts(), 0);
        QCOMPARE(answers(s.pin, verifier_, { "9", rightPin }), QStringLiteral("no,yes"));
    }

    void lockOutSurvivesRestartAndClockSetBack()
    {
        ClockedPreferences clocked(noonMs);
        {
            Services s(clocked);
            QCOMPARE(answers(s.pin, verifier_, { "1", "2", "3" }), QStringLiteral("no,no,no"));
        }
        // The clock now stands five minutes before the lock-out began. Waiting for the recorded
        // time plus 180 seconds would take 480 seconds, but the lock-out must end 180 seconds
        // after the restart.
        clocked.clock.setNow(noonMs - 300'000);
        Services restarted(clocked);
        QCOMPARE(restarted.pin.wrongAttempts(), 3);
        QCOMPARE(answers(restarted.pin, verifier_, { rightPin }), QStringLiteral("no"));
        clocked.clock.advance(179'000);
        QCOMPARE(answers(restarted.pin, verifier_, { rightPin }), QStringLiteral("no"));
        // At most one full lock-out after the restart, whatever the clock says.
        clocked.clock.advance(1'000);
        QCOMPARE(answers(restarted.pin, verifier_, { rightPin }), QStringLiteral("yes"));
    }

    void expiredLockOutIsClearedOnRestart()
    {
        ClockedPreferences clocked(noonMs);
        {
            Services s(clocked);
            static_cast<void>(answers(s.pin, verifier_, { "1", "2", "3" }));
        }
        // Ten minutes on, the 180 seconds have run out while no Services existed, so the new one
        // must start from 0.
        clocked.clock.setNow(noonMs + 600'000);
        Services restarted(clocked);
        QCOMPARE(restarted.pin.wrongAttempts(), 0);
        QCOMPARE(answers(restarted.pin, verifier_, { rightPin }), QStringLiteral("yes"));
    }

    void damagedRecordLocksInsteadOfClearing()
    {
        ClockedPreferences clocked(noonMs);
        // Stored before Services is built, so it is there at the start. The key is the name given
        // to the lock-out plus _count, and x is not a number: even the right PIN is then refused
        // for 180 seconds.
        QVERIFY(finish(
            clocked.prefs.asyncPrefs().setString(QStringLiteral("quit_guard_count"), QStringLiteral("x"))));
        Services s(clocked);
        QCOMPARE(answers(s.pin, verifier_, { rightPin }), QStringLiteral("no"));
        clocked.clock.advance(180'000);
        QCOMPARE(answers(s.pin, verifier_, { rightPin }), QStringLiteral("yes"));
    }

    void simultaneousGuessesAreAllCounted()
    {
        ClockedPreferences clocked(noonMs);
        Services s(clocked);
        // All six checks are started before the first is awaited. The right PIN comes last and is
        // refused because the guesses ahead of it have used up the three tries; the count stops at
        // 3 although five were wrong.
        std::vector<QCoro::Task<bool>> guesses;
        for (int i = 0; i < 5; ++i)
            guesses.push_back(s.pin.compareUnlockPin(QString::number(i), verifier_));
        guesses.push_back(s.pin.compareUnlockPin(rightPin, verifier_));
        for (QCoro::Task<bool>& guess : guesses)
            QCOMPARE(finish(std::move(guess)), false);
        QCOMPARE(s.pin.wrongAttempts(), 3);
    }

    void quitCodeIsFourDigitsOfTheCorrectedDay()
    {
        ClockedPreferences clocked(noonMs);
        Services s(clocked);
        const QString code = s.quit.getCurrentSecretCode();
        QCOMPARE(code.size(), 4);
        QVERIFY(std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isDigit(); }));
        QCOMPARE(code, QuitShortcutService::codeFor(secret, QDate(2026, 12, 16)));
        // From noon this leads to 23:59, still the same day and code. One minute more is 00:00 on
        // the 17th, and the code changes.
        clocked.clock.advance(11 * 3'600'000 + 59 * 60'000);
        QCOMPARE(s.quit.getCurrentSecretCode(), code);
        clocked.clock.advance(60'000);
        QCOMPARE(s.quit.getCurrentSecretCode(), QuitShortcutService::codeFor(secret, QDate(2026, 12, 17)));
        QVERIFY(s.quit.getCurrentSecretCode() != code);
        // The corrected zone decides the day: noon in UTC is already the next day in Auckland.
        clocked.clock.setNow(noonMs);
        // In December Auckland is 13 hours ahead of UTC, so noon on the 16th is 01:00 on the 17th
        // there.
        clocked.time.setTimeZone(QStringLiteral("Pacific/Auckland"), 0);
        QCOMPARE(s.quit.getCurrentSecretCode(), QuitShortcutService::codeFor(secret, QDate(2026, 12, 17)));
        clocked.time.setTimeZone(QStringLiteral("UTC"), 0);
    }

    void quitCodeDependsOnTheSecret()
    {
        QVERIFY(QuitShortcutService::codeFor("a", QDate(2026, 12, 16))
            != QuitShortcutService::codeFor("b", QDate(2026, 12, 16)));
        QCOMPARE(QuitShortcutService::codeFor("a", QDate(2026, 1, 1)).size(), 4);
    }

    void quitCodeSharesTheLockOut()
    {
        ClockedPreferences clocked(noonMs);
        Services s(clocked);
        const QString code = s.quit.getCurrentSecretCode();
        // Gives a wrong code for certain, even on a day whose code is 0000.
        const QString wrong
            = code == QStringLiteral("0000") ? QStringLiteral("0001") : QStringLiteral("0000");
        QVERIFY(!s.quit.checkSecretCode(wrong));
        QVERIFY(!s.quit.checkSecretCode(wrong));
        // Two wrong quit codes and this wrong PIN make three, so the right quit code is refused
        // next.
        QCOMPARE(answers(s.pin, verifier_, { "1" }), QStringLiteral("no"));
        QVERIFY(!s.quit.checkSecretCode(code));
        clocked.clock.advance(180'000);
        QVERIFY(s.quit.checkSecretCode(code));
        QCOMPARE(s.pin.wrongAttempts(), 0);
    }

    void withoutASecretThereIsNoQuitCode()
    {
        ClockedPreferences clocked(noonMs);
        Services s(clocked, QByteArray());
        QVERIFY(!s.quit.isEnabled());
        QCOMPARE(s.quit.getCurrentSecretCode(), QString());
        QVERIFY(!s.quit.checkSecretCode(QString()));
        // Even the code that codeFor works out from the empty secret is refused, and neither
        // refused check uses up a try.
        QVERIFY(!s.quit.checkSecretCode(QuitShortcutService::codeFor(QByteArray(), QDate(2026, 12, 16))));
        QCOMPARE(s.pin.wrongAttempts(), 0);
    }
};

QTEST_GUILESS_MAIN(TestUnlockPinCodeService)
#include "test_unlock_pin_code_service.moc"
