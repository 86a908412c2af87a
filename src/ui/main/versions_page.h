#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace zentavo {

// Reads the product's versions page: an HTML page in which one element per platform carries
// the attributes "platform", "version" and "href".
class VersionsPage {
public:
    VersionsPage() = delete;

    // The attributes of the first element, in document order, whose "platform" attribute
    // equals `platform`; nothing when there is none. Throws std::runtime_error when the page
    // cannot be parsed at all.
    static std::optional<QHash<QString, QString>> elementByPlatform(
        const QByteArray& html, const QString& platform);
};

} // namespace zentavo
