#include "foundation/document_map.h"
#include "host/native_names.h"
#include "hub/device_id_service.h"
#include "support/foundation/finish_task.h"
#include "support/host/fake_native_host.h"

#include <QTest>

using namespace zentavo;

Q_DECLARE_METATYPE(NativeReply)

class TestDeviceIdService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hostAnswerGivesTheId_data()
    {
        QTest::addColumn<NativeReply>("reply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("an id") << NativeReply::value(QStringLiteral("pc-7")) << "pc-7";
        QTest::newRow("empty text") << NativeReply::value(QString()) << "";
        QTest::newRow("nothing") << NativeReply() << "";
        QTest::newRow("not a text") << NativeReply::value(7) << "";
        QTest::newRow("host error") << NativeReply::hostError("E_IO", "disk full") << "";
    }
    void hostAnswerGivesTheId()
    {
        QFETCH(NativeReply, reply);
        QFETCH(QString, expected);
        FakeNativeHost host;
        host.setAnswer(NativeNames::getOrCreateDeviceId, reply);
        DeviceIdService service(host);
        QCOMPARE(service.getOrCreate(), QString());
        QCOMPARE(finish(service.fetchOrCreate()), expected);
        QCOMPARE(service.getOrCreate(), expected);
        QCOMPARE(host.calls().first().channel, NativeNames::methodChannel);
    }

    void otherFailuresReachTheCaller()
    {
        FakeNativeHost host;
        host.setAnswer(NativeNames::getOrCreateDeviceId, NativeReply::otherFailure("gone"));
        DeviceIdService service(host);
        bool threw = false;
        auto task = [&]() -> QCoro::Task<bool> {
            try {
                co_await service.fetchOrCreate();
            } catch (const std::exception&) {
                threw = true;
            }
            co_return threw;
        };
        QVERIFY(finish(task()));
    }

    void storedIdIsTheOneGiven()
    {
        FakeNativeHost host;
        host.setAnswer(NativeNames::getOrCreateDeviceId, NativeReply::value(QStringLiteral("pc-1")));
        DeviceIdService service(host);
        QCOMPARE(finish(service.fetchOrCreate()), QStringLiteral("pc-1"));
        auto store = [&]() -> QCoro::Task<bool> {
            co_await service.storeDeviceId(QStringLiteral("pc-2"));
            co_return true;
        };
        QVERIFY(finish(store()));
        QCOMPARE(host.calls().last().method, NativeNames::storeDeviceId);
        QCOMPARE(host.calls().last().argument,
            DocumentValue(DocumentMap { { NativeNames::deviceIdKey, "pc-2" } }));
        QCOMPARE(service.getOrCreate(), QStringLiteral("pc-2"));
    }

    void retiredRegionCodesAreReplaced_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ZR") << "ZR"
                            << "CD";
        QTest::newRow("BU") << "BU"
                            << "MM";
        QTest::newRow("DD") << "DD"
                            << "DE";
        QTest::newRow("FX") << "FX"
                            << "FR";
        QTest::newRow("TP") << "TP"
                            << "TL";
        QTest::newRow("YD") << "YD"
                            << "YE";
        QTest::newRow("current FR") << "FR"
                                    << "FR";
    }
    void retiredRegionCodesAreReplaced()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(DeviceIdService::regionCodeOf(code), std::optional<QString>(expected));
        QCOMPARE(DeviceIdService::regionCodeOf(QString()), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestDeviceIdService)
#include "test_device_id_service.moc"
