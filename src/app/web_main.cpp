#include <QApplication>
#include <QStandardPaths>

#include "app/app_startup.h"
#include "app/web_app.h"
#include "foundation/build_config.h"
#include "foundation/secure_platform.h"

#include <memory>

// The web build: the same start on the embedded cloud as the desktop program, with the web
// root as the root's child and no desktop-host services.
int main(int argc, char* argv[])
{
    // It runs on the same machines as the desktop program but answers as the web: every
    // desktop-only branch (the host, the desktop navigation, the PC's registration) stays off.
    zentavo::SecurePlatform::declare(zentavo::SecurePlatform::Kind::Web);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("com.zentavo"));
    QCoreApplication::setApplicationName(QStringLiteral("zentavo-web"));
    QCoreApplication::setApplicationVersion(zentavo::build_config::version());

    zentavo::AppStartup::Options options;
    options.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    options.desktop = false;
    options.child = [](zentavo::ServiceRegistry& services) -> std::unique_ptr<QWidget> {
        return zentavo::WebApp::fromServices(services);
    };
    return zentavo::AppStartup::exec(std::move(options));
}
