#pragma once

#include "foundation/outcome.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>

#include <utility>

namespace zentavo {

// Where network pictures come from: the app shell installs the real one, with its cache;
// tests install a fake. Without one, pictures show their placeholder.
class NetworkImageSource {
public:
    virtual ~NetworkImageSource() = default;

    // The picture at the address. With a `decodedSize` (device pixels) a larger picture is
    // decoded only as large as it takes to cover that box, which costs a fraction of the time
    // and memory of the whole picture; an empty size decodes it whole.
    [[nodiscard]] virtual QCoro::Task<Outcome<QImage>> load(QString url, QSize decodedSize) = 0;
    [[nodiscard]] QCoro::Task<Outcome<QImage>> load(QString url) { return load(std::move(url), QSize()); }
    // The picture's file as it came (for animations); a source that cannot give it fails with
    // "unsupported", and callers fall back to load().
    [[nodiscard]] virtual QCoro::Task<Outcome<QByteArray>> loadBytes(QString url);
    // Forgets what the cache holds for the address, so the next load asks the network.
    virtual void evict(const QString& url) = 0;

    static NetworkImageSource* shared();
    // nullptr removes it; the caller keeps ownership.
    static void setShared(NetworkImageSource* source);

    // The device pixels of a square `logicalSide` wide at that pixel ratio, to the nearest pixel.
    static QSize devicePixels(double logicalSide, double devicePixelRatio);

    // Loads the picture and hands the outcome to `receiver->loaded(load, outcome)`, unless the
    // receiver is gone by then; `load` tells the receiver's loads apart.
    template <class Receiver, class Load>
    static QCoro::Task<void> loadFor(
        QPointer<Receiver> receiver, NetworkImageSource* source, QString url, QSize decodedSize, Load load)
    {
        const Outcome<QImage> outcome = co_await source->load(std::move(url), decodedSize);
        if (receiver)
            receiver->loaded(load, outcome);
    }
};

} // namespace zentavo
