/*
 * Holds the program-wide picture source and the defaults that sources share.
 */
#include "widgets/images/network_image_source.h"

namespace zentavo {

QCoro::Task<Outcome<QByteArray>> NetworkImageSource::loadBytes(QString url)
{
    co_return Error(QStringLiteral("unsupported"), QStringLiteral("No file of the picture for ") + url);
}

namespace {
// Returns a reference to the pointer so that setShared can replace it; it is null until a source
// is installed.
NetworkImageSource*& networkImageSourceInstalled()
{
    static NetworkImageSource* source = nullptr;
    return source;
}
} // namespace

NetworkImageSource* NetworkImageSource::shared()
{
    return networkImageSourceInstalled();
}

void NetworkImageSource::setShared(NetworkImageSource* source)
{
    networkImageSourceInstalled() = source;
}

QSize NetworkImageSource::devicePixels(double logicalSide, double devicePixelRatio)
{
    // A side of 18 at ratio 1.25 is 22.5 and rounds to 23. The minimum of 1 keeps tiny sides from
    // giving an empty size, which load() takes as a request for the whole picture.
    const int side = qMax(1, qRound(logicalSide * devicePixelRatio));
    return QSize(side, side);
}

} // namespace zentavo
