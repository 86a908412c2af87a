// The companion browser's download manifest as the device screens fetch it from the
// distribution drive (anyone with the drive's address can publish one): the input's first
// byte picks the manifest, even for the Windows one (JSON, {"url": …}), odd for the macOS
// appcast (a feed whose first enclosure has the url); the rest is the manifest as fetched.
//
// What must hold: the manifest gives an https address with a host or nothing; and the
// address it gives, written into a manifest of the same kind, reads as the same address
// opened: the same fully encoded text (QUrl's own comparison tells a raw "#" inside a
// fragment from "%23", which both open the same).

#include "fuzz/fuzz_target.h"

#include "cloud/http_client.h"
#include "foundation/json_codec.h"
#include "widgets/device/orvane_install.h"

#include "fuzz/fuzz_finish.h"
#include <QXmlStreamWriter>

using namespace zentavo;

namespace {

// Answers every request with the manifest.
class ManifestServer : public HttpClient {
public:
    QByteArray manifest;

    QCoro::Task<Outcome<HttpReply>> send(HttpRequest) override
    {
        co_return HttpReply { 200, { { "Content-Type", "application/octet-stream" } }, manifest };
    }
};

QByteArray feedWith(const QString& url)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("rss"));
    writer.writeStartElement(QStringLiteral("channel"));
    writer.writeStartElement(QStringLiteral("item"));
    writer.writeEmptyElement(QStringLiteral("enclosure"));
    writer.writeAttribute(QStringLiteral("url"), url);
    writer.writeEndDocument();
    return xml;
}

} // namespace

ZENTAVO_FUZZ_TARGET(appcast)
{
    fuzz::ensureApplication();
    if (size < 1)
        return 0;
    const QString platform = data[0] % 2 == 0 ? QStringLiteral("windows") : QStringLiteral("macos");
    auto server = std::make_shared<ManifestServer>();
    server->manifest = fuzz::bytes(data + 1, size - 1);
    OrvaneInstall::Addresses addresses;
    addresses.fileStoreBase = QStringLiteral("http://127.0.0.1:8780/storage/v0/b/share/o/");
    const OrvaneInstall install(nullptr, server, nullptr, addresses);

    const std::optional<QUrl> address = fuzz::finish(install.downloadAddress(platform));
    if (!address)
        return 0;
    ZENTAVO_FUZZ_CHECK(address->isValid() && address->scheme() == QLatin1String("https"));
    ZENTAVO_FUZZ_CHECK(!address->host().isEmpty());

    const QString text = address->toString(QUrl::FullyEncoded);
    server->manifest = platform == QLatin1String("windows")
        ? JsonCodec::serialize(DocumentMap { { QStringLiteral("url"), text } })
        : feedWith(text);
    const std::optional<QUrl> again = fuzz::finish(install.downloadAddress(platform));
    ZENTAVO_FUZZ_CHECK(again && again->toString(QUrl::FullyEncoded) == text);
    return 0;
}
