#pragma once

#include "cloud/document_store.h"
#include "foundation/timer_handle.h"

#include <QHash>
#include <QList>

#include <map>
#include <memory>
#include <optional>

class QObject;

namespace zentavo {

// One open listener: its target, its principal and the state last computed and last
// delivered.
struct StoreListener {
    quint64 id = 0;
    quint64 handleId = 0;
    Principal principal;
    bool isQuery = false;
    // The results hold, for each document, its id and a digest of its data in place of the
    // data (DigestedResult), in id order; deliveries carry no documents.
    bool digestsOnly = false;
    QString collectionPath;
    QString documentId;
    QuerySpec query;
    ListenerCallbacks callbacks;

    DocumentSnapshot currentDocument;
    QList<DocumentSnapshot> currentDocuments;
    bool hasDelivered = false;
    DocumentSnapshot deliveredDocument;
    QList<DocumentSnapshot> deliveredDocuments;
    std::optional<Error> error;
    bool scheduled = false;
    // Added without a state yet (an engine waiting for its server): the first state set is
    // delivered whatever it is.
    bool waiting = false;
    TimerHandle delay;

    QString targetPath() const
    {
        return isQuery ? collectionPath : collectionPath + QLatin1Char('/') + documentId;
    }
};

// The open listeners of an engine and their deliveries: each change of a listener's state
// schedules one delivery on the event loop (after the fault injector's delay, if any); the
// delivery sends the state of that moment unless it equals what was last delivered, so
// commits between deliveries merge and an older state never follows a newer one.
class ListenerRegistry {
public:
    using FromCache = std::function<bool()>;

    ListenerRegistry(QObject* context, FaultInjector& faults, FromCache fromCache);

    quint64 add(std::shared_ptr<StoreListener> listener);
    // Adds a listener whose first state comes later; nothing is delivered until it is set.
    quint64 addWaiting(std::shared_ptr<StoreListener> listener);
    void remove(quint64 id);

    QList<std::shared_ptr<StoreListener>> forDocument(const QString& collectionPath, const QString& id) const;
    QList<std::shared_ptr<StoreListener>> forCollection(const QString& collectionPath) const;
    QList<std::shared_ptr<StoreListener>> all() const;

    void setDocument(StoreListener& listener, const DocumentSnapshot& snapshot);
    void setDocuments(StoreListener& listener, QList<DocumentSnapshot> documents);
    // Ends the listener: its error callback runs once, on the event loop.
    void fail(StoreListener& listener, const Error& error);

private:
    // Files the listener under its target.
    void index(const StoreListener& listener);
    void schedule(StoreListener& listener);
    void deliver(quint64 id);

    QObject* context_;
    FaultInjector& faults_;
    FromCache fromCache_;
    quint64 lastId_ = 0;
    std::map<quint64, std::shared_ptr<StoreListener>> listeners_;
    QHash<QString, QList<quint64>> byTarget_;
    // How many document listeners each collection has: a change in a collection with none is
    // passed over without making its document's path.
    QHash<QString, int> documentListenersIn_;
};

} // namespace zentavo
