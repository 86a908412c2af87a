#pragma once

#include "foundation/outcome.h"
#include "model/avatar.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace zentavo {

class DocumentDatabase;
class FirebaseStorage;

// Records that other programs make in a real deployment — the nightly daily summaries and
// account reports, the phones' location breadcrumbs, the Android catalogue and the PCs'
// heartbeats — written for one family so its screens can be tried and tested on this
// machine. The values are made from the family and the time, never at random, and every id
// follows from what it stands for, so seeding again rewrites the same documents.
class SampleDataSeeder {
public:
    struct Family {
        QString accountId;
        QString accountName;
        // The children; every avatar when the family has no child yet.
        QList<Avatar> children;
        QStringList deviceIds;
    };

    static constexpr int summaryDays = 14;
    static constexpr int heartbeatMinutes = 60;
    static constexpr int staysPerChild = 6;
    static constexpr int webHistoryDays = 3;
    static constexpr int webViewsPerChunk = 30;
    static constexpr qint64 webViewMs = 90'000;

    explicit SampleDataSeeder(std::shared_ptr<DocumentDatabase> store);

    // The family as the store holds it; "not-found" when there is no such account.
    [[nodiscard]] QCoro::Task<Outcome<Family>> readFamily(QString accountId);

    // One summary per child and day for the days up to today.
    [[nodiscard]] QCoro::Task<Outcome<void>> seedDailySummaries(Family family, qint64 nowMs);
    // Today's report of the family.
    [[nodiscard]] QCoro::Task<Outcome<void>> seedAccountReport(Family family, qint64 nowMs);
    // A day of stays per child, reported by the family's first device.
    [[nodiscard]] QCoro::Task<Outcome<void>> seedBreadcrumbs(Family family, qint64 nowMs);
    // A few catalogue entries of well-known Android packages.
    [[nodiscard]] QCoro::Task<Outcome<void>> seedAndroidApps();
    // A sample per device and minute for the last hour.
    [[nodiscard]] QCoro::Task<Outcome<void>> seedHeartbeats(Family family, qint64 nowMs);

    // An afternoon of browsing per child for the last days, as the family's first device
    // uploads it: one gzip chunk of JSON lines per child and UTC day, in the web-history
    // folders of the storage. Gives the number of chunks written.
    [[nodiscard]] static Outcome<int> seedWebHistory(
        const Family& family, qint64 nowMs, const FirebaseStorage& storage);
    // "web_history/v1/{account}/{UTC day}/{9999999999999 - latest end}_{device}_{sequence}.jsonl.gz".
    static QString webHistoryChunkPath(
        const QString& accountId, qint64 latestEndMs, const QString& deviceId, int sequence);

    // All of the above for the account, but the web history, which is kept in the storage.
    [[nodiscard]] QCoro::Task<Outcome<void>> seedAll(QString accountId, qint64 nowMs);

private:
    std::shared_ptr<DocumentDatabase> store_;
};

} // namespace zentavo
