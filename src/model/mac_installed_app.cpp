/*
 * Reads a macOS application's path and display name from a map, trying the capitalised key before
 * the lower-case one, and writes them back under the capitalised keys alone.
 */
#include "model/mac_installed_app.h"

#include "model/record_reading.h"

namespace zentavo {

namespace {
std::optional<QString> eitherCase(const DocumentMap& map, const QString& upper, const QString& lower)
{
    // A value under the upper key wins even when it is empty text; the lower key is read only if
    // the first read yields nothing.
    if (auto value = RecordReading::optionalOf<QString>(map, upper))
        return value;
    return RecordReading::optionalOf<QString>(map, lower);
}
} // namespace

MacInstalledApp::MacInstalledApp(QString path, QString displayName)
    : path_(std::move(path))
    , displayName_(std::move(displayName))
{
}

MacInstalledApp MacInstalledApp::fromJson(const DocumentMap& map)
{
    return MacInstalledApp(
        eitherCase(map, QStringLiteral("Path"), QStringLiteral("path")).value_or(QString()),
        readDisplayName(map).value_or(QString()));
}

std::optional<QString> MacInstalledApp::readDisplayName(const DocumentMap& map)
{
    return eitherCase(map, QStringLiteral("DisplayName"), QStringLiteral("displayName"));
}

DocumentMap MacInstalledApp::toMap() const
{
    return DocumentMap { { QStringLiteral("Path"), path_ }, { QStringLiteral("DisplayName"), displayName_ } };
}

} // namespace zentavo
