// Stored texts on screen: a thousand plain 80-character texts through MarkdownText, built and
// laid out, against as many plain labels. Plain texts must never reach the markdown view, so
// the two cost about the same (the target: at most 1.5 times the labels).

#include "widgets/text/markdown_text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

QString plainEightyCharacters(int i)
{
    QString text
        = QStringLiteral("Brush your teeth, tidy the room and read a chapter before dinner, day %1 ").arg(i);
    while (text.size() < 80)
        text += QLatin1Char('.');
    return text.left(80);
}

template <class Make> void buildAndLayOut(int count, Make make)
{
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    for (int i = 0; i < count; ++i)
        column->addWidget(make(plainEightyCharacters(i)));
    page.resize(800, 600);
    column->activate();
    benchmark::DoNotOptimize(page.sizeHint());
}

void BM_PlainLabels(benchmark::State& state)
{
    for (auto _ : state) {
        buildAndLayOut(static_cast<int>(state.range(0)), [](const QString& text) {
            auto* label = new QLabel(text);
            label->setWordWrap(true);
            return label;
        });
    }
}

void BM_PlainMarkdownTexts(benchmark::State& state)
{
    for (auto _ : state)
        buildAndLayOut(static_cast<int>(state.range(0)),
            [](const QString& text) { return new MarkdownText(MarkdownText::Params { .text = text }); });
}

// Both in one run, so the ratio is read off one machine state.
void BM_MarkdownTextsOverLabels(benchmark::State& state)
{
    double labels = 0;
    double texts = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        buildAndLayOut(static_cast<int>(state.range(0)), [](const QString& text) {
            auto* label = new QLabel(text);
            label->setWordWrap(true);
            return label;
        });
        labels += static_cast<double>(timer.nsecsElapsed());
        timer.restart();
        buildAndLayOut(static_cast<int>(state.range(0)),
            [](const QString& text) { return new MarkdownText(MarkdownText::Params { .text = text }); });
        texts += static_cast<double>(timer.nsecsElapsed());
    }
    state.counters["ratio"] = labels > 0 ? texts / labels : 0;
}

} // namespace

BENCHMARK(BM_PlainLabels)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMarkdownTexts)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkdownTextsOverLabels)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
