#include <QApplication>

#include "foundation/build_config.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("com.zentavo"));
    QCoreApplication::setApplicationName(QStringLiteral("zentavo-web"));
    QCoreApplication::setApplicationVersion(zentavo::build_config::version());
    return QApplication::exec();
}
