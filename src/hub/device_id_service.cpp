#include "hub/device_id_service.h"

#include "foundation/document_map.h"
#include "foundation/exception.h"
#include "host/native_host.h"
#include "host/native_names.h"

#include <QDebug>
#include <QLocale>

namespace zentavo {

namespace {
// Host failures of the id calls go to the console only.
void printFailure(const char* what, const QString& message)
{
    qInfo().noquote() << QLatin1String(what) + message;
}
} // namespace

DeviceIdService::DeviceIdService(NativeHost& host)
    : host_(host)
{
}

QCoro::Task<QString> DeviceIdService::fetchOrCreate()
{
    const NativeReply reply
        = co_await host_.invoke(NativeNames::methodChannel, NativeNames::getOrCreateDeviceId);
    if (reply.isHostError()) {
        printFailure("Failed to get device ID from Windows platform channel: ", reply.message());
        co_return QString();
    }
    if (reply.isFailure())
        throw Exception(reply.toError().toString());
    const QString id = reply.result().isText() ? reply.result().toText() : QString();
    if (!id.isEmpty())
        deviceId_ = id;
    co_return id;
}

QCoro::Task<void> DeviceIdService::storeDeviceId(QString deviceId)
{
    DocumentMap argument;
    argument.insert(NativeNames::deviceIdKey, deviceId);
    const NativeReply reply
        = co_await host_.invoke(NativeNames::methodChannel, NativeNames::storeDeviceId, argument);
    if (reply.isHostError()) {
        printFailure("Failed to store device ID in Windows platform channel: ", reply.message());
        co_return;
    }
    if (reply.isFailure())
        throw Exception(reply.toError().toString());
    deviceId_ = deviceId;
}

std::optional<QString> DeviceIdService::getRegionCode()
{
    const QLocale::Territory territory = QLocale::system().territory();
    if (territory == QLocale::AnyTerritory)
        return std::nullopt;
    return regionCodeOf(QLocale::territoryToCode(territory));
}

std::optional<QString> DeviceIdService::regionCodeOf(const QString& countryCode)
{
    if (countryCode.isEmpty())
        return std::nullopt;
    static const QHash<QString, QString> retired { { QStringLiteral("BU"), QStringLiteral("MM") },
        { QStringLiteral("DD"), QStringLiteral("DE") }, { QStringLiteral("FX"), QStringLiteral("FR") },
        { QStringLiteral("TP"), QStringLiteral("TL") }, { QStringLiteral("YD"), QStringLiteral("YE") },
        { QStringLiteral("ZR"), QStringLiteral("CD") } };
    return retired.value(countryCode, countryCode);
}

} // namespace zentavo
