#include "foundation/localisation_payload.h"

#include <benchmark/benchmark.h>

#include <QString>

using namespace zentavo;

namespace {

constexpr int rowCount = 5000;

// An export of 5,000 rows over 50 pages, with texts of an ordinary length and some non-ASCII.
QByteArray payloadOfRows(int rows)
{
    QString json = QStringLiteral("{\"items\": [");
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            json += QLatin1Char(',');
        json += QStringLiteral("[\"page_%1\", \"text_key_%2\", \"Текст номер %2 für die Übersetzung\"]")
                    .arg(i % 50)
                    .arg(i);
    }
    json += QStringLiteral("]}");
    return json.toUtf8();
}

void BM_ParseLocalisationPayload(benchmark::State& state)
{
    const QByteArray payload = payloadOfRows(rowCount);
    for (auto _ : state) {
        std::optional<LocalisationTable> table = LocalisationPayload::parse(payload, LangEnum::UK);
        if (!table || table->size() != rowCount) {
            state.SkipWithError("the payload did not parse whole");
            break;
        }
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

} // namespace

// The target is at most 30 ms per parse of 5,000 rows.
BENCHMARK(BM_ParseLocalisationPayload)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
