#include "support/widgets/fake_network_image_source.h"

namespace zentavo::testing {

FakeNetworkImageSource::FakeNetworkImageSource()
{
    NetworkImageSource::setShared(this);
}

FakeNetworkImageSource::~FakeNetworkImageSource()
{
    if (NetworkImageSource::shared() == this)
        NetworkImageSource::setShared(nullptr);
}

QCoro::Task<Outcome<QImage>> FakeNetworkImageSource::load(QString url)
{
    asked.append(url);
    if (gate)
        co_await gate->passage();
    if (!images.contains(url))
        co_return Error(QStringLiteral("http-404"), QStringLiteral("No picture at ") + url);
    co_return images.value(url);
}

QCoro::Task<Outcome<QByteArray>> FakeNetworkImageSource::loadBytes(QString url)
{
    asked.append(url);
    if (!files.contains(url))
        co_return Error(QStringLiteral("unsupported"), QStringLiteral("No file at ") + url);
    co_return files.value(url);
}

void FakeNetworkImageSource::evict(const QString& url)
{
    images.remove(url);
}

} // namespace zentavo::testing
