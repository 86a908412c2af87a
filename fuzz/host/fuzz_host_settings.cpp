// The host settings file ("host-settings.json" in the account's configuration folder, which the
// account writes: HostSettings::load) over any bytes. The input is the file.
//
// What must hold: the settings or the defaults, never an exception; a file that is not a JSON
// object gives the defaults and says why; ending programs and power actions are on only when
// the file sets them to true, and the quit shortcut is the file's text or the default.

#include "fuzz/fuzz_target.h"

#include "foundation/document_map.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "host/host_settings.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(host_settings)
{
    static QTemporaryDir* folder = [] {
        auto* made = new QTemporaryDir;
        ZENTAVO_FUZZ_CHECK(made->isValid());
        return made;
    }();
    const QByteArray input = fuzz::bytes(data, size);
    {
        QFile file(folder->filePath(HostSettings::fileName));
        ZENTAVO_FUZZ_CHECK(
            file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(input) == input.size());
    }
    QString problem;
    HostSettings settings;
    try {
        settings = HostSettings::load(folder->path(), &problem);
    } catch (const std::exception&) {
        ZENTAVO_FUZZ_CHECK(!"the host settings let an exception out");
    }
    const HostSettings defaults;
    std::optional<DocumentMap> map;
    try {
        const DocumentValue value = JsonCodec::parse(input);
        if (value.isMap())
            map = value.toMap();
    } catch (const FormatError&) {
    }
    if (!map) {
        ZENTAVO_FUZZ_CHECK(!problem.isEmpty());
        ZENTAVO_FUZZ_CHECK(!settings.enableTermination && !settings.enablePowerActions
            && settings.quitShortcut == defaults.quitShortcut);
        return 0;
    }
    ZENTAVO_FUZZ_CHECK(problem.isEmpty());
    const auto isTrue = [&](const char* key) {
        const DocumentValue value = map->value(QLatin1String(key));
        return value.isBool() && value.toBool();
    };
    ZENTAVO_FUZZ_CHECK(settings.enableTermination == isTrue("enableTermination"));
    ZENTAVO_FUZZ_CHECK(settings.enablePowerActions == isTrue("enablePowerActions"));
    const DocumentValue shortcut = map->value(QStringLiteral("quitShortcut"));
    ZENTAVO_FUZZ_CHECK(
        settings.quitShortcut == (shortcut.isText() ? shortcut.toText() : defaults.quitShortcut));
    return 0;
}
