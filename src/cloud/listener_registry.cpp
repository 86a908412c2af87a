#include "cloud/listener_registry.h"

#include "foundation/clock_source.h"
#include "foundation/uncaught_error_registry.h"

#include <QMetaObject>
#include <QObject>

namespace zentavo {

namespace {

bool identicalDocuments(const QList<DocumentSnapshot>& a, const QList<DocumentSnapshot>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!(a.at(i) == b.at(i))) {
            return false;
        }
    }
    return true;
}

} // namespace

ListenerRegistry::ListenerRegistry(QObject* context, FaultInjector& faults, FromCache fromCache)
    : context_(context)
    , faults_(faults)
    , fromCache_(std::move(fromCache))
{
}

void ListenerRegistry::index(const StoreListener& listener)
{
    byTarget_[listener.targetPath()].append(listener.id);
    if (!listener.isQuery) {
        ++documentListenersIn_[listener.collectionPath];
    }
}

quint64 ListenerRegistry::add(std::shared_ptr<StoreListener> listener)
{
    listener->id = ++lastId_;
    index(*listener);
    const quint64 id = listener->id;
    listeners_.emplace(id, std::move(listener));
    schedule(*listeners_.at(id));
    return id;
}

quint64 ListenerRegistry::addWaiting(std::shared_ptr<StoreListener> listener)
{
    listener->id = ++lastId_;
    listener->waiting = true;
    index(*listener);
    const quint64 id = listener->id;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void ListenerRegistry::remove(quint64 id)
{
    const auto it = listeners_.find(id);
    if (it == listeners_.end()) {
        return;
    }
    const StoreListener& listener = *it->second;
    const QString target = listener.targetPath();
    QList<quint64>& ids = byTarget_[target];
    ids.removeAll(id);
    if (ids.isEmpty()) {
        byTarget_.remove(target);
    }
    if (!listener.isQuery && --documentListenersIn_[listener.collectionPath] == 0) {
        documentListenersIn_.remove(listener.collectionPath);
    }
    it->second->delay.cancel();
    listeners_.erase(it);
}

QList<std::shared_ptr<StoreListener>> ListenerRegistry::forDocument(
    const QString& collectionPath, const QString& id) const
{
    QList<std::shared_ptr<StoreListener>> result;
    if (!documentListenersIn_.contains(collectionPath)) {
        return result;
    }
    const auto it = byTarget_.constFind(collectionPath + QLatin1Char('/') + id);
    if (it != byTarget_.constEnd()) {
        for (const quint64 listenerId : *it) {
            const std::shared_ptr<StoreListener>& listener = listeners_.at(listenerId);
            if (!listener->isQuery) {
                result.append(listener);
            }
        }
    }
    return result;
}

QList<std::shared_ptr<StoreListener>> ListenerRegistry::forCollection(const QString& collectionPath) const
{
    QList<std::shared_ptr<StoreListener>> result;
    const auto it = byTarget_.constFind(collectionPath);
    if (it != byTarget_.constEnd()) {
        for (const quint64 listenerId : *it) {
            const std::shared_ptr<StoreListener>& listener = listeners_.at(listenerId);
            if (listener->isQuery) {
                result.append(listener);
            }
        }
    }
    return result;
}

QList<std::shared_ptr<StoreListener>> ListenerRegistry::all() const
{
    QList<std::shared_ptr<StoreListener>> result;
    for (const auto& [id, listener] : listeners_) {
        result.append(listener);
    }
    return result;
}

void ListenerRegistry::setDocument(StoreListener& listener, const DocumentSnapshot& snapshot)
{
    if (listener.error || (!listener.waiting && listener.currentDocument == snapshot)) {
        return;
    }
    listener.waiting = false;
    listener.currentDocument = snapshot;
    schedule(listener);
}

void ListenerRegistry::setDocuments(StoreListener& listener, QList<DocumentSnapshot> documents)
{
    if (listener.error || (!listener.waiting && identicalDocuments(listener.currentDocuments, documents))) {
        return;
    }
    listener.waiting = false;
    listener.currentDocuments = std::move(documents);
    schedule(listener);
}

void ListenerRegistry::fail(StoreListener& listener, const Error& error)
{
    if (listener.error) {
        return;
    }
    listener.error = error;
    schedule(listener);
}

void ListenerRegistry::schedule(StoreListener& listener)
{
    if (listener.scheduled) {
        return;
    }
    listener.scheduled = true;
    const quint64 id = listener.id;
    const qint64 delayMs = faults_.deliveryDelay();
    if (delayMs > 0) {
        listener.delay = ClockSource::singleShot(delayMs, context_, [this, id]() { deliver(id); });
    } else {
        QMetaObject::invokeMethod(
            context_, [this, id]() { deliver(id); }, Qt::QueuedConnection);
    }
}

void ListenerRegistry::deliver(quint64 id)
{
    const auto it = listeners_.find(id);
    if (it == listeners_.end()) {
        return; // removed: queued deliveries are dropped
    }
    // Held while the callback runs: the callback may remove this listener or others.
    const std::shared_ptr<StoreListener> listener = it->second;
    listener->scheduled = false;
    if (listener->error) {
        const Error error = *listener->error;
        const ListenerCallbacks callbacks = listener->callbacks;
        remove(id);
        if (callbacks.onError) {
            UncaughtErrorRegistry::guard(
                QStringLiteral("document store listener"), [&]() { callbacks.onError(error); });
        }
        return;
    }
    if (listener->isQuery) {
        if (listener->hasDelivered
            && identicalDocuments(listener->deliveredDocuments, listener->currentDocuments)) {
            return;
        }
        listener->hasDelivered = true;
        listener->deliveredDocuments = listener->currentDocuments;
        const QuerySnapshot snapshot(
            listener->digestsOnly ? QList<DocumentSnapshot>() : listener->currentDocuments, fromCache_());
        if (listener->callbacks.onQuery) {
            UncaughtErrorRegistry::guard(
                QStringLiteral("document store listener"), [&]() { listener->callbacks.onQuery(snapshot); });
        }
        return;
    }
    if (listener->hasDelivered && listener->deliveredDocument == listener->currentDocument) {
        return;
    }
    listener->hasDelivered = true;
    listener->deliveredDocument = listener->currentDocument;
    const DocumentSnapshot snapshot = listener->currentDocument;
    if (listener->callbacks.onDocument) {
        UncaughtErrorRegistry::guard(
            QStringLiteral("document store listener"), [&]() { listener->callbacks.onDocument(snapshot); });
    }
}

} // namespace zentavo
