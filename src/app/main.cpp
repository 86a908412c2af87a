#include <QApplication>
#include <QStandardPaths>

#include "app/app_startup.h"
#include "foundation/build_config.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("com.zentavo"));
    QCoreApplication::setApplicationName(QStringLiteral("zentavo"));
    QCoreApplication::setApplicationVersion(zentavo::build_config::version());

    zentavo::AppStartup::Options options;
    options.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return zentavo::AppStartup::exec(std::move(options));
}
