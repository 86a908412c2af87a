#pragma once

#include "support/foundation/gate.h"
#include "widgets/network_image_source.h"

#include <QHash>
#include <QStringList>

namespace zentavo::testing {

// Network pictures for tests: answers from `images` (and `files` for the raw bytes), fails for
// any other address, and records every address asked for; with a gate, loads wait for it. Installs itself as
// the shared source for its lifetime.
class FakeNetworkImageSource : public NetworkImageSource {
public:
    FakeNetworkImageSource();
    ~FakeNetworkImageSource() override;

    QCoro::Task<Outcome<QImage>> load(QString url) override;
    QCoro::Task<Outcome<QByteArray>> loadBytes(QString url) override;
    void evict(const QString& url) override;

    // While set and closed, loads wait at it.
    Gate* gate = nullptr;
    QHash<QString, QImage> images;
    QHash<QString, QByteArray> files;
    QStringList asked;
};

} // namespace zentavo::testing
