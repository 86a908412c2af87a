/*
 * Checks how a typed or pasted address becomes a route and how that route becomes a page or a
 * dialog. The first test covers the translation alone; the second types a link into the line and
 * follows it through a real navigator and router with stub pages; the third opens a password link
 * with no navigator. The latter two leave entries in one shared list of opened links, so each
 * clears it at its end.
 */
#include "app/web_address_line.h"
#include "foundation/log_service.h"
#include "services/auth_service.h"
#include "support/ui/web_pages_rig.h"
#include "ui/email_link/confirmation_email_view.h"
#include "widgets/dialogs/mobile_reset_password_dialog.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/web_router.h"

#include <QLineEdit>
#include <QTest>

using namespace zentavo;

namespace {

// Stub page that is recognised later by its object name, which is the route it stands for.
std::unique_ptr<QWidget> addressPage(const QString& name)
{
    auto page = std::make_unique<QWidget>();
    page->setObjectName(name);
    return page;
}

} // namespace

// The web build's address bar: pasted addresses opened as a browser would open them.
class TestWebAddressLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void routesOfAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("route");
        QTest::newRow("fragment route") << "http://127.0.0.1:8780/#/desktop_google_login?uuid=u-1"
                                        << "/desktop_google_login?uuid=u-1";
        QTest::newRow("mailed link") << "http://127.0.0.1:8780/set_password?mode=resetPassword&oobCode=c-1"
                                     << "/set_password?mode=resetPassword&oobCode=c-1";
        // A site without a path gives the root route, whereas the rows with an empty route are
        // addresses the line does not take.
        QTest::newRow("bare site") << "https://127.0.0.1:8780"
                                   << "/";
        QTest::newRow("no web address") << "file:///etc/passwd"
                                        << "";
        QTest::newRow("not an address") << "hello"
                                        << "";
        // The route begins with two slashes, which a URL parser takes as the start of a host, and
        // %5B is an encoded bracket. The text after the # has to come through unchanged.
        QTest::newRow("a route that reads as a host") << "http://127.0.0.1:8780/#//%5B"
                                                      << "//%5B";
    }
    void routesOfAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, route);
        // No route is turned into an empty string here, so the table can hold plain strings.
        QCOMPARE(WebAddressLine::routeOf(address).value_or(QString()), route);
    }

    void aPastedLinkOpensItsPageAndIsRemembered_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("page");
        QTest::newRow("confirmation link")
            << "http://127.0.0.1:8780/confirm_email_route?uuid=u-1&inner_verify=true&mode=signIn&oobCode=c-1"
            << WebRouter::confirmEmailRoute;
        // The password-link test read this route as another host's address, threw, and the
        // exception left the key handler.
        QTest::newRow("a route the routes cannot read")
            << "http://127.0.0.1:8780/#//%5B" << WebRouter::initialRoute;
    }
    void aPastedLinkOpensItsPageAndIsRemembered()
    {
        QFETCH(QString, link);
        QFETCH(QString, page);
        WebPagesRig rig;
        WebPages pages;
        pages.splash = [] { return addressPage(WebRouter::initialRoute); };
        pages.spinner = [] { return addressPage(WebRouter::spinnerRoute); };
        pages.confirmEmail = [](const std::optional<QString>&, const std::optional<QString>&) {
            return addressPage(WebRouter::confirmEmailRoute);
        };
        // The router takes the page builders over, so they are filled in before this line.
        rig.screen.webRouter = std::make_unique<WebRouter>(
            rig.screen.pins.holder(), std::move(pages), [] { return Principal::signedOut(); },
            LogService::instance());
        WebRouter* router = rig.screen.webRouter.get();
        rig.screen.mountNavigator(
            [router](const RouteSettings& settings) { return router->generateRoute(settings); });
        // A first page is on the navigator before the link is entered, so the link is opened on
        // top of a running site.
        rig.screen.navigator->pushNamed(WebRouter::initialRoute);
        Navigator* navigator = rig.screen.navigator;
        auto* line = rig.show(new WebAddressLine(
            [navigator] { return navigator; }, *rig.authService, rig.screen.pins.holder()));
        QTest::keyClicks(line->edit(), link);
        QTest::keyClick(line->edit(), Qt::Key_Return);
        // The route and the page are checked apart, because they can differ: for //%5B the route
        // stays as pasted while the page shown is the initial one. The page's name may sit on the
        // top widget or on one inside it.
        QVERIFY(rig.advanceUntil([&] {
            QWidget* top = rig.screen.topPage();
            return rig.screen.topRoute() == WebAddressLine::routeOf(link) && top
                && (top->objectName() == page || top->findChild<QWidget*>(page) != nullptr);
        }));
        // The list must hold just this link, so an entry left by an earlier row would fail the
        // comparison.
        QCOMPARE(ConfirmationEmailView::initialUrls(), QStringList { link });
        ConfirmationEmailView::initialUrls().clear();
    }

    void aPasswordLinkOpensTheDialog()
    {
        WebPagesRig rig;
        // The navigator source gives null, so the dialog has to open without one.
        auto* line = rig.show(
            new WebAddressLine([] { return nullptr; }, *rig.authService, rig.screen.pins.holder()));
        line->open(QStringLiteral("http://127.0.0.1:8780/set_password?mode=resetPassword&oobCode=c-1"));
        QVERIFY(rig.advanceUntil([&] {
            // The search starts at the top-level window, since the dialog need not be a child of
            // the address line.
            return rig.screen.pins.window->window()->findChild<MobileResetPasswordDialog*>() != nullptr;
        }));
        ConfirmationEmailView::initialUrls().clear();
    }
};

QTEST_MAIN(TestWebAddressLine)
#include "test_web_address_line.moc"
