/*
 * Holds the one shared picture source for the whole program, null until one is installed.
 */
#include "widgets/network_image_source.h"

namespace zentavo {

namespace {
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
    // A side of 40 at ratio 1.5 gives 60; zero still gives 1, never empty.
    const int side = qMax(1, qRound(logicalSide * devicePixelRatio));
    return QSize(side, side);
}

} // namespace zentavo
