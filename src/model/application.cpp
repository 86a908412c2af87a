#include "model/application.h"

#include "foundation/type_error.h"
#include "model/mac_installed_app.h"
#include "model/record_reading.h"

namespace zentavo {

Application::Application(
    QString id, QString deviceId, QString displayName, std::optional<QString> processName)
    : id_(std::move(id))
    , deviceId_(std::move(deviceId))
    , displayName_(std::move(displayName))
    , processName_(std::move(processName))
{
}

Application Application::fromDocumentSnapshot(
    const QString& documentId, const DocumentMap& data, const QString& deviceId)
{
    using RecordReading::optionalOf;
    using RecordReading::required;
    if (data.contains(QStringLiteral("windowsInstalled"))) {
        const DocumentMap windows = required<DocumentMap>(data, QStringLiteral("windowsInstalled"));
        return Application(documentId, deviceId, required<QString>(windows, QStringLiteral("DisplayName")),
            optionalOf<QString>(windows, QStringLiteral("ProcessName")));
    }
    const DocumentMap mac = required<DocumentMap>(data, QStringLiteral("macInstalled"));
    const auto name = MacInstalledApp::readDisplayName(mac);
    if (!name)
        throw TypeError(QStringLiteral("Expected a text in \"DisplayName\", found nothing"));
    return Application(documentId, deviceId, *name, std::nullopt);
}

} // namespace zentavo
