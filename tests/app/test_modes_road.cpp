#include "app/app_startup.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/query_snapshot.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "ui/modes/mobile_mode_view.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/material_tabs_new.h"

#include <QLineEdit>
#include <QTest>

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

// The stored mode of that name, as the family's documents hold it.
std::optional<DocumentMap> storedMode(ProgramRig& rig, const QString& name)
{
    const std::optional<Identity> identity
        = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
    if (!identity)
        return std::nullopt;
    const std::optional<DocumentMap> user = rig.document(QStringLiteral("users/") + identity->uid);
    if (!user)
        return std::nullopt;
    for (const QString& account : user->value(QStringLiteral("accountsMap")).toMap().keys()) {
        const Outcome<QuerySnapshot> modes
            = finish(rig.store()
                         ->collection(QStringLiteral("accounts/") + account + QStringLiteral("/profiles"))
                         .get());
        if (!modes.ok())
            continue;
        for (const DocumentSnapshot& mode : modes.value().documents()) {
            if (mode.data().value(QStringLiteral("name")).toText() == name)
                return mode.data();
        }
    }
    return std::nullopt;
}

} // namespace

// The family's modes from the parent's side menu: a mode made through the wizard, opened from
// its row and renamed.
class TestModesRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aNewModeIsMadeOpenedAndRenamed()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(clickOrTell(rig, QStringLiteral("drawer_mobile::tid_modes_manage")));
        QVERIFY(rig.waitForControl(QStringLiteral("ModesScreenMobileWeb")));
        QVERIFY(clickOrTell(rig, QStringLiteral("modes_dialog::add_a_mode")));
        QVERIFY(rig.type(QStringLiteral("global::search"), QStringLiteral("Reading")));
        QVERIFY(clickOrTell(rig, QStringLiteral("add_mode::add_mode_x")));
        for (int step = 0; step < 3; ++step) {
            QVERIFY(rig.waitFor([&rig] {
                auto* wizard = rig.find(QStringLiteral("ModeDialog"));
                return wizard && wizard->findChild<QWidget*>(QStringLiteral("tid_dialog_submit"));
            }));
            rig.wait(200);
            QVERIFY(clickOrTell(rig, QStringLiteral("tid_dialog_submit")));
        }
        QVERIFY(rig.waitFor([&rig] { return storedMode(rig, QStringLiteral("Reading")).has_value(); }));
        QVERIFY(rig.waitFor([&rig] { return !rig.find(QStringLiteral("CreateModeDialog")); }));
        // The row opens the mode view through the program's openers, on its first tab.
        QVERIFY(clickOrTell(rig, QStringLiteral("tid_mode_Reading_name")));
        QVERIFY(rig.waitForControl(QStringLiteral("MobileModeView")));
        auto* view = qobject_cast<MobileModeView*>(rig.find(QStringLiteral("MobileModeView")));
        QVERIFY(view);
        QVERIFY(rig.waitFor([view] { return view->tabs() && view->tabs()->selectedIndex() == 0; }));
        auto* name = qobject_cast<InputField*>(rig.waitForControl(QStringLiteral("tid_mode_name_field")));
        QVERIFY(name);
        QVERIFY(clickOrTell(rig, QStringLiteral("tid_mode_name_field")));
        QTest::keyClick(name->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Homework"));
        QVERIFY(clickOrTell(rig, QStringLiteral("manage_mode_close")));
        QVERIFY(rig.waitFor([&rig] { return storedMode(rig, QStringLiteral("Homework")).has_value(); }));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_mode_Homework_name")));
        QVERIFY(!storedMode(rig, QStringLiteral("Reading")));
    }
};

QTEST_MAIN(TestModesRoad)
#include "test_modes_road.moc"
