#include "services/image_gallery_service.h"

#include "cloud/account_path.h"
#include "cloud/document_database.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/firestore_provider.h"
#include "foundation/log_service.h"
#include "foundation/single_flight.h"
#include "services/added_document.h"
#include "services/service_writes.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace zentavo {

namespace {

const QString imageGalleryServiceClassName = QStringLiteral("ImageGalleryService");

// No key: the shared gallery; else the account id of a family's gallery.
using GalleryKey = std::optional<QString>;

struct Gallery {
    QList<ImageGalleryPicture> pictures;
    QHash<QString, QList<ImageGalleryPicture>> byStem;
};

Gallery indexed(QList<ImageGalleryPicture> pictures)
{
    Gallery gallery { std::move(pictures), {} };
    for (const ImageGalleryPicture& picture : std::as_const(gallery.pictures)) {
        for (const QString& stem : picture.stems())
            gallery.byStem[stem].append(picture);
    }
    return gallery;
}

QList<ImageGalleryPicture> readPictures(const QuerySnapshot& snapshot, LogService& log)
{
    QList<ImageGalleryPicture> pictures;
    const QList<DocumentSnapshot> documents = snapshot.documents();
    pictures.reserve(documents.size());
    for (const DocumentSnapshot& document : documents) {
        if (std::optional<ImageGalleryPicture> picture
            = ImageGalleryPicture::fromDocumentSnapshot(document.id(), document.data(), log))
            pictures.append(std::move(*picture));
    }
    return pictures;
}

// Whole milliseconds, rounded down; no time counts as 0.
qint64 usedAtMs(const ImageGalleryPicture& picture)
{
    if (!picture.lastUsedAt())
        return 0;
    return picture.lastUsedAt()->seconds() * 1000 + picture.lastUsedAt()->nanoseconds() / 1'000'000;
}

} // namespace

struct ImageGalleryService::State {
    LogService& log;
    CollectionReference shared;
    std::map<GalleryKey, Gallery> galleries {};
    SingleFlight<bool> sharedLoad {};

    void store(const GalleryKey& key, QList<ImageGalleryPicture> pictures)
    {
        galleries.insert_or_assign(key, indexed(std::move(pictures)));
    }
};

const QString ImageGalleryService::collectionName = QStringLiteral("image_gallery");

ImageGalleryService::ImageGalleryService(FirestoreProvider& provider, LogService& log)
    : state_(std::make_shared<State>(log, CollectionReference(provider.firestore(), collectionName)))
{
}

ImageGalleryService::~ImageGalleryService() = default;

const CollectionReference& ImageGalleryService::collection() const
{
    return state_->shared;
}

CollectionReference ImageGalleryService::privateCollection(const QString& accountId) const
{
    return CollectionReference(
        state_->shared.database(), account_path::collection(accountId, collectionName));
}

Stream<QList<ImageGalleryPicture>> ImageGalleryService::stream() const
{
    return cachingStream(
        state_, imageGalleryServiceClassName + QStringLiteral(".stream"), state_->shared, std::nullopt);
}

Stream<QList<ImageGalleryPicture>> ImageGalleryService::streamForAccount(const QString& accountId) const
{
    return cachingStream(state_, imageGalleryServiceClassName + QStringLiteral(".streamForAccount"),
        privateCollection(accountId), accountId);
}

Stream<QList<ImageGalleryPicture>> ImageGalleryService::cachingStream(const std::shared_ptr<State>& state,
    const QString& trackerName, const Query& query, const GalleryKey& key)
{
    const Stream<QuerySnapshot> tracked = FirestoreListenerTracker::track(trackerName, query);
    using Pictures = Stream<QList<ImageGalleryPicture>>;
    return Pictures([tracked, state, key](Pictures::Listener listener) {
        return tracked.listen(
            [listener, state, key](const QuerySnapshot& snapshot) {
                QList<ImageGalleryPicture> pictures = readPictures(snapshot, state->log);
                state->store(key, pictures);
                listener.data(pictures);
            },
            [listener](const Error& error) { listener.error(error); }, [listener] { listener.done(); });
    });
}

// Writes empty every cache once they succeed; a failure is logged and leaves them.
QCoro::Task<Outcome<void>> ImageGalleryService::clearingCaches(
    std::shared_ptr<State> state, QCoro::Task<Outcome<void>> write, QString methodName)
{
    QCoro::Task<Outcome<void>> logged
        = ServiceWrites::logged(std::move(write), state->log, imageGalleryServiceClassName, methodName);
    const Outcome<void> outcome = co_await std::move(logged);
    if (outcome)
        state->galleries.clear();
    co_return outcome;
}

QCoro::Task<bool> ImageGalleryService::loadShared(std::shared_ptr<State> state)
{
    QCoro::Task<Outcome<QuerySnapshot>> reading = FirestoreListenerTracker::trackFuture(
        imageGalleryServiceClassName + QStringLiteral("._loadImagesForCollection"), state->shared.get());
    const Outcome<QuerySnapshot> read = co_await std::move(reading);
    if (!read) {
        state->log.error(read.error().message(),
            DocumentMap { { QStringLiteral("methodName"), QStringLiteral("_loadImagesForCollection") },
                { QStringLiteral("className"), imageGalleryServiceClassName },
                { QStringLiteral("accountId"), DocumentValue() } });
        co_return false;
    }
    const QuerySnapshot snapshot = read.value();
    state->store(std::nullopt, readPictures(snapshot, state->log));
    co_return true;
}

// Reads the shared gallery unless it is cached; a read in flight is joined, not repeated.
QCoro::Task<void> ImageGalleryService::ensureSharedLoaded(std::shared_ptr<State> state)
{
    if (!state->sharedLoad.isPending() && state->galleries.contains(std::nullopt))
        co_return;
    const auto load = [state] { return loadShared(state); };
    QCoro::Task<bool> loading = state->sharedLoad.run(load);
    // A failed read is logged by the load and leaves the cache absent.
    (void)co_await std::move(loading);
}

QCoro::Task<Outcome<void>> ImageGalleryService::add(
    const ImageGalleryPicture& picture, const std::optional<CollectionReference>& customCollection)
{
    const CollectionReference& target = customCollection ? *customCollection : state_->shared;
    return clearingCaches(
        state_, AddedDocument::outcome(target.add(picture.forRequest())), QStringLiteral("add"));
}

QCoro::Task<Outcome<void>> ImageGalleryService::update(const ImageGalleryPicture& picture)
{
    if (!picture.id() || picture.id()->isEmpty()) {
        const Error refused(
            QStringLiteral("invalid-argument"), QStringLiteral("A picture without an id cannot be updated"));
        state_->log.error(refused.message(),
            ServiceWrites::logInfo(imageGalleryServiceClassName, QStringLiteral("update")));
        return ServiceWrites::ready(refused);
    }
    return clearingCaches(
        state_, state_->shared.doc(*picture.id()).update(picture.forRequest()), QStringLiteral("update"));
}

QCoro::Task<Outcome<void>> ImageGalleryService::remove(
    const QString& id, const std::optional<CollectionReference>& customCollection)
{
    const CollectionReference& target = customCollection ? *customCollection : state_->shared;
    return clearingCaches(state_, target.doc(id).remove(), QStringLiteral("delete"));
}

QCoro::Task<std::optional<ImageGalleryPicture>> ImageGalleryService::findBestMatch(QStringList stems)
{
    if (stems.isEmpty())
        co_return std::nullopt;
    // The service may go while the read is in flight; the state stays with this call.
    const std::shared_ptr<State> state = state_;
    QCoro::Task<void> loading = ensureSharedLoaded(state);
    co_await std::move(loading);
    const auto shared = state->galleries.find(std::nullopt);
    if (shared == state->galleries.end())
        co_return std::nullopt;

    QList<ImageGalleryPicture> candidates;
    QSet<QString> reached;
    for (const QString& stem : std::as_const(stems)) {
        const auto pictures = shared->second.byStem.constFind(stem);
        if (pictures == shared->second.byStem.cend())
            continue;
        for (const ImageGalleryPicture& picture : *pictures) {
            if (!reached.contains(picture.url())) {
                reached.insert(picture.url());
                candidates.append(picture);
            }
        }
    }

    const QSet<QString> query(stems.cbegin(), stems.cend());
    std::optional<ImageGalleryPicture> best;
    qsizetype bestScore = 0;
    for (const ImageGalleryPicture& candidate : std::as_const(candidates)) {
        const qsizetype score = std::count_if(candidate.stems().cbegin(), candidate.stems().cend(),
            [&query](const QString& stem) { return query.contains(stem); });
        if (score == 0 || score < bestScore)
            continue;
        if (score > bestScore || (candidate.lastUsedAt() && usedAtMs(candidate) > usedAtMs(*best))) {
            best = candidate;
            bestScore = score;
        }
    }
    co_return best;
}

std::optional<QList<ImageGalleryPicture>> ImageGalleryService::cachedPictures(
    const std::optional<QString>& accountId) const
{
    const auto gallery = state_->galleries.find(accountId);
    if (gallery == state_->galleries.end())
        return std::nullopt;
    return gallery->second.pictures;
}

} // namespace zentavo
