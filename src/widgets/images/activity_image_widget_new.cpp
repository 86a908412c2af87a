#include "widgets/images/activity_image_widget_new.h"

#include "foundation/clock_source.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/images/grey_scale_effect.h"
#include "widgets/images/network_image_source.h"
#include "widgets/theme/kit_icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace zentavo {

namespace {

QImage greyed(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = GreyScaleEffect::grey(line[x]);
    }
    return image;
}

} // namespace

ActivityImageWidgetNew::ActivityImageWidgetNew(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (params_.placeholder)
        params_.placeholder->setParent(this);
    if (params_.action) {
        action_ = new ZtIconButton(
            ZtIconButton::Params {
                .icon = params_.action->first, .onPressed = params_.action->second, .iconSize = 18 },
            this);
        action_->setObjectName(QStringLiteral("activity_image_action"));
        action_->setStyleSheet(
            QStringLiteral("QToolButton { background: white; border-radius: 12px; padding: 0; }"));
        action_->setFixedSize(24, 24);
    }
    if (params_.badge)
        params_.badge->setParent(this);
    if (hasImage())
        load();
    placeChildren();
}

ActivityImageWidgetNew::Shown ActivityImageWidgetNew::shown() const
{
    if (!hasImage() || failedForGood_)
        return Shown::placeholder;
    return picture_ ? Shown::picture : Shown::loading;
}

QColor ActivityImageWidgetNew::fillColour() const
{
    if (params_.isGrey)
        return QColor::fromRgba(greyFill);
    if (params_.bgColor)
        return *params_.bgColor;
    QColor tint = QColor::fromRgba(blue);
    tint.setAlphaF(0.2f);
    return tint;
}

std::optional<QColor> ActivityImageWidgetNew::borderColour() const
{
    if (params_.noBorder)
        return std::nullopt;
    return params_.isSelected ? QColor::fromRgba(blue) : QColor(Qt::white);
}

void ActivityImageWidgetNew::load()
{
    NetworkImageSource* source = NetworkImageSource::shared();
    if (!source) {
        failedForGood_ = true;
        return;
    }
    NetworkImageSource::loadFor<ActivityImageWidgetNew>(this, source, *params_.image, QSize(), attempt_);
}

void ActivityImageWidgetNew::loaded(int attempt, const Outcome<QImage>& outcome)
{
    if (attempt != attempt_)
        return;
    if (outcome.ok() && !outcome.value().isNull()) {
        picture_ = params_.isGrey ? greyed(outcome.value()) : outcome.value();
        placeChildren();
        update();
        return;
    }
    if (attempt_ < maxRetries) {
        scheduleRetry();
    } else {
        failedForGood_ = true;
        placeChildren();
        update();
    }
}

void ActivityImageWidgetNew::scheduleRetry()
{
    if (retryPending_ || attempt_ >= maxRetries)
        return;
    retryPending_ = true;
    retry_ = ClockSource::singleShot(retryMs, this, [this] {
        if (NetworkImageSource* source = NetworkImageSource::shared())
            source->evict(*params_.image);
        ++attempt_;
        retryPending_ = false;
        load();
        update();
    });
}

QRectF ActivityImageWidgetNew::pictureRect() const
{
    const double side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    return params_.noBorder ? square : square.adjusted(2, 2, -2, -2);
}

void ActivityImageWidgetNew::placeChildren()
{
    const QRectF picture = pictureRect();
    if (params_.placeholder) {
        params_.placeholder->setVisible(shown() == Shown::placeholder);
        const QSize hint = params_.placeholder->sizeHint();
        params_.placeholder->setGeometry(QRect(QPoint(int(picture.center().x() - hint.width() / 2.0),
                                                   int(picture.center().y() - hint.height() / 2.0)),
            hint));
    }
    if (action_)
        action_->move(int(picture.right()) - action_->width(), int(picture.bottom()) - action_->height());
    if (params_.badge) {
        // Children cannot leave the widget: the badge sits at the corner, inside it.
        const QSize hint = params_.badge->sizeHint();
        params_.badge->setGeometry(
            width() - hint.width(), height() - hint.height(), hint.width(), hint.height());
        params_.badge->raise();
    }
}

void ActivityImageWidgetNew::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void ActivityImageWidgetNew::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double side = std::min(width(), height());
    const QRectF frame((width() - side) / 2, (height() - side) / 2, side, side);
    QPainterPath outer;
    outer.addRoundedRect(frame, frameRadius(), frameRadius());
    if (const std::optional<QColor> border = borderColour())
        p.fillPath(outer, *border);
    const QRectF picture = pictureRect();
    QPainterPath inner;
    inner.addRoundedRect(picture, pictureRadius(), pictureRadius());
    p.fillPath(inner, fillColour());

    switch (shown()) {
    case Shown::picture: {
        p.save();
        p.setClipPath(inner);
        const QSizeF scaled = QSizeF(picture_->size()).scaled(picture.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(picture.center().x() - scaled.width() / 2,
            picture.center().y() - scaled.height() / 2, scaled.width(), scaled.height());
        p.drawImage(target, *picture_);
        p.restore();
        break;
    }
    case Shown::loading:
        p.drawPixmap(QPointF(picture.center().x() - 20, picture.center().y() - 20),
            KitIcons::spinner(QColor::fromRgba(blue), 40));
        break;
    case Shown::placeholder:
        if (!params_.placeholder)
            PlaceholderArt::paint(p, picture, params_.art);
        break;
    }
}

void ActivityImageWidgetNew::mouseReleaseEvent(QMouseEvent* event)
{
    QPainterPath inner;
    inner.addRoundedRect(pictureRect(), pictureRadius(), pictureRadius());
    if (params_.onTap && event->button() == Qt::LeftButton && inner.contains(event->position()))
        params_.onTap();
    QWidget::mouseReleaseEvent(event);
}

} // namespace zentavo

#include "moc_activity_image_widget_new.cpp"
