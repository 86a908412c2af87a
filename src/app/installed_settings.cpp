#include "app/installed_settings.h"

#include "foundation/build_environment.h"
#include "foundation/log_service.h"
#include "foundation/settings_file.h"

#include <QDir>

namespace zentavo {

std::optional<DocumentMap> InstalledSettings::readBuildSettings(const QString& folder, QString* problem)
{
    return SettingsFile::read(QDir(folder).filePath(buildSettingsFileName), problem);
}

std::optional<DocumentMap> InstalledSettings::readSystemSettings(const QString& folder, QString* problem)
{
    return SettingsFile::read(QDir(folder).filePath(SettingsFile::systemFileName), problem);
}

void InstalledSettings::applySystem(const QString& folder)
{
    QString problem;
    const std::optional<DocumentMap> entries = readSystemSettings(folder, &problem);
    if (!problem.isEmpty())
        LogService::instance().warnN(QStringLiteral("The machine's settings are not read: ") + problem,
            DocumentMap { { QStringLiteral("folder"), folder } });
    if (entries)
        BuildEnvironment::replaceEntries(*entries);
}

void InstalledSettings::apply(const QString& folder)
{
    QString problem;
    const std::optional<DocumentMap> entries = readBuildSettings(folder, &problem);
    if (!problem.isEmpty())
        LogService::instance().warnN(QStringLiteral("The installed build settings are not read: ") + problem,
            DocumentMap { { QStringLiteral("folder"), folder } });
    if (entries)
        BuildEnvironment::replaceEntries(*entries);
}

} // namespace zentavo
