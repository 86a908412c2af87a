/*
 * Compares three ways of turning the same chunks into a merged list of page views. All of them
 * read one data set, built on first use and then shared, which holds the packed chunks both as
 * files in a memory storage and as a plain list. The progressive load goes through the service and
 * its stream; the plain pass inflates, parses and merges by hand; the last case does that
 * unpacking before the timed loop and times just the merge. Fixed times and ids make the data the
 * same in each run of a given size.
 */
#include "foundation/gzip_codec.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "services/web_history_collection.h"
#include "services/web_history_service.h"
#include "support/foundation/clocked_preferences.h"
#include "support/services/fake_selected_ids.h"
#include "support/services/memory_web_history_storage.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace zentavo;

// The parents' web-history screen over a busy week: 200 chunks of 500 page views (100,000
// views) spread over the last eight day folders, from five devices visiting 60 sites. The
// progressive load, with every emission it makes, is measured against one plain pass that
// inflates, parses and merges the same chunks once; and one merged view of everything.
namespace {

// Saturday 10 January 2026, 12:00 UTC. With 200 chunks the newest ends at 11:00 that day and the
// oldest at 13:10 on 3 January, hence eight day folders.
constexpr qint64 nowMs = 1'768'046'400'000;
// ZENTAVO_BENCH_SMOKE=1 (the ctest smoke run) keeps a few chunks only.
const int chunkCount = qEnvironmentVariableIntValue("ZENTAVO_BENCH_SMOKE") == 1 ? 4 : 200;
constexpr int linesPerChunk = 500;
constexpr qint64 hourMs = 3'600'000;

struct Week {
    std::shared_ptr<MemoryWebHistoryStorage> storage = std::make_shared<MemoryWebHistoryStorage>();
    QList<QByteArray> chunks;
};

// The static is filled by the first call and returned by later ones. The cases call this before
// their loops, so building the week is not timed.
const Week& week()
{
    static const Week built = [] {
        Week week;
        for (int c = 0; c < chunkCount; ++c) {
            // Chunks follow each other back from now, 50 minutes apart, with 6 s a view.
            const qint64 chunkEnd = nowMs - hourMs - qint64(c) * 50 * 60'000;
            const int device = c % 5;
            QList<QByteArray> lines;
            for (int i = 0; i < linesPerChunk; ++i) {
                // 500 views of 6 s fill exactly the 50 minutes between chunk ends, so the chunks
                // join without overlap. The first view starts 3,000 s before the end and the last
                // one closes 1 s before it.
                const qint64 start = chunkEnd - qint64(linesPerChunk - i) * 6'000;
                DocumentMap line;
                line.insert(QStringLiteral("start"), DocumentValue(start));
                line.insert(QStringLiteral("end"), DocumentValue(start + 5'000));
                line.insert(QStringLiteral("url"),
                    DocumentValue(QStringLiteral("https://site%1.example/page/%2").arg(i % 60).arg(i)));
                line.insert(QStringLiteral("title"), DocumentValue(QStringLiteral("Page %1").arg(i)));
                line.insert(
                    QStringLiteral("domain"), DocumentValue(QStringLiteral("site%1.example").arg(i % 60)));
                line.insert(QStringLiteral("userId"), DocumentValue(QStringLiteral("user-1")));
                line.insert(
                    QStringLiteral("deviceId"), DocumentValue(QStringLiteral("device-%1").arg(device)));
                line.insert(QStringLiteral("modeId"), DocumentValue(QStringLiteral("mode-1")));
                line.insert(
                    QStringLiteral("avatarId"), DocumentValue(QStringLiteral("kid-%1").arg(device % 2)));
                line.insert(QStringLiteral("blocked"), DocumentValue(i % 17 == 0));
                line.insert(QStringLiteral("category"), DocumentValue(QStringLiteral("education")));
                lines.append(JsonCodec::serialize(DocumentValue(line)));
            }
            const QByteArray chunk = MemoryWebHistoryStorage::chunkOf(lines);
            week.chunks.append(chunk);
            // The folder follows the day the chunk ends: chunk 13 runs from 23:20 on 9 January to
            // 00:10 and goes into the folder for the 10th.
            const QString path = QStringLiteral("web_history/v1/acc/")
                + WebHistoryService::utcDayName(chunkEnd) + QLatin1Char('/')
                + MemoryWebHistoryStorage::chunkName(
                    chunkEnd, QStringLiteral("device-%1_%2").arg(device).arg(c));
            week.storage->put(path, chunk);
        }
        return week;
    }();
    return built;
}

struct Setting {
    ClockedPreferences clock { nowMs };
    LogService log { [] { return nullptr; } };
    FakeSelectedIds ids;

    Setting()
    {
        log.setSink({});
        // The same account id as in the storage paths of week().
        ids.accountId().add(QStringLiteral("acc"));
    }
};

void progressiveLoad(benchmark::State& state)
{
    const Week& data = week();
    Setting setting;
    qsizetype emissions = 0;
    qsizetype entries = 0;
    for (auto _ : state) {
        WebHistoryService service(
            data.storage, setting.ids, setting.log, setting.clock.time, QTimeZone::utc());
        auto stream = service.webHistoryTableStream(std::nullopt, std::nullopt);
        bool done = false;
        // Set back for each load, so the counter shows the emissions of one load and not their
        // sum.
        emissions = 0;
        StreamSubscription subscription = stream->listen(
            [&](const QList<WebHistoryRecord>& view) {
                ++emissions;
                entries = view.size();
            },
            {}, [&] { done = true; });
        // No event loop runs here, so the stream has to finish inside listen(); a load that would
        // end later is reported as an error.
        if (!done)
            state.SkipWithError("the load did not finish at once");
    }
    state.counters["emissions"] = double(emissions);
    state.counters["entries"] = double(entries);
}

void parseAndMergePass(benchmark::State& state)
{
    const Week& data = week();
    for (auto _ : state) {
        WebHistoryCollection collection(QTimeZone::utc());
        for (const QByteArray& chunk : data.chunks) {
            const Outcome<QByteArray> text = GzipCodec::inflate(chunk, WebHistoryService::maxInflatedBytes);
            collection.add(WebHistoryService::readLines(text.value(), nullptr));
        }
        benchmark::DoNotOptimize(collection.mergedView());
    }
}

void mergedViewOfEverything(benchmark::State& state)
{
    const Week& data = week();
    QList<WebHistoryRecord> records;
    for (const QByteArray& chunk : data.chunks)
        records.append(WebHistoryService::readLines(
            GzipCodec::inflate(chunk, WebHistoryService::maxInflatedBytes).value(), nullptr));
    for (auto _ : state) {
        // A new collection each time, or the records of earlier iterations would pile up.
        WebHistoryCollection collection(QTimeZone::utc());
        collection.add(records);
        benchmark::DoNotOptimize(collection.mergedView());
    }
    // The number of records put in, whereas entries in progressiveLoad is the size of the last
    // view.
    state.counters["records"] = double(records.size());
}

} // namespace

BENCHMARK(progressiveLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(parseAndMergePass)->Unit(benchmark::kMillisecond);
BENCHMARK(mergedViewOfEverything)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
