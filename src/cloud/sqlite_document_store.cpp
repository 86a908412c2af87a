/*
 * Joins the parts of a document store kept in one SQLite file. Document and query reads flush the
 * commit queue first, so they see writes queued before them, and check the principal against
 * rules_. Direct and queued commits meet in commitGroup(), which has writer_ do the work and then
 * tells watch_ and listeners_ what was committed. The constructor only builds the parts; open()
 * also opens the connection and starts watch_, and hands out a store only when that succeeded.
 */
#include "cloud/sqlite_document_store.h"

#include "cloud/document_mutator.h"
#include "cloud/store_change_watch.h"
#include "cloud/store_commit_writer.h"
#include "cloud/store_connection.h"
#include "cloud/store_error.h"
#include "cloud/store_listener_hub.h"
#include "cloud/store_query_runner.h"
#include "cloud/store_tables.h"
#include "foundation/exception.h"

#include <QCoreApplication>

namespace zentavo {

namespace {

QString code(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

SqliteDocumentStore::SqliteDocumentStore(QString filePath)
    : connection_(std::make_unique<StoreConnection>(std::move(filePath)))
    , tables_(std::make_unique<StoreTables>(*connection_))
    , rules_([this](const QString& collectionPath, const QString& id) {
        // tables_ is used when a rule asks, not when the lambda is made, so it must live as long
        // as rules are evaluated.
        return tables_->lookup(collectionPath, id);
    })
{
    // Order matters here: writer_ takes a reference to *queries_ and watch_ one to *listeners_, so
    // those must exist first.
    queries_ = std::make_unique<StoreQueryRunner>(*connection_, *tables_);
    writer_ = std::make_unique<StoreCommitWriter>(*connection_, *tables_, *queries_, rules_);
    listeners_ = std::make_unique<StoreListenerHub>(*this, rules_);
    watch_ = std::make_unique<StoreChangeWatch>(*connection_, *tables_, *listeners_);
    queue_ = std::make_unique<CommitQueue>(
        this, [this](const QList<CommitQueue::Item>& items) { return commitGroup(items); });
    // Writes queued in the program's last turn still commit when it quits.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // With this as the context object, the connection ends with the store, and quitting later
        // does not reach a destroyed queue_.
        connect(application, &QCoreApplication::aboutToQuit, this, [this]() { queue_->flush(); });
    }
}

SqliteDocumentStore::~SqliteDocumentStore()
{
    // The reverse of the order of building, so no part outlives one it refers to. queue_ goes
    // first because its callback uses writer_, watch_ and listeners_.
    queue_.reset();
    watch_.reset();
    listeners_.reset();
    writer_.reset();
    queries_.reset();
    tables_.reset();
    connection_.reset();
}

Outcome<std::shared_ptr<SqliteDocumentStore>> SqliteDocumentStore::open(const QString& filePath)
{
    std::shared_ptr<SqliteDocumentStore> store(new SqliteDocumentStore(filePath));
    Outcome<void> ready = store->initialise();
    if (!ready.ok()) {
        // The shared pointer drops the store here, so the caller gets the error and no half-opened
        // store.
        return ready.error();
    }
    return store;
}

Outcome<void> SqliteDocumentStore::initialise()
{
    Outcome<qint64> opened = connection_->open();
    if (!opened.ok()) {
        return opened.error();
    }
    // watch_ starts from the number open() returned, so this can run only after the connection is
    // open.
    watch_->start(opened.value());
    return Outcome<void>::success();
}

const QString& SqliteDocumentStore::filePath() const
{
    return connection_->filePath();
}

qsizetype SqliteDocumentStore::listenerResultBytes() const
{
    return listeners_->resultBytes();
}

bool SqliteDocumentStore::integrityCheck()
{
    return connection_->integrityCheck();
}

qint64 SqliteDocumentStore::changeNumber() const
{
    return watch_->lastSeen();
}

bool SqliteDocumentStore::changedSince(qint64 number, const QString& collectionPath, const QString& id)
{
    // In doubt the answer is true. With lastSeen() at 10, number 12 gives true at once, 10 gives
    // false, and 7 makes the changes 8 to 10 be searched.
    const qint64 seen = watch_->lastSeen();
    if (number > seen) {
        return true;
    }
    if (number == seen) {
        return false;
    }
    try {
        {
            // The inner block ends the use of this statement before the next one is taken.
            SqliteStatement& oldest = connection_->statement("SELECT coalesce(min(seq), 0) FROM changes");
            StoreConnection::Use use(oldest);
            StoreConnection::check(oldest.step(), SQLITE_ROW);
            // For number 7 the log must still reach back to change 8. If its oldest row is 9,
            // change 8 is gone and may have been the one asked about; an oldest row of 8 is
            // enough.
            if (oldest.integer(0) > number + 1) {
                return true; // pruned past the number
            }
        }
        // An empty id asks about the collection as a whole, so the condition on id, and its fourth
        // parameter, drop out.
        SqliteStatement& select = id.isEmpty()
            ? connection_->statement(
                "SELECT 1 FROM changes WHERE seq > ?1 AND seq <= ?2 AND coll = ?3 LIMIT 1")
            : connection_->statement(
                "SELECT 1 FROM changes WHERE seq > ?1 AND seq <= ?2 AND coll = ?3 AND id = ?4 LIMIT 1");
        StoreConnection::Use use(select);
        // The upper bound keeps the answer in step with changeNumber(): rows that watch_ has not
        // seen yet do not count.
        select.bind(1, number).bind(2, seen).bindText(3, collectionPath);
        if (!id.isEmpty()) {
            select.bindText(4, id);
        }
        return select.step() == SQLITE_ROW;
    } catch (const StoreConnection::Failure&) {
        // A log that cannot be read proves nothing unchanged, so the document or collection counts
        // as changed.
        return true;
    }
}

void SqliteDocumentStore::checkForExternalChanges()
{
    watch_->checkForExternalChanges();
}

void SqliteDocumentStore::wake()
{
    watch_->wake();
}

void SqliteDocumentStore::fileNotice(const QString& path)
{
    watch_->fileNotice(path);
}

bool SqliteDocumentStore::rewatch()
{
    return watch_->rewatch();
}

void SqliteDocumentStore::purge(const QString& collectionPath, const QString& id)
{
    WriteOperation remove;
    remove.kind = WriteOperation::Kind::Delete;
    remove.collectionPath = collectionPath;
    remove.id = id;
    // Runs as the admin principal, not as the reader whose call met the expired document. It takes
    // the ordinary commit path, so a successful purge also reaches watch_ and listeners_.
    const Outcome<void> purged = commit(Principal::admin(), { remove });
    Q_UNUSED(purged); // a failed purge is retried at the next read; the document reads missing anyway
}

Outcome<DocumentSnapshot> SqliteDocumentStore::getDocument(
    const Principal& principal, const QString& collectionPath, const QString& id, qint64* version)
{
    queue_->flush(); // a read sees every write queued before it
    if (!DocumentMutator::isValidCollectionPath(collectionPath) || !DocumentMutator::isValidId(id)) {
        return StoreError::make(code(StoreErrorCode::invalidArgument),
            QStringLiteral("Invalid document path"), collectionPath + QLatin1Char('/') + id);
    }
    // Comes after the flush, so the check below does not rest on what rules_ remembered before
    // those writes.
    rules_.clearMemo();
    std::optional<StoreTables::StoredDocument> stored;
    try {
        stored = tables_->load(tables_->collectionId(collectionPath, false), id);
    } catch (const StoreConnection::Failure&) {
        return connection_->error(QStringLiteral("The document cannot be read"));
    } catch (const Exception&) {
        // The database answered but the content could not be turned into a document; the path goes
        // along to tell which one, and the code differs from that of a failed read.
        return StoreError::make(code(StoreErrorCode::dataLoss),
            QStringLiteral("The stored document is damaged"), collectionPath + QLatin1Char('/') + id);
    }
    // An expired document is treated as missing for the rest of this call, whether or not the
    // purge succeeded: the rule gets a null pointer, the version is 0 and the snapshot says it
    // does not exist.
    if (stored.has_value() && StoreTables::isExpiredHandOff(collectionPath, stored->data)) {
        purge(collectionPath, id);
        stored.reset();
    }
    // A missing document is checked too, with null for its data, so a principal the rules refuse
    // gets the denial and not the news that nothing is there.
    if (!rules_.canRead(principal, collectionPath, id, stored.has_value() ? &stored->data : nullptr)) {
        return StoreError::permissionDenied(collectionPath + QLatin1Char('/') + id);
    }
    // Optional for the caller. 0 stands for a missing document, and the error returns above leave
    // the variable untouched.
    if (version != nullptr) {
        *version = stored.has_value() ? stored->version : 0;
    }
    if (!stored.has_value()) {
        return DocumentSnapshot(collectionPath, id, false, DocumentMap());
    }
    return DocumentSnapshot(collectionPath, id, true, std::move(stored->data));
}

Outcome<void> SqliteDocumentStore::checkQueryAccess(
    const Principal& principal, const QuerySpec& query, const QList<DocumentSnapshot>& documents) const
{
    if (!rules_.canQuery(principal, query.collectionPath())) {
        return StoreError::permissionDenied(query.collectionPath());
    }
    // All or nothing: if one of fifty documents may not be read, the whole query is denied, naming
    // that document, and the other 49 are not returned.
    for (const DocumentSnapshot& document : documents) {
        if (!rules_.canRead(principal, query.collectionPath(), document.id(), &document.data())) {
            return StoreError::permissionDenied(document.path());
        }
    }
    return Outcome<void>::success();
}

Outcome<QuerySnapshot> SqliteDocumentStore::runQuery(const Principal& principal, const QuerySpec& query)
{
    queue_->flush(); // a read sees every write queued before it
    if (query.buildError().has_value()) {
        return *query.buildError();
    }
    if (!DocumentMutator::isValidCollectionPath(query.collectionPath())) {
        return StoreError::make(code(StoreErrorCode::invalidArgument),
            QStringLiteral("Invalid collection path"), query.collectionPath());
    }
    rules_.clearMemo();
    // Asked before the query runs, so a principal with no right to the collection causes no
    // database work. Rules that depend on a document's data can be applied only to the results,
    // further down.
    if (!rules_.canQuery(principal, query.collectionPath())) {
        return StoreError::permissionDenied(query.collectionPath());
    }
    Outcome<QList<DocumentSnapshot>> documents = queries_->run(query);
    if (!documents.ok()) {
        return documents.error();
    }
    const Outcome<void> allowed = checkQueryAccess(principal, query, documents.value());
    if (!allowed.ok()) {
        return allowed.error();
    }
    // The flag is true while the network is switched off; the documents come from the same local
    // query in both cases.
    return QuerySnapshot(documents.takeValue(), !networkEnabled_);
}

Outcome<void> SqliteDocumentStore::commit(const Principal& principal, const QList<WriteOperation>& writes,
    const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    queue_->flush(); // earlier writes first
    // A group of one, committed before this call returns. constFirst() relies on commitGroup()
    // giving an outcome for that one item.
    return commitGroup({ CommitQueue::Item { principal, writes, expected, queries } }).constFirst();
}

QCoro::Task<Outcome<void>> SqliteDocumentStore::queueCommit(const Principal& principal,
    const QList<WriteOperation>& writes, const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    // The item's last field is left at its default here, while the two methods below set it to
    // false.
    return queue_->enqueue(CommitQueue::Item { principal, writes, expected, queries });
}

QCoro::Task<Outcome<void>> SqliteDocumentStore::queueUnsyncedCommit(const Principal& principal,
    const QList<WriteOperation>& writes, const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    return queue_->enqueue(CommitQueue::Item { principal, writes, expected, queries, false });
}

QCoro::Task<Outcome<void>> SqliteDocumentStore::queueCopyCommit(
    const Principal& principal, const QList<WriteOperation>& writes)
{
    // Carries no read versions and no query reads, so the item names nothing read earlier for the
    // commit to be checked against.
    return queue_->enqueue(CommitQueue::Item { principal, writes, {}, {}, false });
}

QList<Outcome<void>> SqliteDocumentStore::commitGroup(const QList<CommitQueue::Item>& items)
{
    StoreCommitWriter::Result result = writer_->commitGroup(items);
    if (result.committed) {
        // watch_ learns the group's own sequence numbers before any listener runs, so code called
        // from a listener finds them already noted. When nothing was committed neither is told,
        // and the outcomes alone carry the result.
        watch_->noteOwnCommit(result.seqs);
        listeners_->notify(result.changes);
    }
    return std::move(result.outcomes);
}

quint64 SqliteDocumentStore::listenDocument(quint64 handleId, const Principal& principal,
    const QString& collectionPath, const QString& id, ListenerCallbacks callbacks)
{
    return listeners_->listenDocument(handleId, principal, collectionPath, id, std::move(callbacks));
}

quint64 SqliteDocumentStore::listenQuery(
    quint64 handleId, const Principal& principal, const QuerySpec& query, ListenerCallbacks callbacks)
{
    return listeners_->listenQuery(handleId, principal, query, std::move(callbacks));
}

void SqliteDocumentStore::removeListener(quint64 listenerId)
{
    listeners_->remove(listenerId);
}

void SqliteDocumentStore::principalChanged(quint64 handleId, const Principal& principal)
{
    // handleId is the one given to listenDocument() and listenQuery(), which ties a change of
    // principal to the listeners made under that handle.
    listeners_->principalChanged(handleId, principal);
}

void SqliteDocumentStore::raiseListenerError(const QString& pathPrefix, const Error& error)
{
    listeners_->raiseError(pathPrefix, error);
}

void SqliteDocumentStore::setNetworkEnabled(bool enabled)
{
    // Running listeners are not told here; the next runQuery() picks the value up for its
    // snapshot.
    networkEnabled_ = enabled;
}

} // namespace zentavo

#include "moc_sqlite_document_store.cpp"
