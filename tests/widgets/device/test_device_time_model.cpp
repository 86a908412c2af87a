#include "foundation/document_value.h"
#include "model/device.h"
#include "support/cloud/store_fixture.h"
#include "support/widgets/card_rig.h"
#include "widgets/device/device_time_model.h"

#include <QSignalSpy>
#include <QtTest>

using namespace zentavo;

namespace {

const QString timeDevice = QStringLiteral("d1");
const QString syncingWords = QStringLiteral("Syncing");

Device zonedDevice(const std::optional<QString>& zone, const std::optional<QString>& system,
    bool custom = false, const std::optional<QString>& accepted = std::nullopt)
{
    Device device = CardRig::device(timeDevice, QStringLiteral("Mia's PC"));
    Device::Fields fields = device.fields();
    fields.timezone = zone;
    fields.systemTimezone = system;
    fields.customTimeZone = custom;
    fields.acceptedSystemTimezone = accepted;
    return Device(timeDevice, device.name(), fields);
}

} // namespace

class TestDeviceTimeModel : public QObject {
    Q_OBJECT

    std::unique_ptr<CardRig> rig_;

    // A family followed through the store, its device "d1" stored with these zones.
    DeviceTimeModel* storedFamily(const Device& device)
    {
        rig_ = std::make_unique<CardRig>(true);
        const QString base = QStringLiteral("accounts/") + CardRig::account;
        rig_->rig.put(base, DocumentMap { { QStringLiteral("name"), QStringLiteral("Family") } });
        rig_->rig.put(QStringLiteral("devices/") + timeDevice, device.forRequest());
        auto* model = new DeviceTimeModel(rig_->deviceTimeServices(), timeDevice, this);
        if (!rig_->rig.settle([model] { return model->device().has_value(); }))
            qFatal("the device never arrived");
        return model;
    }
    std::optional<DocumentMap> storedDevice() const
    {
        return rig_->rig.store.read(QStringLiteral("devices"), timeDevice);
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<CardRig>(); }
    void cleanup()
    {
        qDeleteAll(findChildren<DeviceTimeModel*>());
        rig_.reset();
    }

    void theMismatchCardFollowsTheZones_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("system");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<bool>("attention");
        QTest::newRow("Berlin and Paris: the same time") << "Europe/Berlin"
                                                         << "Europe/Paris" << false << "" << false;
        QTest::newRow("Kyiv and London") << "Europe/Kyiv"
                                         << "Europe/London" << false << "" << true;
        QTest::newRow("an unknown zone") << "Mars/Olympus"
                                         << "Europe/London" << false << "" << false;
        QTest::newRow("pinned by hand") << "Europe/Kyiv"
                                        << "Europe/London" << true << "" << false;
        QTest::newRow("London accepted") << "Europe/Kyiv"
                                         << "Europe/London" << false << "Europe/London" << false;
        QTest::newRow("accepted, then the system moved to New York")
            << "Europe/Kyiv"
            << "America/New_York" << false << "Europe/London" << true;
    }
    void theMismatchCardFollowsTheZones()
    {
        QFETCH(QString, zone);
        QFETCH(QString, system);
        QFETCH(bool, custom);
        QFETCH(QString, accepted);
        QFETCH(bool, attention);
        DeviceTimeModel model(rig_->deviceTimeServices(), timeDevice);
        QVERIFY(!model.needsAttention());
        rig_->streams().listOfDevices.add(QList<Device> { zonedDevice(
            zone, system, custom, accepted.isEmpty() ? std::nullopt : std::optional<QString>(accepted)) });
        QCOMPARE(model.needsAttention(), attention);
    }

    void theClockReadsTheZoneAndItsTime()
    {
        DeviceTimeModel model(rig_->deviceTimeServices(), timeDevice);
        // Nothing until the device arrived, and nothing for a device without a zone.
        QVERIFY(!model.device());
        QCOMPARE(model.clockText(syncingWords), QStringLiteral("N/A"));
        rig_->streams().listOfDevices.add(QList<Device> { zonedDevice(std::nullopt, std::nullopt) });
        QCOMPARE(model.clockText(syncingWords), QStringLiteral("N/A"));
        rig_->streams().listOfDevices.add(
            QList<Device> { zonedDevice(QStringLiteral("Europe/Kyiv"), QStringLiteral("Europe/London")) });
        const QString clock = model.clockText(syncingWords);
        QVERIFY2(clock.startsWith(QStringLiteral("Europe/Kyiv ")) && !clock.contains(QStringLiteral("N/A")),
            qPrintable(clock));
        const QStringList values = model.mismatchValues();
        QCOMPARE(values.size(), 3);
        QCOMPARE(values.at(0), QStringLiteral("Europe/London"));
        QVERIFY(!values.at(1).isEmpty());
        QCOMPARE(values.at(2), QStringLiteral("Europe/Kyiv"));
        rig_->streams().listOfDevices.add(
            QList<Device> { zonedDevice(QStringLiteral("Mars/Olympus"), std::nullopt) });
        QCOMPARE(model.clockText(syncingWords), QStringLiteral("Mars/Olympus N/A"));
        QCOMPARE(model.mismatchValues(),
            (QStringList { QStringLiteral("N/A"), QString(), QStringLiteral("Mars/Olympus") }));
    }

    void theClockMovesEveryFiveSeconds()
    {
        DeviceTimeModel model(rig_->deviceTimeServices(), timeDevice);
        QSignalSpy changed(&model, &DeviceTimeModel::changed);
        rig_->rig.clocked.clock.advance(DeviceTimeModel::refreshMs - 1);
        QCOMPARE(changed.size(), 0);
        rig_->rig.clocked.clock.advance(1);
        QCOMPARE(changed.size(), 1);
        rig_->rig.clocked.clock.advance(2 * DeviceTimeModel::refreshMs);
        QCOMPARE(changed.size(), 3);
    }

    void useTheDeviceZonePinsIt()
    {
        DeviceTimeModel* model = storedFamily(zonedDevice(QStringLiteral("Europe/Kyiv"),
            QStringLiteral("Europe/London"), false, QStringLiteral("Europe/Rome")));
        QVERIFY(StoreFixture::await(model->useDeviceTimezone()).ok());
        const std::optional<DocumentMap> stored = storedDevice();
        QVERIFY(stored);
        QCOMPARE(stored->value(QStringLiteral("customTimeZone")), DocumentValue(true));
        QCOMPARE(stored->value(QStringLiteral("timezone")).toText(), QStringLiteral("Europe/London"));
        QVERIFY(stored->value(QStringLiteral("acceptedSystemTimezone")).isNull());
        QVERIFY(rig_->rig.settle([model] { return model->device()->fields().customTimeZone; }));
        QVERIFY(!model->needsAttention());
    }

    void keepingTheZoneHoldsUntilTheSystemMoves()
    {
        DeviceTimeModel* model
            = storedFamily(zonedDevice(QStringLiteral("Europe/Kyiv"), QStringLiteral("Europe/London")));
        QVERIFY(model->needsAttention());
        QVERIFY(StoreFixture::await(model->keepZentavoTimezone()).ok());
        const std::optional<DocumentMap> stored = storedDevice();
        QVERIFY(stored);
        QCOMPARE(stored->value(QStringLiteral("acceptedSystemTimezone")).toText(),
            QStringLiteral("Europe/London"));
        QCOMPARE(stored->value(QStringLiteral("timezone")).toText(), QStringLiteral("Europe/Kyiv"));
        QCOMPARE(stored->value(QStringLiteral("customTimeZone")), DocumentValue(false));
        QVERIFY(rig_->rig.settle([model] { return !model->needsAttention(); }));
    }

    void releasingTheZoneAsksForATimeCorrectionThatATapCancels()
    {
        DeviceTimeModel* model
            = storedFamily(zonedDevice(QStringLiteral("Europe/Kyiv"), QStringLiteral("Europe/London"), true));
        QSignalSpy syncing(model, &DeviceTimeModel::syncingChanged);
        // No child is selected on this PC: the command is the system's.
        QVERIFY(!rig_->streams().selectedAvatar.currentValue());
        QVERIFY(StoreFixture::await(model->setCustomTimeZone(false)).ok());
        QCOMPARE(storedDevice()->value(QStringLiteral("customTimeZone")), DocumentValue(false));
        QVERIFY(rig_->rig.settle([model] { return model->isSyncing(); }));
        const Action pending = *model->pendingTimeCorrection();
        QCOMPARE(pending.action(), QStringLiteral("Time correction"));
        QCOMPARE(pending.userId(), QStringLiteral("SYSTEM_USER"));
        QCOMPARE(pending.targetDeviceId(), std::optional<QString>(timeDevice));
        QCOMPARE(pending.reason(), std::optional<QString>(QStringLiteral("Auto time correction requested")));
        QCOMPARE(model->clockText(syncingWords), syncingWords);
        QCOMPARE(syncing.size(), 1);

        QVERIFY(StoreFixture::await(model->refreshTapped()).ok());
        const std::optional<DocumentMap> canceled = rig_->rig.store.read(
            QStringLiteral("accounts/") + CardRig::account + QStringLiteral("/actions"),
            pending.id().value_or(QString()));
        QVERIFY(canceled);
        QCOMPARE(canceled->value(QStringLiteral("failureReason")).toText(),
            QStringLiteral("The action was canceled"));
        QVERIFY(rig_->rig.settle([model] { return !model->isSyncing(); }));
        QCOMPARE(syncing.size(), 2);
        QVERIFY(model->clockText(syncingWords).startsWith(QStringLiteral("Europe/Kyiv ")));
    }

    void pinningTheZoneSendsNoCommand()
    {
        DeviceTimeModel* model
            = storedFamily(zonedDevice(QStringLiteral("Europe/Kyiv"), QStringLiteral("Europe/London")));
        QVERIFY(StoreFixture::await(model->setCustomTimeZone(true)).ok());
        QVERIFY(StoreFixture::await(model->chooseTimeZone(QStringLiteral("Asia/Kolkata"))).ok());
        const std::optional<DocumentMap> stored = storedDevice();
        QCOMPARE(stored->value(QStringLiteral("customTimeZone")), DocumentValue(true));
        QCOMPARE(stored->value(QStringLiteral("timezone")).toText(), QStringLiteral("Asia/Kolkata"));
        rig_->rig.pump();
        QVERIFY(!model->isSyncing());
    }
};

QTEST_MAIN(TestDeviceTimeModel)
#include "test_device_time_model.moc"
