/*
 * Checks that the program's wiring fills the makers its routes and views depend on. Each table
 * test starts a rig, takes a pages struct from the running program and turns its makers into pairs
 * of name and set or unset, which unsetMakers reduces to the names still missing. The size
 * assertions tie those tables to the structs at compile time, because a table written by hand
 * can't notice a new member. The last test goes further for one route and measures the page that
 * opens.
 */
#include "app/desktop_page_makers.h"
#include "app/service_registry.h"
#include "app/web_page_makers.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "ui/child_dashboard/child_dashboard_pages.h"
#include "ui/child_dashboard/child_dashboard_services.h"
#include "ui/child_dashboard/mobile_child_style_dashboard.h"
#include "ui/splash/web_spinner_page.h"
#include "widgets/navigation/desktop_pages.h"
#include "widgets/navigation/page_screen_openers.h"
#include "widgets/navigation/screen_pages.h"
#include "widgets/navigation/web_pages.h"
#include "widgets/navigation/web_router.h"
#include "widgets/waiting/spinner_widget.h"

#include <QTest>

#include <functional>
#include <utility>
#include <vector>

using namespace zentavo;

namespace {

// The pages structs hold their makers and nothing else: a maker added to one of them makes its
// size differ from the count below, and the new maker then joins the table of its test.
constexpr std::size_t pagesMakerSize = sizeof(std::function<void()>);
// The factor is the number of makers, so 9 here goes with the nine rows of desktopFields. A tenth
// maker would make the struct ten units large and stop the build until the factor is raised, which
// is the moment to add its row as well. This relies on a std::function having the same size
// whatever its signature.
static_assert(sizeof(DesktopPages) == 9 * pagesMakerSize);
static_assert(sizeof(WebPages) == 16 * pagesMakerSize);
// Besides its ten makers this struct has room for one QHash. The value type named here doesn't
// matter for the sum, since a QHash object is only a handle to data kept elsewhere.
static_assert(sizeof(ScreenPages) == 10 * pagesMakerSize + sizeof(QHash<QString, int>));
static_assert(sizeof(ChildDashboardPages) == 11 * pagesMakerSize);

using PageMakerFields = std::vector<std::pair<const char*, bool>>;

// The names of the makers left unset, one a line.
QString unsetMakers(const PageMakerFields& fields)
{
    // An empty result means that each listed maker is set. With splash and auth unset it would be
    // "splash", a line break and "auth", in the order of the table.
    QStringList names;
    for (const auto& [name, set] : fields) {
        if (!set)
            names.append(QString::fromLatin1(name));
    }
    return names.join(QLatin1Char('\n'));
}

// The field is written once and used twice: as text for the failure message and as the member to
// test. The cast asks whether the maker holds something to call; it doesn't call it, so no page is
// built by these checks.
#define PAGE_MAKER_FIELD(pages, field) std::pair<const char*, bool>(#field, static_cast<bool>((pages).field))

} // namespace

// Every maker of the routers' pages, the screen openers' pages and the child dashboard's pages
// is filled by the program's own wiring: no route or view falls through to an empty maker.
class TestProgramPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyDesktopPageAndOpenedViewHasItsScreen()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        const DesktopPages desktop = desktopPageMakers(rig.services());
        const PageMakerFields desktopFields {
            PAGE_MAKER_FIELD(desktop, splash),
            PAGE_MAKER_FIELD(desktop, auth),
            PAGE_MAKER_FIELD(desktop, postLogin),
            PAGE_MAKER_FIELD(desktop, onboarding),
            PAGE_MAKER_FIELD(desktop, setupDevice),
            PAGE_MAKER_FIELD(desktop, selectUser),
            PAGE_MAKER_FIELD(desktop, mainScreen),
            PAGE_MAKER_FIELD(desktop, avatarDetails),
            PAGE_MAKER_FIELD(desktop, mobileAvatarSettings),
        };
        // The second call supplies the failure message, so a failed run lists the unset makers by
        // name instead of reporting a bare false.
        QVERIFY2(unsetMakers(desktopFields).isEmpty(), qPrintable(unsetMakers(desktopFields)));

        // These pages are read from the service the program itself opens views with, not made anew
        // for the test as the desktop struct above is.
        const ScreenPages& screens = rig.services().get<PageScreenOpeners>().pages();
        const PageMakerFields screenFields {
            PAGE_MAKER_FIELD(screens, mobileAvatarSettingsView),
            PAGE_MAKER_FIELD(screens, mobileModeView),
            PAGE_MAKER_FIELD(screens, mobileDeviceDetailScreen),
            PAGE_MAKER_FIELD(screens, mobileAvatarSessionsOverlay),
            PAGE_MAKER_FIELD(screens, switchProfileView),
            PAGE_MAKER_FIELD(screens, sessionDetailDialog),
            PAGE_MAKER_FIELD(screens, avatarHistoryMapView),
            PAGE_MAKER_FIELD(screens, blockUserDialog),
            PAGE_MAKER_FIELD(screens, accessPassUserDialog),
            PAGE_MAKER_FIELD(screens, mobileSwitchUserView),
        };
        QVERIFY2(unsetMakers(screenFields).isEmpty(), qPrintable(unsetMakers(screenFields)));
        // namedViews is a container and has no row in the table. Only its being filled at all is
        // checked here, not its single entries.
        QVERIFY(!screens.namedViews.isEmpty());
    }

    void everyWebPageHasItsScreen()
    {
        ProgramRig rig(ProgramRig::Build::web);
        QVERIFY(rig.start());
        const WebPages web = webPageMakers(rig.services());
        const PageMakerFields webFields {
            PAGE_MAKER_FIELD(web, spinner),
            PAGE_MAKER_FIELD(web, accountSettings),
            PAGE_MAKER_FIELD(web, auth),
            PAGE_MAKER_FIELD(web, onboarding),
            PAGE_MAKER_FIELD(web, onboardingFinish),
            PAGE_MAKER_FIELD(web, redirectToSettingsNotifications),
            PAGE_MAKER_FIELD(web, oneOffAction),
            PAGE_MAKER_FIELD(web, desktopGoogleLogin),
            PAGE_MAKER_FIELD(web, desktopAppleLogin),
            PAGE_MAKER_FIELD(web, confirmEmail),
            PAGE_MAKER_FIELD(web, qrCodeEducation),
            PAGE_MAKER_FIELD(web, mainScreen),
            PAGE_MAKER_FIELD(web, avatarDetails),
            PAGE_MAKER_FIELD(web, mobileAvatarSettings),
            PAGE_MAKER_FIELD(web, superAdminDashboard),
            PAGE_MAKER_FIELD(web, splash),
        };
        QVERIFY2(unsetMakers(webFields).isEmpty(), qPrintable(unsetMakers(webFields)));
    }

    // The child's dashboard as the main screen shows it, with the update notice the main screen
    // adds to the registered pages.
    void everyViewTheChildsDashboardOpensHasItsScreen()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        auto* dashboard = qobject_cast<MobileChildStyleDashboard*>(
            rig.waitForControl(QStringLiteral("MobileChildStyleDashboard")));
        // The cast gives null for a missing widget as well as for one of another class, so this
        // one check covers both before the services are read.
        QVERIFY(dashboard);
        const ChildDashboardPages& child = dashboard->services().pages;
        const PageMakerFields childFields {
            PAGE_MAKER_FIELD(child, chooseBonusesView),
            PAGE_MAKER_FIELD(child, mobilePreviewActivity),
            PAGE_MAKER_FIELD(child, createActivityChildStyleDialog),
            PAGE_MAKER_FIELD(child, childGoalsScreen),
            PAGE_MAKER_FIELD(child, childTransactions),
            PAGE_MAKER_FIELD(child, topBarBalance),
            PAGE_MAKER_FIELD(child, childStyleExchange),
            PAGE_MAKER_FIELD(child, childStyleCard),
            PAGE_MAKER_FIELD(child, switchProfileView),
            PAGE_MAKER_FIELD(child, switchUserView),
            PAGE_MAKER_FIELD(child, desktopUpdateAvailable),
        };
        QVERIFY2(unsetMakers(childFields).isEmpty(), qPrintable(unsetMakers(childFields)));
    }

    // The web build's bare address shows the blue loading spinner, 50 by 50, in the middle of
    // the page.
    void theBareWebAddressShowsTheCentredSpinner()
    {
        ProgramRig rig(ProgramRig::Build::web);
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::openWebAddress(rig, WebRouter::spinnerRoute));
        auto* page = qobject_cast<WebSpinnerPage*>(rig.waitForControl(QStringLiteral("WebSpinnerPage")));
        QVERIFY(page);
        SpinnerWidget* spinner = page->spinner();
        QVERIFY(spinner->isVisible());
        QCOMPARE(spinner->size(), QSize(50, 50));
        QVERIFY(spinner->isTurning());
        // Both centres are compared in the page's coordinates. Centres fall on whole pixels, so
        // exact equality would be too strict: on a page 401 wide the centre is 200, while a
        // spinner of 50 placed at 175 has its centre at 175 + 24 = 199. The allowance of one pixel
        // covers that rounding.
        const QPoint centre = spinner->mapTo(page, spinner->rect().center());
        QVERIFY(qAbs(centre.x() - page->rect().center().x()) <= 1);
        QVERIFY(qAbs(centre.y() - page->rect().center().y()) <= 1);
    }
};

#undef PAGE_MAKER_FIELD

QTEST_MAIN(TestProgramPages)
#include "test_program_pages.moc"
