/*
 * Checks how OrvaneBridge::isInstalled turns a native reply into a yes, a no or a failure. Each
 * row sets one reply on the fake host and asks through a real DesktopService.
 */
#include "host/native_names.h"
#include "hub/desktop_service.h"
#include "hub/orvane_bridge.h"
#include "support/foundation/finish_task.h"
#include "support/host/fake_native_host.h"

#include <QTest>

using namespace zentavo;

// Lets QTest carry a NativeReply as a column of the data table below.
Q_DECLARE_METATYPE(NativeReply)

class TestOrvaneBridge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutTheDesktopServiceTheAnswerIsNo()
    {
        // A null service is valid input and gives a successful outcome holding false, not a
        // failure.
        QCOMPARE(finish(OrvaneBridge::isInstalled(nullptr)).value(), false);
    }

    // A missing answer and a host error both count as "not installed". Only the other kind of
    // failure reaches the caller as a failed outcome.
    void theHostAnswers_data()
    {
        QTest::addColumn<NativeReply>("reply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("installed") << NativeReply::value(true) << "yes";
        QTest::newRow("not installed") << NativeReply::value(false) << "no";
        QTest::newRow("no answer") << NativeReply() << "no";
        QTest::newRow("host error") << NativeReply::hostError("E", "m") << "no";
        QTest::newRow("other failure") << NativeReply::otherFailure("gone") << "failed";
    }
    void theHostAnswers()
    {
        QFETCH(NativeReply, reply);
        QFETCH(QString, expected);
        FakeNativeHost host;
        host.setAnswer(NativeNames::isOrvaneInstalled, reply);
        DesktopService desktop(host);
        const Outcome<bool> answer = finish(OrvaneBridge::isInstalled(&desktop));
        // The outcome is tested before its value is read, because a failed one holds no value.
        QCOMPARE(answer ? (answer.value() ? QStringLiteral("yes") : QStringLiteral("no"))
                        : QStringLiteral("failed"),
            expected);
    }
};

QTEST_GUILESS_MAIN(TestOrvaneBridge)
#include "test_orvane_bridge.moc"
