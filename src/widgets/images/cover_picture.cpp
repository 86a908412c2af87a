#include "widgets/images/cover_picture.h"

#include "widgets/images/image_u.h"
#include "widgets/layout/paint_bands.h"
#include "widgets/theme/theme.h"

#include <QFile>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace zentavo {

namespace {

const QString brandLogo = QStringLiteral("assets/svgs/logo_vertical_white.svg");
// The logo's width as a share of the cover's shorter side, and its largest width.
constexpr double logoShare = 0.45;
constexpr int logoMaxWidth = 320;

QPixmap coverPixmap(const QString& path, const QSize& size)
{
    if (path.isEmpty() || size.isEmpty())
        return {};
    return ImageU::pixmap(
        path, ImageOptions { .fit = ImageFit::cover, .height = size.height(), .width = size.width() });
}

void paintBrandCover(QPainter& p, const QRect& area, bool withLogo, const QRegion& exposed)
{
    // The program's own background, running from its deep top colour in the upper left to its
    // light bottom colour in the lower right.
    const Theme::BackgroundGradient colours = baseTheme().backgroundGradient();
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, colours.top);
    gradient.setColorAt(1, colours.bottom);
    // Filled rectangle by rectangle of what is repainted, a small repaint in bands: one fill
    // over the whole area, even clipped to a few pixels, is split over Qt's painting threads
    // once it spans a hundred lines, waking them on every small repaint (the pairing code's
    // countdown each second, its new colour and a new code).
    const QRegion filled = exposed.isEmpty() ? QRegion(area) : exposed.intersected(area);
    for (const QRect& part : PaintBands::of(filled))
        p.fillRect(part, gradient);
    if (!withLogo)
        return;
    const int logoWidth
        = std::min(logoMaxWidth, static_cast<int>(std::min(area.width(), area.height()) * logoShare));
    if (logoWidth <= 0)
        return;
    const QPixmap logo = ImageU::pixmap(brandLogo, ImageOptions { .width = logoWidth });
    const QSizeF shown = logo.deviceIndependentSize();
    p.drawPixmap(QPointF(area.x() + (area.width() - shown.width()) / 2,
                     area.y() + (area.height() - shown.height()) / 2),
        logo);
}

} // namespace

CoverPicture::CoverPicture(QString path, QWidget* parent)
    : QWidget(parent)
    , path_(std::move(path))
{
    setObjectName(QStringLiteral("cover_picture"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CoverPicture::setPath(const QString& path)
{
    if (path == path_)
        return;
    path_ = path;
    update();
}

bool CoverPicture::showsBrandCover() const
{
    return coverPixmap(path_, size()).isNull();
}

bool CoverPicture::hasPicture(const QString& path)
{
    return !path.isEmpty() && QFile::exists(ImageU::resourcePath(path));
}

void CoverPicture::paint(
    QPainter& painter, const QRect& area, const QString& path, bool withLogo, const QRegion& exposed)
{
    if (area.isEmpty())
        return;
    const QPixmap picture = coverPixmap(path, area.size());
    if (picture.isNull()) {
        paintBrandCover(painter, area, withLogo, exposed);
        return;
    }
    const QSizeF shown = picture.deviceIndependentSize();
    painter.drawPixmap(QPointF(area.x() + (area.width() - shown.width()) / 2,
                           area.y() + (area.height() - shown.height()) / 2),
        picture);
}

void CoverPicture::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    paint(p, rect(), path_, true, event->region());
}

} // namespace zentavo

#include "moc_cover_picture.cpp"
