#include "foundation/document_map.h"
#include "foundation/stream_subscription.h"
#include "host/native_reply.h"
#include "hub/family_control.h"
#include "services/screen_time_events.h"
#include "support/foundation/finish_task.h"
#include "support/host/fake_native_host.h"

#include <QTest>

using namespace zentavo;

Q_DECLARE_METATYPE(NativeReply)

class TestFamilyControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void appSelectionSendsTheChosenTokens_data()
    {
        QTest::addColumn<NativeReply>("reply");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("chosen") << NativeReply::value(DocumentList { DocumentValue(QStringLiteral("t2")) })
                                << QStringList { QStringLiteral("t2") };
        QTest::newRow("nothing answered") << NativeReply() << QStringList {};
    }
    void appSelectionSendsTheChosenTokens()
    {
        QFETCH(NativeReply, reply);
        QFETCH(QStringList, expected);
        FakeNativeHost host;
        host.setAnswer(QStringLiteral("show_app_selection"), reply);
        const Outcome<QStringList> chosen = finish(FamilyControl::showAppSelectionDialog(
            host, QStringList { QStringLiteral("t1") }, QStringLiteral("Pick apps")));
        QCOMPARE(chosen.value(), expected);
        QCOMPARE(host.calls().size(), 1);
        QCOMPARE(host.calls().front().channel, FamilyControl::channel);
        const DocumentMap sent = host.calls().front().argument.toMap();
        QCOMPARE(sent.value(QStringLiteral("subtitle")).toString(), QStringLiteral("Pick apps"));
        QCOMPARE(sent.value(QStringLiteral("tokens")).toList(),
            DocumentList { DocumentValue(QStringLiteral("t1")) });
    }

    void aHostWithoutTheComponentFailsTheCaller()
    {
        FakeNativeHost host;
        host.setAnswer(QStringLiteral("request_authorization_for_individual"),
            NativeReply::notImplemented(FamilyControl::channel, "request_authorization_for_individual"));
        QVERIFY(!finish(FamilyControl::requestAuthorizationForIndividual(host)).ok());
        QVERIFY(finish(FamilyControl::revokeAuthorization(host)).ok());
        QCOMPARE(host.methods(FamilyControl::channel),
            (QStringList { QStringLiteral("request_authorization_for_individual"),
                QStringLiteral("revoke_authorization") }));
    }

    void theLogStreamCarriesEachEventsMessage()
    {
        QList<std::optional<QString>> seen;
        StreamSubscription first = FamilyControl::logStream().listen(
            [&seen](const std::optional<QString>& message) { seen.append(message); });
        int secondCount = 0;
        StreamSubscription second = FamilyControl::logStream().listen(
            [&secondCount](const std::optional<QString>&) { ++secondCount; });
        FamilyControl::deliverLogEvent(
            DocumentMap { { QStringLiteral("message"), QStringLiteral("Status_Denied by user") } });
        FamilyControl::deliverLogEvent(DocumentMap { { QStringLiteral("other"), 1 } });
        QCOMPARE(seen.size(), 2);
        QVERIFY(ScreenTimeEventsParser::toScreenTimeEvent(*seen.front()) == ScreenTimeEvents::STATUS_DENIED);
        QVERIFY(!seen.back().has_value());
        QCOMPARE(secondCount, 2);
        first.cancel();
        second.cancel();
    }
};

QTEST_GUILESS_MAIN(TestFamilyControl)
#include "test_family_control.moc"
