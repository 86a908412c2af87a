/*
 * Reads a JSON object of settings from disk and lays one map of settings over another.
 */
#include "foundation/settings_file.h"

#include "foundation/format_error.h"
#include "foundation/json_codec.h"

#include <QFile>

namespace zentavo {

QString SettingsFile::systemFolder()
{
    return QStringLiteral("/etc/zentavo");
}

std::optional<DocumentMap> SettingsFile::read(const QString& path, QString* problem)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    // An absent file returns before this and leaves `problem` untouched, which is how a caller
    // tells it from an unreadable one.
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

// Replaces whole values without merging nested maps: {a:1, b:2} with {b:3, c:4} gives {a:1, b:3,
// c:4}.
DocumentMap SettingsFile::overlaid(DocumentMap settings, const DocumentMap& entries)
{
    for (const auto& [key, value] : entries)
        settings.insert(key, value);
    return settings;
}

} // namespace zentavo
