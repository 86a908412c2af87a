/*
 * Shows the gallery service's stream as a searchable grid. Each delivered list goes into the
 * source model, the proxy filters it by the stems of the search text, and the grid asks for tiles
 * by proxy row. Deliveries and changes of the proxy's rows both lead to one place that chooses
 * between the spinner, the no-records text and the grid. Tiles hold a copy of their picture, so
 * opening and deleting do not depend on row numbers. Deleting goes to the service and leaves the
 * model alone.
 */
#include "ui/account_tools/image_gallery_view.h"

#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "services/image_gallery_service.h"
#include "services/stemmer_service.h"
#include "ui/account_tools/account_tools_services.h"
#include "ui/account_tools/gallery_column_selector.h"
#include "ui/account_tools/image_gallery_dialog.h"
#include "ui/account_tools/image_gallery_model.h"
#include "ui/account_tools/image_gallery_proxy.h"
#include "ui/account_tools/image_gallery_tile.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/lazy_card_grid.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

constexpr char32_t galleryAddGlyph = 0xe145;
constexpr char32_t gallerySearchGlyph = 0xe8b6;

QString galleryText(const char* key, const char* page = "page_image_gallery")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

} // namespace

ImageGalleryView::ImageGalleryView(const AccountToolsServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , model_(std::make_unique<ImageGalleryModel>())
    , proxy_(std::make_unique<ImageGalleryProxy>())
{
    setObjectName(QStringLiteral("ImageGalleryView"));
    // The proxy is declared after the model, so it is destroyed before its source.
    proxy_->setSourceModel(model_.get());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(spacing);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(spacing, 0, spacing, 0);
    search_ = new InputField(InputField::Params {
        .id = QStringLiteral("table_widget::search"),
        .label = galleryText("search", "table_widget"),
        .onChanged = [this](const QString& text) { setSearch(text); },
        .prefixIcon = MaterialIconFont::label(gallerySearchGlyph, KitPalette::label(), 20),
    });
    top->addWidget(search_, 1);
    // The button's task holds a guarded pointer, so a press handled after the view is gone ends as
    // a plain success.
    const QPointer<ImageGalleryView> self(this);
    add_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("tid_add_image"),
        .onPressedAsync = [self]() -> QCoro::Task<Outcome<void>> {
            if (!self)
                co_return Outcome<void>::success();
            co_return co_await self->openDialog(std::nullopt);
        },
        .styles = ButtonStyles::PRIMARY(),
        .icon = MaterialIconFont::icon(galleryAddGlyph, QColor(KitPalette::white), 22),
        .height = 40,
        .width = 56,
    });
    top->addWidget(add_, 0, Qt::AlignTop);
    column->addLayout(top);

    // Cells are square because the row height is the cell width. The width callback reads columns_
    // at the time of the call, so a new column count must be stored there before the grid is told
    // of it.
    grid_ = new LazyCardGrid(
        *proxy_,
        LazyCardGrid::Layout {
            .columns = columns_,
            .spacing = spacing,
            .margins = QMargins(spacing, 0, spacing, spacing),
            .rowHeight = [](int cellWidth) { return cellWidth; },
            .cellWidth = [this](int width) { return tileSide(width, columns_); },
        },
        [this](int cell, int side) { return tileAt(cell, side); }, this);
    grid_->setObjectName(QStringLiteral("gallery_grid"));
    frame_ = new ScreenFrame(this);
    frame_->spinner()->setObjectName(QStringLiteral("gallery_loading"));
    // The frame's until it is shown there, hidden till then.
    auto* empty = new PlainLabel(galleryText("no_records_message", "table_widget"), frame_);
    empty->hide();
    empty->setObjectName(QStringLiteral("no_records_message"));
    empty->setAlignment(Qt::AlignCenter);
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(empty);
    empty_ = empty;
    frame_->addContent(grid_);
    column->addWidget(frame_, 1);
    // A search can empty or refill the proxy without a new list from the service, so the shown
    // part is chosen again on each of these signals.
    connect(proxy_.get(), &QAbstractItemModel::modelReset, this, [this] { refreshShown(); });
    connect(proxy_.get(), &QAbstractItemModel::rowsInserted, this, [this] { refreshShown(); });
    connect(proxy_.get(), &QAbstractItemModel::rowsRemoved, this, [this] { refreshShown(); });
    connect(proxy_.get(), &QAbstractItemModel::layoutChanged, this, [this] { refreshShown(); });
    selector_ = new GalleryColumnSelector(
        columns_, [this](int columns) { setColumns(columns); }, this);

    subscription_ = s_.gallery.stream().listen([this](const QList<ImageGalleryPicture>& pictures) {
        // Set before the model is filled: signals sent during setPictures() already run
        // refreshShown(), which would still choose the spinner. The call after it makes the choice
        // even if the proxy sends no signal.
        loaded_ = true;
        model_->setPictures(pictures);
        refreshShown();
    });
    // Gives the frame its first state, whether or not the stream delivered a list during listen().
    refreshShown();
}

ImageGalleryView::~ImageGalleryView()
{
    // The listener holds a bare this and writes to the model, so it is cancelled here, while the
    // members still exist.
    subscription_.cancel();
}

QWidget* ImageGalleryView::shownPart() const
{
    return frame_->state() == ScreenFrame::State::empty ? empty_ : frame_->current();
}

void ImageGalleryView::refreshShown()
{
    // Loading is tested first: before the first list the proxy has no rows either, and that would
    // read as an empty gallery.
    if (!loaded_)
        frame_->showLoading();
    else if (proxy_->rowCount() == 0)
        frame_->showEmpty(empty_);
    else
        frame_->showContent(grid_);
}

// Takes one spacing off per column and divides in whole pixels: width 410 with 4 columns gives
// (410 - 40) / 4 = 92. Raising the count to the minimum also keeps the divisor above zero, and a
// width too small for its spacings still gives a side of 1.
int ImageGalleryView::tileSide(int width, int columns)
{
    const int n = std::max(columns, GalleryColumnSelector::minimumColumns);
    return std::max(1, (width - spacing * n) / n);
}

void ImageGalleryView::setColumns(int columns)
{
    // Stored first, since the grid's width callback reads columns_. The selector is set as well,
    // so a count set from code and one chosen there show alike.
    columns_ = std::max(columns, GalleryColumnSelector::minimumColumns);
    selector_->setColumns(columns_);
    grid_->setColumns(columns_);
}

void ImageGalleryView::setSearch(const QString& text)
{
    // The words are compared by stem, not as typed. Rows that come or go through the new filter
    // reach refreshShown() by the proxy's signals.
    proxy_->setSearchStems(s_.stemmer.stem(text));
}

QList<ImageGalleryPicture> ImageGalleryView::shownPictures() const
{
    QList<ImageGalleryPicture> shown;
    for (int row = 0; row < proxy_->rowCount(); ++row)
        shown.append(model_->pictureAt(proxy_->mapToSource(proxy_->index(row, 0)).row()));
    return shown;
}

QWidget* ImageGalleryView::tileAt(int row, int side)
{
    // A row outside the filtered list gives no tile.
    if (row < 0 || row >= proxy_->rowCount())
        return nullptr;
    // Copied by value into both callbacks: by the time of a tap, a search or a new list may have
    // put another picture at this row.
    const ImageGalleryPicture picture = model_->pictureAt(proxy_->mapToSource(proxy_->index(row, 0)).row());
    const QPointer<ImageGalleryView> self(this);
    return new ImageGalleryTile(
        picture, side,
        [self, picture] {
            // The task's outcome is dropped by the empty continuation; nothing here waits for the
            // dialog to close.
            if (self)
                self->openDialog(picture).then([](const Outcome<void>&) {});
        },
        [self, picture] {
            if (self)
                self->confirmDelete(picture).then([] {});
        });
}

// Without a picture the dialog is opened for a new one. The outcome is a success however the
// dialog was closed, so the add button learns nothing of what was done in it.
QCoro::Task<Outcome<void>> ImageGalleryView::openDialog(std::optional<ImageGalleryPicture> picture)
{
    auto* dialog = new ImageGalleryDialog(s_, std::move(picture));
    co_await WidgetExtension::showInPopup(this, dialog);
    co_return Outcome<void>::success();
}

QCoro::Task<void> ImageGalleryView::confirmDelete(ImageGalleryPicture picture)
{
    const QPointer<ImageGalleryView> self(this);
    // The service pointer and the id are copied out so that the submit task can do the removal
    // without the view; only the success toast and the signal need the view.
    ImageGalleryService* gallery = &s_.gallery;
    const QString id = picture.id().value_or(QString());
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = galleryText("delete_image_dialog"),
        .message = galleryText("confirm_will_no_longer_appear", "global"),
        .submitType = ConfirmDialogSubmitType::DELETE,
        .onSubmit = [gallery, id, self]() -> QCoro::Task<Outcome<void>> {
            const Outcome<void> removed = co_await gallery->remove(id);
            // The failure toast does not depend on the view, and the failed outcome is handed back
            // to the dialog.
            if (!removed) {
                ToastSink::show(removed.error().message(), ToastType::ERROR);
                co_return removed;
            }
            // The view may have been destroyed while the removal was awaited, so it is checked
            // again after the wait.
            if (self) {
                ToastSink::show(galleryText("image_removed_toast"), ToastType::INFO);
                Q_EMIT self->pictureRemoved(id);
            }
            co_return removed;
        },
    });
    co_await MobileConfirmDialog::showConfirmDialog(this, dialog, {});
}

void ImageGalleryView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSelector();
}

// The selector floats above the column and belongs to no layout, so it is placed by hand after
// each resize. Its size is settled first because the position is counted from it: in a view of 400
// by 600, a selector of 100 by 40 lands at (280, 540). Raising it keeps the grid from covering it.
void ImageGalleryView::placeSelector()
{
    selector_->adjustSize();
    selector_->move(width() - selector_->width() - 2 * spacing, height() - selector_->height() - 2 * spacing);
    selector_->raise();
}

} // namespace zentavo

#include "moc_image_gallery_view.cpp"
