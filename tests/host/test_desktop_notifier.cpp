/*
 * Checks the D-Bus message built for a desktop notification, without sending it. What the message
 * says about its sender comes from application-wide Qt state: the window icon and the desktop file
 * name. One test sets both up from a temporary icon theme and reads the message's arguments by
 * position; the other leaves them unset and expects neither to be named.
 */
#include "host/desktop_notifier.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

// The notification service is told whose notification it is: the program's icon and its
// desktop entry, so the desktop shows it with the program's icon and groups it under the entry.
class TestDesktopNotifier : public QObject {
    Q_OBJECT

private:
    // Read when the test object is built, before a test changes them, so that cleanup can put them
    // back.
    QStringList themePaths_ = QIcon::themeSearchPaths();
    QString themeName_ = QIcon::themeName();

private Q_SLOTS:
    // Runs after each test function. These settings belong to the whole process; left in place,
    // they would give the test without an entry or icon the values of the one before it.
    void cleanup()
    {
        QIcon::setThemeSearchPaths(themePaths_);
        QIcon::setThemeName(themeName_);
        QGuiApplication::setDesktopFileName(QString());
        QGuiApplication::setWindowIcon(QIcon());
    }

    void aNotificationNamesTheProgramsIconAndDesktopEntry()
    {
        // An icon theme of its own holding the program's icon, as the package installs it.
        QTemporaryDir icons;
        QVERIFY(QDir(icons.path()).mkpath(QStringLiteral("hicolor/scalable/apps")));
        QFile::copy(QStringLiteral(":/assets/svgs/app_icon.svg"),
            icons.filePath(QStringLiteral("hicolor/scalable/apps/com.zentavo.Zentavo.svg")));
        QFile index(icons.filePath(QStringLiteral("hicolor/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        // Qt finds a theme's icons through the directories its index.theme lists, so the icon file
        // alone would not be found. The file is closed before the theme is selected, so that the
        // text is on disk by then.
        index.write("[Icon Theme]\nName=hicolor\nDirectories=scalable/apps\n\n[scalable/apps]\nSize=64\n"
                    "Type=Scalable\nMinSize=8\nMaxSize=512\n");
        index.close();
        QIcon::setThemeSearchPaths({ icons.path() });
        QIcon::setThemeName(QStringLiteral("hicolor"));
        QGuiApplication::setDesktopFileName(QStringLiteral("com.zentavo.Zentavo"));
        QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("com.zentavo.Zentavo")));

        const QList<QVariant> arguments
            = DesktopNotifier::notifyMessage("Time is up", "Save your work").arguments();
        // The positions are those of the notification service's Notify call: 2 is the icon, 3 and
        // 4 are title and body, 6 is the map of hints.
        QCOMPARE(arguments.size(), 8);
        QCOMPARE(arguments[0].toString(), DesktopNotifier::applicationName);
        QCOMPARE(arguments[2].toString(), QStringLiteral("com.zentavo.Zentavo"));
        QCOMPARE(arguments[3].toString(), QStringLiteral("Time is up"));
        QCOMPARE(arguments[4].toString(), QStringLiteral("Save your work"));
        QCOMPARE(arguments[6].toMap().value(QStringLiteral("desktop-entry")).toString(),
            QStringLiteral("com.zentavo.Zentavo"));
    }

    void withoutAnEntryOrThemeIconTheNotificationNamesNeither()
    {
        const QList<QVariant> arguments = DesktopNotifier::notifyMessage("t", "b").arguments();
        QCOMPARE(arguments[2].toString(), QString());
        QVERIFY(!arguments[6].toMap().contains(QStringLiteral("desktop-entry")));
    }
};

QTEST_MAIN(TestDesktopNotifier)
#include "test_desktop_notifier.moc"
