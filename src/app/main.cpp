#include <QApplication>
#include <QStandardPaths>

#include "app/app_startup.h"
#include "foundation/build_config.h"

int main(int argc, char* argv[])
{
    // The support chat's browser, loaded later, shares its drawing contexts with the window's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("com.zentavo"));
    QCoreApplication::setApplicationName(QStringLiteral("zentavo"));
    QCoreApplication::setApplicationVersion(zentavo::build_config::version());

    zentavo::AppStartup::Options options;
    options.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return zentavo::AppStartup::exec(std::move(options));
}
