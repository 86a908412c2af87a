#pragma once

#include "foundation/timer_handle.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <utility>

class QFileSystemWatcher;

namespace zentavo {

class StoreConnection;
class StoreListenerHub;
class StoreTables;

// Finds the commits other processes make on the store file and tells the listeners of
// them: file-change notices on the file, its log and their folder (each checking at once, three
// times shortly after and twice later), a slow poll as the fallback, and the change log read
// from the last number this process has seen, skipping its own commits. The notices of this
// connection's own writes, every commit it makes however made, wake nothing.
class StoreChangeWatch : public QObject {
public:
    StoreChangeWatch(StoreConnection& connection, StoreTables& tables, StoreListenerHub& listeners);
    ~StoreChangeWatch() override;

    // Starts watching an opened file whose change log ends at lastSeq.
    void start(qint64 lastSeq);
    // This connection committed the changes numbered seqs: they are not news.
    void noteOwnCommit(const QList<qint64>& seqs);
    // The change-log number up to which every change has reached the listeners.
    qint64 lastSeen() const { return lastSeq_; }

    // Looks for commits of other processes now (the watcher and the poll call this).
    void checkForExternalChanges();
    // A file-change notice may come before the commit is complete: check now, three more times
    // shortly after, and lateLookMs and lastLookMs after the latest notice.
    void wake();

    static constexpr qint64 lateLookMs = 250;
    static constexpr qint64 lastLookMs = 1'500;
    // A notice about a store file that is as this connection's last commit left it (same size
    // and time) tells of that commit only, and wakes nothing.
    void fileNotice(const QString& path);
    // Watches the store files that exist; true when one came or went since the last look.
    bool rewatch();

private:
    // This connection committed: the notices of the files as it left them are not news.
    void noteOwnWrite();

    StoreConnection& connection_;
    StoreTables& tables_;
    StoreListenerHub& listeners_;
    QString filePath_;
    qint64 lastSeq_ = 0;
    QSet<qint64> ownSeqs_;
    qint64 dataVersion_ = -1;
    QFileSystemWatcher* watcher_ = nullptr;
    unsigned presentFiles_ = 0; // bit 0: the file, bit 1: its log
    // Size and modification time of each store file right after this connection's last commit
    // (its group commits and the indexes its queries build alike).
    QHash<QString, std::pair<qint64, qint64>> ownMarks_;
    // Whether the connection tells of its commits itself (a file in write-ahead-log mode).
    bool toldByLog_ = false;
    TimerHandle poll_;
    TimerHandle followUp_;
    TimerHandle middleFollowUp_;
    TimerHandle secondFollowUp_;
    TimerHandle lateFollowUp_;
    TimerHandle lastFollowUp_;
};

} // namespace zentavo
