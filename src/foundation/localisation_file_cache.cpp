/*
 * Saves each language's downloaded export as a small JSON document and reads it back. The payload
 * is embedded as one text value and is not parsed here, so read vouches for the wrapper only, not
 * for the payload's own structure. Every failure to read ends in nullopt, so a caller cannot tell
 * a missing file from a damaged one.
 */
#include "foundation/localisation_file_cache.h"

#include "foundation/document_map.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace zentavo {

namespace {

const QString hashKey = QStringLiteral("hash");
const QString payloadKey = QStringLiteral("payload");

// QSaveFile writes to a temporary file and puts it in place at commit, so a return before that
// leaves the previous file untouched.
bool writeAtomically(const QString& directory, const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(directory))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

LocalisationFileCache::LocalisationFileCache(QString directory)
    : directory_(std::move(directory))
{
}

QString LocalisationFileCache::filePath(LangEnum language) const
{
    return directory_ + QStringLiteral("/localisations_") + code(language) + QStringLiteral(".json");
}

std::optional<LocalisationExportCacheEntry> LocalisationFileCache::read(LangEnum language) const
{
    QFile file(filePath(language));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    DocumentValue document;
    try {
        document = JsonCodec::parse(file.readAll());
    } catch (const Exception&) {
        return std::nullopt;
    }
    if (!document.isMap())
        return std::nullopt;
    const DocumentMap& map = document.toMap();
    const DocumentValue* payload = map.find(payloadKey);
    if (payload == nullptr || !payload->isText())
        return std::nullopt;
    LocalisationExportCacheEntry entry;
    // Undoes the fromUtf8 in write; the bytes come back unchanged as long as the payload was valid
    // UTF-8.
    entry.payload = payload->toText().toUtf8();
    // A missing hash is accepted like a null one, and both leave entry.hash empty.
    if (const DocumentValue* hash = map.find(hashKey); hash != nullptr && !hash->isNull()) {
        if (!hash->isText())
            return std::nullopt;
        entry.hash = hash->toText();
    }
    return entry;
}

QCoro::Task<bool> LocalisationFileCache::write(
    LangEnum language, std::optional<QString> hash, QByteArray payload) const
{
    const DocumentMap document { { hashKey, hash ? DocumentValue(*hash) : DocumentValue(nullptr) },
        { payloadKey, QString::fromUtf8(payload) } };
    // Nothing is awaited, so the file is written on the thread that runs the coroutine.
    co_return writeAtomically(directory_, filePath(language), JsonCodec::serialize(DocumentValue(document)));
}

} // namespace zentavo
