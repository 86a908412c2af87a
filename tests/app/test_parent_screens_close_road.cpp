#include "support/app/program_rig.h"
#include "support/app/program_roads.h"

#include <QApplication>
#include <QMap>
#include <QTest>
#include <QWidget>

using namespace zentavo;

namespace {

// The parent's road through the console from the home and back to it: a child's details with
// each of its tabs, the modes, the activities and the devices from the side menu.
bool parentRoad(ProgramRig& rig)
{
    if (!ProgramRoads::clickOrTell(rig, QStringLiteral("tid_avatar_name_") + ProgramRoads::childName)
        || !ProgramRoads::waitOrTell(rig, QStringLiteral("AvatarDetailsTabs")))
        return false;
    for (const char* tab : { "activities", "transactions", "modes", "sessions", "summary" }) {
        if (!ProgramRoads::clickOrTell(rig, QStringLiteral("tab_") + QLatin1String(tab)))
            return false;
    }
    return ProgramRoads::clickOrTell(rig, QStringLiteral("tid_back"))
        && ProgramRoads::waitOrTell(rig, QStringLiteral("MobileParentHome"))
        && ProgramRoads::clickOrTell(rig, QStringLiteral("drawer_mobile::tid_modes_manage"))
        && ProgramRoads::waitOrTell(rig, QStringLiteral("ModesScreenMobileWeb"))
        && ProgramRoads::clickOrTell(rig, QStringLiteral("global::activities"))
        && ProgramRoads::waitOrTell(rig, QStringLiteral("ActivitiesScreenMobileWeb"))
        && ProgramRoads::clickOrTell(rig, QStringLiteral("app_constants::pagetitle_devices"))
        && ProgramRoads::waitOrTell(rig, QStringLiteral("DevicesScreenMobileWeb"))
        && ProgramRoads::clickOrTell(rig, QStringLiteral("global::dashboard"))
        && ProgramRoads::waitOrTell(rig, QStringLiteral("MobileParentHome"));
}

void collect(const QObject* object, QMap<QString, int>& counts)
{
    ++counts[QString::fromLatin1(object->metaObject()->className())];
    for (const QObject* child : object->children())
        collect(child, counts);
}

// The program's live objects by class: the application's tree and every top-level window's,
// once what was closed has been deleted.
QMap<QString, int> liveObjects(ProgramRig& rig)
{
    (void)rig.waitFor([] { return false; }, 500);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QMap<QString, int> counts;
    collect(qApp, counts);
    for (const QWidget* window : QApplication::topLevelWidgets())
        collect(window, counts);
    return counts;
}

QString difference(const QMap<QString, int>& before, const QMap<QString, int>& after)
{
    QStringList lines;
    QMap<QString, int> all = before;
    all.insert(after);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const int was = before.value(it.key());
        const int is = after.value(it.key());
        if (was != is)
            lines << QStringLiteral("%1: %2 -> %3").arg(it.key()).arg(was).arg(is);
    }
    return lines.join(QStringLiteral("; "));
}

} // namespace

// A parent's screens leave nothing behind once closed: a second walk through them ends with
// the program holding the objects the first one left, screen for screen and model for model.
class TestParentScreensCloseRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closedScreensLeaveNoObjectBehind()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        // The first walk makes what the program keeps once made (the side menu's pages, the
        // services a screen asks for first).
        QVERIFY(parentRoad(rig));
        const QMap<QString, int> afterFirst = liveObjects(rig);
        QVERIFY(parentRoad(rig));
        const QMap<QString, int> afterSecond = liveObjects(rig);
        QVERIFY2(afterFirst == afterSecond, qPrintable(difference(afterFirst, afterSecond)));
    }
};

QTEST_MAIN(TestParentScreensCloseRoad)
#include "test_parent_screens_close_road.moc"
