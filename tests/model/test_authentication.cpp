/*
 * Checks how a pairing record gets its expiry when written, what a copy keeps, which values the
 * reader refuses and what the text form leaves out. The write time is passed to forRequest(), so
 * the expected expiry can be compared to the nanosecond.
 */
#include "model/authentication.h"

#include <QTest>

using namespace zentavo;

namespace {
const Timestamp kWrite(1'700'000'000, 250'000'000);
// 600 seconds after kWrite with the same nanoseconds, so the fraction must survive the addition.
const Timestamp kLater(1'700'000'600, 250'000'000);
} // namespace

class TestAuthentication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writeWithoutExpiryExpiresTenMinutesLater()
    {
        const DocumentMap written = Authentication({ .href = "https://x/link" }).forRequest(kWrite);
        // Unset fields are still written, as null. The parentheses around the list keep its commas
        // from being read as further macro arguments.
        QCOMPARE(written.keys(),
            (QStringList { "customToken", "accountId", "accessToken", "idToken", "href", "deviceName",
                "platform", "createdAt", "ttl", "onboarding" }));
        QCOMPARE(written.value("createdAt"), DocumentValue(kWrite));
        QCOMPARE(written.value("ttl"), DocumentValue(kLater));
        QVERIFY(written.value("customToken").isNull());
        const Timestamp own(1'900'000'000, 0);
        // An expiry set by the caller is written as it stands; the ten minutes apply when there is
        // none.
        QCOMPARE(Authentication({ .ttl = own }).forRequest(kWrite).value("ttl"), DocumentValue(own));
    }

    void copyNeverCarriesTheExpiry()
    {
        const Authentication pairing
            = Authentication::fromDocumentSnapshot({ { "deviceName", "Desk" }, { "platform", "Win32" },
                { "ttl", Timestamp(1'900'000'000, 0) }, { "createdAt", Timestamp(1, 0) } });
        const Authentication confirmed = pairing.copyWith({ .customToken = "tok", .accountId = "a1" });
        // The copy drops the expiry although nobody asked for that, while deviceName is kept. The
        // next write therefore counts ten minutes from its own time and does not inherit the old
        // limit.
        QCOMPARE(confirmed.fields().ttl, std::nullopt);
        QCOMPARE(confirmed.fields().deviceName, std::optional<QString>("Desk"));
        QCOMPARE(confirmed.forRequest(kWrite).value("ttl"), DocumentValue(kLater));
    }

    void reader()
    {
        // A null idToken is read like an absent one. A value of the wrong type throws instead, as
        // the number, text and boolean below show.
        const Authentication read = Authentication::fromDocumentSnapshot({ { "customToken", "tok" },
            { "onboarding", DocumentMap { { "step", 2 } } }, { "idToken", nullptr } });
        QCOMPARE(read.fields().customToken, std::optional<QString>("tok"));
        QCOMPARE(read.fields().ttl, std::nullopt);
        QCOMPARE(read.fields().onboarding, std::optional(DocumentMap { { "step", 2 } }));
        QVERIFY_THROWS_EXCEPTION(std::exception, Authentication::fromDocumentSnapshot({ { "ttl", 5 } }));
        QVERIFY_THROWS_EXCEPTION(
            std::exception, Authentication::fromDocumentSnapshot({ { "createdAt", "now" } }));
        QVERIFY_THROWS_EXCEPTION(std::exception, Authentication::fromDocumentSnapshot({ { "href", true } }));
    }

    void textFormHidesSecrets()
    {
        // The link is covered too, since its query part carries a code. The account id stays
        // visible, so a logged record can still be matched to an account.
        const QString text = Authentication({ .customToken = "tok-123",
                                                .accountId = "a1",
                                                .accessToken = "acc-456",
                                                .idToken = "id-789",
                                                .href = "https://x/link?oobCode=1" })
                                 .toString();
        // Passing the text as the message names the value that leaked when the check fails.
        for (const char* secret : { "tok-123", "acc-456", "id-789", "oobCode" })
            QVERIFY2(!text.contains(secret), secret);
        QVERIFY(text.contains("accountId: a1"));
    }
};

QTEST_GUILESS_MAIN(TestAuthentication)
#include "test_authentication.moc"
