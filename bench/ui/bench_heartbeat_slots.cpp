// A device's heartbeat chart: the slots of 48 hours from 3,000 heartbeats and from ten times
// as many (samples every minute and several a minute, newest first), and one repaint of the
// shown chart's 2,880 points.

#include "foundation/range.h"
#include "model/app_heartbeat_metric.h"
#include "ui/devices/heartbeat_chart.h"
#include "ui/devices/heartbeat_chart_plot.h"
#include "ui/devices/heartbeat_slots.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

// A fixed moment gives every run the same slots. It lies 45 seconds into its minute, so the
// division by 60000 below drops a part.
constexpr qint64 nowMs = 1'767'358'245'000;

QList<AppHeartbeatMetric> heartbeats(int count)
{
    // The newest sample is in the last full minute, one before this.
    const qint64 nowMinute = nowMs / 60000;
    // The offset is span * i / count, rounded down. With 3,000 samples the 2,880 minutes each get
    // at least one, and samples 0 and 1 share the newest; with 30,000 a minute gets ten or eleven.
    // The last sample lies 2,880 minutes back in both cases.
    const qint64 span = 48 * 60;
    QList<AppHeartbeatMetric> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Newest first, spread over the 48 hours; some minutes get several samples.
        const qint64 minute = nowMinute - 1 - span * i / count;
        list.append(AppHeartbeatMetric(AppHeartbeatMetric::Fields { .minute = minute, .state = 2 + i % 4 }));
    }
    return list;
}

void BM_HeartbeatSlots48Hours(benchmark::State& state)
{
    const QList<AppHeartbeatMetric> list = heartbeats(int(state.range(0)));
    for (auto _ : state) {
        // The build takes the same nowMs the samples were counted back from; another moment would
        // move them against the 48 hours.
        QList<AppHeartbeatMetric> slotList = HeartbeatSlots::build(list, nowMs, Range::HOURS_48);
        // Without this the compiler could drop a result that nothing reads.
        benchmark::DoNotOptimize(slotList.data());
    }
}

void BM_HeartbeatChartRepaint(benchmark::State& state)
{
    // The plot is never shown: QWidget::render() also draws a hidden widget, so no window or event
    // loop takes part in the time.
    HeartbeatChartPlot plot(HeartbeatChartPlot::Look {
        .dotColour
        = [](int code) { return HeartbeatChart::dotColour(HeartbeatChart::Variant::general, code); },
        .references = { { 5, QColor(0xFF19B24A), QStringLiteral("In use") },
            { 4, QColor(0xFF008CEA), QStringLiteral("Locked") },
            { 2, QColor(0xFFF58F00), QStringLiteral("Nobody") },
            { 0, QColor(0xFFE1012E), QStringLiteral("Offline") } },
        .tooltip = [](int) { return QStringLiteral("12:00"); },
    });
    QList<int> codes;
    const QList<AppHeartbeatMetric> slotList
        = HeartbeatSlots::build(heartbeats(3000), nowMs, Range::HOURS_48);
    for (const AppHeartbeatMetric& slot : slotList)
        codes.append(slot.state());
    // The size is set before the target image is made, as the image takes its size from the plot.
    plot.resize(720, HeartbeatChartPlot::height);
    plot.setPoints(codes);
    QImage target(plot.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Each turn starts from a white image, so no drawing lies over the last one; the fill is
        // part of the time.
        target.fill(Qt::white);
        plot.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

} // namespace

// The two sizes show how the build's time grows with ten times the samples over the same 48 hours.
BENCHMARK(BM_HeartbeatSlots48Hours)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeartbeatChartRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Set before the QApplication, which the plot needs because it is a widget.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
