/*
 * Counts what passes through live queries and one-shot reads and turns the counts into
 * crash-report keys and log lines. track wraps a stream so that a listen, a snapshot, an error and
 * the end each run a hook beside the caller's own handler; trackFuture does the like for a single
 * read. The hooks update one process-wide TrackerState and then call publish, which works out the
 * keys again and sends those that changed. A timer, started by the first tracked stream or read,
 * also publishes and looks for memory jumps. Exceptions from the sink are swallowed, while those
 * from a read go on to the caller.
 */
#include "cloud/firestore_listener_tracker.h"

#include "cloud/crash_report_sink.h"
#include "cloud/query.h"
#include "cloud/store_error.h"
#include "foundation/clock_source.h"
#include "foundation/secure_platform.h"

#include <QFile>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <cxxabi.h>
#include <deque>
#include <typeinfo>
#include <unistd.h>

namespace zentavo {

namespace {

// Least time between two snapshot lines of one listener, and between two error lines of one name.
constexpr qint64 lineThrottleMs = 5000;
constexpr qint64 emitWindowMs = 5000;
constexpr qint64 sampleEveryMs = 30'000;
constexpr qint64 memoryJumpMb = 50;

// One tracked stream. The stream's callbacks and the entries map share it, so it outlives its
// removal from the map and onStop can still read it for the closing line.
struct ListenerEntry {
    quint64 id = 0;
    QString name;
    // Size of the latest snapshot, not a running sum; publish adds these up over the open
    // listeners.
    qint64 lastDocs = 0;
    qint64 snapshots = 0;
    qint64 lastLoggedAtMs = 0;
    qint64 startedAtMs = 0;
};

struct Emission {
    qint64 atMs;
    qint64 docs;
};

struct TrackerState {
    quint64 nextId = 0;
    QMap<quint64, std::shared_ptr<ListenerEntry>> entries;
    // Goes up on each listen and does not go down on a stop, so a name that is opened over and
    // over shows up in topStarts.
    QHash<QString, qint64> startsByName;
    QHash<QString, qint64> errorsByName;
    QHash<QString, QString> lastErrorCodeByName;
    QHash<QString, qint64> lastErrorLogAtMs;
    std::deque<Emission> emitWindow;
    // Last value sent for each key, by which setKey leaves out repeats.
    QHash<QString, QVariant> lastPublished;
    qint64 errorTotal = 0;
    qint64 readsInFlight = 0;
    qint64 largestSnapshot = 0;
    QString largestSnapshotName = QStringLiteral("none");
    qint64 peakMb = 0;
    qint64 lastSampleMb = 0;
    TimerHandle sampler;
    std::shared_ptr<CrashReportSink> sink;
    std::function<qint64()> memory;
};

// Built on first use. A reset assigns a new value to this same object, so references to it stay
// valid.
TrackerState& state()
{
    static TrackerState s;
    return s;
}

qint64 nowMs()
{
    return ClockSource::instance().nowMs();
}

// The second field of statm is the resident size in pages. With 4096-byte pages, 25600 pages give
// 100 MB; the division drops the remainder. A file that can't be opened or parsed gives 0.
qint64 procRssMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return 0;
    bool ok = false;
    const qint64 pages = fields[1].toLongLong(&ok);
    if (!ok)
        return 0;
    return pages * sysconf(_SC_PAGESIZE) / 1'048'576;
}

// A source that throws counts as 0 MB, so a failed measurement can't break the hook that asked for
// it.
qint64 rssMb()
{
    try {
        return state().memory ? state().memory() : procRssMb();
    } catch (...) {
        return 0;
    }
}

// Only where a crash-report service exists: not on the desktop platforms.
bool supported()
{
    // A platform that can't be determined counts as unsupported, and so does a supported one
    // without a sink.
    const auto kind = SecurePlatform::current();
    if (!kind)
        return false;
    return *kind != SecurePlatform::Kind::Windows && *kind != SecurePlatform::Kind::MacOS
        && *kind != SecurePlatform::Kind::Linux && state().sink != nullptr;
}

void setKey(const QString& key, const QVariant& value)
{
    // This check comes before the cache is touched, so a value that was held back for want of a
    // sink is not remembered as sent and still goes out once a sink is set.
    if (!supported())
        return;
    TrackerState& s = state();
    const auto it = s.lastPublished.constFind(key);
    if (it != s.lastPublished.constEnd() && it.value() == value)
        return;
    s.lastPublished.insert(key, value);
    s.sink->setCustomKey(key, value);
}

// Swallows what the sink throws, because the hooks that log run inside the caller's stream
// callbacks and reads.
void logLine(const QString& line)
{
    if (!supported())
        return;
    try {
        state().sink->log(line);
    } catch (...) {
    }
}

QString truncated(const QString& text, qsizetype length)
{
    return text.size() > length ? text.left(length) : text;
}

// Gives the number of snapshots in the last five seconds and the sum of their documents. Entries
// are in time order, so dropping from the front is enough. At 12000 ms the window starts at 7000:
// a snapshot from 7000 still counts, one from 6999 is dropped.
std::pair<qint64, qint64> emitStats()
{
    auto& window = state().emitWindow;
    const qint64 from = nowMs() - emitWindowMs;
    while (!window.empty() && window.front().atMs < from)
        window.pop_front();
    qint64 docs = 0;
    for (const Emission& e : window)
        docs += e.docs;
    return { static_cast<qint64>(window.size()), docs };
}

void publish()
{
    try {
        TrackerState& s = state();
        // Read once, so that the current and the peak key of this round agree with each other.
        const qint64 rss = rssMb();
        s.peakMb = std::max(s.peakMb, rss);
        qint64 docsTotal = 0;
        for (const auto& entry : std::as_const(s.entries))
            docsTotal += entry->lastDocs;
        setKey(QStringLiteral("fs_listeners"), qint64(s.entries.size()));
        setKey(QStringLiteral("fs_docs_total"), docsTotal);
        setKey(QStringLiteral("fs_active"), truncated(FirestoreListenerTracker::activeSummary(), 1000));
        setKey(QStringLiteral("fs_inflight_gets"), s.readsInFlight);
        const auto [emits, docs] = emitStats();
        setKey(QStringLiteral("fs_emits_5s"), emits);
        setKey(QStringLiteral("fs_docs_emitted_5s"), docs);
        setKey(QStringLiteral("fs_max_snapshot_docs"), s.largestSnapshot);
        setKey(QStringLiteral("fs_max_snapshot_name"), s.largestSnapshotName);
        setKey(QStringLiteral("fs_starts"), truncated(FirestoreListenerTracker::topStarts(), 1000));
        setKey(QStringLiteral("fs_errors"), s.errorTotal);
        setKey(QStringLiteral("fs_errors_by"), truncated(FirestoreListenerTracker::topErrors(), 1000));
        setKey(QStringLiteral("mem_rss_mb"), rss);
        setKey(QStringLiteral("mem_rss_peak_mb"), s.peakMb);
    } catch (...) {
        // Diagnostics never disturb the caller.
    }
}

void sample()
{
    TrackerState& s = state();
    // Publishing also refreshes the peak and prunes the snapshot window, so both stay current
    // while no listener is active.
    publish();
    const qint64 rss = rssMb();
    // Compares with the previous sample only. A rise from 200 to 250 MB logs a line, one from 200
    // to 249 does not, and neither does a fall. Growth of 40 MB per sample stays silent however
    // long it lasts, because the base moves each time.
    if (rss - s.lastSampleMb >= memoryJumpMb)
        logLine(QStringLiteral("fs mem jump %1->%2MB active=%3")
                    .arg(s.lastSampleMb)
                    .arg(rss)
                    .arg(truncated(FirestoreListenerTracker::activeSummary(), 200)));
    s.lastSampleMb = rss;
    // The desktop platforms report no managed heap.
}

// Called by both tracking paths; while the timer is active it does nothing. The base is read
// before the timer starts, so that the first sample measures growth from here and not from zero.
void ensureSampler()
{
    TrackerState& s = state();
    if (s.sampler.isActive())
        return;
    s.lastSampleMb = rssMb();
    s.sampler = ClockSource::aligned(sampleEveryMs, nullptr, [] { sample(); });
}

// Keeps codes that the store defines and folds the rest into "Error".
QString errorCode(const Error& error)
{
    return StoreError::isStoreCode(error.code()) ? error.code() : QStringLiteral("Error");
}

// The type is that of the object thrown, not the static std::exception. The last part after "::"
// is kept, so "std::out_of_range" becomes "out_of_range". If demangling fails, the raw name is
// used.
QString typeName(const std::exception& e)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : typeid(e).name());
    // The demangler allocates its result with malloc, so it must be released with free; a null
    // pointer is allowed here.
    std::free(demangled);
    return name.section(QStringLiteral("::"), -1);
}

void recordError(const QString& name, const QString& code)
{
    TrackerState& s = state();
    ++s.errorTotal;
    const qint64 count = ++s.errorsByName[name];
    s.lastErrorCodeByName.insert(name, code);
    const qint64 now = nowMs();
    // Only the line is throttled, not the counting. With errors of one name at 10000, 12000 and
    // 15000 ms, the first and the third are logged, and the third says errors=3.
    if (now - s.lastErrorLogAtMs.value(name, 0) >= lineThrottleMs) {
        s.lastErrorLogAtMs.insert(name, now);
        logLine(QStringLiteral("fs ! %1 err=%2 errors=%3").arg(name, code).arg(count));
    }
    publish();
}

void onListen(const std::shared_ptr<ListenerEntry>& entry)
{
    TrackerState& s = state();
    // Inserted before publishing, so the keys and the active count in the line include this
    // listener.
    s.entries.insert(entry->id, entry);
    const qint64 starts = ++s.startsByName[entry->name];
    publish();
    logLine(QStringLiteral("fs + %1 starts=%2 (active=%3, rss=%4MB)")
                .arg(entry->name)
                .arg(starts)
                .arg(s.entries.size())
                .arg(rssMb()));
}

void onSnapshot(ListenerEntry& entry, const QuerySnapshot& snapshot)
{
    TrackerState& s = state();
    const qint64 n = snapshot.size();
    const bool first = entry.snapshots == 0;
    // Must be worked out before lastDocs is overwritten. Besides the first snapshot and those of
    // 50 documents or more, a change of at least half the previous size counts: after 20
    // documents, 30 qualifies (10 * 2 >= 20) but 29 does not (18 < 20). After an empty snapshot
    // any size qualifies.
    const bool worthALine = first || n >= 50 || std::abs(n - entry.lastDocs) * 2 >= entry.lastDocs;
    ++entry.snapshots;
    entry.lastDocs = n;
    const qint64 now = nowMs();
    s.emitWindow.push_back({ now, n });
    // Strictly greater, so on a tie the listener that reached the size first keeps its name here.
    if (n > s.largestSnapshot) {
        s.largestSnapshot = n;
        s.largestSnapshotName = entry.name;
    }
    publish();
    // The first snapshot passes whatever the clock says; later ones also have to wait out the
    // throttle since this listener's last line.
    if (worthALine && (first || now - entry.lastLoggedAtMs >= lineThrottleMs)) {
        entry.lastLoggedAtMs = now;
        logLine(QStringLiteral("fs # %1 docs=%2 fromCache=%3 rss=%4MB")
                    .arg(entry.name)
                    .arg(n)
                    .arg(snapshot.fromCache() ? QStringLiteral("true") : QStringLiteral("false"))
                    .arg(rssMb()));
    }
}

void onStop(const std::shared_ptr<ListenerEntry>& entry)
{
    TrackerState& s = state();
    // Removed first, so the published keys and the active count in the line no longer include this
    // listener.
    s.entries.remove(entry->id);
    publish();
    logLine(QStringLiteral("fs - %1 after %2s docs=%3 (active=%4, rss=%5MB)")
                .arg(entry->name)
                .arg((nowMs() - entry->startedAtMs) / 1000)
                .arg(entry->lastDocs)
                .arg(s.entries.size())
                .arg(rssMb()));
}

// Sorts by count, highest first. For the hashes passed in, names with equal counts come in no
// fixed order.
template <class Map> QList<std::pair<QString, qint64>> byCount(const Map& map)
{
    QList<std::pair<QString, qint64>> list;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        list.append({ it.key(), it.value() });
    std::stable_sort(
        list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return list;
}

} // namespace

std::optional<Stream<QuerySnapshot>> FirestoreListenerTracker::track(
    const QString& name, std::optional<Stream<QuerySnapshot>> source)
{
    if (!source)
        return std::nullopt;
    auto entry = std::make_shared<ListenerEntry>();
    entry->id = state().nextId++;
    entry->name = name;
    entry->startedAtMs = nowMs();
    ensureSampler();
    Stream<QuerySnapshot> upstream = *source;
    // This body runs when somebody listens. Until then the entry has an id but is not in the map,
    // and no start is counted.
    return Stream<QuerySnapshot>([entry, upstream](Stream<QuerySnapshot>::Listener downstream) {
        using Link = StreamSubscription::Link;
        auto link = std::make_shared<Link>();
        auto held = std::make_shared<StreamSubscription>();
        // Both the end of the source and a cancel by the caller lead to stop. The shared flag lets
        // the first one through, so a cancel after the end neither removes the entry nor logs a
        // second time.
        auto stopped = std::make_shared<bool>(false);
        auto stop = [entry, stopped] {
            if (std::exchange(*stopped, true))
                return;
            onStop(entry);
        };
        // Registered before the upstream listen, so that a snapshot delivered during that very
        // call already finds the entry in the map.
        onListen(entry);
        *held = upstream.listen(
            [entry, downstream](const QuerySnapshot& snapshot) {
                // Recorded before it is passed on, since the caller's handler may cancel in
                // response and so close the entry.
                onSnapshot(*entry, snapshot);
                downstream.data(snapshot);
            },
            [entry, downstream](const Error& error) {
                recordError(entry->name, errorCode(error));
                downstream.error(error);
            },
            [downstream, link, stop] {
                stop();
                link->finish();
                downstream.done();
            });
        // Closes the entry first and then cancels the upstream subscription, so nothing that
        // arrives during the cancel can find the entry still listed.
        link->canceller = [held, stop] {
            stop();
            held->cancel();
        };
        return StreamSubscription(link);
    });
}

Stream<QuerySnapshot> FirestoreListenerTracker::track(const QString& name, const Query& query)
{
    // The store listener is registered on listen, not here. This stream passes on snapshots and
    // errors but signals no end, so its entry closes on cancel.
    Stream<QuerySnapshot> live([query](Stream<QuerySnapshot>::Listener listener) {
        auto link = std::make_shared<StreamSubscription::Link>();
        const ListenerRegistration registration
            = query.snapshots([listener](const QuerySnapshot& snapshot) { listener.data(snapshot); },
                [listener](const Error& error) { listener.error(error); });
        link->canceller = [registration] { registration.remove(); };
        return StreamSubscription(link);
    });
    // Dereferencing is fine because the other overload gives nothing only when it gets no source.
    return *track(name, std::optional(live));
}

QCoro::Task<Outcome<QuerySnapshot>> FirestoreListenerTracker::trackFuture(
    QString name, QCoro::Task<Outcome<QuerySnapshot>> read)
{
    ensureSampler();
    ++state().readsInFlight;
    publish();
    const qint64 startedAt = nowMs();
    // Lowers the count on each way out: a normal return, a rethrow, or destruction of the
    // suspended coroutine. publish catches everything, so the destructor doesn't throw.
    struct Done {
        ~Done()
        {
            --state().readsInFlight;
            publish();
        }
    } done;
    try {
        Outcome<QuerySnapshot> outcome = co_await std::move(read);
        if (outcome) {
            logLine(QStringLiteral("fs get %1 docs=%2 took=%3ms rss=%4MB")
                        .arg(name)
                        .arg(outcome.value().size())
                        .arg(nowMs() - startedAt)
                        .arg(rssMb()));
        } else {
            // A failed outcome is counted under its store code and still returned as it came.
            recordError(name, errorCode(outcome.error()));
            logLine(QStringLiteral("fs get %1 failed").arg(name));
        }
        co_return outcome;
    } catch (const std::exception& e) {
        // An exception carries no store code, so its type name stands in as the code before it is
        // thrown on.
        recordError(name, typeName(e));
        logLine(QStringLiteral("fs get %1 failed").arg(name));
        throw;
    }
}

void FirestoreListenerTracker::setCurrentRoute(const std::optional<QString>& route)
{
    try {
        // Having no route is published as an empty value, which replaces the route sent before.
        setKey(QStringLiteral("ui_route"), route.value_or(QString()));
    } catch (...) {
    }
}

QString FirestoreListenerTracker::activeSummary()
{
    QHash<QString, std::pair<qint64, qint64>> groups;
    for (const auto& entry : std::as_const(state().entries)) {
        // Listeners of one name are merged: two under A with 5 and 7 documents become the pair (2,
        // 12), written "A x2(12)". A listener still waiting for its first snapshot adds 1 to the
        // count and 0 to the sum.
        auto& group = groups[entry->name];
        ++group.first;
        group.second += entry->lastDocs;
    }
    QList<std::pair<QString, std::pair<qint64, qint64>>> list;
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it)
        list.append({ it.key(), it.value() });
    std::stable_sort(list.begin(), list.end(),
        [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
    QStringList parts;
    for (const auto& [name, group] : list)
        parts.append(QStringLiteral("%1 x%2(%3)").arg(name).arg(group.first).arg(group.second));
    return parts.join(QStringLiteral(", "));
}

// At most eight names by number of listens, those already stopped included.
QString FirestoreListenerTracker::topStarts()
{
    QStringList parts;
    for (const auto& [name, count] : byCount(state().startsByName).mid(0, 8))
        parts.append(QStringLiteral("%1 x%2").arg(name).arg(count));
    return parts.join(QStringLiteral(", "));
}

// At most five names, each with its error count and latest code, such as "A x3(Error)".
QString FirestoreListenerTracker::topErrors()
{
    QStringList parts;
    for (const auto& [name, count] : byCount(state().errorsByName).mid(0, 5))
        parts.append(QStringLiteral("%1 x%2(%3)")
                         .arg(name)
                         .arg(count)
                         .arg(state().lastErrorCodeByName.value(name, QStringLiteral("?"))));
    return parts.join(QStringLiteral(", "));
}

qint64 FirestoreListenerTracker::errorTotal()
{
    return state().errorTotal;
}

qint64 FirestoreListenerTracker::readsInFlight()
{
    return state().readsInFlight;
}

qsizetype FirestoreListenerTracker::openListeners()
{
    return state().entries.size();
}

void FirestoreListenerTracker::setCrashReportSink(std::shared_ptr<CrashReportSink> sink)
{
    state().sink = std::move(sink);
}

// An empty function brings back the reading from /proc.
void FirestoreListenerTracker::setResidentMemorySource(std::function<qint64()> source)
{
    state().memory = std::move(source);
}

void FirestoreListenerTracker::resetForTesting()
{
    TrackerState& s = state();
    // The timer is cancelled before its handle is overwritten. The assignment then drops the sink
    // and the memory source too, so a test has to set them again.
    s.sampler.cancel();
    s = TrackerState();
}

} // namespace zentavo
