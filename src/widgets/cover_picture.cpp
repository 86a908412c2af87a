#include "widgets/cover_picture.h"

#include "widgets/image_u.h"

#include <QPainter>

namespace zentavo {

CoverPicture::CoverPicture(QString path, QWidget* parent)
    : QWidget(parent)
    , path_(std::move(path))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CoverPicture::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    const QPixmap picture = ImageU::pixmap(
        path_, ImageOptions { .fit = ImageFit::cover, .height = height(), .width = width() });
    QPainter p(this);
    const QSizeF shown = picture.deviceIndependentSize();
    p.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), picture);
}

} // namespace zentavo
