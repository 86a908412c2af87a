#pragma once

#include "cloud/collection_reference.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/image_gallery_picture.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zentavo {

class FirestoreProvider;
class LogService;
class Query;

// The picture galleries: the shared one of every family ("image_gallery", curated by staff,
// each picture with English keyword stems) and each family's own
// ("accounts/{accountId}/image_gallery", uploads without stems). Keeps the pictures last read
// or delivered per gallery with an index from stem to pictures, and picks the shared picture
// that best matches a title's stems. Any successful write empties every cache. UI thread only.
class ImageGalleryService {
public:
    static const QString collectionName;

    ImageGalleryService(FirestoreProvider& provider, LogService& log);
    ~ImageGalleryService();
    ImageGalleryService(const ImageGalleryService&) = delete;
    ImageGalleryService& operator=(const ImageGalleryService&) = delete;

    const CollectionReference& collection() const;
    CollectionReference privateCollection(const QString& accountId) const;

    // Every shared picture on each change (unreadable documents logged and left out); each
    // delivery also becomes the shared cache and its stem index.
    Stream<QList<ImageGalleryPicture>> stream() const;
    // The same for the family's own gallery, cached under the account id.
    Stream<QList<ImageGalleryPicture>> streamForAccount(const QString& accountId) const;

    // A new document in the given collection, else in the shared one.
    [[nodiscard]] QCoro::Task<Outcome<void>> add(const ImageGalleryPicture& picture,
        const std::optional<CollectionReference>& customCollection = std::nullopt);
    // Writes the picture into the existing shared document of its id; fails for a picture
    // without an id or a missing document.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const ImageGalleryPicture& picture);
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(
        const QString& id, const std::optional<CollectionReference>& customCollection = std::nullopt);

    // The shared picture sharing the most stems with the given ones (ascending, as
    // StemmerService gives them); among equals the later-chosen one, else the one reached
    // first. None for no stems, no match or a failed read. Concurrent calls share one read.
    [[nodiscard]] QCoro::Task<std::optional<ImageGalleryPicture>> findBestMatch(QStringList stems);

    // The pictures cached for the shared gallery (no account id) or a family's, if any.
    std::optional<QList<ImageGalleryPicture>> cachedPictures(
        const std::optional<QString>& accountId = {}) const;

private:
    struct State;

    static Stream<QList<ImageGalleryPicture>> cachingStream(const std::shared_ptr<State>& state,
        const QString& trackerName, const Query& query, const std::optional<QString>& accountId);
    static QCoro::Task<Outcome<void>> clearingCaches(
        std::shared_ptr<State> state, QCoro::Task<Outcome<void>> write, QString methodName);
    static QCoro::Task<bool> loadShared(std::shared_ptr<State> state);
    static QCoro::Task<void> ensureSharedLoaded(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};

} // namespace zentavo
