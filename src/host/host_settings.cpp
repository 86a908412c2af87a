#include "host/host_settings.h"

#include "foundation/document_map.h"
#include "foundation/settings_file.h"

#include <QDir>

namespace zentavo {

HostSettings HostSettings::load(const QString& configFolder, QString* problem)
{
    HostSettings settings;
    const std::optional<DocumentMap> read
        = SettingsFile::read(QDir(configFolder).filePath(fileName), problem);
    if (!read)
        return settings;
    const DocumentMap& map = *read;
    const auto flag = [&map](const QString& key) {
        const DocumentValue value = map.value(key);
        return value.isBool() && value.toBool();
    };
    settings.enableTermination = flag(QStringLiteral("enableTermination"));
    settings.enablePowerActions = flag(QStringLiteral("enablePowerActions"));
    const DocumentValue shortcut = map.value(QStringLiteral("quitShortcut"));
    if (shortcut.isText()) {
        settings.quitShortcut = shortcut.toText();
    }
    return settings;
}

} // namespace zentavo
