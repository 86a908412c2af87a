/*
 * Writes small .desktop files into a temporary directory and checks what DesktopEntry::read makes
 * of them. The table-driven test feeds one text per row through a real file and compares four
 * things: the id, whether the entry counts as an application, whether it is hidden, and the
 * program to start. Reading and judging are separate here: a text that is not a usable application
 * still yields an entry, while a missing or oversized file yields none.
 */
#include "foundation/desktop_entry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

class TestDesktopEntry : public QObject {
    Q_OBJECT
private slots:
    void readsTheMainGroup_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("application");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("program");

        // The program is the command alone: the %U placeholder after it is dropped.
        QTest::newRow("plain") << QByteArray(
            "[Desktop Entry]\nType=Application\nName=Calc\nExec=gnome-calculator %U\n")
                               << true << false << "gnome-calculator";
        // The program is found behind env and its assignments: A=1 and B=2 are skipped, the quotes
        // come off, and --x is left out.
        QTest::newRow("env and quotes") << QByteArray(
            "[Desktop Entry]\nType=Application\nName=Game\nExec=env A=1 B=2 \"/opt/game/run\" --x\n")
                                        << true << false << "/opt/game/run";
        // After env and A=1 nothing is left of Exec, so the program comes from TryExec.
        QTest::newRow("only env: the TryExec")
            << QByteArray("[Desktop Entry]\nType=Application\nName=Odd\nExec=env A=1\nTryExec=odd\n") << true
            << false << "odd";
        // An action's Exec and Name belong to the action, not to the application.
        QTest::newRow("actions skipped")
            << QByteArray("[Desktop Entry]\nType=Application\nName=Web\nExec=web\n"
                          "[Desktop Action private]\nName=Private\nExec=other\n")
            << true << false << "web";
        // Hidden and application are independent: NoDisplay sets the first and leaves the second
        // true.
        QTest::newRow("kept out of menus")
            << QByteArray("[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\nExec=helper\n")
            << true << true << "helper";
        QTest::newRow("a link") << QByteArray(
            "[Desktop Entry]\nType=Link\nName=Site\nURL=https://a.example\n")
                                << false << false << "";
        // A missing Name makes the entry no application, but its Exec is still read.
        QTest::newRow("no name") << QByteArray("[Desktop Entry]\nType=Application\nExec=x\n") << false
                                 << false << "x";
        // Name stands before any group header and so does not count, which leaves the entry
        // without a name and therefore no application.
        QTest::newRow("keys before the group")
            << QByteArray("Name=Early\n[Desktop Entry]\nType=Application\nExec=late\n") << false << false
            << "late";
    }
    void readsTheMainGroup()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, application);
        QFETCH(bool, hidden);
        QFETCH(QString, program);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("a.desktop")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Closing flushes the buffered text to disk; without it the read below could find an empty
        // file.
        file.close();
        const std::optional<DesktopEntry> entry = DesktopEntry::read(file.fileName());
        QVERIFY(entry);
        QCOMPARE(entry->id, QStringLiteral("a.desktop"));
        QCOMPARE(entry->isApplication(), application);
        QCOMPARE(entry->hidden, hidden);
        QCOMPARE(entry->program(), program);
    }

    void noEntryForAMissingOrHugeFile()
    {
        QTemporaryDir dir;
        QVERIFY(!DesktopEntry::read(dir.filePath(QStringLiteral("missing.desktop"))));
        QFile file(dir.filePath(QStringLiteral("huge.desktop")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Big\nExec=big\n");
        // The filler is one long comment line, so the text before it would make a valid
        // application. The size alone, just over 2 MiB, is the reason for getting no entry.
        file.write(QByteArray(2 * 1024 * 1024, '#'));
        file.close();
        QVERIFY(!DesktopEntry::read(file.fileName()));
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc include has to follow because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "test_desktop_entry.moc"
