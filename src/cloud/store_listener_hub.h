#pragma once

#include "cloud/document_store.h"
#include "cloud/listener_registry.h"
#include "cloud/store_change.h"

#include <QList>
#include <QString>

namespace zentavo {

class AccessRules;

// The store's open listeners and what reaches them: a listener's first result, committed
// changes (of this process or another) applied to the results they touch, the listeners
// whose access a change decides checked again first, and re-runs under a new principal.
// Deliveries go through the registry.
class StoreListenerHub {
public:
    // Reads go through the store, with its access checks and fault injector.
    StoreListenerHub(DocumentStore& store, AccessRules& rules);

    quint64 listenDocument(quint64 handleId, const Principal& principal, const QString& collectionPath,
        const QString& id, ListenerCallbacks callbacks);
    quint64 listenQuery(
        quint64 handleId, const Principal& principal, const QuerySpec& query, ListenerCallbacks callbacks);
    void remove(quint64 listenerId);
    void principalChanged(quint64 handleId, const Principal& principal);
    void raiseError(const QString& pathPrefix, const Error& error);
    // The stored size of what the open listeners hold of their results' documents.
    qsizetype resultBytes() const;

    void notify(const QList<StoreChange>& changes);
    // Runs every listener again (when what changed is not known).
    void refreshAll();
    // Re-runs, under their principal, the listeners whose access the changed documents decide:
    // those of a user whose document changed and those below a changed device. A listener
    // that may no longer read ends with permission-denied. (notify() does it first; a store
    // whose access documents lie in another database calls it with that database's changes.)
    void recheckDependents(const QList<StoreChange>& changes);

private:
    void refreshListener(StoreListener& listener);
    void applyChange(StoreListener& listener, const StoreChange& change, const DocumentSnapshot& snapshot);
    // applyChange for a listener that keeps digests of its documents (StoreListener::digestsOnly).
    void applyChangeToDigests(StoreListener& listener, const StoreChange& change,
        const DocumentSnapshot& snapshot, qsizetype present, bool matches);

    DocumentStore& store_;
    AccessRules& rules_;
    ListenerRegistry registry_;
};

} // namespace zentavo
