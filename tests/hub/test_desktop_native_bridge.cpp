#include "foundation/app_shared_preferences.h"
#include "host/native_names.h"
#include "hub/desktop_native_bridge.h"
#include "hub/desktop_service.h"
#include "model/web_rules.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"
#include "support/host/fake_native_host.h"

#include <QTest>

#include <array>
#include <memory>

using namespace zentavo;

namespace {

enum class ReplyKind { Value, Missing, NotImplemented, HostError, OtherFailure };

struct Request {
    qint64 atMs;
    bool lock;
};

const QString kStart = QStringLiteral("start");
const QString kHostCode = QStringLiteral("E_HOST");

void useBuildType(const QString& type)
{
    AppSharedPreferences::setEnvForTesting(DocumentMap { { QStringLiteral("buildType"), type } });
}

QString describe(const Outcome<bool>& outcome)
{
    return outcome ? (outcome.value() ? QStringLiteral("yes") : QStringLiteral("no"))
                   : QStringLiteral("error:") + outcome.error().code();
}
QString describe(const Outcome<QString>& outcome)
{
    return outcome ? outcome.value() : QStringLiteral("error:") + outcome.error().code();
}
QString describe(const Outcome<DocumentValue>& outcome)
{
    return outcome ? outcome.value().toString() : QStringLiteral("error:") + outcome.error().code();
}
QString describe(const Outcome<void>& outcome)
{
    return outcome ? QStringLiteral("done") : QStringLiteral("error:") + outcome.error().code();
}

// Runs one operation of the bridge and gives its answer as a text.
QString runOperation(DesktopNativeBridge& bridge, const QString& operation)
{
    if (operation == QLatin1String("setUninstallProtection")) {
        return finish(bridge.setUninstallProtection(true)) ? QStringLiteral("yes") : QStringLiteral("no");
    }
    if (operation == QLatin1String("terminateApps")) {
        return describe(finish(bridge.terminateApps({ QStringLiteral("game.exe") })));
    }
    if (operation == QLatin1String("isOrvaneInstalled")) {
        return describe(finish(bridge.isOrvaneInstalled()));
    }
    if (operation == QLatin1String("getProcessDisplayName")) {
        return describe(finish(bridge.getProcessDisplayName(QStringLiteral("chrome"))));
    }
    if (operation == QLatin1String("setWebRules")) {
        return describe(finish(bridge.setWebRules(WebRules(WebRules::Fields {}))));
    }
    if (operation == QLatin1String("clearWebRules")) {
        return describe(finish(bridge.clearWebRules()));
    }
    if (operation == QLatin1String("fetchRunningApps")) {
        return describe(finish(bridge.fetchRunningApps()));
    }
    QTest::qFail("unknown operation", __FILE__, __LINE__);
    return {};
}

NativeReply makeReply(ReplyKind kind, const DocumentValue& value, const QString& method)
{
    switch (kind) {
    case ReplyKind::Value:
        return NativeReply::value(value);
    case ReplyKind::Missing:
        return NativeReply::value(DocumentValue());
    case ReplyKind::NotImplemented:
        return NativeReply::notImplemented(NativeNames::methodChannel, method);
    case ReplyKind::HostError:
        return NativeReply::hostError(kHostCode, QStringLiteral("refused"));
    case ReplyKind::OtherFailure:
        return NativeReply::otherFailure(QStringLiteral("broken channel"));
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(ReplyKind)

class TestDesktopNativeBridge : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<FakeNativeHost> host_;

private Q_SLOTS:
    void init()
    {
        useBuildType(QStringLiteral("prod"));
        clock_ = std::make_unique<FakeClock>();
        host_ = std::make_unique<FakeNativeHost>();
    }

    void cleanup()
    {
        host_.reset();
        clock_.reset();
    }

    void cleanupTestCase() { AppSharedPreferences::setEnvForTesting(std::nullopt); }

    void onlyTheLastRequestOfABurstReachesTheHost_data()
    {
        QTest::addColumn<QList<Request>>("requests");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<qint64>("sentAtMs");

        const QStringList unlock { NativeNames::forceUnlock, NativeNames::enableMinimizeButton };
        const QStringList lock { NativeNames::forceLock, NativeNames::disableMinimizeButton };
        QTest::newRow("lock then unlock within 500 ms")
            << QList<Request> { { 0, true }, { 450, false } } << unlock << qint64(950);
        QTest::newRow("unlock then lock 100 ms apart")
            << QList<Request> { { 0, false }, { 100, true } } << lock << qint64(600);
        QTest::newRow("lone lock") << QList<Request> { { 0, true } } << lock << qint64(500);
        QTest::newRow("lock, unlock, lock")
            << QList<Request> { { 0, true }, { 200, false }, { 400, true } } << lock << qint64(900);
    }

    void onlyTheLastRequestOfABurstReachesTheHost()
    {
        QFETCH(QList<Request>, requests);
        QFETCH(QStringList, expected);
        QFETCH(qint64, sentAtMs);

        DesktopNativeBridge bridge(*host_);
        const qint64 start = clock_->nowMs();
        qint64 elapsed = 0;
        for (const Request& request : requests) {
            clock_->advance(request.atMs - elapsed);
            elapsed = request.atMs;
            request.lock ? bridge.forceLock() : bridge.forceUnlock();
        }
        clock_->advance(sentAtMs - elapsed - 1);
        QVERIFY(host_->calls().isEmpty());
        QCOMPARE(bridge.pendingLockRequest(), std::optional<bool>(requests.last().lock));

        clock_->advance(1);
        QCOMPARE(host_->methods(NativeNames::methodChannel), expected);
        for (const auto& call : host_->calls()) {
            QCOMPARE(call.atMs - start, sentAtMs);
        }
        QCOMPARE(bridge.pendingLockRequest(), std::nullopt);

        clock_->advance(5000);
        QCOMPARE(host_->calls().size(), expected.size());
    }

    void localBuildSendsNoLockAndNoWatchdogStart()
    {
        useBuildType(QStringLiteral("local"));
        DesktopNativeBridge bridge(*host_);

        bridge.forceLock();
        clock_->advance(1000);
        bridge.createMonitoringBackgroundProcess();
        QVERIFY(host_->calls().isEmpty());

        bridge.forceUnlock();
        clock_->advance(500);
        bridge.stopMonitoringBackgroundProcess();
        QCOMPARE(host_->methods(),
            (QStringList { NativeNames::forceUnlock, NativeNames::enableMinimizeButton,
                NativeNames::stopMonitoringBackgroundProcess }));
    }

    void operationsSendTheirMethodAndArgument()
    {
        useBuildType(QStringLiteral("stage"));
        DesktopNativeBridge bridge(*host_);
        bridge.createMonitoringBackgroundProcess();
        bridge.moveWindowsToFront();
        bridge.shutdownDevice();
        static_cast<void>(finish(bridge.setUninstallProtection(false)));
        static_cast<void>(finish(bridge.isOrvaneInstalled()));
        static_cast<void>(finish(bridge.terminateApps({ QStringLiteral("a.exe"), QStringLiteral("b.exe") })));
        static_cast<void>(finish(bridge.getProcessDisplayName(QStringLiteral("a.exe"))));

        const auto& calls = host_->calls();
        QCOMPARE(host_->methods(NativeNames::methodChannel),
            (QStringList { NativeNames::createMonitoringBackgroundProcess, NativeNames::moveWindowsToFront,
                NativeNames::shutdownDevice, NativeNames::setUninstallProtection,
                NativeNames::isOrvaneInstalled, NativeNames::terminateApps,
                NativeNames::getProcessDisplayName }));
        QCOMPARE(calls[0].argument, DocumentValue(QStringLiteral("com.maravel-balance")));
        QVERIFY(calls[1].argument.isNull());
        QCOMPARE(calls[3].argument, DocumentValue(false));
        QCOMPARE(calls[4].argument, DocumentValue(QStringLiteral("stage")));
        QCOMPARE(calls[5].argument,
            DocumentValue(DocumentList { QStringLiteral("a.exe"), QStringLiteral("b.exe") }));
        QCOMPARE(calls[6].argument, DocumentValue(QStringLiteral("a.exe")));
    }

    void companionCheckSendsNothingWithoutABuildType()
    {
        AppSharedPreferences::setEnvForTesting(DocumentMap {});
        DesktopNativeBridge bridge(*host_);
        static_cast<void>(finish(bridge.isOrvaneInstalled()));
        QCOMPARE(host_->calls().size(), 1);
        QVERIFY(host_->calls().first().argument.isNull());
    }

    void answersAreReadPerMethod_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<DocumentValue>("value");
        QTest::addColumn<ReplyKind>("reply");
        QTest::addColumn<QString>("expected");

        struct Row {
            const char* operation;
            QString method;
            DocumentValue value;
            // value, missing, not implemented, host error, other failure
            std::array<const char*, 5> expected;
        };
        const QList<Row> rows {
            { "setUninstallProtection", NativeNames::setUninstallProtection, true,
                { "yes", "no", "no", "no", "no" } },
            { "terminateApps", NativeNames::terminateApps, true,
                { "yes", "no", "error:not_implemented", "error:E_HOST", "error:host_call_failed" } },
            { "isOrvaneInstalled", NativeNames::isOrvaneInstalled, true,
                { "yes", "no", "error:not_implemented", "no", "error:host_call_failed" } },
            { "getProcessDisplayName", NativeNames::getProcessDisplayName, QStringLiteral("Google Chrome"),
                { "Google Chrome", "chrome", "error:not_implemented", "error:E_HOST",
                    "error:host_call_failed" } },
            { "setWebRules", NativeNames::setWebRules, true,
                { "done", "done", "error:not_implemented", "done", "error:host_call_failed" } },
            { "clearWebRules", NativeNames::clearWebRules, true,
                { "done", "done", "error:not_implemented", "done", "error:host_call_failed" } },
            { "fetchRunningApps", NativeNames::getRunningApps, QStringLiteral("[\"a\"]"),
                { "[\"a\"]", "null", "error:not_implemented", "error:E_HOST", "error:host_call_failed" } },
        };
        const std::array<std::pair<const char*, ReplyKind>, 5> kinds { {
            { "value", ReplyKind::Value },
            { "missing", ReplyKind::Missing },
            { "not implemented", ReplyKind::NotImplemented },
            { "host error", ReplyKind::HostError },
            { "other failure", ReplyKind::OtherFailure },
        } };
        for (const Row& row : rows) {
            for (std::size_t i = 0; i < kinds.size(); ++i) {
                QTest::addRow("%s, %s", row.operation, kinds[i].first)
                    << QString::fromLatin1(row.operation) << row.method << row.value << kinds[i].second
                    << QString::fromLatin1(row.expected[i]);
            }
        }
    }

    void answersAreReadPerMethod()
    {
        QFETCH(QString, operation);
        QFETCH(QString, method);
        QFETCH(DocumentValue, value);
        QFETCH(ReplyKind, reply);
        QFETCH(QString, expected);

        DesktopNativeBridge bridge(*host_);
        host_->setAnswer(method, makeReply(reply, value, method));
        QCOMPARE(runOperation(bridge, operation), expected);
        QCOMPARE(host_->methods(), QStringList { method });
    }

    void everyListenerGetsTheEventsFromWhenItListens()
    {
        DesktopService service(*host_);
        QStringList first;
        QStringList second;
        QStringList late;
        auto a = service.nativeEvents().listen([&](const QString& event) { first.append(event); });
        auto b = service.nativeEvents().listen([&](const QString& event) { second.append(event); });

        host_->sendEvent(NativeNames::screenIsLocked);
        auto c = service.nativeEvents().listen([&](const QString& event) { late.append(event); });
        host_->sendEvent(NativeNames::closeWindowClick);
        b.cancel();
        host_->sendEvent(NativeNames::willPowerOff);

        QCOMPARE(first,
            (QStringList {
                NativeNames::screenIsLocked, NativeNames::closeWindowClick, NativeNames::willPowerOff }));
        QCOMPARE(second, (QStringList { NativeNames::screenIsLocked, NativeNames::closeWindowClick }));
        QCOMPARE(late, (QStringList { NativeNames::closeWindowClick, NativeNames::willPowerOff }));
    }

    void windowsAreBroughtToFrontEveryFiveSeconds()
    {
        DesktopService service(*host_);
        service.setupDesktopWindowsTimer();
        clock_->advance(4999);
        QCOMPARE(host_->count(NativeNames::moveWindowsToFront), 0);
        clock_->advance(1);
        QCOMPARE(host_->count(NativeNames::moveWindowsToFront), 1);
        clock_->advance(10000);
        QCOMPARE(host_->count(NativeNames::moveWindowsToFront), 3);

        // A second set-up starts a second timer, as the callers are told.
        service.setupDesktopWindowsTimer();
        clock_->advance(5000);
        QCOMPARE(host_->count(NativeNames::moveWindowsToFront), 5);
    }
};

QTEST_GUILESS_MAIN(TestDesktopNativeBridge)
#include "test_desktop_native_bridge.moc"
