#include "widgets/network_image_source.h"

namespace zentavo {

namespace {
NetworkImageSource*& installed()
{
    static NetworkImageSource* source = nullptr;
    return source;
}
} // namespace

NetworkImageSource* NetworkImageSource::shared()
{
    return installed();
}

void NetworkImageSource::setShared(NetworkImageSource* source)
{
    installed() = source;
}

} // namespace zentavo
