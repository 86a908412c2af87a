#pragma once

#include "support/foundation/gate.h"
#include "widgets/images/network_image_source.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSize>

#include <memory>

namespace zentavo {

// A NetworkImageSource for widget tests: addresses the test answered give that picture (or
// one of that colour), every other address fails ("http-404"); `files` answers loadBytes().
// Loads are recorded with the size asked for; while `hold` is set they wait until release().
// Installed as the shared source for its lifetime.
class FakeNetworkImageSource : public NetworkImageSource {
public:
    struct Load {
        QString url;
        QSize decodedSize;
    };

    FakeNetworkImageSource();
    ~FakeNetworkImageSource() override;
    FakeNetworkImageSource(const FakeNetworkImageSource&) = delete;
    FakeNetworkImageSource& operator=(const FakeNetworkImageSource&) = delete;

    void answer(const QString& url, const QColor& colour, QSize size = QSize(40, 40));
    void answer(const QString& url, const QImage& image);
    // Whether a picture or a file of the address was asked for.
    bool wasAsked(const QString& url) const;
    // Lets the held loads go on; later loads are held again only after hold = true.
    void release();

    using NetworkImageSource::load;
    [[nodiscard]] QCoro::Task<Outcome<QImage>> load(QString url, QSize decodedSize) override;
    [[nodiscard]] QCoro::Task<Outcome<QByteArray>> loadBytes(QString url) override;
    void evict(const QString& url) override { evictions << url; }

    bool hold = false;
    QList<Load> loads;
    QStringList evictions;
    QHash<QString, QByteArray> files;

private:
    QHash<QString, QImage> pictures_;
    std::unique_ptr<Gate> gate_ = std::make_unique<Gate>();
};

} // namespace zentavo
