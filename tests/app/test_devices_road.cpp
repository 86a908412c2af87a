#include "app/service_registry.h"
#include "hub/global_data_holder.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "ui/devices/mobile_device_detail_screen.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/material_tab_bar.h"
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

} // namespace

// From the parent's home to the family's devices: this PC opened, renamed, and its tabs.
class TestDevicesRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theParentRenamesThisPc()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        QVERIFY(clickOrTell(rig, QStringLiteral("global::change_user")));
        const QString parentRow = rig.testIdStartingWith(QStringLiteral("tid_user_"));
        QVERIFY2(!parentRow.isEmpty(), qPrintable(rig.visibleTestIds().join(QStringLiteral(", "))));
        QVERIFY(clickOrTell(rig, parentRow));
        QVERIFY(rig.waitFor([&rig] { return rig.find(QStringLiteral("MobileParentHome")) != nullptr; }));
        if (rig.waitForControl(QStringLiteral("choose_bonus_close"), 5000))
            QVERIFY(clickOrTell(rig, QStringLiteral("choose_bonus_close")));
        QVERIFY(rig.waitFor([&rig] { return !rig.find(QStringLiteral("MobileSwitchUserView")); }));
        QVERIFY(ProgramRoads::finishCoachTour(rig));
        QVERIFY(clickOrTell(rig, QStringLiteral("app_constants::pagetitle_devices")));
        QVERIFY(rig.waitForControl(QStringLiteral("DevicesScreenMobileWeb")));
        // The family has one device: this PC.
        const QString deviceId
            = rig.services().get<GlobalDataHolder>().deviceId().currentValue().value_or(QString());
        QVERIFY(!deviceId.isEmpty());
        QVERIFY(clickOrTell(rig, QStringLiteral("item_0")));
        QVERIFY(rig.waitForControl(QStringLiteral("page_device_view::device_name")));
        auto* name = qobject_cast<InputField*>(rig.find(QStringLiteral("page_device_view::device_name")));
        QVERIFY(name && name->lineEdit());
        QVERIFY(clickOrTell(rig, QStringLiteral("page_device_view::device_name")));
        name->lineEdit()->selectAll();
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Study PC"));
        QVERIFY(rig.waitFor([&rig, &deviceId] {
            const auto device = rig.document(QStringLiteral("devices/") + deviceId);
            return device && device->value(QStringLiteral("name")).toText() == QStringLiteral("Study PC");
        }));
        // The row follows (after the table's pause for lists of the same length).
        QVERIFY(rig.waitFor(
            [&rig] { return rig.find(QStringLiteral("tid_device_name_Study PC")) != nullptr; }, 30'000));
        auto* tabs = qobject_cast<MaterialTabsNew*>(rig.find(QStringLiteral("device_tabs")));
        QVERIFY(tabs);
        for (int index : { 1, 2 }) {
            QWidget* tab = tabs->tabBar()->tab(index);
            QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
            QVERIFY(
                rig.waitFor([tabs, index] { return tabs->selectedIndex() == index && tabs->currentView(); }));
        }
        QVERIFY(rig.waitForControl(QStringLiteral("device_tabs")));
    }
};

QTEST_MAIN(TestDevicesRoad)
#include "test_devices_road.moc"
