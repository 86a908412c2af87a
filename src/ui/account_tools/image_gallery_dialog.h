#pragma once

#include "foundation/outcome.h"
#include "model/image_gallery_picture.h"

#include <QByteArray>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

struct AccountToolsServices;
class BasicDialogHeadless;
class InputField;

// Adds a picture to the shared gallery, or edits one: a preview that picks a picture file when
// tapped (a new one proposes its file name as the words), and the words the picture is found
// by, stored as their stems. A new picture is uploaded under a new time-based id. Saving
// waits for the upload and the write: the dialog closes with its toast only once both
// succeeded; a failure is told in an error toast and the dialog stays as it was.
class ImageGalleryDialog : public QWidget {
    Q_OBJECT

public:
    static inline const QString page = QStringLiteral("image_gallery_dialog");
    static constexpr int previewSide = 200;
    static constexpr int maxTextLength = 1000;

    ImageGalleryDialog(const AccountToolsServices& services, std::optional<ImageGalleryPicture> picture,
        QWidget* parent = nullptr);

    // The words a picked file proposes: its name without any "." followed by its extension.
    static QString wordsOfFileName(const QString& path);

    const std::optional<QString>& pickedFile() const { return picked_; }
    InputField* textField() const { return text_; }
    BasicDialogHeadless* frame() const { return frame_; }

    // Opens the file picker for a picture.
    QCoro::Task<void> pickFile();

Q_SIGNALS:
    // The picture was stored; the dialog closes.
    void saved(const zentavo::ImageGalleryPicture& picture);

private:
    void showPreview();
    QCoro::Task<Outcome<void>> save();
    QCoro::Task<Outcome<QString>> uploadPicked();

    const AccountToolsServices& s_;
    const std::optional<ImageGalleryPicture> picture_;
    std::optional<QString> picked_;
    QByteArray pickedBytes_;
    QWidget* previewSlot_ = nullptr;
    QVBoxLayout* previewLayout_ = nullptr;
    InputField* text_ = nullptr;
    BasicDialogHeadless* frame_ = nullptr;
};

} // namespace zentavo
