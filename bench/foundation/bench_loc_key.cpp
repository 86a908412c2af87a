#include "foundation/language_state.h"
#include "foundation/loc_key.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace zentavo;

namespace {

constexpr int entryCount = 5000;

// 5,000 texts in English, of which every second one is also translated, so half the reads
// are answered by the selected table and half by the fallback to the default one.
std::vector<LocKey> fillTables()
{
    LocalisationTable english;
    LocalisationTable selected;
    std::vector<LocKey> keys;
    keys.reserve(entryCount);
    for (int i = 0; i < entryCount; ++i) {
        const QString page = QStringLiteral("page_%1").arg(i % 50);
        const QString key = QStringLiteral("text_key_%1").arg(i);
        const QString joined = page + QStringLiteral("::") + key;
        english.insert(
            joined, LocalisationNew(page, key, QStringLiteral("English text %1").arg(i), LangEnum::EN));
        if (i % 2 == 0)
            selected.insert(
                joined, LocalisationNew(page, key, QStringLiteral("Texto %1").arg(i), LangEnum::ES));
        keys.emplace_back(page, key);
    }
    LanguageState::replaceDefaultLocalisations(std::move(english));
    LanguageState::replaceSelectedLocalisations(std::move(selected));
    return keys;
}

void BM_LocKeyText(benchmark::State& state)
{
    const std::vector<LocKey> keys = fillTables();
    std::size_t next = 0;
    for (auto _ : state) {
        QString text = keys[next].text();
        benchmark::DoNotOptimize(text);
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// A million reads; the target is at most 200 ns per read.
BENCHMARK(BM_LocKeyText)->Iterations(1'000'000);

BENCHMARK_MAIN();
