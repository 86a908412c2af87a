/*
 * Keeps the results of live document and query listeners in step with the store. Starting a
 * listener reads its first result, or takes an injected fault in its place, and the registry
 * receives the listener with that result or error. Later changes come in through notify(), which
 * first reads again the listeners whose access may have shifted and then works each change into
 * the cached results, running a query again only where the cache cannot give the answer. Access is
 * checked before a changed result is handed to the registry, and a refusal fails the listener.
 * Refreshes and changes pass over a listener that holds an error.
 */
#include "cloud/store_listener_hub.h"

#include "cloud/access_rules.h"
#include "cloud/store_error.h"
#include "cloud/store_tables.h"
#include "cloud/value_codec.h"

#include <QCryptographicHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace zentavo {

namespace {

// What a listener that keeps no documents holds of one: its id and a digest of its stored
// form, which tells apart whatever DocumentSnapshot's equality does (kinds, key order).
DocumentSnapshot digestOf(const DocumentSnapshot& document)
{
    static const QString key = QStringLiteral("sha1");
    const QByteArray digest
        = QCryptographicHash::hash(ValueCodec::encodeDocument(document.data()), QCryptographicHash::Sha1);
    // Path, id and existence stay real, so a digest can still be found and sorted by id. The
    // fields are gone, so neither the query's order nor a rule on the old data can be worked out
    // from it.
    return DocumentSnapshot(document.collectionPath(), document.id(), document.exists(),
        DocumentMap { { key, DocumentValue::fromBytes(digest) } });
}

bool byId(const DocumentSnapshot& a, const DocumentSnapshot& b)
{
    return a.id() < b.id();
}

// Kept in id order, so that two results hold the same documents exactly when their lists
// are equal (a query's own order follows from the documents).
QList<DocumentSnapshot> digestsOf(const QList<DocumentSnapshot>& documents)
{
    QList<DocumentSnapshot> digests;
    digests.reserve(documents.size());
    for (const DocumentSnapshot& document : documents) {
        digests.append(digestOf(document));
    }
    std::sort(digests.begin(), digests.end(), byId);
    return digests;
}

} // namespace

// The function given to the registry holds a reference to the store and asks for the network state
// at each call, so the store must outlive the registry.
StoreListenerHub::StoreListenerHub(DocumentStore& store, AccessRules& rules)
    : store_(store)
    , rules_(rules)
    , registry_(&store, store.faults(), [&store]() { return !store.networkEnabled(); })
{
}

// A failed first read does not stop the registration: the error is put on the listener, and the
// caller gets an id either way.
quint64 StoreListenerHub::listenDocument(quint64 handleId, const Principal& principal,
    const QString& collectionPath, const QString& id, ListenerCallbacks callbacks)
{
    auto listener = std::make_shared<StoreListener>();
    listener->handleId = handleId;
    listener->principal = principal;
    listener->collectionPath = collectionPath;
    listener->documentId = id;
    listener->callbacks = std::move(callbacks);
    // The path and id are set above because targetPath() is asked here. With a fault the store is
    // not read at all.
    if (std::optional<FaultInjector::Fault> fault
        = store_.faults().take(FaultInjector::Operation::Listen, listener->targetPath())) {
        listener->error = fault->error;
    } else {
        Outcome<DocumentSnapshot> snapshot = store_.getDocument(principal, collectionPath, id);
        if (snapshot.ok()) {
            listener->currentDocument = snapshot.takeValue();
        } else {
            listener->error = snapshot.error();
        }
    }
    return registry_.add(std::move(listener));
}

quint64 StoreListenerHub::listenQuery(
    quint64 handleId, const Principal& principal, const QuerySpec& query, ListenerCallbacks callbacks)
{
    auto listener = std::make_shared<StoreListener>();
    listener->handleId = handleId;
    listener->principal = principal;
    listener->isQuery = true;
    listener->collectionPath = query.collectionPath();
    listener->query = query;
    // A limited result that is full needs its last document to place a change.
    listener->digestsOnly = callbacks.changesOnly && !query.limit().has_value();
    // Moved only now, since changesOnly is read from the callbacks just above.
    listener->callbacks = std::move(callbacks);
    if (std::optional<FaultInjector::Fault> fault
        = store_.faults().take(FaultInjector::Operation::Listen, listener->targetPath())) {
        listener->error = fault->error;
    } else {
        Outcome<QuerySnapshot> snapshot = store_.runQuery(principal, query);
        if (snapshot.ok()) {
            // Digests are held in id order, full documents in the order the query returned them.
            // applyChange() and applyChangeToDigests() each rely on their own order when they
            // insert.
            listener->currentDocuments = listener->digestsOnly ? digestsOf(snapshot.value().documents())
                                                               : snapshot.value().documents();
        } else {
            listener->error = snapshot.error();
        }
    }
    return registry_.add(std::move(listener));
}

void StoreListenerHub::remove(quint64 listenerId)
{
    registry_.remove(listenerId);
}

void StoreListenerHub::principalChanged(quint64 handleId, const Principal& principal)
{
    for (const std::shared_ptr<StoreListener>& listener : registry_.all()) {
        if (listener->handleId == handleId && !listener->error) {
            // Set before the refresh, which reads the store as the listener's principal. If the
            // new principal may not read the target, the refresh fails the listener.
            listener->principal = principal;
            refreshListener(*listener);
        }
    }
}

void StoreListenerHub::raiseError(const QString& pathPrefix, const Error& error)
{
    for (const std::shared_ptr<StoreListener>& listener : registry_.all()) {
        // A plain text comparison: "a/b" also reaches "a/bc", and an empty prefix reaches every
        // listener.
        if (listener->targetPath().startsWith(pathPrefix)) {
            registry_.fail(*listener, error);
        }
    }
}

// Encodes the held documents anew at each call, so the cost grows with the results. The sum is of
// encoded sizes, not of the memory in use; for a listener with digests it counts the digests.
qsizetype StoreListenerHub::resultBytes() const
{
    qsizetype bytes = 0;
    for (const std::shared_ptr<StoreListener>& listener : registry_.all()) {
        for (const DocumentSnapshot& document : listener->currentDocuments) {
            bytes += ValueCodec::encodeDocument(document.data()).size();
        }
        bytes += ValueCodec::encodeDocument(listener->currentDocument.data()).size();
    }
    return bytes;
}

// Reads the listener's whole result from the store again under its present principal. The store's
// answer settles access here, so the rules are not asked separately; a failed read fails the
// listener.
void StoreListenerHub::refreshListener(StoreListener& listener)
{
    if (listener.error) {
        return;
    }
    if (listener.isQuery) {
        Outcome<QuerySnapshot> snapshot = store_.runQuery(listener.principal, listener.query);
        if (snapshot.ok()) {
            registry_.setDocuments(listener,
                listener.digestsOnly ? digestsOf(snapshot.value().documents())
                                     : snapshot.value().documents());
        } else {
            registry_.fail(listener, snapshot.error());
        }
        return;
    }
    Outcome<DocumentSnapshot> snapshot
        = store_.getDocument(listener.principal, listener.collectionPath, listener.documentId);
    if (snapshot.ok()) {
        registry_.setDocument(listener, snapshot.value());
    } else {
        registry_.fail(listener, snapshot.error());
    }
}

void StoreListenerHub::refreshAll()
{
    for (const std::shared_ptr<StoreListener>& listener : registry_.all()) {
        refreshListener(*listener);
    }
}

// Works one change of the listener's collection into its cached query result. Whether the document
// was in the result (present) and belongs there now (matches) decides between adding, moving,
// replacing and removing it.
void StoreListenerHub::applyChange(
    StoreListener& listener, const StoreChange& change, const DocumentSnapshot& snapshot)
{
    if (listener.error) {
        return;
    }
    const QuerySpec& query = listener.query;
    qsizetype present = -1;
    // Comparing ids is enough, as notify() passes only listeners on the change's own collection.
    for (qsizetype i = 0; i < listener.currentDocuments.size(); ++i) {
        if (listener.currentDocuments.at(i).id() == change.id) {
            present = i;
            break;
        }
    }
    // A deletion carries no data and so never matches; the test also guards the dereference after
    // it.
    const bool matches = change.data.has_value() && query.matches(change.id, *change.data);
    if (present < 0 && !matches) {
        return;
    }
    if (listener.digestsOnly) {
        applyChangeToDigests(listener, change, snapshot, present, matches);
        return;
    }
    // A limited result that is full knows nothing of the documents after its last one: a
    // change that could let one of them in is answered by running the query again. Any other
    // change is applied to the result as it stands, as for a query without a limit.
    const bool full = query.limit().has_value() && listener.currentDocuments.size() >= *query.limit();
    // With a limit of 0 an empty result already counts as full, and last() below needs a list that
    // is not empty.
    if (full && listener.currentDocuments.isEmpty()) {
        return; // a limit of nothing
    }
    if (full) {
        // The document was in the result, as the case of neither present nor matching has returned
        // above.
        if (!matches) {
            refreshListener(listener); // a document leaving lets the next one in
            return;
        }
        const DocumentSnapshot& last = listener.currentDocuments.last();
        // A positive side means that the changed document sorts after the last one. Take limit 3
        // and ascending keys 10, 20, 30: a new 40 stays out; 10 becoming 40 needs the query, since
        // an unseen 35 may now belong; a new 15 goes in below and pushes 30 out.
        const int side = query.compareOrderKeys(
            query.orderKeys(change.id, *change.data), query.orderKeys(last.id(), last.data()));
        if (side > 0 || (side == 0 && present < 0)) {
            if (present >= 0) {
                refreshListener(listener); // a document moving past the last one
            }
            return; // a document after the last one stays out
        }
    }
    // Worked on as a copy, so the listener keeps its old result if a check below refuses the
    // change.
    QList<DocumentSnapshot> documents = listener.currentDocuments;
    if (present >= 0) {
        if (!matches) {
            // Even a document leaving the result tells something: only a listener that may
            // still read it hears of it.
            rules_.clearMemo();
            // A reference into the list, so the checks and the error path must be done with it
            // before removeAt() below. The rule gets the old data because a deletion brings none.
            const DocumentSnapshot& old = documents.at(present);
            if (!rules_.canQuery(listener.principal, change.collectionPath)
                || !rules_.canRead(listener.principal, change.collectionPath, change.id, &old.data())) {
                registry_.fail(listener, StoreError::permissionDenied(old.path()));
                return;
            }
        }
        // A document that still matches is taken out too: it may have a new place in the order,
        // and its old keys must not disturb the search below.
        documents.removeAt(present);
    }
    if (matches) {
        rules_.clearMemo();
        if (!rules_.canRead(listener.principal, change.collectionPath, change.id, &*change.data)) {
            registry_.fail(
                listener, StoreError::permissionDenied(change.collectionPath + QLatin1Char('/') + change.id));
            return;
        }
        const QList<QByteArray> keys = query.orderKeys(change.id, *change.data);
        // Finds the first place after the documents whose keys are equal or smaller, which needs
        // the list in query order. With keys 10, 20, 20, 30 and a new 20, the middle is 2, then 3,
        // and the document goes in at 3.
        qsizetype low = 0;
        qsizetype high = documents.size();
        while (low < high) {
            const qsizetype middle = (low + high) / 2;
            const DocumentSnapshot& other = documents.at(middle);
            if (query.compareOrderKeys(query.orderKeys(other.id(), other.data()), keys) <= 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        documents.insert(low, snapshot);
        // One insertion can exceed the limit by one at most, so dropping a single document is
        // enough.
        if (query.limit().has_value() && documents.size() > *query.limit()) {
            documents.removeLast();
        }
    }
    registry_.setDocuments(listener, std::move(documents));
}

void StoreListenerHub::applyChangeToDigests(StoreListener& listener, const StoreChange& change,
    const DocumentSnapshot& snapshot, qsizetype present, bool matches)
{
    // The access checks of applyChange, with what the listener still has: a document leaving
    // the result is checked against what it became, its old data being gone.
    rules_.clearMemo();
    // Leaving the result also needs the right to query the collection, as in applyChange(). A
    // document that enters or stays needs only the read check below.
    if (present >= 0 && !matches && !rules_.canQuery(listener.principal, change.collectionPath)) {
        registry_.fail(listener, StoreError::permissionDenied(snapshot.path()));
        return;
    }
    // After a deletion the rule is given a null pointer in place of data.
    if (!rules_.canRead(listener.principal, change.collectionPath, change.id,
            change.data.has_value() ? &*change.data : nullptr)) {
        registry_.fail(listener, StoreError::permissionDenied(snapshot.path()));
        return;
    }
    QList<DocumentSnapshot> documents = listener.currentDocuments;
    if (present >= 0) {
        documents.removeAt(present);
    }
    if (matches) {
        DocumentSnapshot digest = digestOf(snapshot);
        // The list is in id order, so the new digest goes before the first id that is not smaller:
        // "b" lands at index 1 between "a" and "c". The old digest is already out, so the id is
        // not held twice.
        documents.insert(
            std::lower_bound(documents.begin(), documents.end(), digest, byId), std::move(digest));
    }
    registry_.setDocuments(listener, std::move(documents));
}

// Gathers the users and devices from the whole batch first, so a dependent listener is read again
// once, however many of the changes concern it.
void StoreListenerHub::recheckDependents(const QList<StoreChange>& changes)
{
    QSet<QString> users;
    QStringList devicePrefixes;
    for (const StoreChange& change : changes) {
        if (change.collectionPath == AccessRules::usersCollection()) {
            users.insert(change.id);
        } else if (change.collectionPath == AccessRules::devicesCollection()) {
            // The closing slash keeps device "d1" from also matching the collections below "d10".
            devicePrefixes.append(change.collectionPath + QLatin1Char('/') + change.id + QLatin1Char('/'));
        }
    }
    if (users.isEmpty() && devicePrefixes.isEmpty()) {
        return;
    }
    for (const std::shared_ptr<StoreListener>& listener : registry_.all()) {
        if (listener->error) {
            continue;
        }
        // The uid is looked up only for a principal that is a user.
        const bool member = listener->principal.isUser() && users.contains(listener->principal.uid());
        const bool belowDevice = std::any_of(devicePrefixes.cbegin(), devicePrefixes.cend(),
            [&listener](const QString& prefix) { return listener->collectionPath.startsWith(prefix); });
        if (member || belowDevice) {
            refreshListener(*listener);
        }
    }
}

void StoreListenerHub::notify(const QList<StoreChange>& changes)
{
    // A user's memberships (or a device's family) decide what other documents their listeners
    // may read: those listeners are checked again before any change reaches them.
    recheckDependents(changes);
    for (const StoreChange& change : changes) {
        const QList<std::shared_ptr<StoreListener>> onDocument
            = registry_.forDocument(change.collectionPath, change.id);
        const QList<std::shared_ptr<StoreListener>> onCollection
            = registry_.forCollection(change.collectionPath);
        if (onDocument.isEmpty() && onCollection.isEmpty()) {
            continue;
        }
        // One snapshot per change, shared by every listener's result.
        const bool exists
            = change.data.has_value() && !StoreTables::isExpiredHandOff(change.collectionPath, *change.data);
        // A document that counts as absent gets an empty map, so the data of an expired one does
        // not reach document listeners.
        const DocumentSnapshot snapshot(
            change.collectionPath, change.id, exists, exists ? *change.data : DocumentMap());
        for (const std::shared_ptr<StoreListener>& listener : onDocument) {
            if (listener->error) {
                continue;
            }
            // Asked anew for each listener, as their principals may differ. A refusal fails that
            // listener alone, and the loop goes on with the next.
            rules_.clearMemo();
            if (!rules_.canRead(listener->principal, change.collectionPath, change.id,
                    exists ? &snapshot.data() : nullptr)) {
                registry_.fail(*listener, StoreError::permissionDenied(snapshot.path()));
                continue;
            }
            registry_.setDocument(*listener, snapshot);
        }
        for (const std::shared_ptr<StoreListener>& listener : onCollection) {
            // Listeners with an error are not filtered out here, because applyChange() returns at
            // once for them.
            applyChange(*listener, change, snapshot);
        }
    }
}

} // namespace zentavo
