#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "hub/global_data_holder.h"
#include "model/user.h"
#include "support/model/captured_log.h"
#include "support/ui/screen_rig.h"
#include "ui/settings_redirect/redirect_to_settings_notifications.h"
#include "ui/settings_redirect/settings_redirect_services.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/page_route.h"
#include "widgets/navigation/web_router.h"
#include "widgets/waiting/waiting_screen.h"

#include <QTest>

using namespace zentavo;

namespace {

const QString parentDetails = DesktopRouter::avatarDetailsRoute + QStringLiteral("?av=") + PinFamily::parent;

} // namespace

// The notification-settings link in the web build, on the screen rig's web routes with the
// real web splash and this page; the avatar details are a page named after what it shows.
class TestRedirectToSettingsNotifications : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenRig> rig_;
    std::unique_ptr<SettingsRedirectServices> services_;
    std::unique_ptr<SecurePlatform::ScopedOverride> web_;

    void start()
    {
        const SettingsRedirectServices* services = services_.get();
        rig_->startWeb([services](WebPages& pages) {
            pages.redirectToSettingsNotifications
                = [services] { return std::make_unique<RedirectToSettingsNotifications>(*services); };
            pages.avatarDetails = [](const QString& avatarId) {
                auto page = std::make_unique<QWidget>();
                page->setObjectName(QStringLiteral("avatarDetails ") + avatarId);
                return page;
            };
        });
    }

    bool settlesOn(const QString& route)
    {
        return rig_->advanceUntil([&] { return rig_->topRoute() == route; }, 50, 600);
    }

    int detailsPages() const
    {
        int count = 0;
        for (const RouteSettings& settings : rig_->navigator->routeStack()) {
            if (settings.name == parentDetails)
                ++count;
        }
        return count;
    }

private Q_SLOTS:
    void init()
    {
        web_ = std::make_unique<SecurePlatform::ScopedOverride>(SecurePlatform::Kind::Web);
        rig_ = std::make_unique<ScreenRig>();
        rig_->pins.putFamily(false);
        services_ = std::make_unique<SettingsRedirectServices>(SettingsRedirectServices {
            .holder = rig_->pins.holder(),
            .preferences = rig_->pins.preferences(),
            .log = LogService::instance(),
        });
    }

    void cleanup()
    {
        rig_.reset();
        services_.reset();
        web_.reset();
    }

    void signedOutTheRouteIsKeptForAfterSignIn()
    {
        start();
        QVERIFY(settlesOn(DesktopRouter::authRoute));
        rig_->navigator->pushNamed(WebRouter::openSettingsNotificationsRoute);
        // Remembered, then the splash alone, which asks for a sign-in.
        QVERIFY(settlesOn(DesktopRouter::authRoute));
        QCOMPARE(rig_->navigator->depth(), 1);
        QCOMPARE(rig_->pins.preferences().getPostLoginRoute(), WebRouter::openSettingsNotificationsRoute);

        // Signed in, the splash brings the parent back here once, and on to their details.
        rig_->pins.signIn();
        rig_->navigator->pushNamedAndRemoveAll(WebRouter::initialRoute);
        QVERIFY(settlesOn(parentDetails));
        QCOMPARE(rig_->navigator->depth(), 1);
        QVERIFY(!rig_->pins.preferences().getPostLoginRoute());
        QCOMPARE(rig_->topPage()->objectName(), QStringLiteral("avatarDetails ") + PinFamily::parent);
    }

    void signedInTheDetailsOpenOnce()
    {
        rig_->pins.signIn();
        start();
        QVERIFY(settlesOn(WebRouter::onboardingFinishRoute));
        const int depth = rig_->navigator->depth();
        rig_->navigator->pushNamed(WebRouter::openSettingsNotificationsRoute);
        QVERIFY(settlesOn(parentDetails));
        QCOMPARE(rig_->navigator->depth(), depth + 1);
        // The link followed again while the details are shown: still one page of them.
        rig_->navigator->pushNamed(WebRouter::openSettingsNotificationsRoute);
        QVERIFY(settlesOn(parentDetails));
        rig_->pins.clock().advance(1'000);
        QCOMPARE(detailsPages(), 1);
        QCOMPARE(rig_->navigator->depth(), depth + 1);
    }

    void withoutAvatarOrAccountItWaitsAndWarnsOnce_data()
    {
        QTest::addColumn<bool>("withAvatar");
        QTest::newRow("no avatar") << false;
        QTest::newRow("no account") << true;
    }

    void withoutAvatarOrAccountItWaitsAndWarnsOnce()
    {
        QFETCH(bool, withAvatar);
        User::Fields fields
            = User::getInstance(QStringLiteral("u-lonely"), UserType::ACCOUNT_MANAGER).fields();
        fields.name = QStringLiteral("Lonely");
        if (withAvatar)
            fields.avatarsMap = DocumentMap { { QStringLiteral("av-lonely"), true } };
        else
            rig_->pins.holder().publishAccountId(PinFamily::account);
        rig_->pins.holder().loggedUser().add(User(QStringLiteral("u-lonely"), fields));
        testing::CapturedLog log;
        const SettingsRedirectServices* services = services_.get();
        rig_->mountNavigator([services](const RouteSettings& settings) {
            return std::make_unique<PageRoute>(
                settings, [services](const RouteSettings&) -> std::unique_ptr<QWidget> {
                    return std::make_unique<RedirectToSettingsNotifications>(*services);
                });
        });
        rig_->navigator->pushNamed(WebRouter::openSettingsNotificationsRoute);
        rig_->navigator->show();
        rig_->pins.clock().advance(2'000);
        testing::WidgetTestWindow::settle();
        QCOMPARE(log.count(RedirectToSettingsNotifications::missingIdsWarning), qsizetype(1));
        QCOMPARE(rig_->topRoute(), WebRouter::openSettingsNotificationsRoute);
        QVERIFY(rig_->topPage()->findChild<WaitingScreen*>());
    }
};

QTEST_MAIN(TestRedirectToSettingsNotifications)
#include "test_redirect_to_settings_notifications.moc"
