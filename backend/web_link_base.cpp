/*
 * Translates between the configured port and the one the loopback backend is served at: current
 * puts the served port into outgoing links, and onConfiguredPort puts the functions' port back
 * into incoming requests.
 */
#include "backend/web_link_base.h"

#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QFile>

namespace zentavo {

WebLinkBase::WebLinkBase(QUrl configured, QUrl functionsBase, QString servingFile)
    : configured_(std::move(configured))
    , functions_(std::move(functionsBase))
    , servingFile_(std::move(servingFile))
{
}

bool WebLinkBase::onLoopbackServer() const
{
    // port(-1) gives -1 for a URL that names no port. The last test keeps two such URLs on one
    // host from counting as loopback.
    return configured_.isValid() && functions_.isValid() && configured_.host() == functions_.host()
        && configured_.port(-1) == functions_.port(-1) && functions_.port(-1) > 0;
}

std::optional<quint16> WebLinkBase::servingFilePort() const
{
    if (servingFile_.isEmpty())
        return std::nullopt;
    QFile file(servingFile_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        const DocumentValue serving = JsonCodec::parse(file.readAll());
        const DocumentValue address
            = serving.isMap() ? serving.toMap().value(QStringLiteral("address")) : DocumentValue();
        const int port = address.isText() ? QUrl(address.toText()).port(-1) : -1;
        if (port > 0 && port <= 65535)
            return static_cast<quint16>(port);
    } catch (const Exception&) {
        // A file half written by the serving program names nothing yet.
    }
    return std::nullopt;
}

QUrl WebLinkBase::current() const
{
    if (!onLoopbackServer())
        return configured_;
    // This program's own port wins; otherwise the file is read anew on each call.
    const std::optional<quint16> port = served_ ? served_ : servingFilePort();
    if (!port)
        return configured_;
    QUrl base = configured_;
    base.setPort(*port);
    return base;
}

QUrl WebLinkBase::onConfiguredPort(QUrl url) const
{
    if (functions_.port(-1) > 0 && url.host() == functions_.host())
        url.setPort(functions_.port(-1));
    return url;
}

} // namespace zentavo
