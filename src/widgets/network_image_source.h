#pragma once

#include "foundation/outcome.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>

namespace zentavo {

// Where network pictures come from: the app shell installs the real one, with its cache;
// tests install a fake. Without one, pictures show their placeholder.
class NetworkImageSource {
public:
    virtual ~NetworkImageSource() = default;

    [[nodiscard]] virtual QCoro::Task<Outcome<QImage>> load(QString url) = 0;
    // The picture's file as it came (for animations); a source that cannot give it fails with
    // "unsupported", and callers fall back to load().
    [[nodiscard]] virtual QCoro::Task<Outcome<QByteArray>> loadBytes(QString url);
    // Forgets what the cache holds for the address, so the next load asks the network.
    virtual void evict(const QString& url) = 0;

    static NetworkImageSource* shared();
    // nullptr removes it; the caller keeps ownership.
    static void setShared(NetworkImageSource* source);
};

} // namespace zentavo
