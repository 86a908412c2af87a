/*
 * Lets the user compose an avatar from a picture and a background colour, with a large preview
 * above two grids. The state is avatar_, selectedImage_ and customCloudImage_; a choice changes it
 * and then rebuilds the preview and all cells from it, so no cell is ever updated in place. In the
 * INLINE view each choice is reported at once, otherwise save() hands over the result. An own
 * picture runs through uploadOwnPicture(), which picks, checks and uploads the file and reports
 * each stage back to the editor if that still exists.
 */
#include "widgets/editors/edit_avatar_image_overlay.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "widgets/editors/cell_grid.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/images/network_image_source.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString userDialogPage = QStringLiteral("page_user_dialog");

QString userDialogText(const char* key)
{
    return LocKey(userDialogPage, QString::fromLatin1(key)).text();
}

void showError(const QString& text)
{
    ToastPresenter::showTopStyledToast({ .text = text, .type = ToastType::ERROR });
}

// The Qt image format a picture extension is read with; none for one that is not a bitmap
// kind the picker offers.
std::optional<QByteArray> bitmapFormatOf(const QString& extension)
{
    // The spellings of JPEG share one format name, so "jfif" is read as "jpeg", while png, webp
    // and gif are format names themselves. The comparison is case-sensitive; refusalOf() passes
    // the extension in lower case.
    static const QStringList jpeg { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jfif"),
        QStringLiteral("pjpeg"), QStringLiteral("pjp") };
    if (jpeg.contains(extension))
        return QByteArray("jpeg");
    if (extension == QLatin1String("png") || extension == QLatin1String("webp")
        || extension == QLatin1String("gif"))
        return extension.toLatin1();
    return std::nullopt;
}

QLabel* glyphLabel(char32_t glyph, const QColor& colour, int size)
{
    auto* label = new PlainLabel;
    label->setPixmap(MaterialIconFont::pixmap(glyph, colour, size, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    // The glyph lies on top of a cell, so it lets the mouse through and the tap reaches the cell
    // beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A background colour's cell: a 3 px ring (in the colour at full opacity when it is the
// avatar's colour) around a disc of the colour.
class AvatarColourCell : public QWidget {
public:
    AvatarColourCell(quint32 colour, bool selected, int side, std::function<void()> onTap)
        : colour_(colour)
        , selected_(selected)
        , onTap_(std::move(onTap))
    {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TranslucentBackground);
        setCursor(Qt::PointingHandCursor);
        // The name carries the colour as eight hex digits, alpha first. The padding matters for a
        // small alpha: 0x0A112233 prints as A112233 and becomes 0A112233.
        setObjectName(QStringLiteral("tid_avatar_color_")
            + QString::number(colour, 16).toUpper().rightJustified(8, QLatin1Char('0')));
    }

    bool isSelected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, 0, width(), height());
        if (selected_) {
            QColor ring = QColor::fromRgba(colour_);
            // The palette colours carry their own alpha; the ring drops it to stand out from the
            // disc.
            ring.setAlpha(255);
            p.setPen(QPen(ring, 3));
            p.setBrush(Qt::NoBrush);
            // Half the pen's 3 px lies on each side of the line, so an inset of 1.5 keeps the ring
            // just inside the cell. The disc starts at 7, which leaves 4 px between the two.
            p.drawEllipse(box.adjusted(1.5, 1.5, -1.5, -1.5));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(colour_));
        p.drawEllipse(box.adjusted(7, 7, -7, -7));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QWidget::mouseReleaseEvent(event);
        // The tap handler comes last because it rebuilds the grid and so retires this very cell;
        // deleteLater() keeps it alive until the event has returned.
        if (CellGrid::isTapInCircle(this, event) && onTap_)
            onTap_();
    }

private:
    quint32 colour_;
    bool selected_;
    std::function<void()> onTap_;
};

// A free coroutine with its arguments by value, since the editor may be closed while the file
// picker or the upload is open. The QPointer is tested after each wait.
QCoro::Task<void> uploadOwnPicture(
    QPointer<EditAvatarImageOverlay> editor, ImageUploadUtils* uploads, QString avatarId)
{
    // A second tap while a pick or an upload runs ends here.
    if (!editor || !editor->beginPicking())
        co_return;
    QCoro::Task<std::optional<QString>> picking = uploads->showFilePickerPopUp(ImageUploadUtils::extImages());
    const std::optional<QString> picked = co_await std::move(picking);
    if (!editor)
        co_return;
    // The user picked nothing: the picking state is released and no message appears.
    if (!picked) {
        editor->endPicking(false);
        co_return;
    }
    // The file is checked locally before anything is sent, and a refused one leaves the editor
    // ready for another pick.
    if (const std::optional<QString> refusal
        = EditAvatarImageOverlay::refusalOf(*picked, EditAvatarImageOverlay::uploadLimitBytes())) {
        editor->endPicking(false);
        showError(*refusal);
        co_return;
    }
    // Moves from picking to uploading without a wait in between, so no tap can start another pick
    // at that point.
    editor->endPicking(true);
    QCoro::Task<Outcome<std::optional<QString>>> uploading = uploads->uploadAvatar(*picked, avatarId);
    const Outcome<std::optional<QString>> uploaded = co_await std::move(uploading);
    if (editor)
        editor->uploadFinished(uploaded);
}

} // namespace

// The base class is built first and reads the view type before params is moved into params_. From
// then on avatar_ is the working copy, while params_.avatar keeps the avatar as it was given. A
// custom picture the avatar already has fills the own-picture cell.
EditAvatarImageOverlay::EditAvatarImageOverlay(Params params, QWidget* parent)
    : EditorBody(params.viewType == AvatarImageEditViewType::POPUP, sideInset, parent)
    , params_(std::move(params))
    , avatar_(params_.avatar)
    , selectedImage_(avatar_.img())
    , customCloudImage_(avatar_.isCustomCloudImage() ? avatar_.img() : std::nullopt)
{
    setObjectName(QStringLiteral("edit_avatar_overlay"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(32);
    previewBox_ = new QWidget;
    auto* previewLayout = new QHBoxLayout(previewBox_);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(previewBox_);
    layout->addSpacing(32);
    pictures_ = new CellGrid(pictureColumns, 8);
    layout->addWidget(pictures_);
    layout->addSpacing(16);
    layout->addLayout(dividerRow());
    layout->addSpacing(16);
    colours_ = new CellGrid(colourColumns, 8);
    layout->addWidget(colours_);
    // Both calls need the boxes and grids made above.
    rebuildPreview();
    rebuild();
}

QList<quint32> EditAvatarImageOverlay::backgroundPalette()
{
    QList<quint32> palette;
    // The colour's own alpha byte is masked off and the shared one put in its place: with a shared
    // alpha of 0x80, 0xFF112233 becomes 0x80112233.
    for (const QRgb colour : KitPalette::symbolColours)
        palette << ((KitPalette::avatarBackgroundAlpha << 24) | (colour & 0x00FFFFFFu));
    return palette;
}

qint64 EditAvatarImageOverlay::uploadLimitBytes()
{
    const DocumentValue* value = AppSharedPreferences::env().find(QStringLiteral("avatarUploadMaxBytes"));
    // A setting that is absent, not an integer, zero or negative falls back to the default limit.
    if (value && value->isInteger() && value->toInteger() > 0)
        return value->toInteger();
    return defaultUploadLimitBytes;
}

std::optional<QString> EditAvatarImageOverlay::refusalOf(const QString& filePath, qint64 limitBytes)
{
    const QFileInfo info(filePath);
    // The size is checked before the file is read, so a file over the limit is never loaded into
    // memory. One of exactly the limit passes. The message gives the limit with up to three
    // significant digits: 2621440 bytes show as 2.5.
    if (info.size() > limitBytes) {
        const double megabytes = double(limitBytes) / (1024.0 * 1024.0);
        return userDialogText("picture_too_large")
            .replace(QStringLiteral("{}"), QString::number(megabytes, 'g', 3));
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return userDialogText("picture_unreadable");
    const QByteArray bytes = file.readAll();
    const QString extension = info.suffix().toLower();
    // SVG is tried with its own renderer, as it is not among the bitmap formats.
    if (extension == QLatin1String("svg")) {
        if (QSvgRenderer(bytes).isValid())
            return std::nullopt;
        return userDialogText("picture_unreadable");
    }
    const std::optional<QByteArray> format = bitmapFormatOf(extension);
    if (!format)
        return userDialogText("picture_unreadable");
    QBuffer buffer;
    // The data has to be set while the buffer is still closed; QBuffer ignores it once open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, *format);
    reader.setDecideFormatFromContent(false);
    // Decodes the picture itself instead of only looking at its header, so a file with the right
    // extension but unusable content is refused here and not after the upload.
    if (reader.read().isNull())
        return userDialogText("picture_unreadable");
    return std::nullopt;
}

int EditAvatarImageOverlay::pictureCellSide(int editorWidth)
{
    // Takes the insets and 56 px off the width and shares the rest among the columns, rounded
    // down; CellGrid spreads what is left over as gaps. The floor of 16 keeps a cell usable when
    // the width is small or not yet known.
    return qMax(16, (editorWidth - 2 * sideInset - 56) / pictureColumns);
}

int EditAvatarImageOverlay::colourCellSide(int editorWidth)
{
    return qMax(16, (editorWidth - 2 * sideInset) / colourColumns);
}

void EditAvatarImageOverlay::rebuildPreview()
{
    // There is no old preview on the first call. Later the old one is hidden at once, which takes
    // it out of the layout's space, and deleted when control is back in the event loop.
    if (preview_) {
        preview_->hide();
        preview_->deleteLater();
    }
    preview_ = new AvatarImageWidgetNew({ .avatar = avatar_, .size = 100, .borderWidth = 1 });
    preview_->setObjectName(QStringLiteral("tid_avatar_image_preview"));
    static_cast<QHBoxLayout*>(previewBox_->layout())->addWidget(preview_, 0, Qt::AlignHCenter);
}

void EditAvatarImageOverlay::rebuild()
{
    markBuilt();
    // The same side goes to the cells and to their grid, since the cells are built at that size
    // and the grid places them by it.
    const int pictureSide = pictureCellSide(editorWidth());
    pictures_->setCells(pictureCells(pictureSide), pictureSide);
    const int colourSide = colourCellSide(editorWidth());
    colours_->setCells(colourCells(colourSide), colourSide);
}

QList<QWidget*> EditAvatarImageOverlay::pictureCells(int side)
{
    QList<QWidget*> cells;
    const QColor tint = KitPalette::withAlpha(KitPalette::brandBlue, 0.2);
    const QPointer<EditAvatarImageOverlay> self(this);
    // An empty name counts as no picture, just like a missing one, so the first cell is marked in
    // both cases.
    const bool noneSelected = !selectedImage_ || selectedImage_->isEmpty();

    const QColor noneColour = noneSelected ? QColor::fromRgba(KitPalette::brandBlue) : QColor(Qt::white);
    auto* none = new AvatarImageWidgetNew({ .size = double(side),
        .bgColor = tint,
        .child = glyphLabel(MaterialGlyph::notInterested, noneColour, 40),
        .isSelected = noneSelected });
    none->setObjectName(QStringLiteral("tid_avatar_image_none"));
    connect(none, &AvatarImageWidgetNew::tapped, this, [this] { choosePicture(std::nullopt); });
    cells << none;

    // The own-picture cell has three faces: a spinner during an upload, the own picture when there
    // is one, and otherwise a search glyph.
    const bool hasOwn = customCloudImage_.has_value() && !customCloudImage_->isEmpty();
    QWidget* ownContent = nullptr;
    if (uploading_) {
        // Three fifths of the cell, at most 80 px: a side of 100 gives 60, a side of 200 would
        // give 120 and is cut to 80.
        const int spinnerSide = qMin(80, side * 3 / 5);
        SpinnerWidget* spinner = ImageU::customSpinner(QColor::fromRgba(KitPalette::brandBlue), spinnerSide);
        spinner->setFixedSize(spinnerSide, spinnerSide);
        ownContent = spinner;
    } else if (!hasOwn) {
        ownContent = glyphLabel(MaterialGlyph::imageSearch, Qt::white, 40);
    }
    // With an own picture in place a tap on the cell selects it, so replacing it needs this
    // separate handler. Without one the whole cell opens the picker and the handler stays empty.
    std::function<void()> onEdit;
    if (hasOwn)
        onEdit = [self] {
            if (self)
                self->pickImage();
        };
    auto* own = new AvatarImageWidgetNew({ .size = double(side),
        .image = customCloudImage_,
        .bgColor = tint,
        .child = ownContent,
        .isSelected = !noneSelected && hasOwn && selectedImage_ == customCloudImage_,
        .onEditTap = onEdit });
    own->setObjectName(QStringLiteral("tid_avatar_image_own"));
    // hasOwn is captured as it was when the cell was built; that holds because a new own picture
    // rebuilds the cells.
    connect(own, &AvatarImageWidgetNew::tapped, this, [this, hasOwn] {
        if (hasOwn)
            choosePicture(customCloudImage_);
        else
            pickImage();
    });
    cells << own;

    for (const QString& name : ImageFileName::AVATAR_PICTURES()) {
        auto* cell = new AvatarImageWidgetNew(
            { .size = double(side), .image = name, .isSelected = selectedImage_ == name });
        cell->setObjectName(QStringLiteral("tid_avatar_image_") + name);
        connect(cell, &AvatarImageWidgetNew::tapped, this, [this, name] { choosePicture(name); });
        cells << cell;
    }
    return cells;
}

QList<QWidget*> EditAvatarImageOverlay::colourCells(int side)
{
    QList<QWidget*> cells;
    for (const quint32 colour : backgroundPalette()) {
        // Compared by the whole value, alpha included: a colour from elsewhere selects none.
        cells << new AvatarColourCell(
            colour, avatar_.bgColor() == colour, side, [this, colour] { chooseColour(colour); });
    }
    return cells;
}

// Shared by the picture cells and a finished upload; nullopt stands for no picture.
void EditAvatarImageOverlay::choosePicture(const std::optional<QString>& picture)
{
    selectedImage_ = picture;
    // The picture is handed over as a function, so a choice of none is still a value that is set.
    avatar_ = avatar_.copyWith({ .img = [picture] { return picture; } });
    rebuildPreview();
    rebuild();
    // In the POPUP view the choice stays in avatar_ until save().
    if (params_.viewType == AvatarImageEditViewType::INLINE)
        report();
}

void EditAvatarImageOverlay::chooseColour(quint32 colour)
{
    avatar_ = avatar_.copyWith({ .bgColor = colour });
    rebuildPreview();
    rebuild();
    if (params_.viewType == AvatarImageEditViewType::INLINE)
        report();
}

// Starts the callback without waiting for it, so the editor stays usable and a failure is not
// shown here.
void EditAvatarImageOverlay::report()
{
    if (params_.onChanged) {
        // INLINE: the caller's outcome is its own affair.
        QCoro::Task<Outcome<void>> reported = params_.onChanged(avatar_);
        Q_UNUSED(reported);
    }
}

// Unlike report(), this waits and passes the callback's outcome on to the caller. With no callback
// there is nothing to store, which counts as success.
QCoro::Task<Outcome<void>> EditAvatarImageOverlay::save()
{
    if (!params_.onChanged)
        co_return Outcome<void>::success();
    QCoro::Task<Outcome<void>> saving = params_.onChanged(avatar_);
    co_return co_await std::move(saving);
}

// Does nothing without an upload helper. The upload is filed under the id of the avatar the editor
// was opened with.
void EditAvatarImageOverlay::pickImage()
{
    if (!params_.uploads)
        return;
    uploadOwnPicture(this, params_.uploads, params_.avatar.id());
}

// Claims the editor for one pick at a time; each true must be followed by endPicking(), or later
// picks stay blocked.
bool EditAvatarImageOverlay::beginPicking()
{
    if (uploading_ || picking_)
        return false;
    picking_ = true;
    return true;
}

// With true the block passes on to uploading_ and the cells are rebuilt to show the spinner;
// uploadFinished() lifts it.
void EditAvatarImageOverlay::endPicking(bool uploading)
{
    picking_ = false;
    if (!uploading)
        return;
    uploading_ = true;
    rebuild();
}

void EditAvatarImageOverlay::uploadFinished(const Outcome<std::optional<QString>>& uploaded)
{
    // Cleared before either rebuild below, or the spinner would stay in the new cells.
    uploading_ = false;
    // An upload that succeeds but brings no address, or an empty one, is a failure too, with the
    // text for an unreadable picture instead of the one for a failed upload.
    if (!uploaded.ok() || !uploaded.value() || uploaded.value()->isEmpty()) {
        // The previous choice and own picture stay.
        showError(
            uploaded.ok() ? userDialogText("picture_unreadable") : userDialogText("picture_upload_failed"));
        rebuild();
        return;
    }
    const QString url = *uploaded.value();
    // The same member's picture is stored at the same place: what the caches hold of an
    // earlier one is stale.
    if (NetworkImageSource* source = NetworkImageSource::shared())
        source->evict(url);
    // Set before the choice, because choosePicture() rebuilds the cells and the own-picture cell
    // is marked only when both values match.
    customCloudImage_ = url;
    choosePicture(url);
}

} // namespace zentavo

#include "moc_edit_avatar_image_overlay.cpp"
