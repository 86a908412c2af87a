/*
 * Builds a square cell from three overlapping children set by fixed geometry, without a layout: a
 * tappable picture over the whole area, a caption strip near the bottom and a delete button at the
 * top right. Children made later lie above earlier ones, so the order of creation matters. The two
 * callbacks are moved into the controls, and the tile keeps no state of its own.
 */
#include "ui/account_tools/image_gallery_tile.h"

#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/images/activity_image_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr char32_t tileDeleteGlyph = 0xe872;
constexpr int tileDeleteSide = 32;
constexpr int tileStripHeight = 28;
} // namespace

QString ImageGalleryTile::idOf(const ImageGalleryPicture& picture)
{
    // The picture's own id is preferred; one without an id is told apart by its URL.
    return QStringLiteral("tid_gallery_image_") + picture.id().value_or(picture.url());
}

QString ImageGalleryTile::deleteIdOf(const ImageGalleryPicture& picture)
{
    return QStringLiteral("tid_delete_image_") + picture.id().value_or(picture.url());
}

ImageGalleryTile::ImageGalleryTile(const ImageGalleryPicture& picture, int side, std::function<void()> onOpen,
    std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
    // An empty URL is passed on as no URL at all.
    const std::optional<QString> url = picture.url().isEmpty() ? std::nullopt : std::optional(picture.url());
    auto* image = new ActivityImageWidget(url, side);
    image->setFixedSize(side, side);
    auto* well = new InkWellT(image, std::move(onOpen), idOf(picture), this);
    well->setGeometry(0, 0, side, side);
    well->setCursor(Qt::PointingHandCursor);

    auto* strip = new PlainLabel(picture.stems().join(QStringLiteral(", ")), this);
    strip->setObjectName(QStringLiteral("gallery_image_stems"));
    // The strip covers part of the ink well, its sibling; without this a tap on the caption would
    // not reach the well.
    strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    strip->setAlignment(Qt::AlignCenter);
    // The Window colour set below is painted only with auto fill on.
    strip->setAutoFillBackground(true);
    QPalette ground = strip->palette();
    ground.setColor(QPalette::Window, KitPalette::color(KitPalette::white, 0.9));
    strip->setPalette(ground);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::darkText)).applyTo(strip);
    // For a side of 200 the strip starts at y = 200 - 28 - 2 = 170 and is 196 wide, which leaves 2
    // pixels free at the left, right and bottom.
    strip->setGeometry(2, side - tileStripHeight - 2, side - 4, tileStripHeight);

    auto* remove = new ZtIconButton(
        ZtIconButton::Params {
            .variant = ZtIconButton::Variant::outlined,
            .icon = MaterialIconFont::icon(tileDeleteGlyph, KitPalette::color(KitPalette::red), 18),
            .onPressed = std::move(onDelete),
            .iconSize = 18,
            .id = deleteIdOf(picture),
            .padding = QMargins(6, 6, 6, 6),
            .constraints = ZtIconButton::Constraints { .minimum = QSize(tileDeleteSide, tileDeleteSide),
                .maximum = QSize(tileDeleteSide, tileDeleteSide) },
            .style = ButtonStyle { .fill = KitPalette::color(KitPalette::white),
                .foreground = KitPalette::color(KitPalette::red),
                .border = KitPalette::color(KitPalette::red),
                .radius = tileDeleteSide / 2.0 },
        },
        this);
    // For a side of 200, x = 200 - 32 - 8 = 160, so the button ends 8 pixels short of the right
    // edge.
    remove->setGeometry(side - tileDeleteSide - 8, 8, tileDeleteSide, tileDeleteSide);
    remove->raise();
}

} // namespace zentavo

#include "moc_image_gallery_tile.cpp"
