#include "app/app_startup.h"
#include "app/globals_provider.h"
#include "app/service_registry.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/session.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/waiting/spinner_widget.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace zentavo;

namespace {

// A session of the child on this PC that has not finished, as the program's hub holds it.
bool childSessionRuns(ProgramRig& rig, const QString& avatarId)
{
    const std::optional<QList<Session>>& sessions = rig.services()
                                                        .get<SelectedDependenciesService>()
                                                        .streams()
                                                        .listOfTodaysAccountSessions.currentValue();
    if (!sessions)
        return false;
    for (const Session& session : *sessions) {
        if (session.fields().avatarId == avatarId && session.fields().deviceId == ProgramRig::deviceId
            && !session.fields().finished)
            return true;
    }
    return false;
}

} // namespace

// The whole program driven as a person would, on its embedded cloud.
class TestProgramRig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aNewFamilyReachesTheChildsDashboardAndARestartReturnsThere()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        const QString child = ProgramRoads::childAvatarId(rig);
        QVERIFY(rig.waitForControl(QStringLiteral("MobileChildStyleDashboard")));
        QVERIFY(rig.waitFor([&] { return childSessionRuns(rig, child); }));
        QVERIFY(rig.document(QStringLiteral("devices/") + ProgramRig::deviceId));

        QVERIFY(rig.restart());
        QVERIFY(rig.waitFor([&] { return rig.route() == DesktopRouter::mainRoute; }));
        QVERIFY(rig.waitForControl(QStringLiteral("MobileChildStyleDashboard")));
        QVERIFY(rig.waitFor([&] { return childSessionRuns(rig, child); }));
    }

    // The rig clicks what lies under the control's centre, as a person's click would.
    void aControlUnderAnOverlayCannotBeClicked()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.waitFor([&] { return rig.route() == DesktopRouter::authRoute; }));
        QWidget* control = rig.waitForControl(QStringLiteral("tid_switch_to_sign_up"));
        QVERIFY(control);
        auto cover = std::make_unique<QWidget>(control->window());
        cover->setGeometry(control->window()->rect());
        cover->show();
        cover->raise();
        QVERIFY(!rig.click(QStringLiteral("tid_switch_to_sign_up"), 500));
        rig.wait(100);
        QVERIFY(!rig.find(QStringLiteral("SignUpPanel")));
        cover.reset();
        QVERIFY(rig.click(QStringLiteral("tid_switch_to_sign_up")));
        QVERIFY(rig.waitForControl(QStringLiteral("SignUpPanel")));
    }

    // The rig looks at a dialog once it has filled in: a view built again as its data came,
    // while it showed a spinner or just after it opened, is laid out in its dialog by then.
    void aDialogIsLookedAtOnceItHasFilledIn_data()
    {
        QTest::addColumn<bool>("spinsFirst");
        QTest::newRow("data a moment later, a spinner meanwhile") << true;
        QTest::newRow("data in the turn after the open") << false;
    }

    void aDialogIsLookedAtOnceItHasFilledIn()
    {
        QFETCH(bool, spinsFirst);
        ProgramRig rig;
        QWidget window;
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* view = new QWidget;
        auto* column = new QVBoxLayout(view);
        auto* spinner = new SpinnerWidget(Qt::blue, 40);
        column->addWidget(spinner);
        spinner->setVisible(spinsFirst);
        // The rows the data brings, in widgets nested as a screen builds them: each level asks
        // its holder for room after the one inside it.
        const auto dataCame = [column, spinner] {
            spinner->hide();
            QWidget* outer = new QWidget;
            QWidget* holder = outer;
            for (int level = 0; level < 3; ++level) {
                auto* inner = new QWidget;
                (new QVBoxLayout(holder))->addWidget(inner);
                holder = inner;
            }
            holder->setObjectName(QStringLiteral("rows"));
            holder->setMinimumSize(420, 360);
            column->addWidget(outer);
        };
        if (spinsFirst)
            rig.clock().schedule(100, 0, dataCame);
        else
            QMetaObject::invokeMethod(view, dataCame, Qt::QueuedConnection);
        BlurredPopup* popup = WidgetExtension::openPopup(&window, view);
        QCOMPARE(rig.dialogsLoading(), spinsFirst);

        QVERIFY(rig.waitForDialogsFilledIn());
        QVERIFY(!rig.dialogsLoading());
        const QWidget* rows = view->findChild<QWidget*>(QStringLiteral("rows"));
        QVERIFY(rows && rows->isVisible());
        QVERIFY(rows->width() >= 420 && rows->height() >= 360);
        QCOMPARE(rig.cutOffInDialogs(), QStringList());
        popup->finish();
    }
};

QTEST_MAIN(TestProgramRig)
#include "test_program_rig.moc"
