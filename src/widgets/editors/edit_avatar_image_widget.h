#pragma once

#include "widgets/editors/edit_avatar_image_overlay.h"

#include <QWidget>

namespace zentavo {

class AvatarImageWidgetNew;

// How a family member looks, chosen by a parent: POPUP shows the avatar at 100 px with an
// edit badge that opens the editor in a sheet (reported once, on Save, the sheet closing only
// when the caller's save succeeded); INLINE is the editor itself, reporting every choice. The
// editor writes no document; the caller's onChanged does.
class EditAvatarImageWidget : public QWidget {
    Q_OBJECT

public:
    using Params = EditAvatarImageOverlay::Params;

    explicit EditAvatarImageWidget(Params params, QWidget* parent = nullptr);

    // The caller shows the saved avatar.
    void setAvatar(const Avatar& avatar);
    AvatarImageWidgetNew* preview() const { return preview_; }
    EditAvatarImageOverlay* inlineEditor() const { return editor_; }
    // POPUP: opens the editor in its sheet.
    void openEditor();

private:
    void buildPreview();

    Params params_;
    AvatarImageWidgetNew* preview_ = nullptr;
    EditAvatarImageOverlay* editor_ = nullptr;
};

} // namespace zentavo
