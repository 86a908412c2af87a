/*
 * Stores objects as files below a root folder, one file per object: a JSON metadata line, then the
 * content bytes. Calls go through locate(), which checks the names and turns them into a file
 * path, and then through readHeader(), which splits the metadata from the content. Folders are
 * made by write() and pruned again by remove(), so they last only while they hold something. The
 * operations first run any pending work, once, so that they see its effects. Failures come back as
 * storage error codes in the Outcome.
 */
#include "cloud/storage_folder.h"

#include "cloud/storage_error_codes.h"
#include "cloud/storage_path.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"
#include "foundation/id_maker.h"
#include "foundation/json_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>

#include <algorithm>
#include <utility>

namespace zentavo {

namespace {

// Different suffixes let an object and a folder share a name: "a" is the file "a.o" while "a/b"
// lies in "a.d".
const QString objectSuffix = QStringLiteral(".o");
const QString folderSuffix = QStringLiteral(".d");
// Segments longer than this cannot be file names once suffixed.
constexpr qsizetype maxSegmentBytes = 240;
// Bounds how much is read while looking for the end of the metadata line.
constexpr qint64 maxHeaderBytes = 1024 * 1024;

Error refused(const QString& what)
{
    return Error(storage_error::invalidArgument, QStringLiteral("Refused storage path"), what);
}

Error notFound(const QString& path)
{
    return Error(storage_error::objectNotFound, QStringLiteral("No object at this path"), path);
}

Error damaged(const QString& path, const QString& detail)
{
    return Error(storage_error::unknown, QStringLiteral("Stored object cannot be read: ") + path, detail);
}

// Judges by the extension alone and never opens the file; an unknown type falls back to plain
// bytes.
QString inferredContentType(const QString& name)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return type.isValid() ? type.name() : QStringLiteral("application/octet-stream");
}

} // namespace

StorageFolder::StorageFolder(QString rootPath)
    : rootPath_(std::move(rootPath))
{
}

// Holds a single piece of work: setting another replaces one that has not run yet.
void StorageFolder::setPendingWork(std::function<void()> work)
{
    pendingWork_ = std::move(work);
}

void StorageFolder::runPendingWork() const
{
    if (!pendingWork_)
        return;
    // Taken first: the work reads and writes through this folder.
    const std::function<void()> work = std::exchange(pendingWork_, {});
    work();
}

// Maps names to a place on disk without creating anything. An empty path is the bucket's own
// folder, valid only as a folder target.
Outcome<QString> StorageFolder::locate(const QString& bucket, const QString& path, Target target) const
{
    if (!storage_path::isBucketName(bucket)) {
        return refused(QStringLiteral("bucket ") + bucket);
    }
    if (!storage_path::checked(path)) {
        return refused(path);
    }
    QString current = rootPath_ + QLatin1Char('/') + bucket;
    if (path.isEmpty()) {
        if (target == Target::Object) {
            return refused(QStringLiteral("the root is not an object"));
        }
        return current;
    }
    const QStringList segments = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < segments.size(); ++i) {
        // Counted in UTF-8 bytes, not characters: 121 letters of two bytes each make 242 and are
        // refused.
        if (segments.at(i).toUtf8().size() > maxSegmentBytes) {
            return refused(QStringLiteral("segment too long"));
        }
        // Only the last segment of an object gets the object suffix: "a/b" becomes "a.d/b.o" as an
        // object and "a.d/b.d" as a folder.
        const bool last = i + 1 == segments.size();
        current += QLatin1Char('/') + segments.at(i)
            + (last && target == Target::Object ? objectSuffix : folderSuffix);
        // A link below the bucket's folder could lead anywhere; none is followed.
        if (QFileInfo(current).isSymLink()) {
            return refused(QStringLiteral("symbolic link in ") + path);
        }
    }
    return current;
}

Outcome<void> StorageFolder::makeFolders(const QString& bucket, const QString& path) const
{
    // An object at the top level has no parent folder in its path, so the bucket's folder is what
    // gets made.
    const std::optional<QString> parent = storage_path::parent(path);
    auto folder = locate(bucket, parent.value_or(QString()), Target::Folder);
    if (!folder.ok()) {
        return folder.error();
    }
    if (!QDir().mkpath(folder.value())) {
        return Error(storage_error::unknown, QStringLiteral("Storage folder cannot be made"), path);
    }
    // mkpath may have raced with someone placing a link; look again.
    if (auto again = locate(bucket, path, Target::Object); !again.ok()) {
        return again.error();
    }
    return {};
}

Outcome<std::pair<StorageObjectMetadata, qint64>> StorageFolder::readHeader(
    const QString& file, const QString& bucket, const QString& path) const
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        // A file that exists but cannot be opened is reported as damaged, so callers do not
        // mistake it for a missing object.
        return in.exists() ? damaged(path, in.errorString()) : notFound(path);
    }
    const QByteArray line = in.readLine(maxHeaderBytes);
    // No newline means the file was cut off, or the metadata line is longer than the limit.
    if (!line.endsWith('\n')) {
        return damaged(path, QStringLiteral("no metadata line"));
    }
    StorageObjectMetadata metadata;
    // The parser reports bad JSON by throwing; it is turned into an error result here so that one
    // broken file does not unwind the caller.
    try {
        const DocumentValue value = JsonCodec::parse(line.chopped(1));
        if (!value.isMap()) {
            return damaged(path, QStringLiteral("metadata is not an object"));
        }
        metadata = StorageObjectMetadata::fromMap(value.toMap());
    } catch (const Exception& e) {
        return damaged(path, e.message());
    }
    // Place and size come from the request and the file itself, overriding what the metadata line
    // says. A file of 1,200 bytes with a line of 200, newline included, has size 1,000.
    metadata.bucket = bucket;
    metadata.fullPath = path;
    metadata.name = storage_path::name(path);
    metadata.size = in.size() - line.size();
    // The line's length, newline included, is also the offset where the content starts.
    return std::pair { metadata, static_cast<qint64>(line.size()) };
}

Outcome<StorageObjectMetadata> StorageFolder::metadata(const QString& bucket, const QString& path) const
{
    runPendingWork();
    auto file = locate(bucket, path, Target::Object);
    if (!file.ok()) {
        return file.error();
    }
    auto header = readHeader(file.value(), bucket, path);
    if (!header.ok()) {
        return header.error();
    }
    return header.value().first;
}

Outcome<QByteArray> StorageFolder::read(const QString& bucket, const QString& path, qint64 maxBytes) const
{
    runPendingWork();
    auto file = locate(bucket, path, Target::Object);
    if (!file.ok()) {
        return file.error();
    }
    auto header = readHeader(file.value(), bucket, path);
    if (!header.ok()) {
        return header.error();
    }
    const auto& [metadata, headerBytes] = header.value();
    // Checked before any content is read, so a refused object costs no memory. Zero or less means
    // no limit.
    if (maxBytes > 0 && metadata.size > maxBytes) {
        return Error(
            storage_error::tooLarge, QStringLiteral("Object is larger than %1 bytes").arg(maxBytes), path);
    }
    QFile in(file.value());
    // readHeader() has closed its own file, so this opens it anew and skips the metadata line.
    if (!in.open(QIODevice::ReadOnly) || !in.seek(headerBytes)) {
        return damaged(path, in.errorString());
    }
    QByteArray bytes = in.read(metadata.size);
    // Fewer bytes than the header promised is an error; partial content is never returned.
    if (bytes.size() != metadata.size) {
        return damaged(path, QStringLiteral("short read"));
    }
    return bytes;
}

Outcome<StorageObjectMetadata> StorageFolder::write(
    const QString& bucket, const QString& path, const QByteArray& bytes, const StorageMetadata& metadata)
{
    runPendingWork();
    auto file = locate(bucket, path, Target::Object);
    if (!file.ok()) {
        return file.error();
    }
    if (auto made = makeFolders(bucket, path); !made.ok()) {
        return made.error();
    }
    const qint64 now = ClockSource::instance().nowMs();
    StorageObjectMetadata stored;
    // An overwrite starts from the old metadata, which keeps the creation time and the download
    // token. When no header can be read, the object counts as new.
    if (auto previous = readHeader(file.value(), bucket, path); previous.ok()) {
        stored = previous.value().first;
    } else {
        stored.timeCreatedMs = now;
    }
    stored.bucket = bucket;
    stored.fullPath = path;
    stored.name = storage_path::name(path);
    stored.size = bytes.size();
    // Content type and custom metadata are not inherited from the old object: the type is the
    // caller's or inferred from the name, and the custom map is replaced whole.
    stored.contentType = metadata.contentType.value_or(inferredContentType(stored.name));
    stored.customMetadata = metadata.customMetadata;
    stored.updatedMs = now;
    // The caller's token wins, then the existing one; a new one is made only when both are absent.
    if (metadata.downloadToken) {
        stored.downloadToken = *metadata.downloadToken;
    } else if (stored.downloadToken.isEmpty()) {
        stored.downloadToken = IdMaker::uuidV4();
    }

    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves the
    // previous object in place. Errors of the writes below surface in commit().
    QSaveFile out(file.value());
    if (!out.open(QIODevice::WriteOnly)) {
        return Error(storage_error::unknown, QStringLiteral("Object cannot be written"), out.errorString());
    }
    out.write(JsonCodec::serialize(stored.toMap()));
    out.write("\n");
    out.write(bytes);
    if (!out.commit()) {
        return Error(storage_error::unknown, QStringLiteral("Object cannot be written"), out.errorString());
    }
    return stored;
}

// Metadata and content share one file, so changing the metadata rewrites the whole object through
// write(), which also moves its update time.
Outcome<StorageObjectMetadata> StorageFolder::updateMetadata(
    const QString& bucket, const QString& path, const StorageMetadata& changes)
{
    runPendingWork();
    const Outcome<StorageObjectMetadata> current = metadata(bucket, path);
    if (!current.ok()) {
        return current.error();
    }
    // The 0 lifts the size limit: the full content is needed to write it back.
    Outcome<QByteArray> bytes = read(bucket, path, 0);
    if (!bytes.ok()) {
        return bytes.error();
    }
    StorageMetadata kept;
    kept.contentType = changes.contentType.value_or(current.value().contentType);
    kept.customMetadata = current.value().customMetadata;
    // Merged into the present map because write() would replace it: {a:1, b:2} changed by {b:3}
    // gives {a:1, b:3}. Keys that are not mentioned stay.
    for (auto it = changes.customMetadata.cbegin(); it != changes.customMetadata.cend(); ++it) {
        kept.customMetadata.insert(it.key(), it.value());
    }
    kept.downloadToken = current.value().downloadToken;
    return write(bucket, path, bytes.value(), kept);
}

Outcome<void> StorageFolder::remove(const QString& bucket, const QString& path)
{
    runPendingWork();
    auto file = locate(bucket, path, Target::Object);
    if (!file.ok()) {
        return file.error();
    }
    // Tested first so that a missing object reports not-found rather than a failed deletion.
    if (!QFileInfo(file.value()).isFile()) {
        return notFound(path);
    }
    if (!QFile::remove(file.value())) {
        return Error(storage_error::unknown, QStringLiteral("Object cannot be deleted"), path);
    }
    // Must follow the deletion, since the object's folder cannot be empty before it.
    pruneEmptyFolders(bucket, storage_path::parent(path).value_or(QString()));
    return {};
}

void StorageFolder::pruneEmptyFolders(const QString& bucket, QString path) const
{
    // A folder exists only while something lies in it.
    while (!path.isEmpty()) {
        // rmdir refuses a folder that still holds something, which ends the climb. After deleting
        // "a/b/c" it tries "a/b", then "a"; the bucket's own folder stays, as the loop stops at
        // the empty path.
        auto folder = locate(bucket, path, Target::Folder);
        if (!folder.ok() || !QDir().rmdir(folder.value())) {
            return;
        }
        path = storage_path::parent(path).value_or(QString());
    }
}

Outcome<StorageFolder::Page> StorageFolder::list(
    const QString& bucket, const QString& path, int maxResults, const std::optional<QString>& pageToken) const
{
    runPendingWork();
    if (maxResults < 1 || maxResults > maxPageSize) {
        return refused(QStringLiteral("page size %1").arg(maxResults));
    }
    QByteArray after;
    // The token is the sort key of the last entry already returned, in URL-safe base64. It names a
    // position, not a count, so entries added or removed between pages do not shift the rest.
    if (pageToken) {
        auto decoded = QByteArray::fromBase64Encoding(
            pageToken->toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
        // An empty key would mean "from the start" below, so a token that decodes to nothing is
        // refused.
        if (!decoded || decoded.decoded.isEmpty()) {
            return refused(QStringLiteral("page token"));
        }
        after = decoded.decoded;
    }
    auto folder = locate(bucket, path, Target::Folder);
    if (!folder.ok()) {
        return folder.error();
    }

    // Sort keys in byte order of their UTF-8 form; a folder sorts as "<name>/".
    struct Entry {
        // The slash keeps an object and a folder of the same name apart and sets the order: "a",
        // then "a.txt" ('.' is 0x2E), then folder "a" as "a/" (0x2F), then "a0".
        QByteArray key;
        QString name;
        bool folder;
    };
    std::vector<Entry> entries;
    // A folder that does not exist lists as empty, giving an empty page and no error. Hidden
    // entries are asked for so that names starting with a dot appear.
    const QFileInfoList infos
        = QDir(folder.value())
              .entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : infos) {
        // locate() refuses links, so a listed one could not be read.
        if (info.isSymLink()) {
            continue;
        }
        const QString fileName = info.fileName();
        // Suffix and kind must agree; anything else in the folder is passed over.
        if (info.isDir() && fileName.endsWith(folderSuffix)) {
            const QString name = fileName.chopped(folderSuffix.size());
            entries.push_back({ name.toUtf8() + '/', name, true });
        } else if (info.isFile() && fileName.endsWith(objectSuffix)) {
            const QString name = fileName.chopped(objectSuffix.size());
            entries.push_back({ name.toUtf8(), name, false });
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });

    Page page;
    int taken = 0;
    for (const Entry& entry : entries) {
        // Strictly greater, so the last entry of the previous page is not repeated.
        if (!after.isEmpty() && entry.key <= after) {
            continue;
        }
        // Reached only when another entry follows a full page. With a, b, c and a page size of 2,
        // the token holds "b" and the next page is c without a token; with just a and b there is
        // no token at all.
        if (taken == maxResults) {
            page.nextPageToken = QString::fromLatin1(after.toBase64(QByteArray::Base64UrlEncoding));
            break;
        }
        (entry.folder ? page.prefixes : page.items) << storage_path::join(path, entry.name);
        // Serves as the resume point, should the page fill up here.
        after = entry.key;
        ++taken;
    }
    return page;
}

} // namespace zentavo
