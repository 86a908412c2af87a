/*
 * Runs a picture picker whose preview, search suffix and lists are redrawn from its state by
 * build(). The two gallery subscriptions and the search field lead to onFilterImages, which
 * restarts one timer; the timer starts runSearchPass, which translates and stems the query and
 * splits the pictures into matching and other ones. A tap on a tile only changes the selected
 * address, and apply() closes the popup with it. Coroutines that touch the dialog after a wait
 * hold a guarded pointer and test it first. postInit opens the subscriptions and dispose cancels
 * them.
 */
#include "widgets/dialogs/image_picker_dialog.h"

#include "cloud/collection_reference.h"
#include "foundation/clock_source.h"
#include "foundation/confirmation_message.h"
#include "foundation/confirmation_title.h"
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/toast_type.h"
#include "services/image_gallery_service.h"
#include "services/stemmer_service.h"
#include "services/translate_service.h"
#include "services/uuid_service.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/dialog_texts.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/waiting/spinner_widget.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace zentavo {

namespace {

const QString pickerPage = QStringLiteral("image_picker");
constexpr QRgb blue = 0xFF008CEA;
constexpr QRgb red = 0xFFF8290D;
constexpr int previewTop = 12;

QString imagePickerText(const char* key)
{
    return LocKey(pickerPage, QString::fromLatin1(key)).text();
}

QStringList urlsOf(const QList<ImageGalleryPicture>& pictures)
{
    QStringList urls;
    urls.reserve(pictures.size());
    for (const ImageGalleryPicture& picture : pictures)
        urls << picture.url();
    return urls;
}

// Five tiles of 104, four gaps of 8 and two margins of 24 give 520 + 32 + 48 = 600 pixels.
int dialogWidth()
{
    return ImagePickerDialog::columns * ImagePickerDialog::tileSide
        + (ImagePickerDialog::columns - 1) * ImagePickerDialog::tileSpacing
        + 2 * ImagePickerDialog::sideMargin;
}

QLabel* heading(const QString& text, const QString& name)
{
    auto* label = new PlainLabel(text);
    label->setObjectName(name);
    label->setContentsMargins(ImagePickerDialog::sideMargin, 12, ImagePickerDialog::sideMargin, 0);
    label->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
    return label;
}

// Deletes every item of the layout; widgets go at the next turn, as one of them may be the
// tile whose tap led here.
void clearLayout(QLayout* layout)
{
    // Taking an item moves the rest down, so index 0 reaches them one after another until takeAt
    // returns null. The item does not own its widget, which is why the two are released
    // separately.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once, so the old content does not stay on screen until its deletion runs.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// The delete confirmation's action: removes the family picture of that address, if the open
// picker still lists one. A failed write is said in an error toast and keeps the confirmation
// open.
QCoro::Task<Outcome<void>> removeAccountPicture(
    QPointer<ImagePickerDialog> picker, ImageGalleryService* gallery, QString accountId, QString url)
{
    if (!picker)
        co_return Outcome<void>::success();
    // The id is looked up when the removal is confirmed, not when the delete button is pressed,
    // because the list may have changed in between. It is copied out, so a list replaced during
    // the write does no harm.
    std::optional<QString> id;
    for (const ImageGalleryPicture& picture : picker->accountImageGalleryPictures()) {
        if (picture.url() == url) {
            id = picture.id();
            break;
        }
    }
    // An address that is no longer listed counts as success: nothing is left to remove and the
    // confirmation has no error to report.
    if (!id)
        co_return Outcome<void>::success();
    const std::optional<CollectionReference> collection = gallery->privateCollection(accountId);
    QCoro::Task<Outcome<void>> removal = gallery->remove(*id, collection);
    const Outcome<void> removed = co_await std::move(removal);
    if (!removed.ok()) {
        ToastPresenter::showTopStyledToast({ .text = removed.error().message(), .type = ToastType::ERROR });
        co_return removed.error();
    }
    co_return Outcome<void>::success();
}

} // namespace

const QStringList& ImagePickerDialog::allowedExtensions()
{
    static const QStringList extensions { QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("jfif"), QStringLiteral("pjpeg"), QStringLiteral("pjp"), QStringLiteral("png"),
        QStringLiteral("svg"), QStringLiteral("webp"), QStringLiteral("gif") };
    return extensions;
}

// Builds the lasting widgets once; build() later shows or hides them, swaps the preview and fills
// the lists. The selection starts as the current picture, so applying without a tap gives the same
// address back. It is copied from the member, as the parameter has already been moved from, and
// this relies on currentImage_ being declared before selectedImage_.
ImagePickerDialog::ImagePickerDialog(Services services, std::optional<QString> currentImage,
    std::optional<QString> initialSearchText, GlobalDataHolder* holder, QWidget* parent)
    : BaseState(holder, parent)
    , services_(services)
    , currentImage_(std::move(currentImage))
    , initialSearchText_(std::move(initialSearchText))
    , selectedImage_(currentImage_)
    , previewAnimation_(this, previewAnimationMs, [this](double t) {
        // Interpolates from the height at which the run started: between 0 and 132, an eased value
        // of 0.5 gives 66.
        const double eased = Easing::easeInOut(t);
        previewHeight_ = previewFrom_ + static_cast<int>((previewTarget_ - previewFrom_) * eased);
        previewBox_->setFixedHeight(previewHeight_);
    })
{
    setObjectName(QStringLiteral("image_picker_dialog"));
    setFixedWidth(dialogWidth());

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    previewBox_ = new QWidget;
    previewBox_->setObjectName(QStringLiteral("image_picker_preview_box"));
    auto* previewLayout = new QVBoxLayout(previewBox_);
    previewLayout->setContentsMargins(0, previewTop, 0, 0);
    previewLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Starts collapsed. The first build finds previewTarget_ at -1, which differs from both
    // heights it may ask for, so the height is set even when the target is 0.
    previewBox_->setFixedHeight(0);
    column->addWidget(previewBox_);

    suffix_ = new QWidget;
    suffix_->setObjectName(QStringLiteral("image_picker_search_suffix"));
    auto* suffixLayout = new QHBoxLayout(suffix_);
    suffixLayout->setContentsMargins(0, 0, 0, 0);
    suffixSpinner_ = ImageU::customSpinner(QColor::fromRgba(blue), 24);
    suffixSpinner_->setObjectName(QStringLiteral("image_picker_search_spinner"));
    // The whole suffix clears the search, the spinner too.
    suffixSpinner_->installEventFilter(this);
    suffixLayout->addWidget(suffixSpinner_);
    clearButton_ = new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::Close, Qt::gray),
        .onPressed = [this] { clearSearch(); },
        .iconSize = 20,
        .id = QStringLiteral("image_picker_search_clear"),
    });
    suffixLayout->addWidget(clearButton_);
    suffix_->hide();

    search_ = new InputField(InputField::Params {
        .id = LocKey(QStringLiteral("global"), QStringLiteral("search")).joinedKey(),
        .hint = DialogTexts::global("search"),
        .value = initialSearchText_.value_or(QString()),
        .onChanged =
            [this](const QString&) {
                onFilterImages();
                // The suffix and the no-match line follow the text.
                updState();
            },
        .suffix = suffix_,
    });
    search_->lineEdit()->setMinimumHeight(28);
    search_->lineEdit()->installEventFilter(this);
    auto* searchRow = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchRow);
    searchLayout->setContentsMargins(sideMargin, 0, sideMargin, 0);
    searchLayout->addWidget(search_);
    column->addWidget(searchRow);

    loadingImage_ = ImageU::customSpinner(QColor::fromRgba(blue), 80);
    loadingImage_->setObjectName(QStringLiteral("image_picker_loading"));
    column->addWidget(loadingImage_, 1, Qt::AlignCenter);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("image_picker_lists"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* lists = new QWidget;
    lists->setObjectName(QStringLiteral("image_picker_lists_column"));
    lists->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the white background to this one widget; a bare rule would be passed
    // on to the tiles and headings inside it.
    lists->setStyleSheet(QStringLiteral("#image_picker_lists_column { background: white; }"));
    listsColumn_ = new QVBoxLayout(lists);
    listsColumn_->setContentsMargins(0, 0, 0, 12);
    listsColumn_->setSpacing(0);
    scroll_->setWidget(lists);
    // Keeps two rows of tiles in view: 2 * 104 + 8 + 24 = 240 pixels.
    scroll_->setMinimumHeight(2 * tileSide + tileSpacing + 24);
    scroll_->hide();
    column->addWidget(scroll_, 1);

    head_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = imagePickerText("select_image"),
        .child = content,
        .onSave = [this] { return apply(); },
        .saveText = DialogTexts::global("apply"),
        .appStyle = AppStyleEnum::CHILD_STYLE,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(head_);
}

ImagePickerDialog::~ImagePickerDialog()
{
    // The call has to be made here, since in the base destructor it would no longer reach this
    // class's override. The filters are removed again below because dispose() is skipped for a
    // dialog that is not mounted, while the child widgets live on until the base destructor
    // deletes them.
    if (isMounted())
        dispose();
    search_->lineEdit()->removeEventFilter(this);
    suffixSpinner_->removeEventFilter(this);
}

QSize ImagePickerDialog::sizeHint() const
{
    return QSize(dialogWidth(), BaseState::sizeHint().height());
}

QCoro::Task<ImagePickerDialog::Result> ImagePickerDialog::showPicker(
    QWidget* context, ImagePickerDialog* dialog)
{
    QCoro::Task<std::optional<QVariant>> shown = WidgetExtension::showInPopup(context, dialog);
    const std::optional<QVariant> result = co_await std::move(shown);
    co_return resultOf(result);
}

ImagePickerDialog::Result ImagePickerDialog::resultOf(const std::optional<QVariant>& popupResult)
{
    if (!popupResult)
        return std::nullopt;
    const QString url = popupResult->toString();
    // The inner optional is spelled out on purpose: it gives a present result that holds no
    // address, which means removing the picture. A plain std::nullopt would read as closed without
    // a choice.
    if (url.isEmpty())
        return std::optional<QString>();
    return std::optional<QString>(url);
}

// The listeners capture the dialog itself, so both subscriptions must be cancelled before it goes.
QCoro::Task<void> ImagePickerDialog::postInit()
{
    sharedSubscription_ = services_.gallery.stream().listen(
        [this](const QList<ImageGalleryPicture>& pictures) { setImageGalleryPictures(pictures); },
        // A failed read leaves the lists as they are.
        [](const Error&) {});
    accountSubscription_ = services_.gallery.streamForAccount(accountId().value_or(QString()))
                               .listen(
                                   [this](const QList<ImageGalleryPicture>& pictures) {
                                       setAccountImageGalleryPictures(pictures);
                                   },
                                   [](const Error&) {});
    co_return;
}

// Stops whatever could still call into the dialog (filters, timer, subscriptions, animation)
// before the base class tears down its own state.
void ImagePickerDialog::dispose()
{
    search_->lineEdit()->removeEventFilter(this);
    suffixSpinner_->removeEventFilter(this);
    searchTimer_.cancel();
    sharedSubscription_.cancel();
    accountSubscription_.cancel();
    previewAnimation_.stop();
    BaseState::dispose();
}

void ImagePickerDialog::setImageGalleryPictures(const QList<ImageGalleryPicture>& pictures)
{
    if (pictures.size() == imageGalleryPictures_.size())
        return;
    imageGalleryPictures_ = pictures;
    // Forced, because the query is usually unchanged when a gallery changes and onFilterImages
    // would return early. The pass reads the field's text, so this is also how an initial search
    // text gets its first search.
    onFilterImages(true);
}

void ImagePickerDialog::setAccountImageGalleryPictures(const QList<ImageGalleryPicture>& pictures)
{
    if (pictures.size() == accountPictures_.size())
        return;
    accountPictures_ = pictures;
    onFilterImages(true);
}

void ImagePickerDialog::onFilterImages(bool forceUpdate)
{
    // With the text trimmed, a space typed after "cat" leaves the query equal to lastQuery_ and
    // schedules nothing.
    const QString query = search_->text().trimmed();
    if (query == lastQuery_ && !forceUpdate)
        return;
    // Stored when the pass is scheduled, not when it ends: a running pass compares its own query
    // with this one to notice that it has been overtaken.
    lastQuery_ = query;
    forcePending_ = forcePending_ || forceUpdate;
    // The new handle replaces the earlier timer, so a word typed without long pauses leads to one
    // pass, for its last state.
    searchTimer_ = ClockSource::singleShot(searchDelayMs, this, [this] {
        // Started and left to run: it checks on its own whether the dialog is still there.
        QCoro::Task<void> pass = runSearchPass(std::exchange(forcePending_, false));
    });
}

// The query is taken by value because the coroutine waits for the translation, and a reference
// could outlive the caller's string by then.
QCoro::Task<QString> ImagePickerDialog::getEnglishSearchQuery(QString query) const
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        co_return QString();
    QCoro::Task<std::optional<QString>> translating = services_.translate.translate(trimmed);
    const std::optional<QString> translated = co_await std::move(translating);
    if (translated && !translated->trimmed().isEmpty())
        co_return *translated;
    co_return trimmed;
}

QCoro::Task<void> ImagePickerDialog::runSearchPass(bool forceUpdate)
{
    // A pass that cannot run now hands its force flag back, so the next one is forced in its
    // place.
    if (!isMounted() || !isVisible()) {
        forcePending_ = forcePending_ || forceUpdate;
        co_return;
    }
    const QString query = lastQuery_;
    loading_ = true;
    updState();
    // Made before the wait. After it, no member may be touched until this pointer has been tested.
    const QPointer<ImagePickerDialog> self(this);
    QCoro::Task<QString> translating = getEnglishSearchQuery(query);
    const QString english = co_await std::move(translating);
    if (!self || !self->isMounted())
        co_return;
    if (query != lastQuery_) {
        // A newer query was typed while this one was translated: its own pass decides the
        // lists and clears the loading flag.
        forcePending_ = forcePending_ || forceUpdate;
        co_return;
    }

    const QStringList stems = services_.stemmer.stem(english);
    // The galleries are read after the wait, so pictures that arrived during the translation are
    // included. The family's pictures come first; the other pictures keep that order, and the
    // stable sort keeps it among results that compare as equal.
    const QList<ImageGalleryPicture> all = accountPictures_ + imageGalleryPictures_;
    // One walk splits the pictures: equal pictures have equal stems, so a picture is among the
    // results exactly when it matched.
    QList<ImageGalleryPicture> results;
    QList<ImageGalleryPicture> others;
    for (const ImageGalleryPicture& picture : all) {
        // One shared stem is enough: with the stems "red" and "ball", a picture that has only
        // "ball" is a match.
        const bool matches = std::any_of(picture.stems().cbegin(), picture.stems().cend(),
            [&stems](const QString& stem) { return stems.contains(stem); });
        (matches ? results : others) << picture;
    }
    std::stable_sort(results.begin(), results.end(),
        [](const ImageGalleryPicture& a, const ImageGalleryPicture& b) { return a.compareTo(b) < 0; });
    // Unchanged results leave both lists as they are. That holds for the other pictures too, as
    // both lists split the same galleries and a gallery change forces a pass. The first pass finds
    // no results stored and so sets both.
    if (!searchResults_ || *searchResults_ != results || forceUpdate) {
        searchResults_ = std::move(results);
        otherPictures_ = std::move(others);
    }
    loading_ = false;
    updState();
    // Queued, so that the scroll position is reset on a later turn of the event loop. With the
    // dialog as the receiver, Qt drops the call if the dialog is deleted first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (scroll_->isVisible())
                scroll_->verticalScrollBar()->setValue(0);
        },
        Qt::QueuedConnection);
}

bool ImagePickerDialog::isAccountCustomImage(const QString& url) const
{
    return std::any_of(accountPictures_.cbegin(), accountPictures_.cend(),
        [&url](const ImageGalleryPicture& picture) { return picture.url() == url; });
}

// Stamps the chosen picture with the present time, then closes the popup. Only the shared gallery
// is walked, so a picture found only in the family's gallery gets no stamp, and neither does one
// that was already the current image. With no current image, the comparison holds for whichever
// address was chosen.
QCoro::Task<Outcome<void>> ImagePickerDialog::apply()
{
    if (selectedImage_) {
        for (const ImageGalleryPicture& picture : std::as_const(imageGalleryPictures_)) {
            if (picture.url() != *selectedImage_)
                continue;
            if (picture.url() != currentImage_) {
                // Started, not waited for: the gallery service logs a failed write.
                QCoro::Task<Outcome<void>> stamping = services_.gallery.update(
                    picture.copyWith(std::nullopt, std::nullopt, services_.time.now()));
            }
            break;
        }
    }
    // No selection travels as an empty string, which resultOf turns back into the request to
    // remove the picture.
    BlurredPopup::close(this, QVariant(selectedImage_.value_or(QString())));
    co_return Outcome<void>::success();
}

QCoro::Task<void> ImagePickerDialog::addNewImage()
{
    const std::optional<QString> account = accountId();
    if (!account)
        co_return;
    // The struct holds references, so this copy lets the upload and its record be finished without
    // the dialog. The services themselves must outlive the coroutine.
    const Services services = services_;
    const QPointer<ImagePickerDialog> self(this);
    QCoro::Task<std::optional<QString>> picking = services.uploads.showFilePickerPopUp(allowedExtensions());
    const std::optional<QString> path = co_await std::move(picking);
    // A dialog closed before this point ends the action with nothing uploaded. Once the upload has
    // begun, closing it only skips the selection at the end.
    if (!path || !self)
        co_return;
    // A random name keeps two uploads of the same file apart.
    const QString name = services.uuid.v4();
    QCoro::Task<Outcome<QString>> uploading = services.uploads.uploadActivityImageAsync(*path, name);
    const Outcome<QString> uploaded = co_await std::move(uploading);
    if (!uploaded.ok()) {
        ToastPresenter::showTopStyledToast({ .text = uploaded.error().message(), .type = ToastType::ERROR });
        co_return;
    }
    // The stored picture gets its record even when the dialog has closed meanwhile, so the
    // family finds it in its gallery next time.
    const QString url = uploaded.value();
    const ImageGalleryPicture picture(ImageGalleryPicture::Fields { .url = url });
    const std::optional<CollectionReference> collection = services.gallery.privateCollection(*account);
    QCoro::Task<Outcome<void>> adding = services.gallery.add(picture, collection);
    // The gallery service logs a failed write; the picture itself is stored and usable.
    const Outcome<void> added = co_await std::move(adding);
    (void)added;
    // Only selects the new picture. Its tile comes separately, when the family gallery's listener
    // receives the longer list.
    if (self)
        self->changePicture(url);
}

QCoro::Task<void> ImagePickerDialog::deleteAccountImage(QString url)
{
    const std::optional<QString> account = accountId();
    if (!account)
        co_return;
    const QPointer<ImagePickerDialog> self(this);
    // Held as a pointer of its own, so the confirmation's action can capture it without capturing
    // the dialog.
    ImageGalleryService* gallery = &services_.gallery;
    auto* confirm = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = ConfirmationTitle::IMAGE(),
        .message = ConfirmationMessage::IMAGE(),
        .submitType = ConfirmDialogSubmitType::DELETE,
        .seconds = 10,
        .showCancel = true,
        .showClose = true,
        .onSubmit = [self, gallery, accountId = *account,
                        url] { return removeAccountPicture(self, gallery, accountId, url); },
    });
    const AsyncAction removedToast = [self]() -> QCoro::Task<Outcome<void>> {
        if (self) {
            ToastPresenter::showTopStyledToast(
                { .text = LocKey(QStringLiteral("page_image_gallery"), QStringLiteral("image_removed_toast"))
                              .text() });
        }
        co_return Outcome<void>::success();
    };
    QCoro::Task<bool> confirming = MobileConfirmDialog::showConfirmDialog(this, confirm, removedToast);
    const bool confirmed = co_await std::move(confirming);
    // Compared after the confirmation, so a different picture selected by then stays selected. If
    // the deleted one was selected, the preview empties and applying would then remove the
    // picture.
    if (confirmed && self && self->selectedImage_ == url)
        self->changePicture(std::nullopt);
}

// Taps, the clean-up button, uploads and deletions all change the selection here, so the preview
// and the tile frames are redrawn together. The address is captured as a copy, since the reference
// may belong to the handler of a tile that the redraw discards.
void ImagePickerDialog::changePicture(const std::optional<QString>& url)
{
    updState([this, url] { selectedImage_ = url; });
}

void ImagePickerDialog::searchFocused()
{
    updState();
}

// Dropping the focus brings the preview back through eventFilter. If setText has already reported
// the change, the last call returns early, because lastQuery_ is empty by then; otherwise it
// schedules the pass.
void ImagePickerDialog::clearSearch()
{
    search_->setText(QString());
    search_->lineEdit()->clearFocus();
    onFilterImages();
}

bool ImagePickerDialog::searchHasFocus() const
{
    return searchChosen_ && search_->lineEdit()->hasFocus();
}

bool ImagePickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Events reach here while the constructor is still building the field.
    if (search_ && watched == search_->lineEdit()
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Losing the focus clears the flag, and gaining it sets the flag unless a popup gave the
        // focus. It is set before searchFocused(), since the redraw reads it.
        searchChosen_ = event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
        searchFocused();
    }
    // A click or a key in the field the form's focus started in chooses it too.
    if (search_ && watched == search_->lineEdit() && !searchChosen_
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        searchChosen_ = true;
        searchFocused();
    }
    // While a search is loading the clear button is hidden and the spinner stands in its place, so
    // releasing the mouse on it does the button's work.
    if (watched == suffixSpinner_ && event->type() == QEvent::MouseButtonRelease) {
        clearSearch();
        return true;
    }
    return BaseState::eventFilter(watched, event);
}

void ImagePickerDialog::build()
{
    buildPreview();
    buildSuffix();
    // runSearchPass sets both lists together, so the large spinner shows only until the first pass
    // has finished. During later passes the old lists stay up and only the small spinner in the
    // search field shows.
    const bool unset = !searchResults_ || !otherPictures_;
    loadingImage_->setVisible(unset);
    scroll_->setVisible(!unset);
    if (!unset)
        buildLists();
    head_->rerender();
}

void ImagePickerDialog::buildPreview()
{
    // The preview gives its room to the lists while the search is in use; otherwise it takes 12 +
    // 120 = 132 pixels.
    animatePreviewTo(searchHasFocus() ? 0 : previewTop + previewSide);
    // Redraws also come from typing and focus changes, and those keep the existing preview. The
    // test of preview_ matters on the first build: without a selection, previewShows_ already
    // equals selectedImage_ although no widget exists.
    if (preview_ && previewShows_ == selectedImage_)
        return;
    if (preview_) {
        preview_->hide();
        // Deferred, because the clean-up button inside the old preview may be the one whose press
        // led here.
        preview_->deleteLater();
    }
    std::optional<std::pair<QIcon, std::function<void()>>> clean;
    if (selectedImage_)
        clean.emplace(KitIcons::icon(KitIcons::Kind::CleanUp, QColor::fromRgba(blue)),
            [this] { changePicture(std::nullopt); });
    preview_ = new ActivityImageWidgetNew(ActivityImageWidgetNew::Params {
        .image = selectedImage_,
        .action = clean,
    });
    preview_->setObjectName(QStringLiteral("image_picker_preview"));
    preview_->setFixedSize(previewSide, previewSide);
    if (ZtIconButton* action = preview_->actionButton())
        action->setObjectName(QStringLiteral("image_picker_clear_selection"));
    previewBox_->layout()->addWidget(preview_);
    previewShows_ = selectedImage_;
}

void ImagePickerDialog::animatePreviewTo(int height)
{
    // A redraw with the same target leaves a running animation alone. A new target starts from the
    // height reached so far: if the focus leaves when the preview has shrunk to 60, it grows again
    // from 60 without a jump.
    if (height == previewTarget_)
        return;
    previewTarget_ = height;
    previewFrom_ = previewHeight_;
    previewAnimation_.stop();
    previewAnimation_.start();
}

void ImagePickerDialog::buildSuffix()
{
    // The text is not trimmed here, so a field holding only spaces still offers its clear button.
    const bool shown = !search_->text().isEmpty() || searchHasFocus();
    suffix_->setVisible(shown);
    suffixSpinner_->setVisible(loading_);
    clearButton_->setVisible(!loading_);
}

void ImagePickerDialog::buildLists()
{
    const bool blankSearch = search_->text().trimmed().isEmpty();
    QStringList from { blankSearch ? QStringLiteral("blank") : QStringLiteral("query"),
        selectedImage_.value_or(QString()), isManager() ? QStringLiteral("manager") : QString() };
    // The bars keep the three lists apart: results a, b with other c would otherwise read the same
    // as result a with others b, c. The family's addresses belong in the key because they decide
    // which tiles can be deleted. Of the query, only blank or not counts, so further typing
    // rebuilds nothing while the lists stay equal.
    from << urlsOf(*searchResults_) << QStringLiteral("|") << urlsOf(*otherPictures_) << QStringLiteral("|")
         << urlsOf(accountPictures_);
    if (from == listsBuiltFrom_)
        return;
    listsBuiltFrom_ = from;
    clearLayout(listsColumn_);

    const bool hasResults = !searchResults_->isEmpty();
    // A query without matches gets this line above the other pictures; a blank search without
    // results shows the plain grid alone, with no headings.
    if (!blankSearch && !hasResults) {
        auto* none = new PlainLabel(imagePickerText("no_matching_images"));
        none->setObjectName(QStringLiteral("image_picker_no_matching"));
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(sideMargin, 12, sideMargin, 0);
        listsColumn_->addWidget(none);
    }
    if (hasResults) {
        listsColumn_->addWidget(
            heading(imagePickerText("search_results"), QStringLiteral("image_picker_search_results")));
        listsColumn_->addWidget(grid(*searchResults_, false, QStringLiteral("image_picker_results_grid")));
        listsColumn_->addWidget(
            heading(imagePickerText("other_images"), QStringLiteral("image_picker_other_images")));
    }
    // Added even when there are no other pictures, so managers still have the add tile.
    listsColumn_->addWidget(grid(*otherPictures_, isManager(), QStringLiteral("image_picker_other_grid")));
    listsColumn_->addStretch();
}

QWidget* ImagePickerDialog::grid(
    const QList<ImageGalleryPicture>& pictures, bool withAddTile, const QString& name)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(sideMargin, 12, sideMargin, 0);
    layout->setSpacing(tileSpacing);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    int index = 0;
    if (withAddTile) {
        layout->addWidget(addTile(), 0, 0);
        ++index;
    }
    // Delete actions only in the grid of other pictures, where the add tile is.
    for (const ImageGalleryPicture& picture : pictures) {
        // The index counts the add tile too: with it, the first picture has index 1 and stands in
        // row 0, column 1, and the fifth has index 5 and starts row 1.
        layout->addWidget(tile(picture, withAddTile && isAccountCustomImage(picture.url())), index / columns,
            index % columns);
        ++index;
    }
    return box;
}

QWidget* ImagePickerDialog::tile(const ImageGalleryPicture& picture, bool deletable)
{
    // The handlers keep their own copy of the address, as the picture belongs to a list that may
    // be replaced while the tile exists.
    const QString url = picture.url();
    std::optional<std::pair<QIcon, std::function<void()>>> remove;
    if (deletable) {
        // The task object is dropped at once and the coroutine runs on, which is why
        // deleteAccountImage takes the address by value.
        remove.emplace(KitIcons::icon(KitIcons::Kind::Delete, QColor::fromRgba(red)),
            [this, url] { QCoro::Task<void> deleting = deleteAccountImage(url); });
    }
    // An unset selection equals no address, so no tile is then marked.
    const bool selected = selectedImage_ == url;
    auto* image = new ActivityImageWidgetNew(ActivityImageWidgetNew::Params {
        .image = url,
        .onTap = [this, url] { changePicture(url); },
        .isSelected = selected,
        .borderRadius = 16,
        .noBorder = !selected,
        .action = remove,
    });
    image->setObjectName(QStringLiteral("image_tile:") + url);
    image->setFixedSize(tileSide, tileSide);
    if (ZtIconButton* action = image->actionButton())
        action->setObjectName(QStringLiteral("image_delete:") + url);
    return image;
}

QWidget* ImagePickerDialog::addTile()
{
    auto* add = new ZtIconButton(ZtIconButton::Params {
        .variant = ZtIconButton::Variant::filled,
        .icon = KitIcons::icon(KitIcons::Kind::Add, Qt::white, 40),
        .onPressed = [this] { QCoro::Task<void> adding = addNewImage(); },
        .iconSize = 40,
        .id = QStringLiteral("image_picker_add"),
    });
    add->setFixedSize(tileSide, tileSide);
    // The background repeats the value of the constant blue as text, so the two have to be changed
    // together.
    add->setStyleSheet(
        QStringLiteral("QToolButton { background: #008CEA; border: none; border-radius: 16px; }"));
    return add;
}

} // namespace zentavo

#include "moc_image_picker_dialog.cpp"
