#include "ui/account_tools/image_gallery_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "services/image_gallery_service.h"
#include "services/stemmer_service.h"
#include "services/uuid_service.h"
#include "ui/account_tools/account_tools_services.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/fields/input_field.h"
#include "widgets/images/activity_image_widget.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString galleryDialogText(const char* key, const QString& page = ImageGalleryDialog::page)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

Error galleryDialogStop(const QString& why)
{
    return Error(QStringLiteral("nothing-to-save"), why);
}

} // namespace

ImageGalleryDialog::ImageGalleryDialog(
    const AccountToolsServices& services, std::optional<ImageGalleryPicture> picture, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , picture_(std::move(picture))
{
    setObjectName(QStringLiteral("ImageGalleryDialog"));
    setMinimumWidth(420);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    previewSlot_ = new QWidget(body);
    previewLayout_ = new QVBoxLayout(previewSlot_);
    previewLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(previewSlot_, 0, Qt::AlignHCenter);
    text_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_related_text"),
        .value = picture_ ? picture_->stems().join(QStringLiteral(", ")) : QString(),
        .maxLength = maxTextLength,
        .minLines = 3,
        .maxLines = 3,
    });
    column->addWidget(text_);
    frame_ = new BasicDialogHeadless(BasicDialogHeadless::Params {
        .title = galleryDialogText(picture_ ? "edit_image_title" : "add_image_title"),
        .child = body,
        .onSave = [this] { return save(); },
        .validation = [this] { return !text_->text().trimmed().isEmpty(); },
        .showCancel = true,
        .maxWidth = 480,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    showPreview();
}

QString ImageGalleryDialog::wordsOfFileName(const QString& path)
{
    const QFileInfo file(path);
    QString words = file.fileName();
    const QString suffix = file.suffix();
    if (!suffix.isEmpty())
        words.remove(QLatin1Char('.') + suffix);
    return words;
}

void ImageGalleryDialog::showPreview()
{
    while (QLayoutItem* item = previewLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    ActivityImageWidget* image = nullptr;
    if (picked_) {
        QPixmap pixmap;
        pixmap.loadFromData(pickedBytes_);
        auto* shown = new PlainLabel;
        shown->setPixmap(pixmap.scaled(
            previewSide, previewSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        shown->setFixedSize(previewSide, previewSide);
        shown->setScaledContents(false);
        shown->setAlignment(Qt::AlignCenter);
        image = new ActivityImageWidget(std::nullopt, previewSide, shown);
    } else {
        image
            = new ActivityImageWidget(picture_ ? std::optional(picture_->url()) : std::nullopt, previewSide);
    }
    const QPointer<ImageGalleryDialog> self(this);
    auto* well = new InkWellT(
        image,
        [self] {
            if (self)
                self->pickFile().then([] {});
        },
        QStringLiteral("tid_image_preview"), previewSlot_);
    well->setCursor(Qt::PointingHandCursor);
    previewLayout_->addWidget(well);
}

QCoro::Task<void> ImageGalleryDialog::pickFile()
{
    const QPointer<ImageGalleryDialog> self(this);
    ImageUploadUtils& uploads = s_.uploads;
    const std::optional<QString> path = co_await uploads.showFilePickerPopUp(ImageUploadUtils::extImages());
    if (!self || !path)
        co_return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        co_return;
    picked_ = *path;
    pickedBytes_ = file.readAll();
    if (!picture_)
        text_->setText(wordsOfFileName(*path));
    showPreview();
}

QCoro::Task<Outcome<QString>> ImageGalleryDialog::uploadPicked()
{
    ImageUploadUtils& uploads = s_.uploads;
    const Outcome<std::optional<QString>> uploaded = co_await uploads.uploadActivity(*picked_, s_.uuids.v1());
    if (!uploaded)
        co_return uploaded.error();
    if (!uploaded.value())
        co_return galleryDialogStop(QStringLiteral("The picture cannot be read"));
    co_return *uploaded.value();
}

QCoro::Task<Outcome<void>> ImageGalleryDialog::save()
{
    // What the save needs, taken before the first wait: the dialog may be closed meanwhile.
    const QPointer<ImageGalleryDialog> self(this);
    ImageGalleryService& gallery = s_.gallery;
    const std::optional<ImageGalleryPicture> editing = picture_;
    const QStringList stems = s_.stemmer.stem(text_->text().trimmed());
    // Words of one letter give no stems: nothing to find the picture by, nothing written.
    if (stems.isEmpty())
        co_return galleryDialogStop(QStringLiteral("no stems"));
    if (!editing && !picked_)
        co_return galleryDialogStop(QStringLiteral("no picture"));
    QString url = editing ? editing->url() : QString();
    if (picked_) {
        const Outcome<QString> uploaded = co_await uploadPicked();
        if (!uploaded) {
            ToastSink::show(uploaded.error().message(), ToastType::ERROR);
            co_return uploaded.error();
        }
        url = uploaded.value();
    }
    const ImageGalleryPicture stored = editing
        ? editing->copyWith(url, stems)
        : ImageGalleryPicture(ImageGalleryPicture::Fields { .url = url, .stems = stems });
    // Each write its own statement: GCC 12 mishandles a co_await inside a conditional.
    Outcome<void> written;
    if (editing)
        written = co_await gallery.update(stored);
    else
        written = co_await gallery.add(stored);
    if (!written) {
        ToastSink::show(written.error().message(), ToastType::ERROR);
        co_return written;
    }
    ToastSink::show(
        galleryDialogText(editing ? "image_updated_toast" : "image_added_toast"), ToastType::INFO);
    if (self) {
        Q_EMIT self->saved(stored);
        BlurredPopup::close(self);
    }
    co_return written;
}

} // namespace zentavo

#include "moc_image_gallery_dialog.cpp"
