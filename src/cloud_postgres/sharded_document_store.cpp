/*
 * Presents one root database and several shard databases as a single document store. An operation
 * is first routed by the account its path belongs to, then handed to the one engine that holds it;
 * a query over the accounts collection goes to every shard and its results are merged. A commit
 * that touches the root and a shard, or that places a new family, is prepared on its databases,
 * decided by a row in the root database, and then finished. Before an engine is used, the commits
 * queued on the others are flushed, so operations keep the order they were asked in.
 */
#include "cloud_postgres/sharded_document_store.h"

#include "cloud/store_error.h"
#include "cloud_postgres/postgres_document_store.h"

#include <QCryptographicHash>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace zentavo {

namespace {

using Pg = PostgresConnection;

const QString& shardedAccountsCollection()
{
    static const QString accounts = QStringLiteral("accounts");
    return accounts;
}

Error shardedUnavailable(const QString& text, const QString& detail = {})
{
    return StoreError::make(QString::fromLatin1(StoreErrorCode::unavailable), text, detail);
}

// Wraps an outcome already known in a finished task, so that queueCommit can answer a refusal or a
// two-phase commit in the same type as an engine's own queue. The outcome is taken by value
// because the coroutine must own it.
QCoro::Task<Outcome<void>> shardedFinished(Outcome<void> outcome)
{
    co_return outcome;
}

// The names of the commits across databases that this engine prepares.
QString shardedPreparedPrefix()
{
    // Used both to build the names and to find them again at the next start: after a change of
    // this text, commits prepared under the former one would no longer be found by finishInDoubt.
    // It must keep to the characters a prepared name may hold.
    return QStringLiteral("zentavo-");
}

} // namespace

// A listener of a query asked of every shard: each shard's latest result, merged once every
// shard has given its first.
struct ShardedDocumentStore::MergedListener {
    // One place for each shard, in the order of shards_; a place is empty until that shard's first
    // snapshot.
    QList<std::optional<QuerySnapshot>> latest;
    // Set by the first error of any shard; whatever the other shards send afterwards is dropped.
    bool ended = false;
};

// Stands for the root in routes and in storeNamed, and is also the name its replication slot is
// derived from, so another text here would have the root read from another slot.
const QString& ShardedDocumentStore::rootName()
{
    static const QString root = QStringLiteral("root");
    return root;
}

// When a step of initialise fails, the half-built store is destroyed here and the caller gets the
// error alone; the destructor therefore has to work with no root and with some of the shards.
Outcome<std::shared_ptr<ShardedDocumentStore>> ShardedDocumentStore::open(
    const ShardMap& map, const QString& streamSlot)
{
    std::shared_ptr<ShardedDocumentStore> store(new ShardedDocumentStore());
    Outcome<void> ready = store->initialise(map, streamSlot);
    if (!ready.ok()) {
        return ready.error();
    }
    return store;
}

ShardedDocumentStore::~ShardedDocumentStore()
{
    // The inner engines hold callbacks that capture this store, so these are taken back while the
    // engines still exist and before this store's own members go.
    for (auto it = listeners_.cbegin(); it != listeners_.cend(); ++it) {
        for (const auto& [store, id] : it->inner) {
            store->removeListener(id);
        }
    }
    listeners_.clear();
    shards_.clear();
    root_.reset();
}

Outcome<void> ShardedDocumentStore::initialise(const ShardMap& map, const QString& streamSlot)
{
    map_ = map;
    // A connection of its own to the root database, for the placements and decisions. Its
    // transactions are thus separate from those the root's engine runs on its connection.
    placements_ = std::make_unique<PostgresConnection>();
    if (!placements_->open(map.root())
        || !placements_->control("CREATE TABLE IF NOT EXISTS family_shards ("
                                 " account text PRIMARY KEY, shard text NOT NULL,"
                                 " placed_at timestamptz NOT NULL DEFAULT now())")
        || !placements_->control("CREATE TABLE IF NOT EXISTS shard_decisions ("
                                 " name text PRIMARY KEY, decided_at timestamptz NOT NULL DEFAULT now())")) {
        return shardedUnavailable(
            QStringLiteral("The root database's records cannot be made"), placements_->lastError());
    }
    QStringList databases { map.root() };
    for (const ShardMap::Shard& shard : map.shards()) {
        databases.append(shard.database);
    }
    // Runs before any engine opens: a prepared transaction survives a restart and keeps its locks,
    // which could block the engines' commits. The decisions may be deleted only after every
    // database has been gone through, since one row can decide parts in two of them.
    for (const QString& database : std::as_const(databases)) {
        Outcome<void> done = finishInDoubt(database);
        if (!done.ok()) {
            return done.error();
        }
    }
    // Every part of the decided commits is finished now.
    (void)placements_->control("DELETE FROM shard_decisions");
    // Opens one engine with a replication slot of its own. For a streamSlot of "s" the slot is
    // "s_" followed by eight hexadecimal digits of the name's hash. The digits depend on the name
    // alone, so a restart finds the same slot and continues where it stood.
    const auto opened = [&streamSlot](const QString& name,
                            const QString& database) -> Outcome<std::shared_ptr<PostgresDocumentStore>> {
        // A slot name holds lower-case letters, digits and underscores only; a shard's name may not.
        const QString slot = streamSlot + u'_'
            + QString::fromLatin1(
                QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
        Outcome<std::shared_ptr<PostgresDocumentStore>> store = PostgresDocumentStore::open(database, slot);
        if (!store.ok()) {
            return shardedUnavailable(QStringLiteral("The database of shard %1 cannot be opened").arg(name),
                store.error().toString());
        }
        return store;
    };
    Outcome<std::shared_ptr<PostgresDocumentStore>> root = opened(rootName(), map.root());
    if (!root.ok()) {
        return root.error();
    }
    root_ = root.takeValue();
    for (const ShardMap::Shard& shard : map.shards()) {
        Outcome<std::shared_ptr<PostgresDocumentStore>> store = opened(shard.name, shard.database);
        if (!store.ok()) {
            return store.error();
        }
        // Appended in the map's order; the merged listeners use a shard's position in this list as
        // its index, so the list must not change once listeners exist.
        shards_.append(Shard { shard.name, store.takeValue() });
    }
    // The access rules of an engine may need a document that another database holds, such as a
    // user's, so the engines look documents up through this store's routing. It is installed once
    // all of them are open, because a lookup may lead to any of them.
    const auto lookup
        = [this](const QString& collectionPath, const QString& id) { return ruleLookup(collectionPath, id); };
    root_->setRuleLookup(lookup);
    for (const Shard& shard : std::as_const(shards_)) {
        shard.store->setRuleLookup(lookup);
    }
    // The users and devices the shards' listeners depend on are the root's: a change of
    // them has those listeners checked again at once, as in one database.
    root_->setChangesHeard([this](const QList<StoreChange>& changes) {
        for (const Shard& shard : std::as_const(shards_)) {
            shard.store->recheckDependents(changes);
        }
    });
    // The engines inside answer the store's own test plan (listens refused, deliveries held).
    root_->faults().follow(faults());
    for (const Shard& shard : std::as_const(shards_)) {
        shard.store->faults().follow(faults());
    }
    return Outcome<void>::success();
}

// Settles the commits that an earlier run left prepared in one database. A decision row means the
// commit held, so the part is committed; without a row no part can have been committed, because
// commitAcross finishes parts only after the decision, and the part is rolled back.
Outcome<void> ShardedDocumentStore::finishInDoubt(const QString& database)
{
    // A part's name is the commit's followed by "-r" (the root's part) or "-s" (the shard's):
    // prepared names are unique in a whole cluster, where two of the databases may live.
    PostgresConnection connection;
    if (!connection.open(database)) {
        return shardedUnavailable(
            QStringLiteral("A database of the shard map cannot be reached"), connection.lastError());
    }
    // A user's document commits with its family's in two phases (sign-up does it): without
    // prepared transactions the server starts, but no family could sign up.
    const Pg::Result allowed = connection.exec("SELECT current_setting('max_prepared_transactions')::bigint");
    if (!allowed.ok() || allowed.rows() != 1 || allowed.integer(0, 0) < 1) {
        return StoreError::make(QString::fromLatin1(StoreErrorCode::failedPrecondition),
            QStringLiteral("A database of the shard map allows no prepared transactions: set"
                           " max_prepared_transactions above 0 in its server's configuration"),
            allowed.ok() ? QString() : allowed.message());
    }
    // The view lists the prepared transactions of the whole cluster, but one can be finished only
    // from a connection to its own database, hence the filter on the current one.
    const Pg::Result names = connection.exec("SELECT gid FROM pg_prepared_xacts"
                                             " WHERE database = current_database() AND starts_with(gid, $1)",
        { Pg::text(shardedPreparedPrefix()) });
    if (!names.ok()) {
        return shardedUnavailable(QStringLiteral("The prepared commits cannot be listed"), names.message());
    }
    for (int row = 0; row < names.rows(); ++row) {
        const QString part = names.text(row, 0);
        // Cutting the two-character suffix gives the commit's name: "zentavo-X-r" and
        // "zentavo-X-s" both look up "zentavo-X", so the two parts get the same answer.
        const Pg::Result decided = placements_->exec(
            "SELECT 1 FROM shard_decisions WHERE name = $1", { Pg::text(part.chopped(2)) });
        if (!decided.ok()) {
            return shardedUnavailable(
                QStringLiteral("The record of the commits across shards cannot be read"), decided.message());
        }
        // The names are this engine's own (a-z, 0-9, -), never a person's text.
        const QByteArray statement = (decided.rows() == 1 ? QByteArrayLiteral("COMMIT PREPARED '")
                                                          : QByteArrayLiteral("ROLLBACK PREPARED '"))
            + part.toLatin1() + '\'';
        if (!connection.control(statement.constData())) {
            return shardedUnavailable(
                QStringLiteral("A commit a crash left prepared cannot be finished"), connection.lastError());
        }
    }
    return Outcome<void>::success();
}

// The pointer stays owned by this store. A name that is neither the root's nor a shard's gives
// null, which routeAccount reports as an error.
PostgresDocumentStore* ShardedDocumentStore::storeNamed(const QString& name) const
{
    if (name == rootName()) {
        return root_.get();
    }
    for (const Shard& shard : shards_) {
        if (shard.name == name) {
            return shard.store.get();
        }
    }
    return nullptr;
}

// Finds the engine for an account: the root for the empty account, otherwise the remembered
// placement, then the root database's record, and last the shard the map would choose. The last is
// marked as not placed, and reading it records nothing.
Outcome<ShardedDocumentStore::Route> ShardedDocumentStore::routeAccount(const QString& account)
{
    if (account.isEmpty()) {
        return Route { root_.get(), rootName(), false };
    }
    QString name = placed_.value(account);
    if (name.isEmpty()) {
        const Pg::Result found
            = placements_->exec("SELECT shard FROM family_shards WHERE account = $1", { Pg::text(account) });
        if (!found.ok()) {
            return shardedUnavailable(QStringLiteral("The family's shard cannot be read"), found.message());
        }
        if (found.rows() != 1) {
            // Not placed yet: it holds no document, and its first write goes there.
            const QString next = map_.shardForNewFamily(account);
            // Not remembered in placed_: another server may place the family at any time, so the
            // record is asked again until it has a row.
            return Route { storeNamed(next), next, false, false };
        }
        name = found.text(0, 0);
        placed_.insert(account, name);
    }
    // A record can name a shard that has since been taken out of the map. That is an error and not
    // a reason to choose another shard, where the family would seem to have no documents.
    PostgresDocumentStore* store = storeNamed(name);
    if (store == nullptr) {
        return shardedUnavailable(
            QStringLiteral("The family's shard %1 is not in the shard map").arg(name), account);
    }
    return Route { store, name, false };
}

Outcome<ShardedDocumentStore::Route> ShardedDocumentStore::routeDocument(
    const QString& collectionPath, const QString& id)
{
    return routeAccount(PostgresDocumentStore::accountOf(collectionPath, id));
}

// The documents of the accounts collection belong to the families they are named after, so they
// are spread over the shards. Such a route has no store: callers must look at everyShard before
// using the pointer.
Outcome<ShardedDocumentStore::Route> ShardedDocumentStore::routeQuery(const QString& collectionPath)
{
    if (collectionPath == shardedAccountsCollection()) {
        return Route { nullptr, QString(), true };
    }
    return routeAccount(PostgresDocumentStore::accountOf(collectionPath, QString()));
}

// For a family not yet placed this is the shard its first write would go to now, not a recorded
// placement.
Outcome<QString> ShardedDocumentStore::shardOf(const QString& collectionPath, const QString& id)
{
    Outcome<Route> route = routeDocument(collectionPath, id);
    if (!route.ok()) {
        return route.error();
    }
    return route.value().name;
}

// Sorts a commit's writes, expected versions and query reads by the database that holds them. The
// result has one or two parts: at most one for a shard, which comes first, and at most one for the
// root. Documents on two different shards are refused, before anything has been sent to be
// committed.
Outcome<QList<ShardedDocumentStore::Part>> ShardedDocumentStore::planCommit(
    const QList<WriteOperation>& writes, const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    std::optional<Part> root;
    std::optional<Part> family;
    QString familyPath;
    // The part of the database the route names, or why there is none.
    const auto partOf = [&](const Outcome<Route>& route, const QString& path) -> Outcome<Part*> {
        if (!route.ok()) {
            return route.error();
        }
        if (route.value().everyShard && shards_.size() > 1) {
            return StoreError::make(QString::fromLatin1(StoreErrorCode::failedPrecondition),
                QStringLiteral("A commit cannot read a query across the families of several shards"), path);
        }
        // With a single shard, a query across the families is answered in full by that shard, so
        // it can be checked within its part like any other read.
        const Route one = route.value().everyShard
            ? Route { shards_.constFirst().store.get(), shards_.constFirst().name, false }
            : route.value();
        if (one.store == root_.get()) {
            if (!root.has_value()) {
                root = Part { one.store, one.name, {}, {}, {}, {} };
            }
            return &*root;
        }
        if (!family.has_value()) {
            family = Part { one.store, one.name, {}, {}, {}, {} };
            // Kept for the error text, which names the first path that chose the shard beside the
            // one that does not fit.
            familyPath = path;
        } else if (family->store != one.store) {
            return StoreError::make(QString::fromLatin1(StoreErrorCode::failedPrecondition),
                QStringLiteral("A commit cannot hold documents of two shards"),
                QStringLiteral("%1 (%2), %3 (%4)").arg(familyPath, family->name, path, one.name));
        }
        return &*family;
    };
    for (const WriteOperation& write : writes) {
        const Outcome<Route> route = routeDocument(write.collectionPath, write.id);
        Outcome<Part*> part = partOf(route, write.documentPath());
        if (!part.ok()) {
            return part.error();
        }
        part.value()->writes.append(write);
        const QString account = PostgresDocumentStore::accountOf(write.collectionPath, write.id);
        // Only writes place a family; a read of one not yet placed leaves no record. Several
        // writes to the same new family list it once, and two new families may share a part when
        // both fall to the same shard.
        if (!route.value().placed && !part.value()->placing.contains(account)) {
            part.value()->placing.append(account);
        }
    }
    for (const ReadVersion& read : expected) {
        Outcome<Part*> part = partOf(
            routeDocument(read.collectionPath, read.id), read.collectionPath + QLatin1Char('/') + read.id);
        if (!part.ok()) {
            return part.error();
        }
        part.value()->expected.append(read);
    }
    for (const QueryRead& read : queries) {
        Outcome<Part*> part = partOf(routeQuery(read.query.collectionPath()), read.query.collectionPath());
        if (!part.ok()) {
            return part.error();
        }
        part.value()->queries.append(read);
    }
    QList<Part> parts;
    if (family.has_value()) {
        parts.append(std::move(*family));
    }
    if (root.has_value()) {
        parts.append(std::move(*root));
    }
    // A commit with nothing in it still gets a part, so callers may take the first one without
    // checking. It goes to the root, and commit then flushes the shards as well.
    if (parts.isEmpty()) {
        parts.append(Part { root_.get(), rootName(), {}, {}, {}, {} });
    }
    return parts;
}

// Commits in two phases: every part is prepared, the decision is written to the root database, and
// the parts are then finished. A failure up to the decision rolls back the parts already prepared.
// After it the answer is success even when a part could not be finished yet.
Outcome<void> ShardedDocumentStore::commitAcross(const Principal& principal, const QList<Part>& parts)
{
    // Commits queued earlier on any engine go first, so that the checks made by prepare see their
    // writes.
    flushOthers(nullptr);
    const QString commit = shardedPreparedPrefix() + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto partName = [&commit, this](const Part& part) {
        return commit + (part.store == root_.get() ? QStringLiteral("-r") : QStringLiteral("-s"));
    };
    QList<const Part*> prepared;
    // Covers the parts whose prepare succeeded; a refused part has been rolled back by its own
    // prepare. The list points into parts, which outlives it.
    const auto rollBack = [&]() {
        for (const Part* part : std::as_const(prepared)) {
            (void)part->store->finishPrepared(partName(*part), false);
        }
    };
    for (const Part& part : parts) {
        const Outcome<void> ready
            = part.store->prepare(principal, part.writes, part.expected, part.queries, partName(part));
        if (!ready.ok()) {
            rollBack();
            return ready.error();
        }
        prepared.append(&part);
    }
    // The decision: once it is recorded the commit holds, and a crash from here on leaves
    // the rest to the next start.
    const Outcome<void> decided = decide(commit, parts);
    if (!decided.ok()) {
        rollBack();
        return decided;
    }
    bool all = true;
    for (const Part* part : std::as_const(prepared)) {
        // The call stands before "&& all" on purpose: the other way round, one failure would skip
        // the remaining parts and leave them prepared.
        all = part->store->finishPrepared(partName(*part), true).ok() && all;
    }
    // When a part is unfinished the row has to stay: at the next start finishInDoubt would
    // otherwise find no decision and roll back a part of a commit already reported as done.
    if (all) {
        (void)placements_->exec("DELETE FROM shard_decisions WHERE name = $1", { Pg::text(commit) });
    }
    // Remembered only now that the placements are recorded; an earlier entry would outlive a
    // commit that was refused.
    for (const Part& part : parts) {
        for (const QString& account : part.placing) {
            placed_.insert(account, part.name);
        }
    }
    return Outcome<void>::success();
}

// A commit on one shard also needs two phases when it places a family, because the placement is a
// row in the root database and must hold exactly when the family's first documents do.
bool ShardedDocumentStore::needsTwoPhases(const QList<Part>& parts)
{
    return parts.size() > 1 || std::any_of(parts.cbegin(), parts.cend(), [](const Part& part) {
        return !part.placing.isEmpty();
    });
}

// Records that a prepared commit holds, together with the placements it makes. Any error means
// that the caller rolls its prepared parts back.
Outcome<void> ShardedDocumentStore::decide(const QString& commit, const QList<Part>& parts)
{
    QList<std::pair<QString, QString>> placing; // account, shard
    for (const Part& part : parts) {
        for (const QString& account : part.placing) {
            placing.append({ account, part.name });
        }
    }
    // With no family to place, the single insert is a transaction by itself and needs no BEGIN.
    if (placing.isEmpty()) {
        const Pg::Result decided
            = placements_->exec("INSERT INTO shard_decisions(name) VALUES($1)", { Pg::text(commit) });
        if (!decided.ok()) {
            return shardedUnavailable(
                QStringLiteral("The commit across shards cannot be decided"), decided.message());
        }
        return Outcome<void>::success();
    }
    // The placements and the decision in one transaction of the root database: a commit that
    // is not decided places no family.
    if (!placements_->control("BEGIN")) {
        return shardedUnavailable(
            QStringLiteral("The commit across shards cannot be decided"), placements_->lastError());
    }
    // Each failure inside the transaction leaves through here: routeAccount uses the same
    // connection, and its next reads must not run in an open or failed transaction.
    const auto undo = [this](const Error& error) -> Outcome<void> {
        (void)placements_->control("ROLLBACK");
        return error;
    };
    // On a conflict the insert does nothing and returns no row, so zero rows means the account
    // already has a record, while one row means this commit has placed it.
    for (const auto& [account, shard] : std::as_const(placing)) {
        const Pg::Result recorded
            = placements_->exec("INSERT INTO family_shards(account, shard) VALUES($1, $2)"
                                " ON CONFLICT (account) DO NOTHING RETURNING shard",
                { Pg::text(account), Pg::text(shard) });
        if (!recorded.ok()) {
            return undo(shardedUnavailable(
                QStringLiteral("The family cannot be placed on a shard"), recorded.message()));
        }
        if (recorded.rows() != 1) {
            // Another server placed the family a moment ago; its record decides, and the
            // commit may be tried again there.
            placed_.remove(account);
            return undo(StoreError::make(QString::fromLatin1(StoreErrorCode::aborted),
                QStringLiteral("The family was placed on a shard by another commit: try again"), account));
        }
    }
    const Pg::Result decided
        = placements_->exec("INSERT INTO shard_decisions(name) VALUES($1)", { Pg::text(commit) });
    if (!decided.ok()) {
        return undo(shardedUnavailable(
            QStringLiteral("The commit across shards cannot be decided"), decided.message()));
    }
    if (!placements_->control("COMMIT")) {
        return shardedUnavailable(
            QStringLiteral("The commit across shards cannot be decided"), placements_->lastError());
    }
    return Outcome<void>::success();
}

// Commits what is queued on every engine except the target, or on all of them when it is null. A
// read on a shard can depend on the root, for instance when the rules look up a user's document,
// so a write queued there must be in place first. The target puts its own queue in order itself.
void ShardedDocumentStore::flushOthers(const PostgresDocumentStore* target)
{
    // An empty commit runs nothing on the database; it only commits what was queued.
    if (root_.get() != target) {
        (void)root_->commit(Principal::admin(), {});
    }
    for (const Shard& shard : std::as_const(shards_)) {
        if (shard.store.get() != target) {
            (void)shard.store->commit(Principal::admin(), {});
        }
    }
}

// An account that cannot be routed gives none, just as a missing document does, so the rules see
// no difference between the two.
std::optional<DocumentMap> ShardedDocumentStore::ruleLookup(const QString& collectionPath, const QString& id)
{
    Outcome<Route> route = routeDocument(collectionPath, id);
    if (!route.ok() || route.value().store == nullptr) {
        return std::nullopt;
    }
    return route.value().store->lookup(collectionPath, id);
}

Outcome<DocumentSnapshot> ShardedDocumentStore::getDocument(
    const Principal& principal, const QString& collectionPath, const QString& id, qint64* version)
{
    Outcome<Route> route = routeDocument(collectionPath, id);
    if (!route.ok()) {
        return route.error();
    }
    flushOthers(route.value().store);
    return route.value().store->getDocument(principal, collectionPath, id, version);
}

// Puts the shards' results into one order and applies the limit again. With a limit of 2, shards
// giving 1, 4 and 2, 3 merge to 1, 2, 3, 4, which is cut to 1, 2: each shard's first two are
// enough to hold the first two overall. Documents that compare equal keep the order of the shards.
QList<DocumentSnapshot> ShardedDocumentStore::merged(
    const QuerySpec& query, QList<DocumentSnapshot> documents) const
{
    std::stable_sort(
        documents.begin(), documents.end(), [&query](const DocumentSnapshot& a, const DocumentSnapshot& b) {
            return query.compare(a.id(), a.data(), b.id(), b.data()) < 0;
        });
    if (query.limit().has_value() && documents.size() > *query.limit()) {
        documents.resize(*query.limit());
    }
    return documents;
}

Outcome<QuerySnapshot> ShardedDocumentStore::runQuery(const Principal& principal, const QuerySpec& query)
{
    Outcome<Route> route = routeQuery(query.collectionPath());
    if (!route.ok()) {
        return route.error();
    }
    if (!route.value().everyShard) {
        flushOthers(route.value().store);
        return route.value().store->runQuery(principal, query);
    }
    flushOthers(nullptr);
    QList<DocumentSnapshot> documents;
    bool fromCache = false;
    // One shard's error is the answer for the whole query, so a caller never takes a partial list
    // for a full one. The result counts as cached as soon as one shard's part is.
    for (const Shard& shard : std::as_const(shards_)) {
        Outcome<QuerySnapshot> answer = shard.store->runQuery(principal, query);
        if (!answer.ok()) {
            return answer.error();
        }
        documents.append(answer.value().documents());
        fromCache = fromCache || answer.value().fromCache();
    }
    return QuerySnapshot(merged(query, std::move(documents)), fromCache);
}

Outcome<void> ShardedDocumentStore::commit(const Principal& principal, const QList<WriteOperation>& writes,
    const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    Outcome<QList<Part>> parts = planCommit(writes, expected, queries);
    if (!parts.ok()) {
        return parts.error();
    }
    // A plan with one part and no new family fits in one database's own transaction, and the
    // engine there can group it with others.
    if (needsTwoPhases(parts.value())) {
        return commitAcross(principal, parts.value());
    }
    PostgresDocumentStore* store = parts.value().constFirst().store;
    flushOthers(store);
    return store->commit(principal, writes, expected, queries);
}

// Not a coroutine itself: the planning, the flush and a two-phase commit have run by the time the
// task is returned.
QCoro::Task<Outcome<void>> ShardedDocumentStore::queueCommit(const Principal& principal,
    const QList<WriteOperation>& writes, const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    Outcome<QList<Part>> parts = planCommit(writes, expected, queries);
    if (!parts.ok()) {
        return shardedFinished(parts.error());
    }
    if (needsTwoPhases(parts.value())) {
        // Committed now, after what was queued before it.
        return shardedFinished(commitAcross(principal, parts.value()));
    }
    PostgresDocumentStore* store = parts.value().constFirst().store;
    // Only the target's queue keeps its own order, so writes queued earlier on the other engines
    // are committed before this one joins the queue.
    flushOthers(store);
    return store->queueCommit(principal, writes, expected, queries);
}

quint64 ShardedDocumentStore::listenDocument(quint64 handleId, const Principal& principal,
    const QString& collectionPath, const QString& id, ListenerCallbacks callbacks)
{
    // Listeners get numbers of this store's own, since two engines number theirs separately and
    // may give the same one. The entry in listeners_ maps the number to the engine's listener.
    const quint64 listenerId = ++lastListenerId_;
    Outcome<Route> route = routeDocument(collectionPath, id);
    if (!route.ok()) {
        return refusedListener(listenerId, route.error(), callbacks.onError);
    }
    PostgresDocumentStore* store = route.value().store;
    const quint64 inner
        = store->listenDocument(handleId, principal, collectionPath, id, std::move(callbacks));
    listeners_.insert(listenerId, Listening { { { store, inner } } });
    return listenerId;
}

// Gives a listener that could not be routed a number like any other, with no inner listener behind
// it, so that removing it later needs no special case. The queued call lets the caller have the
// number before the error arrives, and is dropped if this store is destroyed first.
quint64 ShardedDocumentStore::refusedListener(
    quint64 listenerId, const Error& error, std::function<void(const Error&)> onError)
{
    // Told on the next turn of the event loop, as a listener's other answers are.
    QMetaObject::invokeMethod(
        this,
        [onError = std::move(onError), error]() {
            if (onError)
                onError(error);
        },
        Qt::QueuedConnection);
    listeners_.insert(listenerId, Listening {});
    return listenerId;
}

quint64 ShardedDocumentStore::listenQuery(
    quint64 handleId, const Principal& principal, const QuerySpec& query, ListenerCallbacks callbacks)
{
    const quint64 listenerId = ++lastListenerId_;
    Outcome<Route> route = routeQuery(query.collectionPath());
    if (!route.ok()) {
        return refusedListener(listenerId, route.error(), callbacks.onError);
    }
    if (!route.value().everyShard) {
        PostgresDocumentStore* store = route.value().store;
        const quint64 inner = store->listenQuery(handleId, principal, query, std::move(callbacks));
        listeners_.insert(listenerId, Listening { { { store, inner } } });
        return listenerId;
    }
    auto state = std::make_shared<MergedListener>();
    // Sized before the first shard is asked, as the callbacks write to their place by index.
    state->latest.resize(shards_.size());
    Listening listening;
    for (qsizetype index = 0; index < shards_.size(); ++index) {
        // Each shard gets callbacks of its own around copies of the caller's, and all share one
        // state. Moving the caller's callbacks here would leave none for the next shard.
        ListenerCallbacks part;
        part.onQuery
            = [this, state, index, query, onQuery = callbacks.onQuery](const QuerySnapshot& snapshot) {
                  if (state->ended) {
                      return;
                  }
                  // A later snapshot replaces only this shard's place, and the whole list is then
                  // built anew from the latest of each. With three shards, two first answers tell
                  // the caller nothing; the third brings the first merged result, and from then on
                  // every change of one shard brings another.
                  state->latest[index] = snapshot;
                  QList<DocumentSnapshot> documents;
                  bool fromCache = false;
                  for (const std::optional<QuerySnapshot>& latest : std::as_const(state->latest)) {
                      if (!latest.has_value()) {
                          return; // a shard has not answered yet
                      }
                      documents.append(latest->documents());
                      fromCache = fromCache || latest->fromCache();
                  }
                  if (onQuery) {
                      onQuery(QuerySnapshot(merged(query, std::move(documents)), fromCache));
                  }
              };
        part.onError = [state, onError = callbacks.onError](const Error& error) {
            if (state->ended) {
                return;
            }
            state->ended = true; // one error ends the merged listener
            if (onError) {
                onError(error);
            }
        };
        PostgresDocumentStore* store = shards_.at(index).store.get();
        listening.inner.append({ store, store->listenQuery(handleId, principal, query, std::move(part)) });
    }
    listeners_.insert(listenerId, listening);
    return listenerId;
}

void ShardedDocumentStore::removeListener(quint64 listenerId)
{
    // Taken out of the table before the engines are called. An unknown number, or one removed
    // before, gives an empty entry and the loop does nothing.
    const Listening listening = listeners_.take(listenerId);
    for (const auto& [store, id] : listening.inner) {
        store->removeListener(id);
    }
}

// A handle's listeners may lie on any of the engines, and which ones is not recorded by handle, so
// all are told.
void ShardedDocumentStore::principalChanged(quint64 handleId, const Principal& principal)
{
    root_->principalChanged(handleId, principal);
    for (const Shard& shard : std::as_const(shards_)) {
        shard.store->principalChanged(handleId, principal);
    }
}

void ShardedDocumentStore::raiseListenerError(const QString& pathPrefix, const Error& error)
{
    root_->raiseListenerError(pathPrefix, error);
    for (const Shard& shard : std::as_const(shards_)) {
        shard.store->raiseListenerError(pathPrefix, error);
    }
}

// The one engine whose change numbers can serve to resume this listener, or none. Each database
// numbers its changes by itself, so a number has no meaning for a query across shards; a family
// not yet placed may still be placed elsewhere. An empty id means a query on the collection.
std::optional<ShardedDocumentStore::Route> ShardedDocumentStore::resumeRoute(
    const QString& collectionPath, const QString& id)
{
    Outcome<Route> route = id.isEmpty() ? routeQuery(collectionPath) : routeDocument(collectionPath, id);
    if (!route.ok() || route.value().everyShard || !route.value().placed || route.value().store == nullptr) {
        return std::nullopt;
    }
    return route.value();
}

// The number is valid only for the engine this path leads to. Without such an engine it is 0, and
// changedSince answers true for the same path as long as that holds.
qint64 ShardedDocumentStore::changeNumberFor(const QString& collectionPath, const QString& id)
{
    const std::optional<Route> route = resumeRoute(collectionPath, id);
    return route.has_value() ? route->store->changeNumber() : 0;
}

// Answers changed when no single engine can tell, so the listener resumes with its whole result
// and misses nothing.
bool ShardedDocumentStore::changedSince(qint64 number, const QString& collectionPath, const QString& id)
{
    const std::optional<Route> route = resumeRoute(collectionPath, id);
    return !route.has_value() || route->store->changedSince(number, collectionPath, id);
}

// Kept here for this store's own answer and passed on, so that the engines inside are in the same
// state.
void ShardedDocumentStore::setNetworkEnabled(bool enabled)
{
    networkEnabled_ = enabled;
    root_->setNetworkEnabled(enabled);
    for (const Shard& shard : std::as_const(shards_)) {
        shard.store->setNetworkEnabled(enabled);
    }
}

} // namespace zentavo

#include "moc_sharded_document_store.cpp"
