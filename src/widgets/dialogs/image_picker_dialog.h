#pragma once

#include "foundation/outcome.h"
#include "foundation/stream_subscription.h"
#include "foundation/timer_handle.h"
#include "model/image_gallery_picture.h"
#include "services/stemmer_service.h"
#include "services/uuid_service.h"
#include "widgets/state/base_state.h"
#include "widgets/theme/kit_animation.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace zentavo {

class ActivityImageWidgetNew;
class BasicDialogHead;
class ImageGalleryService;
class ImageUploadUtils;
class InputField;
class SpinnerWidget;
class TimeService;
class TranslateService;
class ZtIconButton;

// Chooses the picture of an activity, template, goal or bonus from the shared gallery and the
// family's own one. Words typed into the search are translated to English, stemmed and
// matched against each picture's stems 500 ms after the typing stops; managers also upload
// pictures into the family gallery and delete them. The result: nothing when closed with the
// close button, a present empty address to remove the picture, else the chosen address.
class ImagePickerDialog : public BaseState {
    Q_OBJECT

public:
    using Result = std::optional<std::optional<QString>>;

    static constexpr qint64 searchDelayMs = 500;
    static constexpr int columns = 5;
    static constexpr int tileSpacing = 8;
    static constexpr int sideMargin = 24;
    static constexpr int tileSide = 104;
    static constexpr int previewSide = 120;
    static constexpr qint64 previewAnimationMs = 400;

    struct Services {
        ImageGalleryService& gallery;
        const TranslateService& translate;
        TimeService& time;
        ImageUploadUtils& uploads;
        StemmerService& stemmer = StemmerService::instance();
        UUIDService& uuid = UUIDService::instance();
    };

    // The extensions the file dialog offers for an upload.
    static const QStringList& allowedExtensions();

    ImagePickerDialog(Services services, std::optional<QString> currentImage,
        std::optional<QString> initialSearchText = std::nullopt, GlobalDataHolder* holder = nullptr,
        QWidget* parent = nullptr);
    ~ImagePickerDialog() override;

    // Opens the dialog in a popup over `context` and gives its result.
    static QCoro::Task<Result> showPicker(QWidget* context, ImagePickerDialog* dialog);
    // The result a popup of this dialog was finished with.
    static Result resultOf(const std::optional<QVariant>& popupResult);

    const std::optional<QString>& selectedImage() const { return selectedImage_; }
    const QList<ImageGalleryPicture>& imageGalleryPictures() const { return imageGalleryPictures_; }
    const QList<ImageGalleryPicture>& accountImageGalleryPictures() const { return accountPictures_; }
    const std::optional<QList<ImageGalleryPicture>>& searchResults() const { return searchResults_; }
    const std::optional<QList<ImageGalleryPicture>>& otherPictures() const { return otherPictures_; }
    bool isLoading() const { return loading_; }
    const QString& lastQuery() const { return lastQuery_; }

    // Gallery listeners: a list with another number of pictures than the held one replaces it
    // and searches again; a list of the same number is ignored.
    void setImageGalleryPictures(const QList<ImageGalleryPicture>& pictures);
    void setAccountImageGalleryPictures(const QList<ImageGalleryPicture>& pictures);
    // Schedules a search pass for the field's trimmed text, unless that text was searched
    // last and the pass is not forced.
    void onFilterImages(bool forceUpdate = false);
    // "" for a blank query, else its English translation, else the query itself.
    QCoro::Task<QString> getEnglishSearchQuery(QString query) const;
    bool isAccountCustomImage(const QString& url) const;

    // The manager actions; both do nothing without an account.
    QCoro::Task<void> addNewImage();
    QCoro::Task<void> deleteAccountImage(QString url);

    void dispose() override;
    // Always the width of five tiles and their margins, whatever the lists hold.
    QSize sizeHint() const override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> runSearchPass(bool forceUpdate);
    QCoro::Task<Outcome<void>> apply();
    void changePicture(const std::optional<QString>& url);
    void searchFocused();
    void clearSearch();
    bool searchHasFocus() const;

    void buildPreview();
    void animatePreviewTo(int height);
    void buildSuffix();
    void buildLists();
    QWidget* grid(const QList<ImageGalleryPicture>& pictures, bool withAddTile, const QString& name);
    QWidget* tile(const ImageGalleryPicture& picture, bool deletable);
    QWidget* addTile();

    Services services_;
    std::optional<QString> currentImage_;
    std::optional<QString> initialSearchText_;

    std::optional<QString> selectedImage_;
    QList<ImageGalleryPicture> imageGalleryPictures_;
    QList<ImageGalleryPicture> accountPictures_;
    std::optional<QList<ImageGalleryPicture>> searchResults_;
    std::optional<QList<ImageGalleryPicture>> otherPictures_;
    bool loading_ = true;
    QString lastQuery_;
    // A forced pass not yet completed: kept when a keystroke replaces its timer, so a gallery
    // change is never lost to typing.
    bool forcePending_ = false;
    // Whether the person put the focus in the search field (a click, Tab); the focus a dialog's
    // form starts with keeps the preview in view.
    bool searchChosen_ = false;
    TimerHandle searchTimer_;
    StreamSubscription sharedSubscription_;
    StreamSubscription accountSubscription_;

    BasicDialogHead* head_ = nullptr;
    QWidget* previewBox_ = nullptr;
    ActivityImageWidgetNew* preview_ = nullptr;
    std::optional<QString> previewShows_;
    int previewHeight_ = 0;
    int previewFrom_ = 0;
    int previewTarget_ = -1;
    KitAnimation previewAnimation_;
    InputField* search_ = nullptr;
    QWidget* suffix_ = nullptr;
    SpinnerWidget* suffixSpinner_ = nullptr;
    ZtIconButton* clearButton_ = nullptr;
    QWidget* loadingImage_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* listsColumn_ = nullptr;
    // What the lists were last built from: they are built again only when it changes.
    QStringList listsBuiltFrom_;
};

} // namespace zentavo
