#include "app/app_startup.h"
#include "app/desktop_app.h"
#include "app/globals_provider.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/secure_platform.h"
#include "host/linux_native_host.h"
#include "host/native_names.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace zentavo;

// The desktop program with this machine's host, its event loop running as in the program:
// what a close of the main window does to the whole program.
class TestProgramClose : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Nobody signed in and this PC not registered (as on a PC set up for parents only, where
    // the parent is the selected user): no PIN is asked, so one close quits the program.
    void aCloseWithoutAPinQuitsTheProgramOnce()
    {
        SecurePlatform::ScopedOverride platform { SecurePlatform::Kind::Linux };
        AppSharedPreferences::setEnvForTesting(AppSharedPreferences::env());
        QTemporaryDir dir;
        LinuxNativeHost host(LinuxNativeHost::Options {
            .configFolder = dir.filePath(QStringLiteral("config")),
            .dataFolder = dir.filePath(QStringLiteral("data")),
            .applicationFolders = QStringList(),
            .useDesktopBus = false,
            .trayQuitEntry = false,
        });
        int closeRequests = 0;
        connect(&host, &NativeHost::nativeEvent, this, [&closeRequests](const QString& event) {
            if (event == NativeNames::closeWindowClick)
                ++closeRequests;
        });
        auto startup = std::make_unique<AppStartup>(AppStartup::Options {
            .dataFolder = dir.filePath(QStringLiteral("data")), .host = &host, .serveLoopback = false });
        bool started = false;
        auto running
            = startup->run().then([&started](const Outcome<void>& outcome) { started = outcome.ok(); });

        // Once the sign-in page shows, the person closes the window, as the window manager's
        // close button does.
        bool closed = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* app = startup->root() ? qobject_cast<DesktopApp*>(startup->root()->child()) : nullptr;
            const auto settings
                = app && app->navigator() ? app->navigator()->currentRouteSettings() : std::nullopt;
            if (closed || !settings || settings->name != DesktopRouter::authRoute)
                return;
            closed = true;
            startup->root()->window().windowHandle()->close();
            // A bound for a program that never quits (the quit itself takes under a second).
            QTimer::singleShot(30'000, qApp, [] { QCoreApplication::exit(2); });
        });
        poll.start(20);
        // A bound for a program that never shows its sign-in page.
        QTimer::singleShot(90'000, qApp, [] { QCoreApplication::exit(3); });
        const int exitCode = QCoreApplication::exec();
        poll.stop();

        // The program's teardown closes its window again; that asks for no second quit.
        startup.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
        QVERIFY(started);
        QVERIFY(closed);
        QCOMPARE(exitCode, 0);
        QCOMPARE(closeRequests, 1);
    }
};

QTEST_MAIN(TestProgramClose)
#include "test_program_close.moc"
