/*
 * Lets the user pick a file, builds a storage path for it, uploads it and returns a download
 * address. The three folder-specific uploads share uploadUnder, which reads the file into memory
 * and goes through uploadFileAsBytes; uploadFile hands the file path to the storage instead and
 * can report progress. uploadActivityImageAsync has its own retry loop and sends a content type
 * looked up from the extension tables. Failures travel as Outcome errors, and the picker's busy
 * flag is the only member that changes after construction.
 */
#include "widgets/images/image_upload_utils.h"

#include "cloud/firebase_storage.h"
#include "cloud/storage_upload_task.h"
#include "foundation/clock_source.h"
#include "foundation/file_chooser.h"
#include "foundation/timer_handle.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <coroutine>

namespace zentavo {

namespace {

// A pause on the clock source, awaited as a temporary.
struct ClockPause {
    // The awaiter sits in the waiting coroutine's frame until the co_await expression ends, so the
    // timer handle lives through the whole pause.
    qint64 ms;
    TimerHandle timer {};
    // A pause of zero or less continues at once and starts no timer.
    bool await_ready() const noexcept { return ms <= 0; }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        timer = ClockSource::singleShot(ms, nullptr, [waiter] { waiter.resume(); });
    }
    void await_resume() const noexcept { }
};

// None means the file could not be opened. An empty file gives an empty array that still counts as
// a value, so it is uploaded.
std::optional<QByteArray> readWhole(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QString suffixOf(const QString& filePath)
{
    return QFileInfo(filePath).suffix();
}

// Builds the pattern list of a file dialog: jpg and png give "(*.jpg *.png)". No extensions give
// an empty string, which carries no pattern at all.
QString filterFor(const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return patterns.isEmpty() ? QString()
                              : QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

// The dotted extension may stand anywhere in the name, so "photo.JPG?size=2" matches jpg. Only the
// name is lower-cased, so the extensions passed in must already be lower case.
bool holdsDotted(const QString& name, const QStringList& extensions)
{
    const QString lower = name.toLower();
    for (const QString& extension : extensions) {
        if (lower.contains(QLatin1Char('.') + extension))
            return true;
    }
    return false;
}

} // namespace

// Keep the entries lower case, without a dot, because the lookups add the dot and compare with a
// lower-cased name. An extension added here also needs an entry in extContentTypes, or
// contentTypeFor finds no type for it.
const QStringList& ImageUploadUtils::extImages()
{
    static const QStringList list { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jfif"),
        QStringLiteral("pjpeg"), QStringLiteral("pjp"), QStringLiteral("png"), QStringLiteral("svg"),
        QStringLiteral("webp"), QStringLiteral("gif") };
    return list;
}

const QStringList& ImageUploadUtils::extVideos()
{
    static const QStringList list { QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("avi"),
        QStringLiteral("wmv"), QStringLiteral("avchd"), QStringLiteral("webm"), QStringLiteral("flv"),
        QStringLiteral("mkv"), QStringLiteral("mpeg"), QStringLiteral("ogg"), QStringLiteral("3gp"),
        QStringLiteral("3g2") };
    return list;
}

const QList<std::pair<QString, QString>>& ImageUploadUtils::extContentTypes()
{
    static const QList<std::pair<QString, QString>> list {
        { QStringLiteral("html"), QStringLiteral("text/html") },
        { QStringLiteral("mp4"), QStringLiteral("video/mp4") },
        { QStringLiteral("mov"), QStringLiteral("video/quicktime") },
        { QStringLiteral("avi"), QStringLiteral("video/x-msvideo") },
        { QStringLiteral("wmv"), QStringLiteral("video/x-ms-wmv") },
        { QStringLiteral("avchd"), QStringLiteral("video/mp4") },
        { QStringLiteral("webm"), QStringLiteral("video/webm") },
        { QStringLiteral("flv"), QStringLiteral("video/x-flv") },
        { QStringLiteral("mkv"), QStringLiteral("video/x-matroska") },
        { QStringLiteral("mpeg"), QStringLiteral("video/mpeg") },
        { QStringLiteral("ogg"), QStringLiteral("video/ogg") },
        { QStringLiteral("3gp"), QStringLiteral("video/3gpp") },
        { QStringLiteral("3g2"), QStringLiteral("video/3gpp2") },
        { QStringLiteral("jpeg"), QStringLiteral("image/jpeg") },
        // The other names of JPEG pictures the pickers offer (extImages); without them a ".jpg"
        // went up with no content type.
        { QStringLiteral("jpg"), QStringLiteral("image/jpeg") },
        { QStringLiteral("jfif"), QStringLiteral("image/jpeg") },
        { QStringLiteral("pjpeg"), QStringLiteral("image/jpeg") },
        { QStringLiteral("pjp"), QStringLiteral("image/jpeg") },
        { QStringLiteral("png"), QStringLiteral("image/png") },
        { QStringLiteral("gif"), QStringLiteral("image/gif") },
        { QStringLiteral("bmp"), QStringLiteral("image/bmp") },
        { QStringLiteral("tiff"), QStringLiteral("image/tiff") },
        { QStringLiteral("webp"), QStringLiteral("image/webp") },
        { QStringLiteral("svg"), QStringLiteral("image/svg+xml") },
        { QStringLiteral("ico"), QStringLiteral("image/x-icon") },
    };
    return list;
}

std::optional<QString> ImageUploadUtils::contentTypeFor(const QString& fileName)
{
    const QString lower = fileName.toLower();
    for (const auto& [extension, type] : extContentTypes()) {
        // The dot keeps a short extension from matching the tail of a longer one: "a.pjpeg" does
        // not end with ".jpeg", so it reaches its own entry.
        if (lower.endsWith(QLatin1Char('.') + extension))
            return type;
    }
    return std::nullopt;
}

bool ImageUploadUtils::isImageExtension(const QString& name)
{
    return holdsDotted(name, extImages());
}

bool ImageUploadUtils::isVideoExtension(const QString& name)
{
    return holdsDotted(name, extVideos());
}

ImageUploadUtils::ImageUploadUtils(std::shared_ptr<FirebaseStorage> storage, FileChooser& chooser)
    : storage_(std::move(storage))
    , chooser_(chooser)
{
}

QCoro::Task<std::optional<QString>> ImageUploadUtils::showFilePickerPopUp(QStringList extensions)
{
    // A second call while the dialog is open returns none at once, which the caller cannot tell
    // from a cancelled dialog except through pickerBusy().
    if (pickerBusy_)
        co_return std::nullopt;
    // Set before the await, since other code can run and call this again while the dialog is open.
    pickerBusy_ = true;
    std::optional<QString> picked = co_await chooser_.openFile(QString(), filterFor(extensions));
    pickerBusy_ = false;
    co_return picked;
}

QCoro::Task<Outcome<std::optional<QString>>> ImageUploadUtils::uploadActivity(QString filePath, QString name)
{
    return uploadUnder(QStringLiteral("activity/"), std::move(filePath), std::move(name));
}

QCoro::Task<Outcome<std::optional<QString>>> ImageUploadUtils::uploadAvatar(QString filePath, QString name)
{
    return uploadUnder(QStringLiteral("avatar/"), std::move(filePath), std::move(name));
}

QCoro::Task<Outcome<std::optional<QString>>> ImageUploadUtils::uploadQuiz(QString filePath, QString name)
{
    return uploadUnder(QStringLiteral("quiz/"), std::move(filePath), std::move(name));
}

// The extension comes from the file on disk and not from the name. The whole path is lower-cased,
// so "avatar/", "Bob1" and "C:/Pic.PNG" give "avatar/bob1.png", and names that differ only in case
// share one path.
QCoro::Task<Outcome<std::optional<QString>>> ImageUploadUtils::uploadUnder(
    QString prefix, QString filePath, QString name)
{
    const std::optional<QByteArray> bytes = readWhole(filePath);
    // An unreadable file is a successful outcome holding none, so ok() alone does not prove there
    // is an address.
    if (!bytes)
        co_return std::optional<QString>();
    const QString path = (prefix + name + QLatin1Char('.') + suffixOf(filePath)).toLower();
    const Outcome<QString> address = co_await uploadFileAsBytes(*bytes, path);
    if (!address.ok())
        co_return address.error();
    co_return std::optional<QString>(address.value());
}

QCoro::Task<Outcome<QString>> ImageUploadUtils::uploadFileAsBytes(QByteArray bytes, QString path)
{
    const StorageReference reference = storage_->ref(path);
    // The upload task returned by putData is a temporary that lives until the awaited expression
    // ends, which keeps it alive while the bytes are sent.
    const Outcome<StorageTaskSnapshot> stored = co_await reference.putData(std::move(bytes))->result();
    if (!stored.ok())
        co_return stored.error();
    co_return co_await reference.getDownloadURL();
}

QCoro::Task<Outcome<QString>> ImageUploadUtils::uploadFile(
    QString filePath, QString path, std::function<void(double)> onProgress)
{
    const StorageReference reference = storage_->ref(path);
    const std::shared_ptr<StorageUploadTask> upload = reference.putFile(filePath);
    QMetaObject::Connection progress;
    if (onProgress) {
        // The connection has no receiver object to end it, so it is kept and cut by hand once the
        // result is in.
        progress = QObject::connect(
            upload.get(), &StorageUploadTask::progressed, [onProgress](const StorageTaskSnapshot& snapshot) {
                // A total of zero means no fraction can be formed and the report is skipped; 256
                // of 1024 bytes reports 0.25.
                if (snapshot.totalBytes != 0)
                    onProgress(double(snapshot.bytesTransferred) / double(snapshot.totalBytes));
            });
    }
    const Outcome<StorageTaskSnapshot> stored = co_await upload->result();
    // Without a callback this is an empty connection, and disconnecting it does nothing.
    QObject::disconnect(progress);
    if (!stored.ok())
        co_return stored.error();
    // The upload's own answer carries the address: a family writes to drop folders it may not
    // read back.
    const std::optional<StorageObjectMetadata>& metadata = stored.value().metadata;
    if (metadata && !metadata->downloadToken.isEmpty())
        co_return storage_->downloadUrl(metadata->fullPath, metadata->downloadToken);
    // Reached when the answer has no metadata or no token; the address then takes a second
    // request, which can fail although the file is stored.
    co_return co_await reference.getDownloadURL();
}

// Everything used after the first wait is a local or static, so the retries do not touch this
// object. The file is read once and each attempt sends the same bytes.
QCoro::Task<Outcome<QString>> ImageUploadUtils::uploadActivityImageAsync(QString filePath, QString name)
{
    const std::optional<QByteArray> bytes = readWhole(filePath);
    if (!bytes)
        co_return Error(QStringLiteral("unreadable-file"), QStringLiteral("The picture cannot be read"));
    // Only the extension is lower-cased here; the name keeps its case, unlike in uploadUnder.
    const QString path = QStringLiteral("activity/") + name + QLatin1Char('.') + suffixOf(filePath).toLower();
    // Keeps the storage (and the address it makes) alive for a screen that is gone meanwhile.
    const std::shared_ptr<FirebaseStorage> storage = storage_;
    // One pause for each retry: attempt 1 waits pausesMs[0], 2000 ms, and attempt 2 waits
    // pausesMs[1], 4000 ms. Raising backgroundTries needs more entries, or the index runs past the
    // end.
    const qint64 pausesMs[] = { 2000, 4000 };
    std::optional<Error> failure;
    for (int attempt = 0; attempt < backgroundTries; ++attempt) {
        if (attempt > 0)
            co_await ClockPause { pausesMs[attempt - 1] };
        // Built anew for each attempt, so uploadedAt holds the time of the attempt that succeeded.
        // The content type stays unset for an extension outside the table.
        StorageMetadata metadata;
        metadata.contentType = contentTypeFor(path);
        metadata.customMetadata.insert(QStringLiteral("uploadedAt"),
            QDateTime::fromMSecsSinceEpoch(ClockSource::instance().nowMs()).toString(Qt::ISODateWithMs));
        const Outcome<StorageTaskSnapshot> stored
            = co_await storage->ref(path).putData(*bytes, metadata)->result();
        if (stored.ok())
            co_return storage->publicDownloadUrl(path);
        failure = stored.error();
    }
    qWarning().noquote() << QStringLiteral("[Upload Image] Failed after %1 attempts: %2")
                                .arg(backgroundTries)
                                .arg(failure->toString());
    // Set by now, because backgroundTries is at least one and each attempt that does not return
    // records its error.
    co_return *failure;
}

} // namespace zentavo
