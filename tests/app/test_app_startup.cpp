#include "app/app_startup.h"
#include "app/desktop_app.h"
#include "app/desktop_app_store.h"
#include "app/placeholder_page.h"
#include "app/quit_shortcut_dialog.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/language_state.h"
#include "foundation/secure_platform.h"
#include "foundation/url_opener.h"
#include "host/native_names.h"
#include "services/quit_shortcut_service.h"
#include "support/foundation/finish_task.h"
#include "support/host/fake_native_host.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/qt_url_opener.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zentavo;

namespace {

DocumentMap settingsWith(const QString& quitSecret)
{
    DocumentMap environment = AppSharedPreferences::env();
    environment.insert(QuitShortcutService::secretSetting, quitSecret);
    return environment;
}

// The desktop program started in process on an empty store in a temporary folder, with a
// fake host and no loopback server.
struct StartedProgram {
    explicit StartedProgram(std::optional<DocumentMap> environment = std::nullopt)
    {
        AppSharedPreferences::setEnvForTesting(
            environment ? environment : settingsWith(QStringLiteral("quit-secret")));
        startup = std::make_unique<AppStartup>(AppStartup::Options {
            .dataFolder = dir.path(), .environment = environment, .host = &host, .serveLoopback = false });
        outcome = finish(startup->run(), 30'000);
    }
    ~StartedProgram()
    {
        startup.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }
    DesktopApp* app() const
    {
        return startup->root() ? qobject_cast<DesktopApp*>(startup->root()->child()) : nullptr;
    }
    QString topRoute() const
    {
        const auto settings = app()->navigator()->currentRouteSettings();
        return settings ? settings->name : QString();
    }

    SecurePlatform::ScopedOverride platform { SecurePlatform::Kind::Linux };
    QTemporaryDir dir;
    FakeNativeHost host;
    std::unique_ptr<AppStartup> startup;
    Outcome<void> outcome = Outcome<void>::success();
};

} // namespace

class TestAppStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutTheProjectIdNoRootRuns()
    {
        DocumentMap environment = AppSharedPreferences::env();
        DocumentMap firebase = environment.value(QStringLiteral("firebase")).toMap();
        firebase.remove(QStringLiteral("projectId"));
        environment.insert(QStringLiteral("firebase"), firebase);
        StartedProgram program(environment);
        QVERIFY(!program.outcome.ok());
        QVERIFY(program.startup->root() == nullptr);
        QVERIFY(program.startup->cloud() == nullptr);
    }

    void theDesktopProgramShowsTheSplashFirst()
    {
        StartedProgram program;
        QVERIFY(program.outcome.ok());
        QVERIFY(program.app());
        QCOMPARE(program.topRoute(), DesktopRouter::splashRoute);
        QVERIFY(program.app()->navigator()->currentPage()->isVisible());
    }

    void aChangeOfLanguageBuildsTheShellAgainFromTheSplash()
    {
        StartedProgram program;
        QVERIFY(program.outcome.ok());
        DesktopApp* app = program.app();
        app->navigator()->pushNamed(DesktopRouter::authRoute);
        const int builds = app->shellBuilds();
        const LangEnum other
            = LanguageState::selectedAppLocale() == LangEnum::DE ? LangEnum::FR : LangEnum::DE;
        LanguageState::selectedLangStreamController().add(other);
        QCOMPARE(app->shellBuilds(), builds + 1);
        QCOMPARE(app->navigator()->depth(), 1);
        QCOMPARE(program.topRoute(), DesktopRouter::splashRoute);
        QVERIFY(app->navigator()->objectName().endsWith(code(other)));
    }

    void theQuitShortcutAsksForTodaysCodeAndTheRightOneQuits()
    {
        StartedProgram program;
        QVERIFY(program.outcome.ok());
        program.host.sendEvent(QStringLiteral("quitShortcut"));
        QTRY_VERIFY(!program.startup->root()->window().findChildren<QuitShortcutDialog*>().isEmpty());
        auto* dialog = program.startup->root()->window().findChildren<QuitShortcutDialog*>().first();
        const QString code
            = program.startup->root()->services().get<QuitShortcutService>().getCurrentSecretCode();
        QVERIFY(!code.isEmpty());
        dialog->entry()->setText(code);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(program.host.count(NativeNames::quit), qsizetype(1), 5000);
    }

    void kitWidgetsOpenPlaceholderViewsAndLinksOpenInTheBrowser()
    {
        {
            StartedProgram program;
            QVERIFY(program.outcome.ok());
            QVERIFY(dynamic_cast<QtUrlOpener*>(UrlOpener::shared()));
            QWidget& window = program.startup->root()->window();
            bool closed = false;
            auto opening = ScreenOpeners::shared()
                               .openMobileModeView(&window, { .modeId = QStringLiteral("m1"), .tabIndex = 0 })
                               .then([&closed] { closed = true; });
            QCoreApplication::processEvents();
            auto* page = window.findChild<PlaceholderPage*>(QStringLiteral("MobileModeView"));
            QVERIFY(page);
            QVERIFY(BlurredPopup::enclosing(page));
            auto* given = page->findChild<QLabel*>(QStringLiteral("routeName"));
            QVERIFY(given && given->text().contains(QStringLiteral("mode m1, tab 0")));
            auto* close = page->findChild<QPushButton*>(QStringLiteral("tid_placeholder_close"));
            QVERIFY(close);
            QTest::mouseClick(close, Qt::LeftButton);
            QTRY_VERIFY(closed);
        }
        // Gone with the program.
        QVERIFY(UrlOpener::shared() == nullptr);
        QVERIFY(ScreenOpeners::installed() == nullptr);
    }
};

QTEST_MAIN(TestAppStartup)
#include "test_app_startup.moc"
