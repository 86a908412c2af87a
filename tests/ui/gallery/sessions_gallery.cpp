// Shows the sessions views on a family's store with the shipped English texts, in a real window,
// and saves a picture of the window for each into the folder given as the first argument: the
// sessions section with a live, an offline, an illegal and a manual session, a session's detail
// (live, then stopped), the device's sessions sheet and the manual session dialog. For looking at
// them; not a test. Build "ui_sessions_gallery" and run it under a display (xvfb-run will do).

#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/sessions_rig.h"
#include "ui/sessions/add_manual_session_dialog.h"
#include "ui/sessions/mobile_device_sessions_overlay.h"
#include "ui/sessions/session_detail_dialog.h"
#include "ui/sessions/sessions_screen_mobile_web.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QTest>

using namespace zentavo;

namespace {

QString folder;

void pause(SessionsRig& rig, int ms = 600)
{
    for (int i = 0; i < ms / 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        rig.pins.clock().advance(20);
        QTest::qWait(5);
    }
}

void snap(SessionsRig& rig, const QString& name, int ms = 600)
{
    pause(rig, ms);
    rig.pins.window->window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The page holds one view at a time, at the top left, as wide as given and as high as the window.
void place(SessionsRig& rig, QWidget* view, int width)
{
    QWidget* page = rig.pins.window->page();
    auto* row = qobject_cast<QHBoxLayout*>(page->layout());
    if (!row) {
        row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
    }
    while (QLayoutItem* item = row->takeAt(0))
        delete item;
    view->setFixedWidth(width);
    row->addWidget(view);
    row->addStretch(1);
    rig.pins.window->window()->show();
}

void seed(SessionsRig& rig)
{
    const qint64 now = rig.nowMs();
    rig.put(rig.session(
        QStringLiteral("live"), now - 1'800'000, 5, [](Session::Fields& f) { f.finished = false; }));
    rig.put(rig.session(QStringLiteral("offline"), now - 2'400'000, 300, [](Session::Fields& f) {
        f.finished = false;
        f.avatarId = PinFamily::secondKid;
        f.profileId = SessionsRig::bothMode;
        f.deviceId = SessionsRig::studyPc;
    }));
    rig.put(rig.session(QStringLiteral("illegal"), now - 7'200'000, 5400, [](Session::Fields& f) {
        f.illegally = true;
        f.illegallyReason = QStringLiteral("Used **outside** the allowed hours");
        f.timeInTokens = 2.04;
    }));
    rig.put(rig.session(QStringLiteral("manual"), now - 9'000'000, 9000, [](Session::Fields& f) {
        f.deviceId = QString();
        f.secondsOffline = 900;
        f.secondsOnline = 0;
        f.secondsOnPoints = 0;
        f.info = SessionInfo(1, 1, 1, QStringLiteral("Watched TV"));
    }));
    rig.put(rig.session(
        QStringLiteral("yesterday"), rig.todayStartMs() - 20'000'000, 30'000, [](Session::Fields& f) {
            f.deviceId = SessionsRig::studyPc;
            f.historicalMultipliers = { HistoricalMultiplier(8 * 3600, 1.0, QString(), f.createdAt),
                HistoricalMultiplier(9 * 3600, 2.0, QStringLiteral("Weekend"), f.updatedAt) };
        }));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sessions_gallery");
    QDir().mkpath(folder);
    SessionsRig rig;
    rig.pinEnglish();
    rig.start();
    seed(rig);
    rig.pins.window->window()->resize(1200, 760);

    auto* screen = new SessionsScreenMobileWeb(*rig.services);
    place(rig, screen, 1180);
    rig.settle([screen] { return screen->table() && screen->table()->state().rows().has_value(); });
    snap(rig, QStringLiteral("1_sessions_kids"), 1500);
    if (auto* all
        = screen->findChild<NumberedOutlinedButtonNew*>(QStringLiteral("sessions_page::all_sessions"))) {
        QTest::mouseClick(all->tapArea(), Qt::LeftButton);
        snap(rig, QStringLiteral("2_sessions_all"), 1500);
    }
    delete screen;

    auto* detail = new SessionDetailDialog(*rig.services, QStringLiteral("live"));
    place(rig, detail, 640);
    rig.settle([detail] { return detail->session().has_value(); });
    snap(rig, QStringLiteral("3_detail_live"));
    detail->stop().then([] {});
    snap(rig, QStringLiteral("4_detail_stopped"), 1500);
    delete detail;

    auto* history = new SessionDetailDialog(*rig.services, QStringLiteral("yesterday"));
    place(rig, history, 640);
    snap(rig, QStringLiteral("5_detail_multipliers"));
    delete history;

    auto* illegal = new SessionDetailDialog(*rig.services, QStringLiteral("illegal"));
    place(rig, illegal, 640);
    snap(rig, QStringLiteral("6_detail_illegal"));
    delete illegal;

    auto* sheet = new MobileDeviceSessionsOverlay(*rig.services, PinFamily::pc);
    place(rig, sheet, 600);
    snap(rig, QStringLiteral("7_device_sheet"), 1000);
    delete sheet;

    auto* manual = new AddManualSessionDialog(*rig.services, PinFamily::kid);
    place(rig, manual, 520);
    pause(rig);
    manual->chooseMode(SessionsRig::kidMode);
    manual->setDuration(3 * 3600);
    snap(rig, QStringLiteral("8_manual_session"), 1000);
    delete manual;
    return 0;
}
