#include "cloud/store_change_watch.h"

#include "cloud/sqlite_document_store.h"
#include "cloud/store_change.h"
#include "cloud/store_connection.h"
#include "cloud/store_listener_hub.h"
#include "cloud/store_tables.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

#include <algorithm>

namespace zentavo {

namespace {

using Sql = StoreConnection;

// What tells one state of a file from the next: its size and modification time.
std::pair<qint64, qint64> fileMark(const QFileInfo& file)
{
    return { file.size(), file.lastModified().toMSecsSinceEpoch() };
}

} // namespace

StoreChangeWatch::StoreChangeWatch(
    StoreConnection& connection, StoreTables& tables, StoreListenerHub& listeners)
    : connection_(connection)
    , tables_(tables)
    , listeners_(listeners)
    , filePath_(connection.filePath())
{
}

StoreChangeWatch::~StoreChangeWatch()
{
    connection_.setCommitObserver({});
}

void StoreChangeWatch::start(qint64 lastSeq)
{
    lastSeq_ = lastSeq;
    // Any commit of this connection, not only a group commit: a query that builds an index
    // writes too, and its notices would otherwise set off the looks for another's commit.
    connection_.setCommitObserver([this]() {
        toldByLog_ = true;
        noteOwnWrite();
    });
    {
        SqliteStatement& version = connection_.statement("PRAGMA data_version");
        Sql::Use use(version);
        if (version.step() == SQLITE_ROW) {
            dataVersion_ = version.integer(0);
        }
    }
    watcher_ = new QFileSystemWatcher(this);
    rewatch();
    // The folder tells when another program makes or removes the log.
    watcher_->addPath(QFileInfo(filePath_).absolutePath());
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &StoreChangeWatch::fileNotice);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this]() {
        // Every file of the folder changes it (the preferences beside the store are written
        // now and then): only a store file that came, went or came back tells of a commit.
        if (rewatch()) {
            wake();
        }
    });
    poll_ = ClockSource::aligned(
        SqliteDocumentStore::pollIntervalMs, this, [this]() { checkForExternalChanges(); });
}

void StoreChangeWatch::noteOwnCommit(const QList<qint64>& seqs)
{
    for (const qint64 seq : seqs) {
        if (seq == lastSeq_ + 1) {
            lastSeq_ = seq;
            while (ownSeqs_.remove(lastSeq_ + 1)) {
                ++lastSeq_;
            }
        } else {
            ownSeqs_.insert(seq);
        }
    }
    // A file SQLite could not switch to its write-ahead log tells of no commit by itself.
    if (!toldByLog_) {
        noteOwnWrite();
    }
}

void StoreChangeWatch::noteOwnWrite()
{
    // The notices this commit causes are known not to come from another process.
    ownMarks_.clear();
    for (const QString& path : { filePath_, filePath_ + QStringLiteral("-wal") }) {
        const QFileInfo file(path);
        if (file.exists()) {
            ownMarks_.insert(path, fileMark(file));
        }
    }
}

void StoreChangeWatch::fileNotice(const QString& path)
{
    const auto own = ownMarks_.constFind(path);
    if (own != ownMarks_.constEnd() && *own == fileMark(QFileInfo(path))) {
        return;
    }
    wake();
}

void StoreChangeWatch::wake()
{
    checkForExternalChanges();
    if (!followUp_.isActive()) {
        // A writer descheduled between its log write and the commit's publication (a busy
        // machine) is found by the middle look rather than the last.
        followUp_ = ClockSource::singleShot(3, this, [this]() { checkForExternalChanges(); });
        middleFollowUp_ = ClockSource::singleShot(9, this, [this]() { checkForExternalChanges(); });
        secondFollowUp_ = ClockSource::singleShot(20, this, [this]() { checkForExternalChanges(); });
    }
    // A writer descheduled for longer (a machine under load) would leave the last commit of a
    // burst with no notice after it, found only by the slow poll: two late looks, counted from
    // the latest notice.
    lateFollowUp_ = ClockSource::singleShot(lateLookMs, this, [this]() { checkForExternalChanges(); });
    lastFollowUp_ = ClockSource::singleShot(lastLookMs, this, [this]() { checkForExternalChanges(); });
}

bool StoreChangeWatch::rewatch()
{
    if (watcher_ == nullptr) {
        return false;
    }
    const QStringList watched = watcher_->files();
    bool changed = false;
    unsigned present = 0;
    unsigned bit = 1;
    for (const QString& path : { filePath_, filePath_ + QStringLiteral("-wal") }) {
        if (QFileInfo::exists(path)) {
            present |= bit;
            // A file the watcher dropped was removed; being here again it was made anew.
            if (!watched.contains(path)) {
                watcher_->addPath(path);
                changed = true;
            }
        }
        bit <<= 1;
    }
    changed = changed || present != presentFiles_;
    presentFiles_ = present;
    return changed;
}

void StoreChangeWatch::checkForExternalChanges()
{
    if (!connection_.isOpen()) {
        return;
    }
    try {
        {
            SqliteStatement& version = connection_.statement("PRAGMA data_version");
            Sql::Use use(version);
            Sql::check(version.step(), SQLITE_ROW);
            const qint64 current = version.integer(0);
            if (current == dataVersion_) {
                return;
            }
            dataVersion_ = current;
        }
        // Files may appear after the watcher started (the WAL file on the first commit).
        rewatch();
        qint64 lowest = 0;
        qint64 highest = 0;
        {
            SqliteStatement& range
                = connection_.statement("SELECT coalesce(min(seq), 0), coalesce(max(seq), 0) FROM changes");
            Sql::Use use(range);
            Sql::check(range.step(), SQLITE_ROW);
            lowest = range.integer(0);
            highest = range.integer(1);
        }
        if (highest <= lastSeq_) {
            return;
        }
        if (lowest > lastSeq_ + 1) {
            // The log was pruned past what this process has seen: re-run every listener.
            lastSeq_ = highest;
            ownSeqs_.clear();
            listeners_.refreshAll();
            return;
        }
        QList<std::pair<QString, QString>> affected;
        QSet<QString> seen;
        {
            SqliteStatement& select
                = connection_.statement("SELECT seq, coll, id FROM changes WHERE seq > ?1 ORDER BY seq");
            Sql::Use use(select);
            select.bind(1, lastSeq_);
            while (select.step() == SQLITE_ROW) {
                const qint64 seq = select.integer(0);
                lastSeq_ = std::max(lastSeq_, seq);
                if (ownSeqs_.remove(seq)) {
                    continue;
                }
                const QString collectionPath = select.text(1);
                const QString id = select.text(2);
                const QString path = collectionPath + QLatin1Char('/') + id;
                if (!seen.contains(path)) {
                    seen.insert(path);
                    affected.append({ collectionPath, id });
                }
            }
        }
        QList<StoreChange> changes;
        for (const auto& [collectionPath, id] : std::as_const(affected)) {
            std::optional<StoreTables::StoredDocument> stored
                = tables_.load(tables_.collectionId(collectionPath, false), id);
            changes.append(StoreChange { collectionPath, id,
                stored.has_value() ? std::optional<DocumentMap>(std::move(stored->data)) : std::nullopt });
        }
        listeners_.notify(changes);
    } catch (const Sql::Failure&) {
        // the next wake-up or poll tries again
    } catch (const Exception&) {
        listeners_.refreshAll();
    }
}

} // namespace zentavo
