// The PIN pad checking a typed PIN at the production digest cost, against one stored form and
// against four (the parents' PINs of a family), the right one last so every form is checked.
// Besides the time per verification it reports the longest pause of the event loop meanwhile
// (the digests run on the worker pool, side by side, so the window keeps answering).
// ZENTAVO_BENCH_SMOKE=1 (the ctest smoke run) digests at a small cost instead.

#include "foundation/slow_digest.h"
#include "support/widgets/pin_services_rig.h"
#include "widgets/pin/mobile_pin_verify_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace zentavo;

namespace {

// The program's digest cost; a small one for the smoke run.
int benchDigestIterations()
{
    return qEnvironmentVariableIntValue("ZENTAVO_BENCH_SMOKE") == 1 ? 1000 : 0;
}

void BM_PinVerify(benchmark::State& state)
{
    PinServicesRig rig;
    rig.startHub();
    // The rig makes digests cheap; the pad is measured at the program's cost.
    SlowDigest::setIterations(benchDigestIterations());
    const int forms = static_cast<int>(state.range(0));
    QStringList pins;
    for (int i = 0; i < forms; ++i)
        pins.append(SlowDigest::hashNow(QStringLiteral("90%1%1").arg(i)));
    const QString right = QStringLiteral("90%1%1").arg(forms - 1);
    int passed = 0;
    MobilePinVerifyView pad(
        MobilePinVerifyView::Params {
            .pins = pins,
            .viewType = PinViewType::EMBEDDED,
            .onSuccess = [&passed] { ++passed; },
        },
        rig.services.get());

    qint64 longestGapMs = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceTick.elapsed());
        sinceTick.restart();
    });
    for (auto _ : state) {
        for (const QChar digit : right)
            pad.enterDigit(digit.digitValue());
        sinceTick.start();
        ticker.start();
        pad.ok();
        (void)waitUntil([&pad] { return !pad.isBusy(); }, -1);
        ticker.stop();
    }
    if (passed != static_cast<int>(state.iterations()))
        state.SkipWithError("the right PIN was not accepted");
    state.counters["longest_loop_gap_ms"] = benchmark::Counter(static_cast<double>(longestGapMs));
    state.counters["stored_forms"] = forms;
}

// The same forms checked one after another on the worker, as the pad once did: the side by
// side checks above are measured against it under the same load.
void BM_OneAfterAnother(benchmark::State& state)
{
    PinServicesRig rig;
    SlowDigest::setIterations(benchDigestIterations());
    const int forms = static_cast<int>(state.range(0));
    QStringList pins;
    for (int i = 0; i < forms; ++i)
        pins.append(SlowDigest::hashNow(QStringLiteral("90%1%1").arg(i)));
    const QString right = QStringLiteral("90%1%1").arg(forms - 1);
    for (auto _ : state) {
        bool matched = false;
        bool done = false;
        [](QString typed, QStringList stored, bool& matched, bool& done) -> QCoro::Task<void> {
            for (const QString& form : stored) {
                matched = co_await SlowDigest::verify(typed, form);
                if (matched)
                    break;
            }
            done = true;
        }(right, pins, matched, done)
                                                                                .then([] {});
        (void)waitUntil([&done] { return done; }, -1);
        if (!matched)
            state.SkipWithError("the right PIN was not accepted");
    }
}

} // namespace

BENCHMARK(BM_PinVerify)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneAfterAnother)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
