// The mode editor's two long lists on a shown window: the app category picker over 1,000
// categories (this PC, an iOS and an Android device in the family) and the web domains editor
// over 1,000 domains, each from its opening to its painted frame; besides, one typed search
// character in the picker and one added domain in the editor.

#include "bench/ui/screen_bench_support.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/modes_rig.h"
#include "ui/modes/manage_web_domains_view.h"
#include "ui/modes/select_app_category_view.h"
#include "widgets/fields/input_field.h"
#include "widgets/table/table_body_view.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

// Builds each view in an 800 pixel high host and measures it with up to four steps: change
// something, render, repaint, read from the list. The picker takes its categories and devices from
// the hub's streams, which are filled before it is built, while the domains editor gets its list
// through its constructor. The two opening benchmarks build a new view in each iteration and
// delete it with the clock paused; the other two keep one view and change it again and again.
QList<AppCategory> categories(int count)
{
    QList<AppCategory> list;
    for (int i = 0; i < count; ++i) {
        AppCategory::Fields fields;
        fields.name = QStringLiteral("Category %1").arg(i, 4, 10, QLatin1Char('0'));
        // Category i gets i % 7 apps for Windows and as many for Android: category 9 has two of
        // each, and categories 0, 7, 14 have none. The iOS apps are left unset.
        for (int app = 0; app < i % 7; ++app) {
            fields.windowsApps.append(
                AppIdentifier(QStringLiteral("w%1").arg(app), std::nullopt, std::nullopt));
            fields.androidApps.append(
                AppIdentifier(QStringLiteral("a%1").arg(app), std::nullopt, std::nullopt));
        }
        list.append(AppCategory(QStringLiteral("c%1").arg(i), fields));
    }
    return list;
}

// All three devices are copies of the family's PC record with another platform text, which also
// serves as their id and name.
QList<Device> devices()
{
    QList<Device> list;
    for (const char* platform : { "Win32", "ios", "android" }) {
        Device::Fields fields = PinFamily::pcRecord().fields();
        fields.platform = QString::fromLatin1(platform);
        list.append(Device(QString::fromLatin1(platform), QString::fromLatin1(platform), fields));
    }
    return list;
}

// Four padded digits keep the names equally long and in numeric order when sorted as text, up to
// 9999.
QStringList domains(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("site%1.example.com").arg(i, 4, 10, QLatin1Char('0')));
    return list;
}

// Gives the view under test a shown window without margins. The fixed height bounds the part of a
// long list that can be seen, so the work for a frame doesn't depend on the size the list would
// like to have.
struct Host {
    explicit Host(ModesRig& rig)
    {
        widget = new QWidget;
        column = new QVBoxLayout(widget);
        column->setContentsMargins(0, 0, 0, 0);
        widget->setFixedHeight(800);
        rig.screen.show(widget, 1280);
    }
    QWidget* widget;
    QVBoxLayout* column;
};

void BM_CategoryPickerOpened(benchmark::State& state)
{
    ModesRig rig;
    HubStreams& streams = rig.screen.hub().streams();
    streams.listOfDevices.add(devices());
    streams.listOfAppCategories.add(categories(int(state.range(0))));
    Host host(rig);
    for (auto _ : state) {
        auto* picker = new SelectAppCategoryView(
            rig.screen.hub(), SelectAppCategoryViewType::RESTRICT_APP_CATEGORIES, { "c1", "c5" });
        host.column->addWidget(picker);
        render();
        // A Qt repaint paints before it returns, so the painting falls inside the measured time
        // instead of waiting for a later event.
        host.widget->repaint();
        benchmark::DoNotOptimize(picker->list()->rowWidget(0));
        state.PauseTiming();
        delete picker;
        render();
        state.ResumeTiming();
    }
}

// Times typing and clearing together: iterations take turns between "1" and an empty text, so none
// sets the text that is already there. Of the names 0000 to 0999, 271 contain a 1.
void BM_CategoryPickerSearchCharacter(benchmark::State& state)
{
    ModesRig rig;
    HubStreams& streams = rig.screen.hub().streams();
    streams.listOfDevices.add(devices());
    streams.listOfAppCategories.add(categories(int(state.range(0))));
    Host host(rig);
    auto* picker
        = new SelectAppCategoryView(rig.screen.hub(), SelectAppCategoryViewType::ALLOW_APP_CATEGORIES, {});
    host.column->addWidget(picker);
    render();
    // The field is looked up by its object name, so this text has to follow if the name changes in
    // the picker.
    auto* search = picker->findChild<InputField*>(QStringLiteral("tid_search_app_categories"));
    bool one = false;
    for (auto _ : state) {
        one = !one;
        search->setText(one ? QStringLiteral("1") : QString());
        render();
        host.widget->repaint();
        benchmark::DoNotOptimize(picker->list()->rowCount());
    }
}

void BM_DomainsEditorOpened(benchmark::State& state)
{
    ModesRig rig;
    Host host(rig);
    const QStringList list = domains(int(state.range(0)));
    for (auto _ : state) {
        auto* editor = new ManageWebDomainsView(WebDomainsViewType::BLOCKED, list);
        host.column->addWidget(editor);
        render();
        host.widget->repaint();
        benchmark::DoNotOptimize(editor->list()->rowWidget(0));
        state.PauseTiming();
        delete editor;
        render();
        state.ResumeTiming();
    }
}

void BM_DomainsEditorAddDomain(benchmark::State& state)
{
    ModesRig rig;
    Host host(rig);
    auto* editor = new ManageWebDomainsView(WebDomainsViewType::BLOCKED, domains(int(state.range(0))));
    host.column->addWidget(editor);
    render();
    // The counter gives each iteration a domain not used before (new0, new1 and so on), so no
    // added domain repeats an earlier one.
    int added = 0;
    for (auto _ : state) {
        editor->input()->setText(QStringLiteral("new%1.example.org").arg(added++));
        editor->addDomain();
        render();
        host.widget->repaint();
        state.PauseTiming();
        // One domain is taken out for each one added, with the clock paused, so that the list
        // doesn't grow with the number of iterations and later ones stay comparable with the
        // first.
        editor->removeDomain(editor->domains().first());
        render();
        state.ResumeTiming();
    }
}

} // namespace

// The argument is the length of the list, which the benchmarks read as state.range(0).
BENCHMARK(BM_CategoryPickerOpened)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryPickerSearchCharacter)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DomainsEditorOpened)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DomainsEditorAddDomain)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
