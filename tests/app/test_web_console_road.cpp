#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "ui/web_main/web_main_screen.h"
#include "widgets/navigation/desktop_router.h"

#include <QTest>

using namespace zentavo;

namespace {

WebMainScreen* console(ProgramRig& rig)
{
    return qobject_cast<WebMainScreen*>(rig.find(QStringLiteral("WebMainScreen")));
}

// Waits until the console shows the screen of that class beside its menu.
bool shows(ProgramRig& rig, const QString& screen)
{
    if (rig.waitFor([&] { return console(rig) && console(rig)->shownChoice().screen == screen; }, 10'000))
        return true;
    qWarning("The console shows %s, not %s",
        console(rig) ? qPrintable(console(rig)->shownChoice().screen) : "nothing", qPrintable(screen));
    return false;
}

} // namespace

// The parent's console in the web build, reached by its address after the sign-up: its side
// menu and its home button open the sections as they do on the PC.
class TestWebConsoleRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theSideMenuAndTheHomeButtonOpenTheSections()
    {
        ProgramRig rig(ProgramRig::Build::web);
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToWebConsole(rig));
        QVERIFY(shows(rig, SectionSwitch::parentHome));
        const QList<std::pair<QString, QString>> entries {
            { QStringLiteral("drawer_mobile::tid_modes_manage"), QStringLiteral("ModesScreenMobileWeb") },
            { QStringLiteral("global::activities"), QStringLiteral("ActivitiesScreenMobileWeb") },
            { QStringLiteral("app_constants::pagetitle_mode_rules"), QStringLiteral("ModeRulesView") },
            { QStringLiteral("drawer_mobile::menu_account_settings"),
                QStringLiteral("AccountSettingsScreenMobileWeb") },
        };
        for (const auto& [entry, screen] : entries) {
            QVERIFY2(rig.click(entry), qPrintable(entry));
            QVERIFY2(shows(rig, screen), qPrintable(entry));
            QVERIFY(rig.find(screen));
        }
        QVERIFY(rig.click(QStringLiteral("tid_home")));
        QVERIFY(shows(rig, SectionSwitch::parentHome));
        // The child's card opens the child's details by their address.
        const QString child = ProgramRoads::childAvatarId(rig);
        QVERIFY(!child.isEmpty());
        QVERIFY(rig.click(QStringLiteral("family_card_") + child));
        QVERIFY(rig.waitFor([&] {
            return rig.route() == DesktopRouter::avatarDetailsRoute + QStringLiteral("?av=") + child
                && rig.find(QStringLiteral("AvatarDetailsTabs"));
        }));
    }
};

QTEST_MAIN(TestWebConsoleRoad)
#include "test_web_console_road.moc"
