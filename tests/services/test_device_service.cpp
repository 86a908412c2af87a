#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/fault_injector.h"
#include "cloud/store_error.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "services/device_id_source.h"
#include "services/device_service.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/fake_selected_ids.h"
#include "support/services/fixed_device_id.h"
#include "support/services/recording_ids_writer.h"

#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {
Device thisPc()
{
    return Device("pc-1", "Family PC", Device::Fields { .platform = "Win32", .platformVersion = "6.1.0" });
}
} // namespace

class TestDeviceService : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<TimeService> time_;
    std::unique_ptr<StoreFixture> store_;
    std::unique_ptr<FakeSelectedIds> ids_;
    std::unique_ptr<RecordingIdsWriter> writer_;
    std::unique_ptr<FixedDeviceId> hostId_;
    std::unique_ptr<DeviceService> service_;
    std::optional<QSizeF> screen_;

    DocumentMap stored(const QString& id)
    {
        return finish(store_->admin->collection("devices").doc(id).get()).value().data();
    }

    // The service over this handle (the admin unless a test signs in).
    void useHandle(std::shared_ptr<DocumentDatabase> database)
    {
        service_
            = std::make_unique<DeviceService>(DeviceService::Dependencies { .database = std::move(database),
                .ids = *ids_,
                .writer = *writer_,
                .log = LogService::instance(),
                .time = *time_,
                .preferences = *prefs_,
                .deviceIds = *hostId_,
                .screenSize = [this] { return screen_; } });
    }

private Q_SLOTS:
    void init()
    {
        clock_ = std::make_unique<FakeClock>();
        dir_ = std::make_unique<QTemporaryDir>();
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_->path());
        time_ = std::make_unique<TimeService>(*prefs_);
        store_ = std::make_unique<StoreFixture>();
        ids_ = std::make_unique<FakeSelectedIds>();
        writer_ = std::make_unique<RecordingIdsWriter>();
        hostId_ = std::make_unique<FixedDeviceId>();
        screen_.reset();
        useHandle(store_->admin);
    }
    void cleanup()
    {
        service_.reset();
        store_.reset();
        time_.reset();
        prefs_.reset();
        dir_.reset();
        clock_.reset();
    }

    void newDocumentGetsTheWholeRecord()
    {
        ids_->accountId().add("acc-1");
        QVERIFY(finish(service_->setupNewDevice(thisPc())).ok());
        const DocumentMap data = stored("pc-1");
        QCOMPARE(data.keys(), thisPc().forRequest().keys());
        QCOMPARE(data.value("accountIds"), DocumentValue(DocumentList { "acc-1" }));
        QCOMPARE(data.value("lastAppVersion"), DocumentValue(prefs_->appVersion()));
        QCOMPARE(data.value("lastSignedAccountId"), DocumentValue("acc-1"));
        QCOMPARE(writer_->deviceIds, (QList<std::optional<QString>> { "pc-1" }));
    }

    void existingDocumentKeepsWhatPeersWrote_data()
    {
        QTest::addColumn<QString>("previousAccount");
        QTest::newRow("same account") << "acc-1";
        QTest::newRow("another account") << "acc-other";
    }
    void existingDocumentKeepsWhatPeersWrote()
    {
        QFETCH(QString, previousAccount);
        QVERIFY(finish(store_->admin->collection("devices").doc("pc-1").set(
                           { { "accountIds", DocumentList { DocumentValue(previousAccount) } },
                               { "timezone", "Europe/Kyiv" }, { "lastSignedAvatarId", "av-9" } }))
                    .ok());
        // As the program does it: signed in as a parent of the family, not as the backend.
        QVERIFY(finish(store_->admin->doc("users/parent")
                           .set({ { "accountsMap", DocumentMap { { "acc-1", "Family" } } } }))
                    .ok());
        useHandle(store_->handle(Principal::user("parent", DocumentMap { { "account_id", "acc-1" } })));
        ids_->accountId().add("acc-1");
        QVERIFY(finish(service_->setupNewDevice(thisPc())).ok());
        const DocumentMap data = stored("pc-1");
        QCOMPARE(data.value("accountIds"), DocumentValue(DocumentList { "acc-1" }));
        // Signed in to the family that set it up, or its screens call it not set up.
        QCOMPARE(data.value("lastSignedAccountId"), DocumentValue("acc-1"));
        QCOMPARE(data.value("timezone"), DocumentValue("Europe/Kyiv"));
        QCOMPARE(data.value("lastSignedAvatarId"), DocumentValue("av-9"));
        QCOMPARE(data.value("name"), DocumentValue("Family PC"));
        QVERIFY(!data.contains("pushStartTime")); // the set-up form only
    }

    void withoutAccountNothingIsWrittenButTheIdIsPublished()
    {
        const auto outcome = finish(service_->setupNewDevice(thisPc()));
        QVERIFY(!outcome.ok());
        QVERIFY(!finish(store_->admin->collection("devices").doc("pc-1").get()).value().exists());
        QCOMPARE(writer_->deviceIds, (QList<std::optional<QString>> { "pc-1" }));
    }

    void failedWritesAreReportedAndLogged()
    {
        testing::CapturedLog log;
        ids_->accountId().add("acc-1");
        store_->store->faults().failNext(FaultInjector::Operation::Write, "devices/pc-1", "unavailable");
        const auto outcome = finish(service_->setupNewDevice(thisPc()));
        QVERIFY(!outcome.ok());
        QCOMPARE(log.count("methodName: set,"), 1);
        store_->store->faults().failNext(
            FaultInjector::Operation::Write, "devices/pc-1", "permission-denied");
        QVERIFY(!finish(service_->update("pc-1", { { "allowances.mon.warningSeconds", 60 } })).ok());
        QVERIFY(finish(service_->remove("pc-1")).ok());
    }

    void deviceDetails_data()
    {
        QTest::addColumn<QString>("hostId");
        QTest::addColumn<std::optional<QSizeF>>("screen");
        QTest::addColumn<QString>("expectedId");
        QTest::addColumn<std::optional<QString>>("screenSize");
        const QString systemId = QString::fromLatin1(QSysInfo::machineUniqueId());
        QTest::newRow("host id") << "host-1" << std::optional<QSizeF>(QSizeF(1920.4, 1080)) << "host-1"
                                 << std::optional<QString>("1921x1080");
        QTest::newRow("empty host id")
            << QString() << std::optional<QSizeF>() << systemId << std::optional<QString>();
    }
    void deviceDetails()
    {
        QFETCH(QString, hostId);
        QFETCH(std::optional<QSizeF>, screen);
        QFETCH(QString, expectedId);
        QFETCH(std::optional<QString>, screenSize);
        hostId_->id = hostId;
        screen_ = screen;
        const DocumentMap details = service_->getDeviceDetails({ { "platform", "Other" }, { "kept", 1 } });
        QCOMPARE(details.value("platform"), DocumentValue("Win32"));
        QCOMPARE(details.value("deviceId"), DocumentValue(expectedId));
        QCOMPARE(details.value("legacyId"), DocumentValue(QString::fromLatin1(QSysInfo::machineUniqueId())));
        QCOMPARE(details.value("name"), DocumentValue(QSysInfo::machineHostName()));
        QCOMPARE(details.value("kept"), DocumentValue(1));
        QCOMPARE(details.contains("screenSize"), screenSize.has_value());
        if (screenSize)
            QCOMPARE(details.value("screenSize"), DocumentValue(*screenSize));
        QCOMPARE(service_->getLocalDevice().platform(), QStringLiteral("Win32"));
    }

    void kernelVersions_data()
    {
        QTest::addColumn<QString>("kernel");
        QTest::addColumn<QString>("version");
        QTest::newRow("debian") << "6.1.0-18-amd64"
                                << "6.1.0";
        QTest::newRow("two numbers") << "6.8"
                                     << "6.8.0";
        QTest::newRow("four numbers") << "5.15.0.1-generic"
                                      << "5.15.0";
        QTest::newRow("dot without a number") << "6.x-custom"
                                              << "6.0.0";
        QTest::newRow("trailing dot") << "10.2."
                                      << "10.2.0";
        QTest::newRow("no number kept as it is") << "unknown"
                                                 << "unknown";
        QTest::newRow("empty") << ""
                               << "";
    }
    void kernelVersions()
    {
        QFETCH(QString, kernel);
        QFETCH(QString, version);
        QCOMPARE(DeviceService::versionOfKernel(kernel), version);
    }

    void devicesOfTheAccountOnly()
    {
        QVERIFY(!service_->devicesByAccountIdStream(QString()));
        QVERIFY(finish(
            store_->admin->collection("devices").doc("a").set(
                { { "accountIds", DocumentList { "acc-1" } }, { "name", "A" }, { "platform", "Win32" } }))
                    .ok());
        QVERIFY(finish(
            store_->admin->collection("devices").doc("b").set(
                { { "accountIds", DocumentList { "acc-2" } }, { "name", "B" }, { "platform", "Win32" } }))
                    .ok());
        QList<QString> names;
        auto subscription
            = service_->devicesByAccountIdStream("acc-1")->listen([&](const QList<Device>& devices) {
                  names.clear();
                  for (const Device& device : devices)
                      names.append(device.id());
              });
        QTRY_COMPARE(names, QList<QString> { "a" });
    }
};

QTEST_GUILESS_MAIN(TestDeviceService)
#include "test_device_service.moc"
