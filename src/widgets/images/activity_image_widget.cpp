#include "widgets/images/activity_image_widget.h"

#include "foundation/image_file_name.h"
#include "widgets/images/image_painting.h"
#include "widgets/images/image_u.h"
#include "widgets/images/network_image_source.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace zentavo {

ActivityImageWidget::ActivityImageWidget(
    std::optional<QString> image, double size, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , image_(std::move(image))
    , size_(size)
    , child_(child)
{
    const int side = qCeil(size);
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    if (child_) {
        child_->setParent(this);
        const QSize hint = child_->sizeHint().boundedTo(QSize(side, side));
        child_->setGeometry(
            (side - hint.width()) / 2, (side - hint.height()) / 2, hint.width(), hint.height());
        // Clipped to the tile's rounded corners, in the child's own coordinates.
        QPainterPath corners;
        corners.addRoundedRect(QRectF(-child_->x(), -child_->y(), side, side), radius, radius);
        child_->setMask(QRegion(corners.toFillPolygon().toPolygon()));
        return;
    }
    if (!image_ || image_->isEmpty())
        return;
    if (ImageFileName::IN_APP_IMAGES().contains(*image_)) {
        builtIn_ = QPixmap(ImageU::resourcePath(ImageFileName::getInAppImage(*image_)));
        return;
    }
    NetworkImageSource* source = NetworkImageSource::shared();
    if (!source) {
        failed_ = true;
        return;
    }
    const int spinnerSide = int(qMin(80.0, size * 0.6));
    spinner_ = ImageU::customSpinner(QColor::fromRgba(KitPalette::brandBlue), spinnerSide, this);
    spinner_->setFixedSize(spinnerSide, spinnerSide);
    spinner_->move((side - spinnerSide) / 2, (side - spinnerSide) / 2);
    NetworkImageSource::loadFor<ActivityImageWidget>(
        this, source, *image_, NetworkImageSource::devicePixels(size, devicePixelRatioF()), ++generation_);
}

ActivityImageWidget::Content ActivityImageWidget::content() const
{
    if (child_)
        return Content::child;
    if (!image_ || image_->isEmpty())
        return Content::pictureIcon;
    if (builtIn_)
        return Content::builtIn;
    if (network_)
        return Content::network;
    return failed_ ? Content::broken : Content::loading;
}

QSize ActivityImageWidget::sizeHint() const
{
    return QSize(qCeil(size_), qCeil(size_));
}

void ActivityImageWidget::loaded(quint64 generation, const Outcome<QImage>& outcome)
{
    if (generation != generation_)
        return;
    delete spinner_;
    spinner_ = nullptr;
    if (outcome.ok() && !outcome.value().isNull())
        network_ = outcome.value();
    else
        failed_ = true;
    update();
}

void ActivityImageWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, size_ - 2, size_ - 2);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    p.fillPath(path, KitPalette::withAlpha(KitPalette::brandBlue, 0.2));
    p.save();
    p.setClipPath(path);
    const QPointF centre = box.center();
    switch (content()) {
    case Content::child:
    case Content::loading:
        break;
    case Content::pictureIcon:
        MaterialIconFont::paint(
            p, QRectF(centre.x() - 14, centre.y() - 14, 28, 28), MaterialGlyph::image, Qt::white, 28);
        break;
    case Content::builtIn:
        ImagePainting::drawCover(p, box, builtIn_->toImage());
        break;
    case Content::network:
        ImagePainting::drawCover(p, box, *network_);
        break;
    case Content::broken: {
        const double side = 0.3 * size_;
        MaterialIconFont::paint(p, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
            MaterialGlyph::brokenImage, KitPalette::withAlpha(KitPalette::white, 0.7), side);
        break;
    }
    }
    p.restore();
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

} // namespace zentavo

#include "moc_activity_image_widget.cpp"
