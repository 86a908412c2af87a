#pragma once

#include "cloud/query_snapshot.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class CrashReportSink;
class Query;

// Diagnostics of the traffic with the document store: services pass their live queries and
// one-shot reads through here under "ServiceClass.method". Counts open listeners, snapshots,
// reads in flight, errors and resident memory, and publishes them as crash-report keys and
// breadcrumb lines where a crash-report service exists (not on the desktop platforms, where
// it only counts). What the caller receives is never changed. Process-wide, UI thread only.
class FirestoreListenerTracker {
public:
    FirestoreListenerTracker() = delete;

    // The same snapshots, errors and end as the source; nothing for no source.
    static std::optional<Stream<QuerySnapshot>> track(
        const QString& name, std::optional<Stream<QuerySnapshot>> source);
    // The live query's snapshots as a tracked stream; cancelling removes the store listener.
    static Stream<QuerySnapshot> track(const QString& name, const Query& query);
    // The same outcome as the read (an exception passes through unchanged).
    [[nodiscard]] static QCoro::Task<Outcome<QuerySnapshot>> trackFuture(
        QString name, QCoro::Task<Outcome<QuerySnapshot>> read);
    // Publishes the current route under "ui_route".
    static void setCurrentRoute(const std::optional<QString>& route);

    // Open listeners grouped by name, largest document sum first: "B x1(20), A x2(12)".
    static QString activeSummary();
    static QString topStarts();
    static QString topErrors();
    static qint64 errorTotal();
    static qint64 readsInFlight();
    static qsizetype openListeners();

    // The crash-report service; none (the default) publishes nothing.
    static void setCrashReportSink(std::shared_ptr<CrashReportSink> sink);
    // Resident memory in MB; /proc/self/statm by default.
    static void setResidentMemorySource(std::function<qint64()> source);
    // Forgets every counter, listener and timer. For tests.
    static void resetForTesting();
};

} // namespace zentavo
