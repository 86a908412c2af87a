#include "host/host_settings.h"

#include "foundation/document_map.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"

#include <QDir>
#include <QFile>

namespace zentavo {

HostSettings HostSettings::load(const QString& configFolder, QString* problem)
{
    HostSettings settings;
    QFile file(QDir(configFolder).filePath(fileName));
    if (!file.exists()) {
        return settings;
    }
    const auto fail = [&](const QString& why) {
        if (problem != nullptr) {
            *problem = why;
        }
        return HostSettings {};
    };
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(file.errorString());
    }
    DocumentValue document;
    try {
        document = JsonCodec::parse(file.readAll());
    } catch (const FormatError& error) {
        return fail(error.message());
    }
    if (!document.isMap()) {
        return fail(QStringLiteral("The settings are not a JSON object"));
    }
    const DocumentMap& map = document.toMap();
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
