#include <QApplication>
#include <QStandardPaths>

#include "app/app_startup.h"
#include "foundation/build_config.h"
#include "foundation/outcome.h"

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("com.zentavo"));
    QCoreApplication::setApplicationName(QStringLiteral("zentavo"));
    QCoreApplication::setApplicationVersion(zentavo::build_config::version());

    zentavo::AppStartup::Options options;
    options.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    auto startup = std::make_unique<zentavo::AppStartup>(std::move(options));
    // Without the cloud there is nothing to show: the program ends.
    // A failure may come before the event loop runs, so the exit is queued.
    auto started = startup->run().then([&app](zentavo::Outcome<void> outcome) {
        if (!outcome.ok())
            QMetaObject::invokeMethod(
                &app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    });
    const int code = QApplication::exec();
    startup.reset();
    return code;
}
