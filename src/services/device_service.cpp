#include "services/device_service.h"

#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "cloud/query.h"
#include "cloud/set_options.h"
#include "cloud/store_error.h"
#include "cloud/write_batch.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "services/device_id_source.h"
#include "services/record_stream.h"
#include "services/selected_ids_source.h"
#include "services/selected_ids_writer.h"
#include "services/service_writes.h"

#include <QLocale>
#include <QSysInfo>

#include <cmath>

namespace zentavo {

namespace {
const QString deviceServiceClassName = QStringLiteral("DeviceService");
} // namespace

DeviceService::DeviceService(Dependencies dependencies)
    : d_(std::move(dependencies))
    , devices_(d_.database->collection(QStringLiteral("devices")))
{
}

std::optional<Stream<QList<Device>>> DeviceService::devicesByAccountIdStream(const QString& accountId)
{
    if (accountId.isEmpty())
        return std::nullopt;
    TimeService* time = &d_.time;
    const Query query = devices_.where(QStringLiteral("accountIds"), QueryOperator::ArrayContains, accountId);
    return RecordStream::live<Device>(QStringLiteral("DeviceService.devicesByAccountIdStream"), query,
        [time](const DocumentSnapshot& snapshot) {
            return Device::fromDocumentSnapshot(snapshot.id(), snapshot.data(), time->now());
        },
        { &d_.log, deviceServiceClassName, QStringLiteral("devicesStream"), true });
}

QCoro::Task<Outcome<void>> DeviceService::update(QString id, DocumentMap fields)
{
    return ServiceWrites::logged(
        devices_.doc(id).update(fields), d_.log, deviceServiceClassName, QStringLiteral("update"));
}

QCoro::Task<Outcome<void>> DeviceService::remove(QString id)
{
    return ServiceWrites::logged(
        devices_.doc(id).remove(), d_.log, deviceServiceClassName, QStringLiteral("delete"));
}

void DeviceService::update(WriteBatch& batch, const QString& id, const DocumentMap& fields)
{
    batch.update(devices_.doc(id), fields);
}

void DeviceService::remove(WriteBatch& batch, const QString& id)
{
    batch.remove(devices_.doc(id));
}

QCoro::Task<Outcome<void>> DeviceService::setupNewDevice(Device device)
{
    const QString accountId = d_.ids.accountId().currentValue().value_or(QString());
    if (accountId.isEmpty()) {
        d_.writer.publishDeviceId(device.id());
        co_return ServiceWrites::noAccount();
    }
    // This machine belongs to the selected account alone, also when another one registered it,
    // and is signed in to it: without the signed-in account the family's screens would call
    // the PC not set up.
    const Device registered = device.copyWith({ .accountIds = QStringList { accountId },
        .lastAppVersion = d_.preferences.appVersion(),
        .lastSignedAccountId = accountId });
    const DocumentReference document = devices_.doc(registered.id());
    // Created whole when new; an existing document (this family's, or another family's that
    // the PC leaves) only takes the set-up form, so it keeps what the other devices keep in
    // it. No read first: another family's document is not ours to read.
    const DocumentMap whole = registered.forRequest();
    QCoro::Task<Outcome<void>> creating = document.create(whole);
    Outcome<void> written = co_await std::move(creating);
    if (!written.ok() && written.error().code() == QLatin1String(StoreErrorCode::alreadyExists)) {
        const DocumentMap form = registered.forSetupRequest();
        QCoro::Task<Outcome<void>> merging = document.set(form, SetOptions::Merge);
        written = co_await std::move(merging);
    }
    if (!written.ok()) {
        d_.log.error(
            written.error().message(), ServiceWrites::logInfo(deviceServiceClassName, QStringLiteral("set")));
    }
    d_.writer.publishDeviceId(registered.id());
    co_return written;
}

QString DeviceService::versionOfKernel(const QString& kernelVersion)
{
    // Up to three dot-separated numbers from the start ("6.1.0-18-amd64" is 6.1.0, "6.8" is
    // 6.8.0), read by hand: this runs at every start, where a regular expression would bring in
    // its compiler's code for one short pattern.
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    QStringList parts;
    qsizetype at = 0;
    while (parts.size() < 3) {
        qsizetype end = at;
        if (!parts.isEmpty()) {
            if (end >= kernelVersion.size() || kernelVersion.at(end) != QLatin1Char('.'))
                break;
            ++end;
        }
        const qsizetype digits = end;
        while (end < kernelVersion.size() && isDigit(kernelVersion.at(end)))
            ++end;
        if (end == digits)
            break;
        parts.append(kernelVersion.mid(digits, end - digits));
        at = end;
    }
    if (parts.isEmpty())
        return kernelVersion;
    while (parts.size() < 3)
        parts.append(QStringLiteral("0"));
    return parts.join(QLatin1Char('.'));
}

DocumentMap DeviceService::getDeviceDetails(const DocumentMap& base) const
{
    // This build always plays the desktop role.
    DocumentMap details = base;
    const QString systemId = QString::fromLatin1(QSysInfo::machineUniqueId());
    const QString hostId = d_.deviceIds.getOrCreate();
    details.insert(QStringLiteral("platform"), QStringLiteral("Win32"));
    details.insert(QStringLiteral("deviceId"), hostId.isEmpty() ? systemId : hostId);
    details.insert(QStringLiteral("legacyId"), systemId);
    details.insert(QStringLiteral("name"), QSysInfo::machineHostName());
    details.insert(QStringLiteral("model"), QSysInfo::prettyProductName());
    details.insert(QStringLiteral("platformVersion"), versionOfKernel(QSysInfo::kernelVersion()));
    if (d_.screenSize) {
        if (const std::optional<QSizeF> size = d_.screenSize()) {
            details.insert(QStringLiteral("screenSize"),
                QStringLiteral("%1x%2")
                    .arg(static_cast<qint64>(std::ceil(size->width())))
                    .arg(static_cast<qint64>(std::ceil(size->height()))));
        }
    }
    return details;
}

Device DeviceService::getLocalDevice() const
{
    return Device::fromDeviceInfo(getDeviceDetails(), d_.time.now());
}

QString DeviceService::getRegionCode()
{
    const QLocale::Territory territory = QLocale::system().territory();
    return territory == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(territory);
}

} // namespace zentavo
