#include "widgets/device/device_time_model.h"

#include "foundation/clock_source.h"
#include "foundation/document_cast.h"
#include "foundation/time_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/action_service.h"
#include "services/device_service.h"
#include "widgets/state/pending_command.h"

namespace zentavo {

namespace {

const QString deviceTimeNotAvailable = QStringLiteral("N/A");

} // namespace

DeviceTimeModel::DeviceTimeModel(Services services, QString deviceId, QObject* parent)
    : QObject(parent)
    , s_(services)
    , deviceId_(std::move(deviceId))
{
    HubStreams& streams = s_.hub.streams();
    actionsListener_
        = streams.listOfUnhandledActions.listen(this, [this](const std::optional<QList<Action>>& list) {
              setUnhandledActions(list.value_or(QList<Action>()));
          });
    devicesListener_ = streams.listOfDevices.listen(this,
        [this](const std::optional<QList<Device>>& list) { setDevices(list.value_or(QList<Device>())); });
    refresh_ = ClockSource::aligned(refreshMs, this, [this] { Q_EMIT changed(); });
}

DeviceTimeModel::~DeviceTimeModel()
{
    refresh_.cancel();
    HubStreams& streams = s_.hub.streams();
    streams.listOfUnhandledActions.removeListener(actionsListener_);
    streams.listOfDevices.removeListener(devicesListener_);
}

void DeviceTimeModel::setDevices(const QList<Device>& list)
{
    device_.reset();
    for (const Device& device : list) {
        if (device.id() == deviceId_) {
            device_ = device;
            break;
        }
    }
    Q_EMIT changed();
}

void DeviceTimeModel::setUnhandledActions(const QList<Action>& list)
{
    const bool wasSyncing = isSyncing();
    pendingTimeCorrection_ = PendingCommand::find(list, timeCorrection, deviceId_);
    if (wasSyncing != isSyncing())
        Q_EMIT syncingChanged(isSyncing());
    Q_EMIT changed();
}

QDateTime DeviceTimeModel::now() const
{
    return s_.time.dateTimeNow();
}

std::optional<QString> DeviceTimeModel::familyLocalTime(const std::optional<QString>& zoneName) const
{
    if (!zoneName || zoneName->isEmpty())
        return std::nullopt;
    return TimeService::getFamilyLocalTime(s_.time.dateTimeNow(), zoneName);
}

QString DeviceTimeModel::clockText(const QString& syncingText) const
{
    if (isSyncing())
        return syncingText;
    const std::optional<QString> zone = device_ ? device_->fields().timezone : std::nullopt;
    // Without a zone there is no time either: one "N/A" says both.
    if (!zone || zone->isEmpty())
        return deviceTimeNotAvailable;
    return *zone + QLatin1Char(' ') + familyLocalTime(zone).value_or(deviceTimeNotAvailable);
}

bool DeviceTimeModel::needsAttention() const
{
    return device_ && device_->needsTimezoneAttention(s_.time.dateTimeNow());
}

QStringList DeviceTimeModel::mismatchValues() const
{
    if (!device_)
        return { deviceTimeNotAvailable, QString(), deviceTimeNotAvailable };
    const Device::Fields& f = device_->fields();
    return { f.systemTimezone.value_or(deviceTimeNotAvailable),
        familyLocalTime(f.systemTimezone).value_or(QString()), f.timezone.value_or(deviceTimeNotAvailable) };
}

QCoro::Task<Outcome<void>> DeviceTimeModel::update(DocumentMap fields)
{
    QCoro::Task<Outcome<void>> writing = s_.devices.update(deviceId_, std::move(fields));
    co_return co_await std::move(writing);
}

QCoro::Task<Outcome<void>> DeviceTimeModel::useDeviceTimezone()
{
    const std::optional<QString> system = device_ ? device_->fields().systemTimezone : std::nullopt;
    QCoro::Task<Outcome<void>> writing = update({
        { QStringLiteral("customTimeZone"), true },
        { QStringLiteral("timezone"), toDocumentValue(system) },
        { QStringLiteral("acceptedSystemTimezone"), DocumentValue() },
    });
    co_return co_await std::move(writing);
}

QCoro::Task<Outcome<void>> DeviceTimeModel::keepZentavoTimezone()
{
    const std::optional<QString> system = device_ ? device_->fields().systemTimezone : std::nullopt;
    QCoro::Task<Outcome<void>> writing
        = update({ { QStringLiteral("acceptedSystemTimezone"), toDocumentValue(system) } });
    co_return co_await std::move(writing);
}

QCoro::Task<Outcome<void>> DeviceTimeModel::setCustomTimeZone(bool custom)
{
    // The panel may be gone when the write answers: the command's parts are read before.
    ActionService& actions = s_.actions;
    const std::optional<Avatar> actor = s_.hub.streams().selectedAvatar.currentValue();
    const QString thisDevice = s_.holder.deviceId().currentValue().value_or(QString());
    const QString target = deviceId_;
    QCoro::Task<Outcome<void>> writing = update({ { QStringLiteral("customTimeZone"), custom } });
    const Outcome<void> written = co_await std::move(writing);
    if (!written.ok() || custom)
        co_return written;
    QCoro::Task<Outcome<void>> asking
        = actions.timeCorrectionAction(actor ? &*actor : nullptr, thisDevice, target);
    co_return co_await std::move(asking);
}

QCoro::Task<Outcome<void>> DeviceTimeModel::chooseTimeZone(QString zoneName)
{
    QCoro::Task<Outcome<void>> writing = update({ { QStringLiteral("timezone"), std::move(zoneName) } });
    co_return co_await std::move(writing);
}

QCoro::Task<Outcome<void>> DeviceTimeModel::syncTimeWithServer()
{
    const std::optional<Avatar> actor = s_.hub.streams().selectedAvatar.currentValue();
    const std::optional<QString>& thisDevice = s_.holder.deviceId().currentValue();
    QCoro::Task<Outcome<void>> asking = s_.actions.timeCorrectionAction(
        actor ? &*actor : nullptr, thisDevice.value_or(QString()), deviceId_);
    co_return co_await std::move(asking);
}

QCoro::Task<Outcome<void>> DeviceTimeModel::refreshTapped()
{
    if (pendingTimeCorrection_) {
        QCoro::Task<Outcome<void>> canceling
            = PendingCommand::cancel(s_.actions, s_.time, *pendingTimeCorrection_);
        co_return co_await std::move(canceling);
    }
    QCoro::Task<Outcome<void>> asking = syncTimeWithServer();
    co_return co_await std::move(asking);
}

} // namespace zentavo

#include "moc_device_time_model.cpp"
