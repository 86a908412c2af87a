#include "services/web_history_service.h"

#include "foundation/custom_date_range.h"
#include "foundation/gzip_codec.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "foundation/single_flight.h"
#include "foundation/stream_controller.h"
#include "foundation/time_service.h"
#include "services/selected_ids_source.h"
#include "services/service_writes.h"
#include "services/web_history_collection.h"
#include "services/web_history_storage.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <deque>
#include <exception>
#include <stdexcept>
#include <vector>

namespace zentavo {

namespace {
using Records = QList<WebHistoryRecord>;
using Controller = StreamController<Records>;

const QString chunkSuffix = QStringLiteral(".jsonl.gz");
constexpr qint64 firstFieldBase = 9'999'999'999'999;
constexpr qsizetype firstFieldLength = 13;

Records within(const Records& records, qint64 start, qint64 end)
{
    Records kept;
    kept.reserve(records.size());
    for (const WebHistoryRecord& record : records) {
        if (record.fields().start >= start && record.fields().start <= end)
            kept.append(record);
    }
    return kept;
}
} // namespace

// Everything a load touches, shared with the loads in flight so that they may outlive the
// service; `generation` tells them the account changed under them.
struct WebHistoryService::Core {
    std::shared_ptr<WebHistoryStorage> storage;
    LogService& log;
    TimeService& time;
    QTimeZone localZone;

    QHash<QString, QStringList> listings;
    QHash<QString, Records> chunks;
    std::deque<QString> chunkOrder;
    QHash<QString, std::shared_ptr<SingleFlight<Records>>> inFlight;
    quint64 generation = 0;

    void clear()
    {
        listings.clear();
        chunks.clear();
        chunkOrder.clear();
        inFlight.clear();
        ++generation;
    }

    void logError(const QString& message)
    {
        log.error(message,
            ServiceWrites::logInfo(
                QStringLiteral("WebHistoryService"), QStringLiteral("webHistoryTableStream")));
    }

    void cacheChunk(const QString& path, const Records& records)
    {
        if (chunks.contains(path))
            return;
        while (chunks.size() >= maxCachedChunks && !chunkOrder.empty()) {
            chunks.remove(chunkOrder.front());
            chunkOrder.pop_front();
        }
        chunks.insert(path, records);
        chunkOrder.push_back(path);
    }

    QStringList relevantPaths(const QStringList& paths, qint64 start) const
    {
        QStringList kept;
        for (const QString& path : paths) {
            if (chunkMaxEnd(path).value_or(-1) >= start)
                kept.append(path);
        }
        return kept;
    }
};

namespace {
using Core = std::shared_ptr<WebHistoryService::Core>;
}

namespace {

QCoro::Task<std::optional<QStringList>> listPrefix(Core core, QString prefix)
{
    QStringList paths;
    std::optional<QString> token;
    do {
        Outcome<WebHistoryListPage> page
            = co_await core->storage->list(prefix, WebHistoryService::listPageSize, token);
        if (!page.ok()) {
            core->logError(
                QStringLiteral("list ") + prefix + QStringLiteral(" failed: ") + page.error().toString());
            co_return std::nullopt;
        }
        paths.append(page.value().paths);
        token = page.value().nextPageToken;
    } while (token);
    co_return paths;
}

QCoro::Task<Records> fetchChunk(Core core, QString path)
{
    const quint64 generation = core->generation;
    const Outcome<QByteArray> downloaded = co_await core->storage->download(path);
    const QString failed = QStringLiteral("download ") + path + QStringLiteral(" failed: ");
    if (!downloaded.ok()) {
        core->logError(failed + downloaded.error().toString());
        co_return Records {};
    }
    const Outcome<QByteArray> text
        = GzipCodec::inflate(downloaded.value(), WebHistoryService::maxInflatedBytes);
    if (!text.ok()) {
        core->logError(failed + text.error().toString());
        co_return Records {};
    }
    std::optional<QString> malformed;
    const Records records = WebHistoryService::readLines(text.value(), &malformed);
    if (malformed)
        core->logError(QStringLiteral("malformed row in ") + path + QStringLiteral(": ") + *malformed);
    if (generation == core->generation)
        core->cacheChunk(path, records);
    co_return records;
}

QCoro::Task<Records> downloadChunk(Core core, QString path)
{
    const auto cached = core->chunks.constFind(path);
    if (cached != core->chunks.cend())
        co_return *cached;
    std::shared_ptr<SingleFlight<Records>> flight = core->inFlight.value(path);
    if (!flight) {
        flight = std::make_shared<SingleFlight<Records>>();
        core->inFlight.insert(path, flight);
    }
    // Named, not a temporary in the awaited call: GCC 12 frees such closures twice.
    const auto fetch = [core, path] { return fetchChunk(core, path); };
    const Records records = co_await flight->run(fetch);
    if (!flight->isPending() && core->inFlight.value(path) == flight)
        core->inFlight.remove(path);
    co_return records;
}

QCoro::Task<Records> downloadBatch(Core core, QStringList paths, qint64 start, qint64 end)
{
    std::vector<QCoro::Task<Records>> downloads;
    downloads.reserve(static_cast<size_t>(paths.size()));
    for (const QString& path : paths)
        downloads.push_back(downloadChunk(core, path));
    Records records;
    for (QCoro::Task<Records>& download : downloads) {
        const Records downloaded = co_await download;
        records.append(within(downloaded, start, end));
    }
    co_return records;
}

QCoro::Task<void> load(Core core, std::shared_ptr<Controller> out, QString accountId,
    std::optional<qint64> rangeStart, std::optional<qint64> rangeEnd)
{
    const qint64 now = core->time.now().toMillisecondsSinceEpoch();
    const qint64 end = rangeEnd.value_or(now);
    const qint64 start = std::max(rangeStart.value_or(0), now - WebHistoryService::lookBackMs);
    WebHistoryCollection collection(core->localZone);
    const auto emitView = [&] { out->add(collection.mergedView()); };
    if (end < start) {
        emitView();
        out->close();
        co_return;
    }

    QStringList prefixes;
    const QString base = QStringLiteral("web_history/v1/") + accountId + QLatin1Char('/');
    const qint64 lastDay = WebHistoryService::utcDayMs(start);
    for (qint64 day = WebHistoryService::utcDayMs(std::min(end + WebHistoryService::dayMs, now));
         day >= lastDay; day -= WebHistoryService::dayMs)
        prefixes.append(base + WebHistoryService::utcDayName(day) + QLatin1Char('/'));

    // The cached answer first, when every folder and chunk of it is at hand.
    bool answeredFromCache = false;
    QStringList cachedPaths;
    if (std::all_of(prefixes.cbegin(), prefixes.cend(),
            [&](const QString& prefix) { return core->listings.contains(prefix); })) {
        for (const QString& prefix : prefixes)
            cachedPaths.append(core->relevantPaths(core->listings.value(prefix), start));
        if (std::all_of(cachedPaths.cbegin(), cachedPaths.cend(),
                [&](const QString& path) { return core->chunks.contains(path); })) {
            for (const QString& path : cachedPaths)
                collection.add(within(core->chunks.value(path), start, end));
            emitView();
            answeredFromCache = true;
        }
    }

    std::vector<QCoro::Task<std::optional<QStringList>>> listings;
    listings.reserve(static_cast<size_t>(prefixes.size()));
    for (const QString& prefix : prefixes)
        listings.push_back(listPrefix(core, prefix));
    const quint64 generation = core->generation;

    bool emitted = answeredFromCache;
    QStringList freshPaths;
    for (qsizetype i = 0; i < prefixes.size(); ++i) {
        std::optional<QStringList> listing = co_await listings[static_cast<size_t>(i)];
        if (listing && generation == core->generation)
            core->listings.insert(prefixes[i], *listing);
        else if (!listing && core->listings.contains(prefixes[i]))
            listing = core->listings.value(prefixes[i]);
        if (!listing) {
            if (!answeredFromCache)
                emitView();
            out->close();
            co_return;
        }
        const QStringList relevant = core->relevantPaths(*listing, start);
        if (answeredFromCache) {
            freshPaths.append(relevant);
            continue;
        }
        for (qsizetype b = 0; b < relevant.size(); b += WebHistoryService::batchSize) {
            const QStringList batch = relevant.mid(b, WebHistoryService::batchSize);
            const Records records = co_await downloadBatch(core, batch, start, end);
            collection.add(records);
            emitView();
            emitted = true;
        }
    }

    if (answeredFromCache && freshPaths != cachedPaths) {
        collection.clear();
        for (qsizetype b = 0; b < freshPaths.size(); b += WebHistoryService::batchSize) {
            const QStringList batch = freshPaths.mid(b, WebHistoryService::batchSize);
            const Records records = co_await downloadBatch(core, batch, start, end);
            collection.add(records);
        }
        emitView();
    } else if (!emitted) {
        emitView();
    }
    out->close();
}

} // namespace

WebHistoryService::WebHistoryService(std::shared_ptr<WebHistoryStorage> storage, SelectedIdsSource& ids,
    LogService& log, TimeService& time, QTimeZone localZone)
    : ids_(ids)
    , core_(std::make_shared<Core>(
          Core { std::move(storage), log, time, std::move(localZone), {}, {}, {}, {}, 0 }))
{
    accountListener_ = ids_.accountId().listen(
        [core = core_, last = std::optional<QString>()](const std::optional<QString>& id) mutable {
            if (id != last)
                core->clear();
            last = id;
        });
}

WebHistoryService::~WebHistoryService()
{
    ids_.accountId().removeListener(accountListener_);
}

std::optional<Stream<QList<WebHistoryRecord>>> WebHistoryService::webHistoryTableStream(
    const CustomDateRange& range)
{
    return webHistoryTableStream(range.startDate(), range.endDate());
}

std::optional<Stream<QList<WebHistoryRecord>>> WebHistoryService::webHistoryTableStream(
    std::optional<Timestamp> start, std::optional<Timestamp> end)
{
    const std::optional<QString> accountId = ids_.accountId().currentValue();
    if (!accountId || accountId->isEmpty())
        return std::nullopt;
    const auto ms = [](const std::optional<Timestamp>& at) {
        return at ? std::optional<qint64>(at->toMillisecondsSinceEpoch()) : std::nullopt;
    };
    return Stream<Records>([core = core_, accountId = *accountId, start = ms(start), end = ms(end)](
                               Stream<Records>::Listener listener) {
        auto out = std::make_shared<Controller>();
        StreamSubscription subscription = out->stream().listen(std::move(listener));
        // The load runs to its end on its own; a cancelled listener just hears no more of it.
        (void)load(core, out, accountId, start, end);
        return subscription;
    });
}

std::optional<qint64> WebHistoryService::chunkMaxEnd(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!name.endsWith(chunkSuffix))
        return std::nullopt;
    const QStringList fields = name.chopped(chunkSuffix.size()).split(QLatin1Char('_'));
    if (fields.size() < 3 || fields.first().size() != firstFieldLength)
        return std::nullopt;
    bool ok = false;
    const qint64 n = fields.first().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return firstFieldBase - n;
}

QList<WebHistoryRecord> WebHistoryService::readLines(
    const QByteArray& text, std::optional<QString>* firstError)
{
    Records records;
    qsizetype from = 0;
    while (from <= text.size()) {
        qsizetype to = text.indexOf('\n', from);
        if (to < 0)
            to = text.size();
        const QByteArray line = text.mid(from, to - from).trimmed();
        from = to + 1;
        if (line.isEmpty())
            continue;
        try {
            const DocumentValue value = JsonCodec::parse(line);
            if (!value.isMap())
                throw std::runtime_error("the line is not a JSON object");
            records.append(WebHistoryRecord::fromJson(value.toMap()));
        } catch (const std::exception& e) {
            if (firstError && !*firstError)
                *firstError = QString::fromUtf8(e.what());
        }
    }
    return records;
}

qint64 WebHistoryService::utcDayMs(qint64 ms)
{
    const qint64 day = ms >= 0 ? ms / dayMs : -((-ms + dayMs - 1) / dayMs);
    return day * dayMs;
}

QString WebHistoryService::utcDayName(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(utcDayMs(ms), QTimeZone::utc())
        .date()
        .toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace zentavo
