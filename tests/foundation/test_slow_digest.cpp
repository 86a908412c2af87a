/*
 * Checks password hashing that stores its result as one text of four parts separated by "$":
 * scheme, iteration count, salt and digest, the last two in base64. Hashing and verification are
 * tried both as asynchronous tasks, whose results arrive while the event loop runs, and as
 * blocking calls. The iteration count is a static setting shared by the tests, so it is set before
 * and put back after each one. Verification takes its count from the stored text, not from that
 * setting.
 */
#include "foundation/slow_digest.h"

#include <QRegularExpression>
#include <QTest>

using zentavo::SlowDigest;

namespace {

// PBKDF2-HMAC-SHA256("passwd", "salt", 1 iteration), first 32 bytes (RFC 7914, section 11).
const QString knownAnswer
    = QStringLiteral("pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=");

} // namespace

class TestSlowDigest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. The low count keeps hashing
    // quick, and the pattern in the round trip below expects exactly this number.
    void init() { SlowDigest::setIterations(1000); }
    // Zero selects the built-in default instead of meaning no iterations, as the next test shows,
    // so a test's count does not leak into the next one.
    void cleanup() { SlowDigest::setIterations(0); }

    void defaultCountIsSixHundredThousand()
    {
        SlowDigest::setIterations(0);
        QCOMPARE(SlowDigest::iterations(), 600000);
    }

    void roundTripOnTheWorker()
    {
        // Doubles as the completion flag: it stays empty until the continuation fills it. The
        // continuation holds it by reference, so it has to outlive the task.
        QString stored;
        auto hashing
            = SlowDigest::hash(QStringLiteral("4821")).then([&](const QString& text) { stored = text; });
        QTRY_VERIFY(!stored.isEmpty());
        const QRegularExpression form(
            QStringLiteral("^pbkdf2-sha256\\$1000\\$([A-Za-z0-9+/=]+)\\$([A-Za-z0-9+/=]+)$"));
        const auto match = form.match(stored);
        QVERIFY2(match.hasMatch(), qPrintable(stored));
        // The salt is 16 bytes and the digest 32, the full output length of SHA-256.
        QCOMPARE(QByteArray::fromBase64(match.captured(1).toLatin1()).size(), 16);
        QCOMPARE(QByteArray::fromBase64(match.captured(2).toLatin1()).size(), 32);
        QVERIFY(!stored.contains(QStringLiteral("4821")));

        // Optionals tell "not answered yet" from an answer of false, which a plain bool could not
        // do for the wrong password.
        std::optional<bool> right, wrong;
        auto a = SlowDigest::verify(QStringLiteral("4821"), stored).then([&](bool v) { right = v; });
        auto b = SlowDigest::verify(QStringLiteral("4822"), stored).then([&](bool v) { wrong = v; });
        QTRY_VERIFY(right.has_value() && wrong.has_value());
        QCOMPARE(*right, true);
        QCOMPARE(*wrong, false);
    }

    void synchronousFormsAgreeWithEachOther()
    {
        const QString stored = SlowDigest::hashNow(QStringLiteral("élan 7"));
        QVERIFY(SlowDigest::verifyNow(QStringLiteral("élan 7"), stored));
        // The accent counts: "e" in place of "é" gives other bytes and so another digest.
        QVERIFY(!SlowDigest::verifyNow(QStringLiteral("elan 7"), stored));
        QVERIFY(!SlowDigest::verifyNow(QString(), stored));
        // A fresh salt each time.
        QVERIFY(SlowDigest::hashNow(QStringLiteral("élan 7")) != stored);
    }

    void verificationUsesTheStoredCount()
    {
        const QString stored = SlowDigest::hashNow(QStringLiteral("1234"));
        // The text above was made with 1000 iterations. If verification used the current setting
        // of 1001, or ignored the count of 1 in the known answer, the matching passwords below
        // would be turned down.
        SlowDigest::setIterations(1001);
        QVERIFY(SlowDigest::verifyNow(QStringLiteral("1234"), stored));
        QVERIFY(SlowDigest::verifyNow(QStringLiteral("passwd"), knownAnswer));
        QVERIFY(!SlowDigest::verifyNow(QStringLiteral("passwd!"), knownAnswer));
    }

    void unreadableTextIsNoMatch_data()
    {
        QTest::addColumn<QString>("stored");
        // Salt and digest are those of the known answer and the password tried is the right one,
        // so the damaged or missing part is what has to cause the refusal in the rows built from
        // them.
        const QString salt = QStringLiteral("c2FsdA==");
        const QString digest = QStringLiteral("VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain text") << QStringLiteral("passwd");
        QTest::newRow("other scheme") << QStringLiteral("pbkdf2-sha1$1$%1$%2").arg(salt, digest);
        QTest::newRow("missing part") << QStringLiteral("pbkdf2-sha256$1$%1").arg(salt);
        QTest::newRow("extra part") << QStringLiteral("pbkdf2-sha256$1$%1$%2$x").arg(salt, digest);
        QTest::newRow("count not a number") << QStringLiteral("pbkdf2-sha256$one$%1$%2").arg(salt, digest);
        QTest::newRow("count zero") << QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(salt, digest);
        QTest::newRow("count negative") << QStringLiteral("pbkdf2-sha256$-1$%1$%2").arg(salt, digest);
        // QString's own number conversion reads "+1" as 1, so refusing the sign takes a stricter
        // check.
        QTest::newRow("count signed") << QStringLiteral("pbkdf2-sha256$+1$%1$%2").arg(salt, digest);
        // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647.
        QTest::newRow("count beyond the limit")
            << QStringLiteral("pbkdf2-sha256$99999999999$%1$%2").arg(salt, digest);
        QTest::newRow("salt not base64") << QStringLiteral("pbkdf2-sha256$1$c2Fs*A==$%1").arg(digest);
        QTest::newRow("empty salt") << QStringLiteral("pbkdf2-sha256$1$$%1").arg(digest);
        // A lenient base64 decoder skips the foreign character and recovers the right digest,
        // which would then match.
        QTest::newRow("digest not base64") << QStringLiteral("pbkdf2-sha256$1$%1$é%2").arg(salt, digest);
        // These 16 characters decode to 12 bytes that are a true beginning of the digest, so
        // comparing just the bytes present would wrongly match.
        QTest::newRow("digest too short") << QStringLiteral("pbkdf2-sha256$1$%1$VawEblbjCJ/sFpHC").arg(salt);
    }
    void unreadableTextIsNoMatch()
    {
        QFETCH(QString, stored);
        QVERIFY(!SlowDigest::verifyNow(QStringLiteral("passwd"), stored));
        // The asynchronous form has to deliver false as well; a task that failed instead would
        // leave this unset until the wait times out.
        std::optional<bool> onWorker;
        auto task = SlowDigest::verify(QStringLiteral("passwd"), stored).then([&](bool v) { onWorker = v; });
        QTRY_VERIFY(onWorker.has_value());
        QCOMPARE(*onWorker, false);
    }
};

QTEST_GUILESS_MAIN(TestSlowDigest)
#include "test_slow_digest.moc"
