#include "widgets/images/image_u.h"

#include "widgets/text/plain_label.h"
#include "widgets/waiting/spinner_widget.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace zentavo {

namespace {

constexpr QRgb blueSpinner = 0xFF008CEA;

QSize fitted(const QSize& natural, const ImageU::Options& options, ImageU::Fit fit)
{
    if (natural.isEmpty())
        return QSize(options.width.value_or(0), options.height.value_or(0));
    if (!options.width && !options.height)
        return natural;
    if (!options.width || !options.height) {
        // One side given: the other follows the picture's proportions.
        const double scale = options.width ? double(*options.width) / natural.width()
                                           : double(*options.height) / natural.height();
        return QSize(qRound(natural.width() * scale), qRound(natural.height() * scale));
    }
    const QSize box(*options.width, *options.height);
    switch (fit) {
    case ImageU::Fit::fill:
        return box;
    case ImageU::Fit::cover:
        return natural.scaled(box, Qt::KeepAspectRatioByExpanding);
    case ImageU::Fit::contain:
        break;
    }
    return natural.scaled(box, Qt::KeepAspectRatio);
}

QImage imageUTinted(QImage image, const std::optional<QColor>& colour)
{
    if (!colour || image.isNull())
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), *colour);
    return image;
}

QImage render(const QString& resource, const ImageU::Options& options)
{
    // A picture that is not among the assets has no reader to try: asked to read a file that
    // is not there, Qt loads every image format it has (a dozen libraries) looking for one.
    if (!QFile::exists(resource))
        return QImage();
    if (resource.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(resource);
        if (!renderer.isValid())
            return QImage();
        const QSize size
            = fitted(renderer.defaultSize(), options, options.fit.value_or(ImageU::Fit::contain));
        if (size.isEmpty())
            return QImage();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        renderer.render(&p);
        p.end();
        return image;
    }
    QImage image(resource);
    if (image.isNull())
        return image;
    const QSize size = fitted(image.size(), options, options.fit.value_or(ImageU::Fit::contain));
    if (size.isEmpty())
        return QImage();
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The largest picture a label shares through the cache (a 128 px square).
constexpr qint64 cachedLabelPictureBytes = 64 * 1024;

QPixmap madePixmap(const QString& path, const ImageU::Options& options)
{
    return QPixmap::fromImage(imageUTinted(render(ImageU::resourcePath(path), options), options.color));
}

// The shared cache's key of an asset's picture made with these options.
QString cacheKey(const QString& path, const ImageU::Options& options)
{
    const auto side = [](const std::optional<int>& length) { return length ? *length : -1; };
    return QStringLiteral("zentavo-image-u:%1:%2:%3:%4:%5")
        .arg(ImageU::resourcePath(path))
        .arg(options.fit ? static_cast<int>(*options.fit) : -1)
        .arg(side(options.width))
        .arg(side(options.height))
        .arg(options.color ? options.color->name(QColor::HexArgb) : QString());
}

} // namespace

QString ImageU::resourcePath(const QString& path)
{
    if (path.startsWith(QStringLiteral(":/")))
        return path;
    return QStringLiteral(":/") + path;
}

QPixmap ImageU::pixmap(const QString& path, const Options& options)
{
    // A painted background asks for its picture on every paint, and a small repaint over it
    // (a countdown each second) would otherwise decode and scale the whole picture again.
    const QString key = cacheKey(path, options);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QPixmap made = madePixmap(path, options);
    QPixmapCache::insert(key, made);
    return made;
}

QLabel* ImageU::asset(const QString& path, const Options& options, QWidget* parent)
{
    auto* label = new PlainLabel(parent);
    label->setAlignment(options.alignment);
    // A label keeps its picture itself. A small one is shared through the cache (rows of a list
    // show the same icon); a large one is made for the label alone, so it does not stay in the
    // cache after the label is gone (the splash's logo, 600 kB, stayed there for the whole run).
    QPixmap cached;
    if (QPixmapCache::find(cacheKey(path, options), &cached)) {
        label->setPixmap(cached);
    } else {
        const QPixmap made = madePixmap(path, options);
        if (qint64(made.width()) * made.height() * 4 <= cachedLabelPictureBytes)
            QPixmapCache::insert(cacheKey(path, options), made);
        label->setPixmap(made);
    }
    if (options.width)
        label->setFixedWidth(*options.width);
    if (options.height)
        label->setFixedHeight(*options.height);
    return label;
}

SpinnerWidget* ImageU::customSpinner(const QColor& colour, int size, QWidget* parent)
{
    return new SpinnerWidget(colour, size, parent);
}

SpinnerWidget* ImageU::mediumBlueSpinner(QWidget* parent)
{
    return customSpinner(QColor::fromRgba(blueSpinner), 50, parent);
}

SpinnerWidget* ImageU::smallBlueSpinner(QWidget* parent)
{
    return customSpinner(QColor::fromRgba(blueSpinner), 10, parent);
}

SpinnerWidget* ImageU::mediumWhiteSpinner(QWidget* parent)
{
    return customSpinner(Qt::white, 50, parent);
}

SpinnerWidget* ImageU::mediumImageSpinnerCover(QWidget* parent)
{
    auto* spinner = customSpinner(QColor::fromRgba(blueSpinner), 50, parent);
    spinner->setCover(true);
    return spinner;
}

QImage AssetImageU::asset(const QString& path)
{
    return QImage(ImageU::resourcePath(path));
}

} // namespace zentavo
