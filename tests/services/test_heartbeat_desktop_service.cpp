/*
 * Drives HeartbeatDesktopService on a fake clock and reads what it posts and what it writes to its
 * console sink. A Fixture wires the service to a FunctionClient over a scripted HTTP client, to an
 * OnlineStatusService answered by hand, and to preferences on the same clock. Each test then calls
 * start or tick, moves the clock, lets pending events run through settle, and counts requests or
 * console lines. The order matters: a beat's result can be checked only after the clock has
 * reached it and settle has run.
 */
#include "cloud/function_client.h"
#include "foundation/json_codec.h"
#include "services/heartbeat_desktop_service.h"
#include "services/online_status_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/clocked_preferences.h"
#include "support/services/fake_connectivity.h"

#include <QTest>

#include <memory>

using namespace zentavo;

namespace {

// In milliseconds, while the body's deviceTime is in seconds: a beat at this moment reports
// 1700000000.
constexpr qint64 startMs = 1'700'000'000'000;
// The FunctionClient's base address plus the function's name; replies are scripted on it and the
// sent request is compared with it.
const QUrl beatUrl(QStringLiteral("http://functions.test/heartbeatDesktop"));

// The sender on a fake clock, a scripted HTTP client and a hand-driven connectivity answer.
struct Fixture {
    Fixture()
        : functions(http, QUrl(QStringLiteral("http://functions.test")))
    {
        // Set through a static call, so it would last beyond this fixture if the destructor did
        // not clear it. The project id has to be present for a beat to go out, as
        // noProjectIdSendsNothing shows.
        AppSharedPreferences::setEnvForTesting(DocumentMap {
            { "buildType", "stage" }, { "firebase", DocumentMap { { "projectId", "zentavo-test" } } } });
        auto owned = std::make_unique<FakeConnectivity>();
        // Ownership moves to the OnlineStatusService on the next line, so this plain pointer is
        // taken first and is valid only as long as that object lives.
        connectivity = owned.get();
        online = std::make_unique<OnlineStatusService>(std::move(owned));
        setOnline(true);
        http.reply("POST", beatUrl, 200);
        service = std::make_unique<HeartbeatDesktopService>(functions, *online, clocked.prefs);
        service->setConsoleSink([this](const QString& line) { console.append(line); });
    }
    ~Fixture() { AppSharedPreferences::setEnvForTesting(std::nullopt); }

    // A check that is already waiting gets its answer; with none waiting, the same state is
    // reported as a change instead. Offline is expressed as an empty set of connection types.
    void setOnline(bool up)
    {
        if (connectivity->pendingChecks() > 0)
            connectivity->answer(up ? ConnectionTypes { ConnectionType::wifi } : ConnectionTypes {});
        else
            connectivity->report(up ? ConnectionTypes { ConnectionType::wifi } : ConnectionTypes {});
    }
    void settle() { QCoreApplication::processEvents(); }

    ClockedPreferences clocked { startMs };
    // Declared ahead of functions, whose initialiser is given it, because members are constructed
    // in declaration order.
    FakeHttpClient http;
    FunctionClient functions;
    FakeConnectivity* connectivity = nullptr;
    std::unique_ptr<OnlineStatusService> online;
    // Comes after the clock, the client and the online status it is built from, so it is destroyed
    // before them.
    std::unique_ptr<HeartbeatDesktopService> service;
    QStringList console;
};

} // namespace

class TestHeartbeatDesktopService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bodyHoldsTheSelectionInOrder_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QByteArray>("expected");
        // The program's version is filled in by the test.
        const QByteArray version("%VERSION%");
        // The stored offset is added to the clock in seconds: 1700000000 + 3600 = 1700003600. The
        // zone is passed on by name and does not change the number.
        QTest::newRow("configured, zone and offset stored")
            << true
            << QByteArray(
                   "{\"deviceId\":\"pc-1\",\"accountId\":\"acc-1\",\"userId\":\"u-1\",\"ip\":\"203.0.113.7\","
                   "\"avatarId\":\"av-1\",\"deviceTimezone\":\"Europe/Berlin\",\"deviceTime\":1700003600,"
                   "\"appVersion\":\"")
                + version + "\"}";
        // Without configure the ids are sent as JSON null and not left out, while the missing zone
        // becomes the text "none".
        QTest::newRow("not configured, no correction")
            << false
            << QByteArray(
                   "{\"deviceId\":null,\"accountId\":null,\"userId\":null,\"ip\":null,\"avatarId\":null,"
                   "\"deviceTimezone\":\"none\",\"deviceTime\":1700000000,\"appVersion\":\"")
                + version + "\"}";
    }
    void bodyHoldsTheSelectionInOrder()
    {
        QFETCH(bool, configured);
        QFETCH(QByteArray, expected);
        Fixture f;
        if (configured) {
            f.clocked.prefs.setCorrectionTimeZone(QStringLiteral("Europe/Berlin"));
            f.clocked.prefs.setCorrectionTimeOffset(3600);
            f.service->configure(QStringLiteral("pc-1"), QStringLiteral("acc-1"), QStringLiteral("u-1"),
                QStringLiteral("203.0.113.7"), QStringLiteral("av-1"));
        }
        // The first beat leaves on start itself; the clock is not moved in this test.
        f.service->start();
        f.settle();
        QCOMPARE(f.http.requests().size(), 1);
        const HttpRequest& request = f.http.lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.url, beatUrl);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
        // The body is compared byte for byte, so the order of the keys counts as well as their
        // values.
        QCOMPARE(request.body, expected.replace("%VERSION%", f.clocked.prefs.appVersion().toUtf8()));
        QVERIFY(f.console.isEmpty());
    }

    // The second start, at 10 s, sends its own beat and begins the 30 s wait again. At 39 s there
    // are still two requests, though a timer left from the first start would have fired at 30 s.
    // The third beat comes at 40 s and the fourth at 70 s.
    void startTwiceGivesTwoBeatsAndOneTimer()
    {
        Fixture f;
        f.service->start();
        f.clocked.clock.advance(10'000);
        f.service->start();
        f.settle();
        QCOMPARE(f.http.requests().size(), 2);
        f.clocked.clock.advance(29'000);
        f.settle();
        QCOMPARE(f.http.requests().size(), 2);
        f.clocked.clock.advance(1'000);
        f.settle();
        QCOMPARE(f.http.requests().size(), 3);
        f.clocked.clock.advance(30'000);
        f.settle();
        QCOMPARE(f.http.requests().size(), 4);
    }

    void offlineBeatsAreSkippedUntilOnlineAgain()
    {
        Fixture f;
        f.setOnline(false);
        f.service->start();
        f.settle();
        QCOMPARE(f.http.requests().size(), 0);
        QCOMPARE(
            f.console, QStringList { QStringLiteral("HeartbeatDesktopService: Skipping tick - offline") });
        f.setOnline(true);
        // One full interval after the skipped tick brings exactly one request, so the beat missed
        // while offline is not made up for.
        f.clocked.clock.advance(30'000);
        f.settle();
        QCOMPARE(f.http.requests().size(), 1);
    }

    void failuresOnlyReachTheConsole_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("lines");
        // The limit leaves two lines: one when the time runs out and one from the general error
        // report.
        QTest::newRow("no answer within 10 s")
            << "slow"
            << QStringList { QStringLiteral("HeartbeatDesktopService: Request timeout"),
                   QStringLiteral("HeartbeatDesktopService: Error sending heartbeat - timeout: Heartbeat "
                                  "request timeout") };
        QTest::newRow("unreachable")
            << "unavailable"
            << QStringList { QStringLiteral(
                   "HeartbeatDesktopService: Error sending heartbeat - unavailable") };
        // An HTTP status of 500 still counts as an answer, so nothing is written.
        QTest::newRow("server error is not looked at") << "500" << QStringList {};
    }
    void failuresOnlyReachTheConsole()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, lines);
        Fixture f;
        // The fixture has already scripted a 200 for this address; it is removed so that the row's
        // own outcome applies.
        f.http.clearRoutes();
        if (failure == QLatin1String("slow"))
            f.http.reply("POST", beatUrl, 200, {}, {}, 15'000);
        else if (failure == QLatin1String("500"))
            f.http.reply("POST", beatUrl, 500, "boom");
        else
            f.http.fail("POST", beatUrl, failure);
        // The task is kept so that its end can be checked. In the slow row the reply is due at 15
        // s but the clock stops at 10 s, so a finished task means that tick gave up by itself.
        const QCoro::Task<void> beat = f.service->tick();
        f.clocked.clock.advance(10'000);
        f.settle();
        QVERIFY(beat.isReady());
        // The unreachable line carries the client's own message after the code.
        QCOMPARE(f.console.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(f.console.at(i).startsWith(lines.at(i)), qPrintable(f.console.at(i)));
    }

    void signedInBeatsCarryTheIdToken()
    {
        Fixture f;
        std::optional<QString> token;
        // The lambda reads the local variable each time it is called, so assigning token between
        // two beats acts as a sign-in without setting a new source.
        f.functions.setIdTokenSource([&token]() -> QCoro::Task<std::optional<QString>> { co_return token; });
        const QCoro::Task<void> signedOut = f.service->tick();
        f.settle();
        QCOMPARE(f.http.lastRequest().header("Authorization"), QByteArray()); // signed out: none
        token = QStringLiteral("id-token");
        const QCoro::Task<void> signedIn = f.service->tick();
        f.settle();
        QCOMPARE(f.http.lastRequest().header("Authorization"), QByteArray("Bearer id-token"));
    }

    void noProjectIdSendsNothing()
    {
        Fixture f;
        // Replaces the environment after the service has been built, which shows that the project
        // id is looked up when the beat is sent. The error then ends as a console line and does
        // not leave start.
        AppSharedPreferences::setEnvForTesting(DocumentMap { { "buildType", "stage" } });
        f.service->start();
        f.settle();
        QCOMPARE(f.http.requests().size(), 0);
        QCOMPARE(f.console.size(), 1);
        QVERIFY(f.console.first().startsWith(
            QStringLiteral("HeartbeatDesktopService: Error sending heartbeat - ")));
    }
};

// The guiless main creates a QCoreApplication, which is enough for processEvents and needs no
// display.
QTEST_GUILESS_MAIN(TestHeartbeatDesktopService)
#include "test_heartbeat_desktop_service.moc"
