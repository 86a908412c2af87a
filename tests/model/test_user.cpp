/*
 * Covers User from stored document to written request, together with the unlock PIN of Device,
 * which takes the same encoded form. Encoding and checking a PIN are asynchronous, so two helpers
 * run the event loop until the result arrives and let the tests read as plain sequences. The
 * remaining tests deal with defaults, refused documents, the text form and equality.
 */
#include "foundation/slow_digest.h"
#include "foundation/stream_equals.h"
#include "model/device.h"
#include "model/user.h"
#include "support/foundation/document_edits.h"

#include <QTest>

using namespace zentavo;
using testing::with;

namespace {
DocumentMap validDocument()
{
    return DocumentMap { { "accountsMap", DocumentMap { { "acc1", "Family" } } },
        { "avatarsMap", DocumentMap { { "av1", "Anna" } } }, { "name", "Anna" } };
}

// Waits for the encoding and hands back its result. The outer optional tells whether the task has
// finished and the inner one whether there is a stored form, since a blank PIN finishes with no
// value; a single optional would make that look like a task still running.
std::optional<QString> encoded(const std::optional<QString>& pin)
{
    std::optional<std::optional<QString>> result;
    auto task = User::encode(pin).then([&result](const std::optional<QString>& stored) { result = stored; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 10000))
        qFatal("the PIN digest did not complete");
    return *result;
}

// Keeps "no answer yet" apart from the answer false, so a PIN that does not match ends the wait at
// once instead of running into the 10 s limit.
bool verified(const User& user, const QString& typed)
{
    std::optional<bool> result;
    auto task = user.verifyPin(typed).then([&result](bool match) { result = match; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 10000))
        qFatal("the PIN verification did not complete");
    return *result;
}
} // namespace

class TestUser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init() before and cleanup() after each test function and each data row, also
    // when one fails, so the count set here does not stay in force beyond the test.
    void init() { SlowDigest::setIterations(1000); }
    void cleanup() { SlowDigest::setIterations(0); }

    void pinIsStoredAsSaltedVerifier()
    {
        const std::optional<QString> first = encoded(QString("4821"));
        const std::optional<QString> second = encoded(QString("4821"));
        // Has to come before the dereferences below; a failed check leaves the method.
        QVERIFY(first && second);
        QVERIFY(!first->contains("4821"));
        QVERIFY(!first->contains(QString::fromLatin1(QByteArray("4821").toBase64())));
        QVERIFY(first->startsWith("pbkdf2-sha256$"));
        // The same PIN encoded twice gives different texts, so stored forms cannot be compared to
        // find out whether two PINs are equal; verifyPin() is the way to check one.
        QVERIFY(*first != *second);

        const User user = User::getInstance("u1", UserType::ACCOUNT_MANAGER).copyWith({ .pin = first });
        // The writer passes the stored form on unchanged. Were it encoded a second time, the PIN
        // typed by the user would no longer match after reading it back.
        QCOMPARE(user.forRequest().value("pin"), DocumentValue(*first));
        const User back = User::fromDocumentSnapshot("u1", with(validDocument(), "pin", *first));
        QVERIFY(verified(back, "4821"));
        QVERIFY(!verified(back, "4822"));
    }

    void quitPinUsesTheSameForm()
    {
        const std::optional<QString> stored = encoded(QString("123456"));
        const Device device = Device("d", "pc").copyWith({ .unlockPin = stored });
        QCOMPARE(device.forRequest().value("unlockPin"), DocumentValue(*stored));
        std::optional<bool> right;
        std::optional<bool> none;
        auto a = device.verifyUnlockPin("123456").then([&right](bool match) { right = match; });
        // A device without an unlock PIN matches nothing, not even empty input, so "no PIN set"
        // must be handled by the caller before asking for one.
        auto b = Device("d", "pc").verifyUnlockPin("").then([&none](bool match) { none = match; });
        QVERIFY(QTest::qWaitFor([&] { return right.has_value() && none.has_value(); }, 10000));
        QVERIFY(*right);
        QVERIFY(!*none);
    }

    void blankPinHasNoStoredForm()
    {
        // Spaces alone count as no PIN, just as a missing value does. Such a user is written with
        // a null "pin", and empty input does not match it.
        QCOMPARE(encoded(QString("   ")), std::nullopt);
        QCOMPARE(encoded(std::nullopt), std::nullopt);
        const User user = User::getInstance("u1", UserType::CHILD);
        QVERIFY(user.forRequest().value("pin").isNull());
        QVERIFY(!verified(user, ""));
    }

    void textThatIsNoVerifierMatchesNothing_data()
    {
        QTest::addColumn<DocumentValue>("stored");
        QTest::newRow("old base64 of 1234") << DocumentValue("MTIzNA==");
        QTest::newRow("digits in clear") << DocumentValue("1234");
        QTest::newRow("empty") << DocumentValue("");
        // A number under "pin" does not make the reader fail, unlike a number under "googleId" in
        // readerFailsToTheCaller_data(); the user is read and the PIN matches nothing.
        QTest::newRow("not text") << DocumentValue(1234);
    }

    void textThatIsNoVerifierMatchesNothing()
    {
        QFETCH(DocumentValue, stored);
        const User user = User::fromDocumentSnapshot("u1", with(validDocument(), "pin", stored));
        // Shows that the rest of the document was read, so the refusal below comes from the stored
        // text and not from an unread user.
        QCOMPARE(user.name(), QString("Anna"));
        QVERIFY(!verified(user, "1234"));
        // Text that is no verifier is still kept as it was read. The row with a number has no text
        // to compare and is left out.
        if (stored.isText())
            QCOMPARE(user.pin(), std::optional<QString>(stored.toText()));
    }

    void readerDefaults()
    {
        const User user = User::fromDocumentSnapshot("u1", validDocument());
        // The document names no user type, and the reader then takes the defaults of an
        // ACCOUNT_MANAGER for both directions.
        const auto parentReceive = NotificationSettings::getDefaultSettings(
            UserType::ACCOUNT_MANAGER, NotificationSettingsType::RECEIVE);
        const auto parentGenerate = NotificationSettings::getDefaultSettings(
            UserType::ACCOUNT_MANAGER, NotificationSettingsType::GENERATE);
        QCOMPARE(user.notificationsToReceive(), parentReceive);
        QCOMPARE(user.notificationsToGenerate(), parentGenerate);
        QCOMPARE(user.fields().notificationsIntervalSeconds, 0.0);
        QCOMPARE(user.stepsPerToken(), qint64(500));
        // Numeric text is accepted for this count, and text that is no number falls back to 500
        // without an error.
        QCOMPARE(
            User::fromDocumentSnapshot("u1", with(validDocument(), "stepsPerToken", "700")).stepsPerToken(),
            qint64(700));
        QCOMPARE(
            User::fromDocumentSnapshot("u1", with(validDocument(), "stepsPerToken", "many")).stepsPerToken(),
            qint64(500));
        // Here text is not converted: "true" as a string does not confirm the e-mail address,
        // which takes a real boolean.
        QVERIFY(!User::fromDocumentSnapshot(
            "u1", with(validDocument(), "metadata", DocumentMap { { "emailConfirmed", "true" } }))
                     .emailVerified());
        QCOMPARE(NotificationSettings::fromJson({}).deviceOfflineNotificationDelay(), qint64(3600));
        QVERIFY(EmailNotificationSettings::fromJson({}).unhealthyDevices());

        const auto childGenerate
            = NotificationSettings::getDefaultSettings(UserType::CHILD, NotificationSettingsType::GENERATE);
        // A child's defaults leave out the notice of illegal usage but keep those for an offline
        // device and for tampering.
        QVERIFY(!childGenerate.illegalUsageNotify());
        QVERIFY(childGenerate.deviceOfflineNotify() && childGenerate.tamperingDetectNotify());
        QCOMPARE(childGenerate.deviceOfflineNotificationDelay(), qint64(3600));
    }

    // Every field the writer stores is read back under its own key.
    void everyStoredFieldReadsBack()
    {
        // The values are chosen to differ from the known defaults, such as 700 against 500 steps,
        // and the two notification settings have opposite switches, so a lost field or two swapped
        // keys would show. The e-mail is in lower case already because the writer lowers it, and a
        // mixed-case one would not compare equal. A field added to User needs a value here to be
        // covered.
        const User user("u1",
            User::Fields { .accountsMap = DocumentMap { { "acc1", "Family" } },
                .avatarsMap = DocumentMap { { "av1", "Anna" } },
                .email = "anna@example.com",
                .googleId = "google-1",
                .metadata = DocumentMap { { "age", 2015 } },
                .name = "Anna",
                .pin = "stored-form",
                .timezoneOffsetHours = 2.5,
                .notificationsIntervalSeconds = 60,
                .sessionNotificationsSettings = SessionNotificationsSettings(false, false),
                .notificationsToReceive = NotificationSettings(true, false, true, std::nullopt, 10),
                .notificationsToGenerate = NotificationSettings(
                    false, true, false, Timestamp::fromMillisecondsSinceEpoch(1'700'000'000'000), 20),
                .emailNotificationSettings = EmailNotificationSettings(false, false, false),
                .stepsPerToken = 700,
                .appRatingData = AppRatingData(true, 4, 5, "2026-01-02") });
        // Equality leaves out the id, so this comparison says nothing about it.
        QCOMPARE(User::fromDocumentSnapshot("u1", user.forRequest()), user);
    }

    void readerFailsToTheCaller_data()
    {
        QTest::addColumn<DocumentMap>("document");
        QTest::addColumn<QString>("key");
        DocumentMap noName = validDocument();
        noName.remove("name");
        QTest::newRow("no name") << noName << "name";
        QTest::newRow("accountsMap not a map") << with(validDocument(), "accountsMap", "x") << "accountsMap";
        // The bad value sits one level down, and the message has to name that inner key, not the
        // map around it.
        QTest::newRow("text in a switch") << with(
            validDocument(), "notificationsToReceive", DocumentMap { { "illegalUsageNotify", "yes" } })
                                          << "illegalUsageNotify";
        QTest::newRow("googleId a number") << with(validDocument(), "googleId", 5) << "googleId";
        QTest::newRow("metadata a text") << with(validDocument(), "metadata", "x") << "metadata";
        QTest::newRow("appRatingData a list")
            << with(validDocument(), "appRatingData", DocumentList {}) << "appRatingData";
    }

    // The failure names the key that did not read.
    void readerFailsToTheCaller()
    {
        QFETCH(DocumentMap, document);
        QFETCH(QString, key);
        try {
            User::fromDocumentSnapshot("u1", document);
            // Reached when the reader returns normally, which is the failure in this test. Only
            // exceptions derived from std::exception are caught below and checked for the key.
            QFAIL("the document was read");
        } catch (const std::exception& error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(key), error.what());
        }
    }

    void emailWrittenLowerCaseAndClearable()
    {
        // The e-mail is passed as a function, so copyWith() can tell a field that was not
        // mentioned from one that is to be emptied: a function returning no value clears it, as
        // the last check does.
        const User user = User::getInstance("u1", UserType::CHILD).copyWith({ .email = [] {
            return std::optional<QString>("Anna@Example.COM");
        } });
        QCOMPARE(user.email(), std::optional<QString>("Anna@Example.COM"));
        // Lower case is applied on writing alone; the user in memory keeps the spelling it was
        // given.
        QCOMPARE(user.forRequest().value("email"), DocumentValue("anna@example.com"));
        QCOMPARE(user.copyWith({ .email = [] { return std::optional<QString>(); } }).email(), std::nullopt);
    }

    void textFormShowsThePersonButNoSecret()
    {
        DocumentMap data { { "accountsMap", DocumentMap { { "acc-1", "Family" } } },
            { "avatarsMap", DocumentMap { { "av-1", "Ann" } } }, { "name", "Ann" },
            { "email", "Ann@Example.com" }, { "deviceToken", "device-secret" },
            { "googleId", "google-123" } };
        const std::optional<QString> stored = encoded(QStringLiteral("4321"));
        data.insert("pin", *stored);
        const QString text = User::fromDocumentSnapshot("u1", data).toString();
        // Fixes the start of the text word for word, including the order of the fields. The Google
        // id and the PIN appear just as "set", while the e-mail keeps its capitals.
        QVERIFY2(
            text.startsWith("User{id: u1, name: Ann, email: Ann@Example.com, accountsMap: {acc-1: Family}, "
                            "avatarsMap: {av-1: Ann}, googleId: set, metadata: null, pin: set, "),
            qPrintable(text));
        // Looks for the typed PIN, its stored form and even the name of the digest, so a shortened
        // verifier that kept its beginning would be noticed too.
        for (const QString& secret : { QStringLiteral("4321"), *stored, QStringLiteral("device-secret"),
                 QStringLiteral("google-123"), QStringLiteral("pbkdf2") })
            QVERIFY2(!text.contains(secret), qPrintable(secret));
        QVERIFY(text.contains("stepsPerToken: 500"));
        QVERIFY(text.endsWith("}}"));
        data.remove("pin");
        QVERIFY(User::fromDocumentSnapshot("u1", data).toString().contains("pin: none"));
    }

    void equalityLeavesOutTheIdButStreamsDoNot()
    {
        const User a = User::getInstance("u1", UserType::CHILD);
        const User b = User::getInstance("u2", UserType::CHILD);
        // Two users with different ids compare equal here, so code that must tell one person from
        // another has to compare ids itself or use streamEquals(), which does see the difference.
        QVERIFY(a == b);
        QVERIFY(!streamEquals(a, b));
        QVERIFY(streamEquals(a, a));
    }
};

QTEST_GUILESS_MAIN(TestUser)
#include "test_user.moc"
