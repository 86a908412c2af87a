#include "widgets/images/avatar_image_widget_new.h"

#include "foundation/image_file_name.h"
#include "widgets/images/image_painting.h"
#include "widgets/images/image_u.h"
#include "widgets/images/network_image_source.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/spinner_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zentavo {

namespace {

bool hasText(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

} // namespace

AvatarImageWidgetNew::AvatarImageWidgetNew(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    const int side = qCeil(params_.size);
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    if (params_.child) {
        params_.child->setParent(this);
        placeChild();
    }
    const std::optional<QString> picture = pictureValue();
    if (!params_.child && hasText(picture)) {
        if (ImageFileName::AVATAR_PICTURES().contains(*picture))
            builtIn_ = QPixmap(ImageU::resourcePath(ImageFileName::AVATAR_PICTURE(*picture)));
        else
            startLoad();
    }
}

bool AvatarImageWidgetNew::isCustomCloudImage(const std::optional<QString>& text)
{
    return Avatar::isCustomCloudImage(text);
}

std::optional<QString> AvatarImageWidgetNew::pictureValue() const
{
    if (params_.avatar && hasText(params_.avatar->img()))
        return params_.avatar->img();
    return params_.image;
}

AvatarImageWidgetNew::Content AvatarImageWidgetNew::content() const
{
    if (params_.child)
        return Content::child;
    const std::optional<QString> picture = pictureValue();
    if (!hasText(picture))
        return params_.avatar ? Content::initials : Content::pictureIcon;
    if (builtIn_)
        return Content::builtIn;
    if (network_)
        return Content::network;
    if (failed_)
        return params_.avatar ? Content::initials : Content::pictureIcon;
    return Content::loading;
}

std::optional<QColor> AvatarImageWidgetNew::fillColour() const
{
    if (isCustomCloudImage(pictureValue()))
        return std::nullopt;
    if (params_.avatar)
        return QColor::fromRgba(params_.avatar->bgColor());
    return params_.bgColor;
}

QColor AvatarImageWidgetNew::ringColour() const
{
    return params_.isSelected ? QColor::fromRgba(KitPalette::brandBlue) : QColor(Qt::white);
}

double AvatarImageWidgetNew::ringWidth() const
{
    return params_.isSelected ? params_.selectedBorderWidth : params_.borderWidth;
}

QString AvatarImageWidgetNew::initials() const
{
    return params_.avatar ? params_.avatar->getInitials() : QString();
}

QRectF AvatarImageWidgetNew::badgeRect() const
{
    if (!hasEditBadge())
        return QRectF();
    const double d = 2 * badgeRadius;
    return QRectF(params_.size - d, params_.size - d, d, d);
}

void AvatarImageWidgetNew::setSelected(bool selected)
{
    if (params_.isSelected == selected)
        return;
    params_.isSelected = selected;
    update();
}

void AvatarImageWidgetNew::setChild(QWidget* child)
{
    if (params_.child == child)
        return;
    if (params_.child)
        params_.child->deleteLater();
    params_.child = child;
    if (child) {
        child->setParent(this);
        placeChild();
        child->show();
    }
    update();
}

QSize AvatarImageWidgetNew::sizeHint() const
{
    const int side = qCeil(params_.size);
    return QSize(side, side);
}

void AvatarImageWidgetNew::startLoad()
{
    NetworkImageSource* source = NetworkImageSource::shared();
    if (!source) {
        failed_ = true;
        return;
    }
    loading_ = true;
    showSpinner(true);
    const QSize pixels = NetworkImageSource::devicePixels(params_.size, devicePixelRatioF());
    NetworkImageSource::loadFor<AvatarImageWidgetNew>(
        this, source, pictureValue()->trimmed(), pixels, ++generation_);
}

void AvatarImageWidgetNew::loaded(quint64 generation, const Outcome<QImage>& outcome)
{
    if (generation != generation_)
        return;
    loading_ = false;
    showSpinner(false);
    if (outcome.ok() && !outcome.value().isNull())
        network_ = outcome.value();
    else
        failed_ = true;
    update();
}

void AvatarImageWidgetNew::showSpinner(bool shown)
{
    if (!shown) {
        delete spinner_;
        spinner_ = nullptr;
        return;
    }
    if (spinner_)
        return;
    // The loading animation is 80 px; small circles get one that fits inside them.
    const int side = int(qMin(80.0, params_.size * 0.6));
    spinner_ = ImageU::customSpinner(QColor::fromRgba(KitPalette::brandBlue), side, this);
    spinner_->setFixedSize(side, side);
    spinner_->move(int((params_.size - side) / 2), int((params_.size - side) / 2));
    spinner_->show();
}

void AvatarImageWidgetNew::placeChild()
{
    QWidget* child = params_.child;
    const QSize hint = child->sizeHint().boundedTo(size());
    child->setGeometry(
        QRect(QPoint(int((params_.size - hint.width()) / 2), int((params_.size - hint.height()) / 2)), hint));
    // Clipped to the circle, in the child's own coordinates.
    const int side = qCeil(params_.size);
    child->setMask(QRegion(QRect(-child->x(), -child->y(), side, side), QRegion::Ellipse));
}

void AvatarImageWidgetNew::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, params_.size, params_.size);
    QPainterPath path;
    path.addEllipse(circle);

    p.fillPath(path, Qt::white);
    if (const std::optional<QColor> fill = fillColour())
        p.fillPath(path, *fill);

    p.save();
    p.setClipPath(path);
    switch (content()) {
    case Content::child:
    case Content::loading:
        break;
    case Content::initials:
        p.setFont(Theme::boldFont(initialsPixelSize()));
        p.setPen(Qt::white);
        p.drawText(circle, Qt::AlignCenter, initials());
        break;
    case Content::pictureIcon: {
        const QRectF box(circle.center().x() - 14, circle.center().y() - 14, 28, 28);
        MaterialIconFont::paint(p, box, MaterialGlyph::image, Qt::white, 28);
        break;
    }
    case Content::builtIn:
        ImagePainting::drawCover(p, circle, builtIn_->toImage());
        break;
    case Content::network:
        ImagePainting::drawCover(p, circle, *network_);
        break;
    }
    p.restore();

    const double ring = ringWidth();
    if (ring > 0) {
        p.setPen(QPen(ringColour(), ring));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    if (hasEditBadge()) {
        const QRectF badge = badgeRect();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(KitPalette::badgeBlue));
        p.drawEllipse(badge);
        const QRectF glyph(badge.center().x() - 10, badge.center().y() - 10, 20, 20);
        MaterialIconFont::paint(p, glyph, MaterialGlyph::edit, Qt::white, 20);
    }
}

void AvatarImageWidgetNew::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    if (hasEditBadge()) {
        QPainterPath badge;
        badge.addEllipse(badgeRect());
        if (badge.contains(at)) {
            params_.onEditTap();
            return;
        }
    }
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, params_.size, params_.size));
    if (circle.contains(at))
        Q_EMIT tapped();
}

} // namespace zentavo

#include "moc_avatar_image_widget_new.cpp"
