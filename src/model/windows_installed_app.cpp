/*
 * Holds the two names and converts them to and from a document map under the same keys, so a value
 * written by toMap reads back equal through fromJson.
 */
#include "model/windows_installed_app.h"

#include "model/record_reading.h"

namespace zentavo {

WindowsInstalledApp::WindowsInstalledApp(QString displayName, QString processName)
    : displayName_(std::move(displayName))
    , processName_(std::move(processName))
{
}

WindowsInstalledApp WindowsInstalledApp::fromJson(const DocumentMap& map)
{
    // value_or turns an absent key into "", so it can't later be told from an empty name.
    return WindowsInstalledApp(
        RecordReading::optionalOf<QString>(map, QStringLiteral("DisplayName")).value_or(QString()),
        RecordReading::optionalOf<QString>(map, QStringLiteral("ProcessName")).value_or(QString()));
}

DocumentMap WindowsInstalledApp::toMap() const
{
    return DocumentMap { { QStringLiteral("DisplayName"), displayName_ },
        { QStringLiteral("ProcessName"), processName_ } };
}

} // namespace zentavo
