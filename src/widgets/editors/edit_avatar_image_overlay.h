#pragma once

#include "foundation/outcome.h"
#include "model/avatar.h"
#include "widgets/editors/avatar_image_edit_view_type.h"
#include "widgets/editors/editor_body.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

class AvatarImageWidgetNew;
class CellGrid;
class ImageUploadUtils;

// The avatar picture editor's body: a preview, the picture cells (none, the member's own
// uploaded picture, the 24 built-in ones) and the 12 background colours. It edits a working
// copy of the avatar (its picture and colour only); INLINE reports every choice at once, the
// POPUP sheet reports on Save. An own picture is checked before it is uploaded: a file above
// the size limit, or one that does not read as a picture of its kind, is refused with an
// error toast; a failed upload says so and keeps the previous choice and own picture.
class EditAvatarImageOverlay : public EditorBody {
    Q_OBJECT

public:
    using OnChanged = std::function<QCoro::Task<Outcome<void>>(Avatar)>;

    struct Params {
        Avatar avatar;
        AvatarImageEditViewType viewType = AvatarImageEditViewType::INLINE;
        OnChanged onChanged {};
        // Picks and stores an own picture; without it the own-picture cell does nothing.
        ImageUploadUtils* uploads = nullptr;
    };

    static constexpr int pictureColumns = 7;
    static constexpr int colourColumns = 9;
    static constexpr int sideInset = 24;
    // The upload limit without the "avatarUploadMaxBytes" setting: 10 MiB.
    static constexpr qint64 defaultUploadLimitBytes = 10 * 1024 * 1024;

    explicit EditAvatarImageOverlay(Params params, QWidget* parent = nullptr);

    // The 12 background colours: the symbol colours at alpha 0x3D.
    static QList<quint32> backgroundPalette();
    // The largest own picture accepted: the "avatarUploadMaxBytes" setting, else 10 MiB.
    static qint64 uploadLimitBytes();
    // Why a picked file is refused (a localised text), or nothing when it may be uploaded.
    static std::optional<QString> refusalOf(const QString& filePath, qint64 limitBytes);

    // Cell sides for the width W the editor has (the sheet's inner width in POPUP).
    static int pictureCellSide(int editorWidth);
    static int colourCellSide(int editorWidth);

    const Avatar& avatar() const { return avatar_; }
    const std::optional<QString>& selectedImage() const { return selectedImage_; }
    const std::optional<QString>& customCloudImage() const { return customCloudImage_; }
    bool isUploading() const { return uploading_; }
    AvatarImageWidgetNew* preview() const { return preview_; }

    void choosePicture(const std::optional<QString>& picture);
    void chooseColour(quint32 colour);
    // Picks a file and uploads it as the member's own picture.
    void pickImage();
    // Reports the working copy (POPUP Save).
    [[nodiscard]] QCoro::Task<Outcome<void>> save();

    // Steps of an upload, called by its task.
    bool beginPicking();
    void endPicking(bool uploading);
    void uploadFinished(const Outcome<std::optional<QString>>& uploaded);

protected:
    void rebuild() override;

private:
    void rebuildPreview();
    QList<QWidget*> pictureCells(int side);
    QList<QWidget*> colourCells(int side);
    void report();

    Params params_;
    Avatar avatar_;
    std::optional<QString> selectedImage_;
    std::optional<QString> customCloudImage_;
    bool uploading_ = false;
    bool picking_ = false;
    AvatarImageWidgetNew* preview_ = nullptr;
    QWidget* previewBox_ = nullptr;
    CellGrid* pictures_ = nullptr;
    CellGrid* colours_ = nullptr;
};

} // namespace zentavo
