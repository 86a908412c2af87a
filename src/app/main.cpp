#include <QApplication>
#include <QMainWindow>

#include "foundation/build_config.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("com.zentavo"));
    QCoreApplication::setApplicationName(QStringLiteral("zentavo"));
    QCoreApplication::setApplicationVersion(zentavo::build_config::version());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zentavo"));
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
