/*
 * Runs the pairing code service on a fake clock and scripted HTTP replies, and checks what its
 * views would be shown. A test scripts a reply with answer(), subscribes a view, which sends the
 * request, and calls settle() so that the reply is handled before anything is compared. After that
 * only advancing the fake clock moves the countdown, renews the code or releases a delayed reply.
 * The fixture records the published codes and the calls made when a code comes into or goes out of
 * use.
 */
#include "cloud/function_client.h"
#include "foundation/clock_source.h"
#include "model/device.h"
#include "services/pairing_code_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/fake_clock.h"

#include <QTest>

#include <memory>

using namespace zentavo;

namespace {

const QUrl pairingUrl(QStringLiteral("http://functions.test/requestPairing"));

// Keeps three states apart: an empty outer optional is "absent" (no code at present), a filled one
// without a value is "None" (a request failed), anything else is the code itself.
QString describe(const PairingCodeService::Code& code)
{
    if (!code)
        return QStringLiteral("absent");
    return code->isSome() ? code->value() : QStringLiteral("None");
}

// The service on a fake clock and a scripted backend, with the hand-off watches recorded.
struct Fixture {
    // Members are built in declaration order, so http already exists when functions is constructed
    // from it.
    Fixture()
        : functions(http, QUrl(QStringLiteral("http://functions.test")))
    {
        service = std::make_unique<PairingCodeService>(PairingCodeService::Dependencies {
            functions,
            [] {
                Device::Fields fields;
                fields.platform = QStringLiteral("Win32");
                return Device(QStringLiteral("pc-1"), QStringLiteral("KIDS-PC"), fields);
            },
            [this](const QString& code) { watched.append(code); },
            [this](const QString& code) { unwatched.append(code); },
        });
        // Listening starts before any view subscribes, so the codes of the first request are
        // recorded too.
        events = service->codeStream().listen(
            [this](const PairingCodeService::Code& code) { seen.append(describe(code)); });
    }

    // Scripts the reply for requests sent from now on. The delay runs on the fake clock, so a
    // delayed reply needs clock.advance() before settle().
    void answer(int status, const QByteArray& body, qint64 delayMs = 0)
    {
        http.clearRoutes();
        http.reply("POST", pairingUrl, status, body, {}, delayMs);
    }
    void settle() { QCoreApplication::processEvents(); }
    QString code() const { return describe(service->pairingCode()); }

    FakeClock clock;
    FakeHttpClient http;
    FunctionClient functions;
    std::unique_ptr<PairingCodeService> service;
    StreamSubscription events;
    QStringList seen;
    QStringList watched;
    QStringList unwatched;
    int changes = 0;
};

// Views are told apart by address, so the two values have no meaning; the objects only have to be
// distinct.
const int viewA = 1;
const int viewB = 2;

} // namespace

class TestPairingCodeService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstViewAsksAndASecondSharesTheCode()
    {
        Fixture f;
        f.answer(200, "{\"pairingCode\":\"K7Q2M\",\"url\":\"https://pair.test/p\"}");
        f.service->subscribe(&viewA, [&f] { ++f.changes; });
        f.settle();
        QCOMPARE(f.http.requests().size(), 1);
        // The whole body is compared, so the order of the fields counts as well. The device id
        // pc-1 is not sent.
        QCOMPARE(
            f.http.lastRequest().body, QByteArray("{\"deviceName\":\"KIDS-PC\",\"platform\":\"Win32\"}"));
        QCOMPARE(f.code(), QStringLiteral("K7Q2M"));
        QCOMPARE(f.watched, QStringList { "K7Q2M" });
        QCOMPARE(f.service->countdownSeconds(), 60);
        f.service->subscribe(&viewB, [] {});
        // viewA is already registered, so this adds no subscriber: the count below is 2, not 3,
        // and no second request goes out.
        f.service->subscribe(&viewA, [&f] { ++f.changes; });
        f.settle();
        QCOMPARE(f.http.requests().size(), 1);
        QCOMPARE(f.service->subscriberCount(), 2);
        QCOMPARE(f.code(), QStringLiteral("K7Q2M"));
    }

    // With a url the QR text is the url plus ?code= and the code; without one it is the bare code.
    // Each failure gives "None" and an empty text.
    void qrTextFollowsTheReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("qr");
        QTest::newRow("code and url")
            << 200 << QByteArray("{\"pairingCode\":\"AB12C\",\"url\":\"https://pair.test/p\"}") << "AB12C"
            << "https://pair.test/p?code=AB12C";
        QTest::newRow("code without url") << 200 << QByteArray("{\"pairingCode\":\"AB12C\"}") << "AB12C"
                                          << "AB12C";
        // The body holds a readable code, so this row shows that the status alone is enough to
        // reject the reply.
        QTest::newRow("server error") << 500 << QByteArray("{\"pairingCode\":\"AB12C\"}") << "None"
                                      << "";
        QTest::newRow("no code in the reply")
            << 200 << QByteArray("{\"url\":\"https://pair.test/p\"}") << "None"
            << "";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "None"
                                  << "";
    }
    void qrTextFollowsTheReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        QFETCH(QString, qr);
        Fixture f;
        f.answer(status, body);
        f.service->subscribe(&viewA, [] {});
        f.settle();
        QCOMPARE(f.code(), code);
        QCOMPARE(f.service->getQrImageData(), qr);
        if (code == QLatin1String("None")) {
            // The countdown stays stopped and nothing renews a first failure.
            QCOMPARE(f.clock.pendingTimers(), 0);
            // A countdown that has not started also reads 60, so it takes the timer check above to
            // show that it is stopped.
            QCOMPARE(f.service->countdownSeconds(), 60);
        }
    }

    // Both requests leave at time 0, the first due at 5000 ms and the second at 1000 ms. The older
    // reply therefore arrives last and must not replace the newer code.
    void onlyTheLatestRequestCounts()
    {
        Fixture f;
        f.answer(200, "{\"pairingCode\":\"FIRST\"}", 5000);
        f.service->subscribe(&viewA, [] {});
        f.answer(200, "{\"pairingCode\":\"SECND\"}", 1000);
        f.service->generatePairingCode();
        f.clock.advance(1000);
        f.settle();
        QCOMPARE(f.code(), QStringLiteral("SECND"));
        f.clock.advance(4000);
        f.settle();
        QCOMPARE(f.code(), QStringLiteral("SECND"));
        // FIRST must not be handed off either, or a code that was never shown would be watched.
        QCOMPARE(f.watched, QStringList { "SECND" });
    }

    void aReplyAfterTheLastViewLeftIsDropped()
    {
        Fixture f;
        f.answer(200, "{\"pairingCode\":\"LATE1\"}", 1000);
        f.service->subscribe(&viewA, [] {});
        f.service->unsubscribe(&viewA);
        f.clock.advance(1000);
        f.settle();
        // A dropped reply leaves "absent", not "None": leaving is not a failed request.
        QCOMPARE(f.code(), QStringLiteral("absent"));
        QVERIFY(!f.service->hasActiveCode());
        QCOMPARE(f.clock.pendingTimers(), 0);
        QVERIFY(f.watched.isEmpty());
    }

    void renewsEverySixtySecondsWithTheCountdown()
    {
        Fixture f;
        f.answer(200, "{\"pairingCode\":\"CODE1\"}");
        f.service->subscribe(&viewA, [] {});
        f.settle();
        QList<int> countdown;
        StreamSubscription ticks
            = f.service->countdownStream().listen([&countdown](int s) { countdown.append(s); });
        // Scripted before the clock moves, because the renewal sends its request during the
        // advance.
        f.answer(200, "{\"pairingCode\":\"CODE2\"}");
        f.clock.advance(59'000);
        QCOMPARE(f.service->countdownSeconds(), 1);
        f.seen.clear();
        f.clock.advance(1'000);
        f.settle();
        // The old code is withdrawn before the new one appears, so listeners see a gap and not a
        // direct change.
        QCOMPARE(f.seen, (QStringList { "absent", "CODE2" }));
        // The listener joined after the countdown was set to 60, so the first value it hears is
        // the tick to 59.
        QCOMPARE(countdown.first(), 59);
        QCOMPARE(f.service->countdownSeconds(), 60);
        QCOMPARE(f.watched, (QStringList { "CODE1", "CODE2" }));
    }

    // The seconds tick in the wake-ups of the program's other cadences, which share the
    // clock's grid; the first one is the rest of the second under way.
    void countdownTicksWithTheProgramsOtherCadences()
    {
        Fixture f;
        int passes = 0;
        // No clock is passed in, yet the callback fires as f.clock advances, so the fixture has to
        // exist first.
        const TimerHandle pass = ClockSource::aligned(5'000, nullptr, [&passes] { ++passes; });
        f.clock.advance(300);
        f.answer(200, "{\"pairingCode\":\"CODE1\"}");
        f.service->subscribe(&viewA, [] {});
        f.settle();
        QCOMPARE(f.service->countdownSeconds(), 60);
        // Subscribed at 300 ms, the countdown first ticks at 1000 ms, after 700 ms. At 4999 ms it
        // has ticked four times, 60 - 4 = 56, and the fifth tick falls together with the 5 s pass.
        f.clock.advance(700);
        QCOMPARE(f.service->countdownSeconds(), 59);
        f.clock.advance(3'999);
        QCOMPARE(f.service->countdownSeconds(), 56);
        QCOMPARE(passes, 0);
        f.clock.advance(1);
        QCOMPARE(f.service->countdownSeconds(), 55);
        QCOMPARE(passes, 1);
        // The code is renewed as its countdown reaches 0, and again 60 s later.
        f.answer(200, "{\"pairingCode\":\"CODE2\"}");
        // This reaches 59,999 ms, after 59 ticks. The first code is thus renewed 59.7 s after it
        // was asked for, and later ones after a full 60 s.
        f.clock.advance(54'999);
        QCOMPARE(f.service->countdownSeconds(), 1);
        QCOMPARE(f.http.requests().size(), 1);
        f.clock.advance(1);
        f.settle();
        QCOMPARE(f.http.requests().size(), 2);
        QCOMPARE(f.code(), QStringLiteral("CODE2"));
        QCOMPARE(f.service->countdownSeconds(), 60);
        f.clock.advance(60'000);
        f.settle();
        QCOMPARE(f.http.requests().size(), 3);
        QCOMPARE(f.service->countdownSeconds(), 60);
    }

    void lastViewLeavingDeletesTheShownCodesRecord()
    {
        Fixture f;
        f.answer(200, "{\"pairingCode\":\"BYE12\"}");
        f.service->subscribe(&viewA, [] {});
        f.service->subscribe(&viewB, [] {});
        f.settle();
        f.service->unsubscribe(&viewA);
        // One view is still showing the code, so it has to stay in use.
        QVERIFY(f.unwatched.isEmpty());
        f.service->unsubscribe(&viewB);
        QCOMPARE(f.unwatched, QStringList { "BYE12" });
        QCOMPARE(f.code(), QStringLiteral("absent"));
        QCOMPARE(f.clock.pendingTimers(), 0);
    }
};

// Runs without a GUI, on a QCoreApplication. The .moc include below is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPairingCodeService)
#include "test_pairing_code_service.moc"
