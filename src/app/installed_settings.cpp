#include "app/installed_settings.h"

#include "foundation/build_environment.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"

#include <QDir>
#include <QFile>

namespace zentavo {

std::optional<DocumentMap> InstalledSettings::readBuildSettings(const QString& folder, QString* problem)
{
    QFile file(QDir(folder).filePath(buildSettingsFileName));
    if (!file.exists())
        return std::nullopt;
    const auto fail = [&](const QString& why) -> std::optional<DocumentMap> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    DocumentValue document;
    try {
        document = JsonCodec::parse(file.readAll());
    } catch (const FormatError& error) {
        return fail(error.message());
    }
    if (!document.isMap())
        return fail(QStringLiteral("The settings are not a JSON object"));
    return document.toMap();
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
