#include <QApplication>
#include <QCommandLineParser>
#include <QStandardPaths>

#include "app/app_startup.h"
#include "app/automation_web_app.h"
#include "app/display_free_options.h"
#include "app/family_server_option.h"
#include "app/installed_settings.h"
#include "app/program_folders.h"
#include "foundation/build_config.h"
#include "foundation/secure_platform.h"
#include "foundation/settings_file.h"

#include <memory>

// The web build: the same start on the embedded cloud as the desktop program, with the web
// root (inside the UI test runner outside production and staging) as the root's child and no
// desktop-host services.
int main(int argc, char* argv[])
{
    // It runs on the same machines as the desktop program but answers as the web: every
    // desktop-only branch (the host, the desktop navigation, the PC's registration) stays off.
    zentavo::SecurePlatform::declare(zentavo::SecurePlatform::Kind::Web);
    zentavo::DisplayFreeOptions::prepare(argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("com.zentavo"));
    QCoreApplication::setApplicationName(QStringLiteral("zentavo-web"));
    QCoreApplication::setApplicationVersion(zentavo::build_config::version());
    QGuiApplication::setDesktopFileName(QStringLiteral("com.zentavo.Zentavo.Web"));

    // Mailed links name codes the backend of the program that sent them keeps: to follow a link
    // the desktop program mailed, the web build opens that program's data folder (while the
    // desktop program is not running), or the family folder both were started on.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zentavo's web console, as it answers on the web"));
    parser.addHelpOption();
    parser.addVersionOption();
    const zentavo::ProgramFolders folders(QStringLiteral(
        "The data folder to open, e.g. the desktop program's; by default the web build's own."));
    folders.addTo(parser);
    const zentavo::FamilyServerOption server;
    server.addTo(parser);
    parser.process(app);

    zentavo::AppStartup::Options options;
    options.dataFolder
        = folders.dataFolder(parser, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    options.familyFolder = folders.familyFolder(parser);
    options.server = server.given(parser);
    // On its own data folder the caches go to the user's cache folder; a data folder asked for
    // keeps its own.
    if (options.dataFolder == QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        options.cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    zentavo::InstalledSettings::applySystem(zentavo::SettingsFile::systemFolder());
    options.desktop = false;
    // Outside production and staging the web application runs inside the UI test runner.
    options.child = [](zentavo::ServiceRegistry& services) -> std::unique_ptr<QWidget> {
        return zentavo::AutomationWebApp::rootFor(services);
    };
    // The windows' icon once the window's first frame is on screen.
    options.afterFirstFrame = zentavo::AppStartup::setWindowIcon;
    return zentavo::AppStartup::exec(std::move(options));
}
