#include <QApplication>
#include <QCommandLineParser>
#include <QStandardPaths>

#include "app/app_startup.h"
#include "app/display_free_options.h"
#include "app/family_server_option.h"
#include "app/first_frame_reporter.h"
#include "app/installed_settings.h"
#include "app/program_folders.h"
#include "app/scripted_road.h"
#include "app/wake_up_reporter.h"
#include "foundation/build_config.h"
#include "foundation/open_ssl_library.h"
#include "foundation/settings_file.h"

int main(int argc, char* argv[])
{
    // No drawing context is asked for here: the support chat's browser prepares its own when
    // its module first loads, so a start loads no OpenGL driver.
    zentavo::DisplayFreeOptions::prepare(argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("com.zentavo"));
    QCoreApplication::setApplicationName(QStringLiteral("zentavo"));
    QCoreApplication::setApplicationVersion(zentavo::build_config::version());
    // The desktop entry the window belongs to (its icon follows the first frame, below).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.zentavo.Zentavo"));
    zentavo::FirstFrameReporter::installIfAsked(&app);
    zentavo::WakeUpReporter::installIfAsked(&app);
    zentavo::ScriptedRoad::installIfAsked(&app);
    // A session signs its tokens at its start and at their renewal an hour later: libcrypto's
    // code and read-only data go back to the system in between.
    zentavo::OpenSslLibrary::giveBackPagesWhenIdle(true);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zentavo, the family's screen time and parental control"));
    parser.addHelpOption();
    parser.addVersionOption();
    const zentavo::ProgramFolders folders(
        QStringLiteral("The data folder to open; by default the program's own."));
    folders.addTo(parser);
    const zentavo::FamilyServerOption server;
    server.addTo(parser);
    // How the web guard starts the program in an enrolled child's session, as the program's
    // system account: the family's settings folder (root's) and the session's account.
    const QCommandLineOption settingsFolder(QStringLiteral("settings-folder"),
        QStringLiteral("The folder of the host settings and of the settings that replace the built-in "
                       "ones (e.g. /etc/zentavo); by default the user's configuration folder."),
        QStringLiteral("folder"));
    const QCommandLineOption sessionAccount(QStringLiteral("session-account"),
        QStringLiteral("The account whose session the program serves, when it runs as another."),
        QStringLiteral("uid"));
    parser.addOption(settingsFolder);
    parser.addOption(sessionAccount);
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
    // The machine's settings over the built-in ones, then the settings folder's over both.
    zentavo::InstalledSettings::applySystem(zentavo::SettingsFile::systemFolder());
    if (parser.isSet(settingsFolder)) {
        options.settingsFolder = parser.value(settingsFolder);
        zentavo::InstalledSettings::apply(options.settingsFolder);
    }
    bool number = false;
    const uint account = parser.value(sessionAccount).toUInt(&number);
    if (number)
        options.sessionAccount = account;
    // The windows' icon once the window's first frame is on screen.
    options.afterFirstFrame = zentavo::AppStartup::setWindowIcon;
    return zentavo::AppStartup::exec(std::move(options));
}
