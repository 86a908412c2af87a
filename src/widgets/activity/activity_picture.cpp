/*
 * Settles where the picture comes from once, in the constructor, and leaves the drawing to
 * paintEvent(), which follows shown_. Without a network address the state is final at once; with
 * one it stays at loading until loaded() stores the image or marks it broken and asks for a
 * repaint.
 */
#include "widgets/activity/activity_picture.h"

#include "foundation/image_file_name.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/images/network_image_source.h"
#include "widgets/images/placeholder_art.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace zentavo {

namespace {

// The eight-bit grey format has no alpha channel, so transparent areas of the source come back
// opaque.
QImage activityPictureGreyed(const QImage& image)
{
    return image.convertToFormat(QImage::Format_Grayscale8)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The picture scaled to cover the box, centred.
void drawCovering(QPainter& p, const QRectF& box, const QImage& image)
{
    // A packaged picture that could not be read ends here, leaving just the tint.
    if (image.isNull())
        return;
    // A 200 x 100 image in an 80 x 80 box becomes 160 x 80 and starts at x = -40, so 40 pixels
    // hang over at each side; the caller's clip cuts them off.
    const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
        scaled.width(), scaled.height());
    p.drawImage(target, image);
}

} // namespace

ActivityPicture::ActivityPicture(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    const QString name = params_.image.value_or(QString());
    if (name.isEmpty()) {
        shown_ = Shown::placeholder;
    } else if (ImageFileName::IN_APP_IMAGES().contains(name)) {
        shown_ = Shown::packaged;
        picture_ = QImage(ImageFileName::getInAppImage(name));
    } else if (NetworkImageSource* source = NetworkImageSource::shared()) {
        // Set before the load starts: if loaded() ran within that call, a later assignment would
        // overwrite its result.
        shown_ = Shown::loading;
        NetworkImageSource::loadFor(QPointer<ActivityPicture>(this), source, name, QSize(), 0);
    } else {
        shown_ = Shown::broken;
    }
}

void ActivityPicture::loaded(int, const Outcome<QImage>& outcome)
{
    // A successful load that yields a null image counts as broken too.
    if (outcome.ok() && !outcome.value().isNull()) {
        picture_ = outcome.value();
        shown_ = Shown::network;
    } else {
        shown_ = Shown::broken;
    }
    update();
}

void ActivityPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath clip;
    clip.addRoundedRect(box, params_.radius, params_.radius);
    p.setClipPath(clip);
    p.fillRect(box, KitPalette::withAlpha(KitPalette::brandBlue, 0.2));
    switch (shown_) {
    case Shown::placeholder:
        PlaceholderArt::paint(p, box, params_.art);
        break;
    case Shown::packaged:
    case Shown::network:
        drawCovering(p, box, params_.grey ? activityPictureGreyed(picture_) : picture_);
        break;
    case Shown::loading: {
        // Half the shorter side, at most 40: a 60 x 100 box gets a spinner of 30.
        const int side = std::min({ 80, width(), height() }) / 2;
        p.drawPixmap(QPointF(box.center().x() - side / 2.0, box.center().y() - side / 2.0),
            KitIcons::spinner(Qt::white, side));
        break;
    }
    case Shown::broken: {
        const int side = params_.brokenIconSize;
        MaterialIconFont::paint(p,
            QRectF(box.center().x() - side / 2.0, box.center().y() - side / 2.0, side, side),
            ActivityGlyph::brokenImage, KitPalette::withAlpha(KitPalette::white, 0.7), side);
        break;
    }
    }
    if (params_.dimmed)
        p.fillRect(box, KitPalette::withAlpha(KitPalette::navy, 0.5));
}

} // namespace zentavo

#include "moc_activity_picture.cpp"
