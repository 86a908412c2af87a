/*
 * Paints a filled circle with a downloaded picture or a short text on top. The constructor starts
 * the one load, and the number it passes along comes back in loaded(), which stores the picture
 * and asks for a repaint. While an address is set text() stays empty, so a running or failed load
 * shows the plain coloured circle.
 */
#include "widgets/images/circular_cached_network_avatar.h"

#include "foundation/short_name.h"
#include "widgets/images/image_painting.h"
#include "widgets/images/network_image_source.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace zentavo {

CircularCachedNetworkAvatar::CircularCachedNetworkAvatar(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    // Rounded up so the circle fits: a radius of 24.3 makes a 48.6 wide circle in a 49 pixel
    // widget.
    const int side = qCeil(2 * params_.radius);
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    if (hasUrl()) {
        if (NetworkImageSource* source = NetworkImageSource::shared()) {
            NetworkImageSource::loadFor<CircularCachedNetworkAvatar>(this, source, *params_.url,
                NetworkImageSource::devicePixels(2 * params_.radius, devicePixelRatioF()), ++generation_);
        }
    }
}

std::optional<QString> CircularCachedNetworkAvatar::text() const
{
    if (hasUrl())
        return std::nullopt;
    if (!params_.name)
        return QStringLiteral("N/A");
    return getShortName(*params_.name);
}

void CircularCachedNetworkAvatar::loaded(quint64 generation, const Outcome<QImage>& outcome)
{
    // An outcome with another number belongs to a different load and is dropped; a failure leaves
    // the circle as it is.
    if (generation != generation_ || !outcome.ok())
        return;
    picture_ = outcome.value();
    update();
}

void CircularCachedNetworkAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, 2 * params_.radius, 2 * params_.radius);
    QPainterPath path;
    path.addEllipse(circle);
    p.fillPath(path, params_.bgColor);
    if (picture_) {
        p.setClipPath(path);
        ImagePainting::drawCover(p, circle, *picture_);
        return;
    }
    if (const std::optional<QString> shown = text()) {
        p.setFont(params_.font);
        p.setPen(params_.textColour);
        p.drawText(circle, Qt::AlignCenter, *shown);
    }
}

} // namespace zentavo

#include "moc_circular_cached_network_avatar.cpp"
