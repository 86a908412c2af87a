#pragma once

#include "foundation/outcome.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace zentavo {

class FileChooser;
class FirebaseStorage;

// Picks a picture or video from disk and puts it into the file storage; what the screens keep
// is the stored object's download address. One instance serves the whole program.
class ImageUploadUtils {
public:
    static constexpr int backgroundTries = 3;

    static const QStringList& extImages();
    static const QStringList& extVideos();
    // (extension, content type) in the order they are looked up.
    static const QList<std::pair<QString, QString>>& extContentTypes();
    // The content type of the first entry whose extension, after a dot, ends the lower-cased
    // name; none when no entry does.
    static std::optional<QString> contentTypeFor(const QString& fileName);
    // Whether the lower-cased name holds a dot followed by an image or a video extension.
    static bool isImageExtension(const QString& name);
    static bool isVideoExtension(const QString& name);

    ImageUploadUtils(std::shared_ptr<FirebaseStorage> storage, FileChooser& chooser);

    // One file of the given extensions from the file-open dialog; none when cancelled or while
    // another dialog is open.
    [[nodiscard]] QCoro::Task<std::optional<QString>> showFilePickerPopUp(QStringList extensions);
    bool pickerBusy() const { return pickerBusy_; }

    // Store the file under "activity/", "avatar/" or "quiz/" as name + "." + its extension,
    // all lower-cased; the download address, or none for a file that cannot be read.
    [[nodiscard]] QCoro::Task<Outcome<std::optional<QString>>> uploadActivity(QString filePath, QString name);
    [[nodiscard]] QCoro::Task<Outcome<std::optional<QString>>> uploadAvatar(QString filePath, QString name);
    [[nodiscard]] QCoro::Task<Outcome<std::optional<QString>>> uploadQuiz(QString filePath, QString name);
    // Stores the bytes at the path and gives the address the storage issues for it.
    [[nodiscard]] QCoro::Task<Outcome<QString>> uploadFileAsBytes(QByteArray bytes, QString path);
    // Stores the file at the path, reporting the fraction sent while the total is known.
    [[nodiscard]] QCoro::Task<Outcome<QString>> uploadFile(
        QString filePath, QString path, std::function<void(double)> onProgress = {});

    // Stores the picture as "activity/" + name + "." + its own extension with its own content
    // type, trying up to three times, 2 s and then 4 s apart. Completes only then: with the
    // object's public download address, or with the last failure. A file that cannot be read
    // fails at once.
    [[nodiscard]] QCoro::Task<Outcome<QString>> uploadActivityImageAsync(QString filePath, QString name);

private:
    QCoro::Task<Outcome<std::optional<QString>>> uploadUnder(QString prefix, QString filePath, QString name);

    std::shared_ptr<FirebaseStorage> storage_;
    FileChooser& chooser_;
    bool pickerBusy_ = false;
};

} // namespace zentavo
