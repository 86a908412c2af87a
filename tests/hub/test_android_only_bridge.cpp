#include "host/native_reply.h"
#include "hub/android_only_bridge.h"
#include "support/foundation/finish_task.h"
#include "support/host/fake_native_host.h"

#include <QTest>

using namespace zentavo;

Q_DECLARE_METATYPE(NativeReply)

class TestAndroidOnlyBridge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theCompanionCheckIsYesOnlyForTrue_data()
    {
        QTest::addColumn<NativeReply>("reply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("true") << NativeReply::value(true) << "yes";
        QTest::newRow("false") << NativeReply::value(false) << "no";
        QTest::newRow("a text") << NativeReply::value(QStringLiteral("true")) << "no";
        QTest::newRow("nothing") << NativeReply() << "no";
        QTest::newRow("platform error") << NativeReply::hostError("E", "m") << "no";
        QTest::newRow("no such method")
            << NativeReply::notImplemented(AndroidOnlyBridge::channel, "isOrvaneInstalled") << "failed";
        QTest::newRow("other failure") << NativeReply::otherFailure("gone") << "failed";
    }
    void theCompanionCheckIsYesOnlyForTrue()
    {
        QFETCH(NativeReply, reply);
        QFETCH(QString, expected);
        FakeNativeHost host;
        host.setAnswer(QStringLiteral("isOrvaneInstalled"), reply);
        const Outcome<bool> answer = finish(AndroidOnlyBridge::isOrvaneInstalled(host));
        QCOMPARE(answer ? (answer.value() ? QStringLiteral("yes") : QStringLiteral("no"))
                        : QStringLiteral("failed"),
            expected);
        QCOMPARE(
            host.methods(AndroidOnlyBridge::channel), QStringList { QStringLiteral("isOrvaneInstalled") });
    }

    void wiFiSettingsGiveTheHostsFailure()
    {
        FakeNativeHost host;
        QVERIFY(finish(AndroidOnlyBridge::openWiFiSettings(host)).ok());
        host.setAnswer(QStringLiteral("openWiFiSettings"), NativeReply::hostError("E", "no settings"));
        QCOMPARE(finish(AndroidOnlyBridge::openWiFiSettings(host)).error().code(), QStringLiteral("E"));
    }
};

QTEST_GUILESS_MAIN(TestAndroidOnlyBridge)
#include "test_android_only_bridge.moc"
