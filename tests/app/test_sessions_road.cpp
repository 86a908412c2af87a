#include "app/app_startup.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "foundation/loc_key.h"
#include "model/session.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "widgets/navigation/desktop_router.h"

#include <QLabel>
#include <QTest>
#include <QWindow>

using namespace zentavo;

namespace {

bool clickOrTell(ProgramRig& rig, const QString& id)
{
    if (rig.click(id))
        return true;
    qWarning("missed %s; visible: %s", qPrintable(id),
        qPrintable(rig.visibleTestIds().join(QStringLiteral(", "))));
    return false;
}

} // namespace

// From the parent's home to the family's sessions: the child's running session, opened and
// stopped.
class TestSessionsRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theParentStopsTheChildsRunningSession()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        QVERIFY(clickOrTell(rig, QStringLiteral("global::change_user")));
        const QString parentRow = rig.testIdStartingWith(QStringLiteral("tid_user_"));
        QVERIFY2(!parentRow.isEmpty(), qPrintable(rig.visibleTestIds().join(QStringLiteral(", "))));
        QVERIFY(clickOrTell(rig, parentRow));
        // The parent's home, the switch closed; the sessions section from the side menu.
        QVERIFY(rig.waitFor([&rig] { return rig.find(QStringLiteral("MobileParentHome")) != nullptr; }));
        // The change of user went back to the first route: the switch closed with it.
        QVERIFY(rig.waitFor([&rig] { return !rig.find(QStringLiteral("MobileSwitchUserView")); }, 5000));
        // The dashboard's tour, step by step to its end.
        QVERIFY(ProgramRoads::finishCoachTour(rig));
        QVERIFY(clickOrTell(rig, QStringLiteral("global::sessions")));
        QVERIFY(rig.waitForControl(QStringLiteral("SessionsScreenMobileWeb")));
        // One program shows the child's or the parent's screens: the child now plays on another
        // PC of the family, whose session the store brings here.
        const QString child = ProgramRoads::childAvatarId(rig);
        const std::optional<Identity> identity
            = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
        QVERIFY(identity);
        const std::optional<DocumentMap> user = rig.document(QStringLiteral("users/") + identity->uid);
        QVERIFY(user);
        const QString account = user->value(QStringLiteral("accountsMap")).toMap().keys().value(0);
        QVERIFY(!account.isEmpty());
        Session::Fields fields;
        fields.avatarId = child;
        fields.deviceId = QStringLiteral("other-pc");
        fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs() - 600'000);
        fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
        fields.secondsOnline = 600;
        QVERIFY(
            finish(rig.store()
                       ->doc(QStringLiteral("accounts/") + account + QStringLiteral("/sessions/elsewhere"))
                       .set(Session(QStringLiteral("elsewhere"), fields).forRequest()))
                .ok());
        // The live session sorts first.
        QVERIFY(rig.waitForControl(QStringLiteral("item_0")));
        auto* line = qobject_cast<QLabel*>(rig.find(QStringLiteral("session_status_line")));
        QVERIFY(line);
        const QString live = LocKey(QStringLiteral("session_status"), QStringLiteral("live")).text();
        QVERIFY2(line->text().endsWith(live), qPrintable(line->text()));
        QVERIFY(clickOrTell(rig, QStringLiteral("item_0")));
        QVERIFY(rig.waitForControl(QStringLiteral("SessionDetailDialog")));
        QVERIFY(clickOrTell(rig, QStringLiteral("session_detail_dialog::stop_session")));
        QVERIFY(
            rig.waitFor([&rig] { return !rig.find(QStringLiteral("session_detail_dialog::stop_session")); }));
        QVERIFY(rig.waitFor([&rig, &live] {
            const QList<QLabel*> lines = rig.find(QStringLiteral("SessionDetailDialog"))
                                             ->findChildren<QLabel*>(QStringLiteral("session_status_line"));
            return !lines.isEmpty() && !lines.last()->text().endsWith(live);
        }));
        QVERIFY(rig.document(QStringLiteral("accounts/") + account + QStringLiteral("/sessions/elsewhere"))
                    ->value(QStringLiteral("finished"))
                    .toBool());
    }

    // A session's details close with their close control and with Escape, back to the
    // section, whose rows open them again.
    void aSessionsDetailsCloseWithTheirButtonAndWithEscape()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(clickOrTell(rig, QStringLiteral("global::sessions")));
        QVERIFY(rig.waitForControl(QStringLiteral("SessionsScreenMobileWeb")));
        const std::optional<Identity> identity
            = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
        QVERIFY(identity);
        const QString account = rig.document(QStringLiteral("users/") + identity->uid)
                                    ->value(QStringLiteral("accountsMap"))
                                    .toMap()
                                    .keys()
                                    .value(0);
        Session::Fields fields;
        fields.avatarId = ProgramRoads::childAvatarId(rig);
        fields.deviceId = QStringLiteral("other-pc");
        fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs() - 600'000);
        fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs() - 300'000);
        fields.secondsOnline = 300;
        fields.finished = true;
        QVERIFY(finish(rig.store()
                           ->doc(QStringLiteral("accounts/") + account + QStringLiteral("/sessions/earlier"))
                           .set(Session(QStringLiteral("earlier"), fields).forRequest()))
                    .ok());
        QVERIFY(rig.waitForControl(QStringLiteral("item_0")));
        for (const bool withEscape : { false, true }) {
            QVERIFY(clickOrTell(rig, QStringLiteral("item_0")));
            QVERIFY(rig.waitForControl(QStringLiteral("SessionDetailDialog")));
            QVERIFY(rig.waitForControl(QStringLiteral("session_detail_title")));
            const QStringList cut = rig.cutOffInDialogs();
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
            if (withEscape) {
                QWidget* dialog = rig.find(QStringLiteral("SessionDetailDialog"));
                QTest::keyClick(dialog->window()->windowHandle(), Qt::Key_Escape);
            } else {
                QVERIFY(clickOrTell(rig, QStringLiteral("tid_close")));
            }
            QVERIFY2(rig.waitFor([&rig] { return rig.dialogsShown() == 0; }, 5'000),
                withEscape ? "still open after Escape" : "still open after its close control");
            QVERIFY(rig.find(QStringLiteral("SessionsScreenMobileWeb")));
        }
    }
};

QTEST_MAIN(TestSessionsRoad)
#include "test_sessions_road.moc"
