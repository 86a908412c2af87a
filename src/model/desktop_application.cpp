/*
 * Reads and writes the record of a desktop application and derives the key for a Windows process.
 * Each platform part is optional and converted by its own type.
 */
#include "model/desktop_application.h"

#include "model/record_reading.h"

namespace zentavo {

DesktopApplication::DesktopApplication(QString id, std::optional<WindowsInstalledApp> windowsInstalled,
    std::optional<MacInstalledApp> macInstalled)
    : id_(std::move(id))
    , windowsInstalled_(std::move(windowsInstalled))
    , macInstalled_(std::move(macInstalled))
{
}

DesktopApplication DesktopApplication::fromJson(const DocumentMap& map)
{
    std::optional<WindowsInstalledApp> windows;
    // A missing part stays empty and is no error; only the id is required.
    if (const auto part = RecordReading::optionalOf<DocumentMap>(map, QStringLiteral("windowsInstalled")))
        windows = WindowsInstalledApp::fromJson(*part);
    std::optional<MacInstalledApp> mac;
    if (const auto part = RecordReading::optionalOf<DocumentMap>(map, QStringLiteral("macInstalled")))
        mac = MacInstalledApp::fromJson(*part);
    return DesktopApplication(RecordReading::required<QString>(map, QStringLiteral("id")), windows, mac);
}

DocumentMap DesktopApplication::toMapNew() const
{
    // Both branches are wrapped in DocumentValue because the conditional operator needs one common
    // type.
    return DocumentMap { { QStringLiteral("id"), id_ },
        { QStringLiteral("windowsInstalled"),
            windowsInstalled_ ? DocumentValue(windowsInstalled_->toMap()) : DocumentValue() },
        { QStringLiteral("macInstalled"),
            macInstalled_ ? DocumentValue(macInstalled_->toMap()) : DocumentValue() } };
}

// Different names can share a key: my-app.exe and my_app.exe both give my_app_exe. The length
// stays the same.
QString DesktopApplication::keyOfProcess(const QString& processName)
{
    QString key = processName;
    for (QChar& c : key) {
        const char16_t u = c.unicode();
        // The ranges are spelled out because QChar's own letter test would also accept letters
        // such as é, which must become "_".
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!plain)
            c = QLatin1Char('_');
    }
    return key;
}

} // namespace zentavo
