// Shows the child's dashboard in its states on a family's store with the shipped English
// texts, and saves a picture of the window for each into the folder given as the first
// argument. For looking at it; not a test. Build "ui_child_dashboard_gallery" and run it under
// a display (xvfb-run will do).

#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "support/foundation/scoped_localisations.h"
#include "support/ui/child_dashboard_rig.h"
#include "ui/child_dashboard/mobile_child_style_activities.h"
#include "ui/child_dashboard/mobile_child_style_dashboard.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zentavo;

namespace {

// Runs one dashboard through a fixed script. main stores the activities in the rig, opens the
// dashboard, then alternates clicks with snap, which lets events and the rig's clock run before it
// saves the window. A picture shows whatever the earlier clicks left behind, so moving a step
// changes those after it. The folder below is set once in main, before the first snap.
QString folder;

// The rig's clock moves 20 ms a round while real time moves by at least 5 ms, so the default 400
// ms is 20 rounds and takes about a tenth of a second or more. The division drops remainders:
// under 20 ms nothing runs.
void pause(ChildDashboardRig& rig, int ms = 400)
{
    for (int i = 0; i < ms / 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        rig.pins.clock().advance(20);
        QTest::qWait(5);
    }
}

testing::ScopedLocalisations::Rows englishRows()
{
    QFile file(QStringLiteral(":/localisations/en.json"));
    file.open(QIODevice::ReadOnly);
    testing::ScopedLocalisations::Rows rows;
    // A missing "items" or a value of another type turns into an empty array here, so bad input
    // gives no rows rather than a crash.
    for (const QJsonValue& item : QJsonDocument::fromJson(file.readAll()).object().value("items").toArray()) {
        const QJsonArray row = item.toArray();
        rows.append({ row.at(0).toString(), row.at(1).toString(), row.at(2).toString() });
    }
    return rows;
}

// The pause comes first so that work started by the last click can reach the window before it is
// grabbed. A second picture with the same name replaces the first.
void snap(ChildDashboardRig& rig, const QString& name, int ms = 400)
{
    pause(rig, ms);
    rig.pins.window->window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// A name that is not found is passed over, and the next picture then shows an unchanged window.
void clickNamed(ChildDashboardRig& rig, const QString& name)
{
    if (QWidget* widget = rig.pins.window->find(name))
        testing::WidgetTestWindow::click(widget);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    // In place before the dashboard is built. As a local it outlives the rig, which is reset at
    // the end.
    testing::ScopedLocalisations texts(englishRows());
    auto rig = std::make_unique<ChildDashboardRig>();
    rig->pins.window->window()->resize(1280, 800);
    // A seeded day: one card of each status, a checklist, a consequence and a late one.
    using S = ActivityStatusEnum;
    // Without an edit the activity is stored as the rig made it. The end is optional, which the
    // calls with nullopt use.
    const auto put = [&](const QString& id, const QString& name, S status, std::optional<qint64> end,
                         std::function<Activity(Activity)> edit = {}) {
        Activity a = rig->activity(id, name, status, end);
        if (edit)
            a = edit(a);
        rig->putActivity(a);
    };
    put(QStringLiteral("a1"), QStringLiteral("Empty the dishwasher"), S::due, 18 * 3600);
    put(QStringLiteral("a2"), QStringLiteral("Homework"), S::in_progress, 17 * 3600, [](Activity a) {
        return a.copyWith({ .id = a.id(),
            .instance = a.instance().copyWith(
                { .checklist = QList<ActivityInstance::CheckEntry> { { QStringLiteral("Maths"), true },
                      { QStringLiteral("Reading"), false }, { QStringLiteral("Spelling"), false } } }) });
    });
    put(QStringLiteral("a3"), QStringLiteral("Tidy your room"), S::rejected, 12 * 3600, [](Activity a) {
        return a.copyWith({ .id = a.id(), .consequencesNoRewards = [] { return std::optional(true); } });
    });
    put(QStringLiteral("a4"), QStringLiteral("Walk the dog"), S::approval_required, std::nullopt,
        [](Activity a) {
            return a.copyWith({ .id = a.id(), .bonuses = std::optional(ActivityBonuses(1, 2)) });
        });
    put(QStringLiteral("a5"), QStringLiteral("Water the plants"), S::approved, std::nullopt);
    put(QStringLiteral("a6"), QStringLiteral("Feed the cat"), S::due, 20 * 3600, [](Activity a) {
        return a.copyWith({ .id = a.id(), .instance = a.instance().copyWith({ .img = [] {
                               return std::optional(QStringLiteral("avatars/_CAU_007.png"));
                           } }) });
    });

    rig->startFamily(true);
    MobileChildStyleDashboard* dashboard = rig->open();
    // Waits for all six activities, so the first picture is not taken of a half-filled list. The
    // number must follow the count of put calls above.
    rig->settle([dashboard] { return !dashboard->isWaiting() && dashboard->todaysActivities().size() == 6; });
    snap(*rig, QStringLiteral("21_child_dashboard"), 1200);

    for (auto* button : dashboard->findChildren<NumberedOutlinedButtonNew*>()) {
        if (button->objectName().startsWith(
                QStringLiteral("activity_mobile_widget::activities_for_approval_kid_label"))) {
            // The click rebuilds the row: the other buttons of the list are gone.
            testing::WidgetTestWindow::click(button->tapArea());
            break;
        }
    }
    snap(*rig, QStringLiteral("22_filter_for_approval"));

    // Relies on the filter picked before it: Walk the dog was stored as approval_required, and its
    // name ends the button's object name.
    clickNamed(*rig, QStringLiteral("tid_undo_Walk the dog"));
    snap(*rig, QStringLiteral("23_undo_confirm"));
    if (auto* dialog = dashboard->window()->findChild<MobileConfirmDialog*>())
        testing::WidgetTestWindow::click(dialog->confirmButton());
    snap(*rig, QStringLiteral("24_after_undo"), 800);

    for (auto* button : dashboard->findChildren<NumberedOutlinedButtonNew*>()) {
        if (button->objectName().startsWith(
                QStringLiteral("activity_mobile_widget::activities_completed_label"))) {
            // The click rebuilds the row: the other buttons of the list are gone.
            testing::WidgetTestWindow::click(button->tapArea());
            break;
        }
    }
    // Pushes an empty list straight into the stream. The store keeps its activities; the view just
    // has none to show.
    rig->pins.hub.hub->streams().todaysActivities.add(QList<Activity> {});
    snap(*rig, QStringLiteral("25_empty_view"));

    // The same button stops and then starts the session, so both pictures depend on a session
    // running at this point.
    clickNamed(*rig, QStringLiteral("session_toggle"));
    snap(*rig, QStringLiteral("26_session_stopped"), 1500);
    clickNamed(*rig, QStringLiteral("session_toggle"));
    snap(*rig, QStringLiteral("27_session_started"), 1500);

    // The history sheet over the dashboard.
    clickNamed(*rig,
        LocKey(QStringLiteral("activity_mobile_widget"), QStringLiteral("my_activities_history"))
            .joinedKey());
    snap(*rig, QStringLiteral("28_history"), 1200);
    // Takes the rig down while the application and the texts still exist.
    rig.reset();
    return 0;
}
