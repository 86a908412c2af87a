#include <QApplication>
#include <QCommandLineParser>
#include <QStandardPaths>

#include "app/app_startup.h"
#include "app/first_frame_reporter.h"
#include "app/program_folders.h"
#include "app/scripted_road.h"
#include "app/wake_up_reporter.h"
#include "foundation/build_config.h"

int main(int argc, char* argv[])
{
    // No drawing context is asked for here: the support chat's browser prepares its own when
    // its module first loads, so a start loads no OpenGL driver.
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("com.zentavo"));
    QCoreApplication::setApplicationName(QStringLiteral("zentavo"));
    QCoreApplication::setApplicationVersion(zentavo::build_config::version());
    zentavo::FirstFrameReporter::installIfAsked(&app);
    zentavo::WakeUpReporter::installIfAsked(&app);
    zentavo::ScriptedRoad::installIfAsked(&app);

    QCommandLineParser parser;
    parser.addHelpOption();
    const zentavo::ProgramFolders folders(
        QStringLiteral("The data folder to open; by default the program's own."));
    folders.addTo(parser);
    parser.process(app);

    zentavo::AppStartup::Options options;
    options.dataFolder
        = folders.dataFolder(parser, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    options.familyFolder = folders.familyFolder(parser);
    return zentavo::AppStartup::exec(std::move(options));
}
