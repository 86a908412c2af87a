// The learning-cards search in the shipped English: one query over the steps of every
// built-in card with their plain texts prepared, and the preparing of those texts, each for
// the built-in cards once (1) and twice over (2), so that twice the steps can be compared
// with the time of one.

#include "foundation/language_state.h"
#include "foundation/localisation_payload.h"
#include "services/learning_cards_service.h"
#include "ui/learning_cards/learning_card_search.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

QList<LearningCard> cards(int copies)
{
    QList<LearningCard> list;
    for (int i = 0; i < copies; ++i)
        list += LearningCardsService::generalList();
    return list;
}

void BM_Query(benchmark::State& state)
{
    const LearningCardSearch search(cards(int(state.range(0))));
    // A word in many steps, so that snippets are cut too.
    const QString query = QStringLiteral("Tokens");
    for (auto _ : state)
        benchmark::DoNotOptimize(search.search(query));
}

void BM_QueryFindingNothing(benchmark::State& state)
{
    const LearningCardSearch search(cards(int(state.range(0))));
    const QString query = QStringLiteral("no such words anywhere");
    for (auto _ : state)
        benchmark::DoNotOptimize(search.search(query));
}

void BM_Prepare(benchmark::State& state)
{
    const QList<LearningCard> list = cards(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LearningCardSearch(list));
}

} // namespace

BENCHMARK(BM_Query)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryFindingNothing)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Prepare)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const std::optional<LocalisationTable> english
        = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN))
        LanguageState::replaceDefaultLocalisations(*english);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
