// The value picker dialog opened over the full list of time zones (some 600 values) against
// one over 10 values. The wheel is a list view over a model, so the long list costs little
// more to open (the target: at most 3 times the short one).

#include "widgets/fields/value_picker_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimeZone>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

QList<QString> pickerZones()
{
    QList<QString> zones;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
        zones.append(QString::fromUtf8(id));
    return zones;
}

void openDialog(const QList<QString>& items)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* dialog = new ValuePickerDialog<QString>({ .items = items,
        .value = items.at(items.size() / 2),
        .title = QStringLiteral("Time zone"),
        .itemLabel = [](const QString& zone) { return zone; } });
    column->addWidget(dialog);
    window.resize(600, 700);
    window.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(dialog->wheel()->offset());
}

void BM_OpenDialog(benchmark::State& state)
{
    const QList<QString> zones = pickerZones();
    const QList<QString> items = state.range(0) == 0 ? zones : zones.mid(0, static_cast<int>(state.range(0)));
    state.SetLabel(QStringLiteral("%1 values").arg(items.size()).toStdString());
    for (auto _ : state)
        openDialog(items);
}

void BM_ZonesOverTen(benchmark::State& state)
{
    const QList<QString> zones = pickerZones();
    const QList<QString> ten = zones.mid(0, 10);
    double short_ = 0;
    double long_ = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        openDialog(ten);
        short_ += static_cast<double>(timer.nsecsElapsed());
        timer.restart();
        openDialog(zones);
        long_ += static_cast<double>(timer.nsecsElapsed());
    }
    state.counters["ratio"] = short_ > 0 ? long_ / short_ : 0;
}

} // namespace

BENCHMARK(BM_OpenDialog)->Arg(10)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZonesOverTen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
