#pragma once

#include "foundation/stream_subscription.h"
#include "model/image_gallery_picture.h"

#include <QWidget>

#include <memory>

namespace zentavo {

struct AccountToolsServices;
class GalleryColumnSelector;
class ImageGalleryModel;
class ImageGalleryProxy;
class InputField;
class LazyCardGrid;
class ProgressButton;
class ScreenFrame;

// The shared picture gallery: a search by word stems over a grid of the pictures (four to a
// row at first, two at least), the last chosen first; a picture opens in the gallery dialog,
// a new one is added there, and each can be deleted after a confirmation. Only the tiles in
// view are made.
class ImageGalleryView : public QWidget {
    Q_OBJECT

public:
    static inline const QString page = QStringLiteral("page_image_gallery");
    static constexpr int initialColumns = 4;
    static constexpr int spacing = 10;

    explicit ImageGalleryView(const AccountToolsServices& services, QWidget* parent = nullptr);
    ~ImageGalleryView() override;

    // A tile's side for a width and a number of columns.
    static int tileSide(int width, int columns);

    int columns() const { return columns_; }
    void setColumns(int columns);
    void setSearch(const QString& text);
    ImageGalleryModel& model() const { return *model_; }
    ImageGalleryProxy& shown() const { return *proxy_; }
    // The pictures shown, in order.
    QList<ImageGalleryPicture> shownPictures() const;
    LazyCardGrid* grid() const { return grid_; }
    // Before the gallery's first list.
    bool isLoading() const { return !loaded_; }
    // The grid, or the spinner before the first list, or the no-records text for none shown.
    QWidget* shownPart() const;
    InputField* searchField() const { return search_; }
    ProgressButton* addButton() const { return add_; }

Q_SIGNALS:
    void pictureRemoved(const QString& id);

private:
    QWidget* tileAt(int row, int side);
    QCoro::Task<Outcome<void>> openDialog(std::optional<ImageGalleryPicture> picture);
    QCoro::Task<void> confirmDelete(ImageGalleryPicture picture);
    void placeSelector();
    void refreshShown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const AccountToolsServices& s_;
    int columns_ = initialColumns;
    std::unique_ptr<ImageGalleryModel> model_;
    std::unique_ptr<ImageGalleryProxy> proxy_;
    StreamSubscription subscription_;
    InputField* search_ = nullptr;
    ProgressButton* add_ = nullptr;
    LazyCardGrid* grid_ = nullptr;
    ScreenFrame* frame_ = nullptr;
    QWidget* empty_ = nullptr;
    bool loaded_ = false;
    GalleryColumnSelector* selector_ = nullptr;
};

} // namespace zentavo
