/*
 * Converts a release note between its fields and a stored document. The id travels outside the
 * document: the reader gets it as an argument and the writer leaves it out.
 */
#include "model/release_note.h"

#include "foundation/document_cast.h"
#include "foundation/platforms.h"
#include "model/record_reading.h"

namespace zentavo {

using RecordReading::optionalOf;
using RecordReading::required;

ReleaseNote::ReleaseNote(Fields fields)
    : fields_(std::move(fields))
{
}

QString ReleaseNote::versionWithBuild() const
{
    // A default note has no version and build 0, and so gives " (0)".
    return fields_.version + QStringLiteral(" (") + QString::number(fields_.build) + QLatin1Char(')');
}

QString ReleaseNote::getPlatformName() const
{
    // Looked up from the id on each call; the note holds no name of its own.
    return Platforms::getNameForId(fields_.platformId);
}

ReleaseNote ReleaseNote::fromDocumentSnapshot(const QString& id, const DocumentMap& data)
{
    // The initialisers must stay in the order in which Fields declares its members. A stored null
    // counts as absent and takes the default, except for "items", where it throws.
    return ReleaseNote(Fields {
        .id = id,
        .platformId = static_cast<int>(optionalOf<qint64>(data, QStringLiteral("platformId")).value_or(1)),
        .version = optionalOf<QString>(data, QStringLiteral("version")).value_or(QString()),
        .build = optionalOf<qint64>(data, QStringLiteral("build")).value_or(0),
        .preamble = optionalOf<QString>(data, QStringLiteral("preamble")).value_or(QString()),
        .items = required<QList<QString>>(data, QStringLiteral("items")),
        .postscript = optionalOf<QString>(data, QStringLiteral("postscript")).value_or(QString()),
    });
}

DocumentMap ReleaseNote::forRequest() const
{
    return DocumentMap {
        { QStringLiteral("platformId"), fields_.platformId },
        { QStringLiteral("version"), fields_.version },
        { QStringLiteral("build"), fields_.build },
        { QStringLiteral("preamble"), fields_.preamble },
        { QStringLiteral("items"), toDocumentValue(fields_.items) },
        { QStringLiteral("postscript"), fields_.postscript },
    };
}

} // namespace zentavo
