#include "hub/apps_blocker_rules.h"

#include <QTest>

using namespace zentavo;

class TestAppsBlockerRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offending_data()
    {
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QStringList>("running");
        QTest::addColumn<QStringList>("ended");
        QTest::addColumn<QString>("body");

        const QStringList self { QStringLiteral("zentavo") };
        QTest::newRow("block list, case and .exe ignored")
            << QStringList { "Game.EXE" } << QStringList {} << QStringList { "game.exe", "notepad.exe" }
            << QStringList { "game.exe" } << QStringLiteral("game is blocked");
        QTest::newRow("allow list ends the unnamed")
            << QStringList {} << QStringList { "explorer" } << QStringList { "Explorer.exe", "chrome.exe" }
            << QStringList { "chrome.exe" } << QStringLiteral("chrome is blocked");
        QTest::newRow("two ended, host order and spelling kept")
            << QStringList { "b", "a.exe" } << QStringList {} << QStringList { "A.exe", "c", "B" }
            << QStringList { "A.exe", "B" } << QStringLiteral("a, b are blocked");
        QTest::newRow("every .exe removed")
            << QStringList { "setup" } << QStringList {} << QStringList { "SETUP.exe.EXE", "setup.exe2" }
            << QStringList { "SETUP.exe.EXE" } << QStringLiteral("setup is blocked");
        QTest::newRow("renamed executable under an allow list ends")
            << QStringList {} << QStringList { "firefox" } << QStringList { "firefox-bin", "firefox" }
            << QStringList { "firefox-bin" } << QStringLiteral("firefox-bin is blocked");
        QTest::newRow("block and allow lists together")
            << QStringList { "game" } << QStringList { "game", "notes" }
            << QStringList { "game", "notes", "mail" } << QStringList { "game", "mail" }
            << QStringLiteral("game, mail are blocked");
        QTest::newRow("empty allow list text: this program and the essentials stay")
            << QStringList {} << QStringList { "" } << QStringList { "zentavo", "Xorg", "gnome-shell" }
            << QStringList {} << QString();
        QTest::newRow("allow list without this program keeps it")
            << QStringList {} << QStringList { "notes" } << QStringList { "zentavo", "notes", "game" }
            << QStringList { "game" } << QStringLiteral("game is blocked");
        QTest::newRow("block list naming this program keeps it")
            << QStringList { "Zentavo.exe", "Xorg" } << QStringList {} << QStringList { "zentavo", "Xorg" }
            << QStringList {} << QString();
    }

    void offending()
    {
        QFETCH(QStringList, blocked);
        QFETCH(QStringList, allowed);
        QFETCH(QStringList, running);
        QFETCH(QStringList, ended);
        QFETCH(QString, body);

        const AppsBlockerRules rules(blocked, allowed, { "zentavo", "Xorg", "gnome-shell" });
        const QStringList offending = rules.offending(running);
        QCOMPARE(offending, ended);
        if (!offending.isEmpty())
            QCOMPARE(AppsBlockerRules::blockedNotificationBody(offending), body);
    }

    void emptyListsEndNothing()
    {
        const AppsBlockerRules rules({}, {}, {});
        QVERIFY(rules.isEmpty());
        QVERIFY(rules.offending({ "game.exe", "chrome.exe" }).isEmpty());
    }

    void syncOnTheFirstAndEvery22ndPass()
    {
        int counter = 0;
        QList<int> syncPasses;
        for (int pass = 0; pass < 50; ++pass) {
            if (counter == 0)
                syncPasses.append(pass);
            counter = AppsBlockerRules::nextPassCounter(counter);
        }
        QCOMPARE(syncPasses, (QList<int> { 0, 22, 44 }));
    }
};

QTEST_GUILESS_MAIN(TestAppsBlockerRules)
#include "test_apps_blocker_rules.moc"
