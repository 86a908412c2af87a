/*
 * Shows an avatar in one of two ways, settled in the constructor: the editor itself is placed in
 * the layout, or a preview is built whose edit tap opens the editor in a bottom sheet. params_
 * holds the avatar that the next preview and the next sheet start from, and here it changes only
 * through setAvatar(). A caller that saves a choice therefore has to hand it back, or the preview
 * goes on showing the old avatar.
 */
#include "widgets/editors/edit_avatar_image_widget.h"

#include "foundation/loc_key.h"
#include "widgets/editors/editor_sheet.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/overlay/widget_extension.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

EditAvatarImageWidget::EditAvatarImageWidget(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (params_.viewType == AvatarImageEditViewType::INLINE) {
        editor_ = new EditAvatarImageOverlay(params_);
        layout->addWidget(editor_);
        return;
    }
    buildPreview();
}

void EditAvatarImageWidget::setAvatar(const Avatar& avatar)
{
    params_.avatar = avatar;
    // The inline editor got its own copy of the parameters in the constructor, so only the preview
    // is built again.
    if (params_.viewType == AvatarImageEditViewType::POPUP)
        buildPreview();
}

void EditAvatarImageWidget::buildPreview()
{
    if (preview_) {
        // deleteLater() waits for the event loop; hiding takes the old preview out of the layout's
        // sizing at once, so the two never show together.
        preview_->hide();
        preview_->deleteLater();
    }
    const QPointer<EditAvatarImageWidget> self(this);
    preview_ = new AvatarImageWidgetNew(
        { .avatar = params_.avatar, .size = 100, .borderWidth = 1, .onEditTap = [self] {
             if (self)
                 self->openEditor();
         } });
    preview_->setObjectName(QStringLiteral("tid_edit_avatar_image"));
    static_cast<QVBoxLayout*>(layout())->addWidget(preview_, 0, Qt::AlignHCenter);
}

void EditAvatarImageWidget::openEditor()
{
    Params sheetParams = params_;
    // The sheet's editor reports on Save whatever this widget's own view type is; callback,
    // uploads and avatar carry over unchanged.
    sheetParams.viewType = AvatarImageEditViewType::POPUP;
    auto* editor = new EditAvatarImageOverlay(sheetParams);
    auto* sheet = new EditorSheet(
        {
            .title = LocKey(QStringLiteral("page_user_dialog"), QStringLiteral("overlay_title")).text(),
            .closeId = QStringLiteral("edit_avatar_overlay_close"),
            .confirmKey = QStringLiteral("save"),
            .sideInset = EditAvatarImageOverlay::sideInset,
            .footerPadding = 24,
            // The editor lives in the sheet, which is there while its button is pressed.
            .onConfirm = [editor] { return editor->save(); },
        },
        editor);
    sheet->setObjectName(QStringLiteral("edit_avatar_sheet"));
    // Nothing here waits for the sheet to close, as the result reaches the caller through
    // onChanged.
    QCoro::Task<std::optional<QVariant>> shown = WidgetExtension::showInModalBottomSheet(this, sheet);
    Q_UNUSED(shown);
}

} // namespace zentavo

#include "moc_edit_avatar_image_widget.cpp"
