/*
 * Tests StartupCaches against real files and plain option maps. clear() gets a cache folder and a
 * store file; the tests look at its Outcome and then at the disk, to see what was removed and what
 * was kept. checkCloudOptions() is run over a table of option maps instead. The tests of clear()
 * share no state, as each makes its own temporary folder, and finish() turns the task it returns
 * into an Outcome.
 */
#include "app/startup_caches.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "foundation/document_map.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/finish_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

class TestStartupCaches : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clearingEmptiesTheCachesAndKeepsEveryDocument()
    {
        StoreFixture store;
        QVERIFY(
            StoreFixture::await(store.admin->doc(QStringLiteral("accounts/a1/avatars/kid"))
                                    .set(DocumentMap { { QStringLiteral("name"), QStringLiteral("Sam") } }))
                .ok());
        QTemporaryDir data;
        const QString caches = data.filePath(QStringLiteral("cache"));
        // QFile creates no folders, so the path must exist before the file in it can be opened for
        // writing.
        QVERIFY(QDir().mkpath(caches + QStringLiteral("/localisations")));
        QFile text(caches + QStringLiteral("/localisations/en.json"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("{}");
        text.close();

        const Outcome<void> cleared = finish(StartupCaches::clear(caches, store.filePath()));
        QVERIFY(cleared.ok());
        QVERIFY(!QDir(caches).exists());
        // The store is opened anew, so the read below tells what the file holds after clear().
        store.reopen();
        const std::optional<DocumentMap> kid
            = store.read(QStringLiteral("accounts/a1/avatars"), QStringLiteral("kid"));
        QVERIFY(kid.has_value());
        QCOMPARE(kid->value(QStringLiteral("name")).toString(), QStringLiteral("Sam"));
    }

    void aDamagedStoreIsReportedAndLeftAsItIs()
    {
        QTemporaryDir data;
        const QString storeFile = data.filePath(QStringLiteral("store.sqlite"));
        QFile damaged(storeFile);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // An SQLite file starts with a fixed header, which 4096 times 'x' is not, so this cannot
        // pass for a store.
        const QByteArray bytes(4096, 'x');
        damaged.write(bytes);
        damaged.close();

        const Outcome<void> cleared
            = finish(StartupCaches::clear(data.filePath(QStringLiteral("cache")), storeFile));
        QVERIFY(!cleared.ok());
        // Comparing all the bytes catches a store that was emptied, replaced or repaired as well
        // as one that was deleted.
        QVERIFY(damaged.open(QIODevice::ReadOnly));
        QCOMPARE(damaged.readAll(), bytes);
    }

    void noStoreYetIsNothingToCheck()
    {
        QTemporaryDir data;
        QVERIFY(finish(StartupCaches::clear(data.filePath(QStringLiteral("cache")),
                           data.filePath(QStringLiteral("none.sqlite"))))
                    .ok());
    }

    void theCloudOptionsTheProgramNeeds_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("projectId");
        QTest::addColumn<bool>("ok");
        const QStringList all { "apiKey", "appId", "messagingSenderId", "projectId" };
        QTest::newRow("all four") << all << "zentavo-local" << true;
        QTest::newRow("empty keys but a project") << all << "zentavo-local" << true;
        QTest::newRow("no projectId")
            << QStringList { "apiKey", "appId", "messagingSenderId" } << "" << false;
        QTest::newRow("empty projectId") << all << "" << false;
        QTest::newRow("no apiKey") << QStringList { "appId", "messagingSenderId", "projectId" } << "p"
                                   << false;
        QTest::newRow("no firebase map") << QStringList {} << "" << false;
    }
    void theCloudOptionsTheProgramNeeds()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, projectId);
        QFETCH(bool, ok);
        DocumentMap firebase;
        // Only projectId takes the row's value. The other listed keys go in with a null string, so
        // the rows that expect true show that being present is enough for them.
        for (const QString& key : present)
            firebase.insert(key, key == QLatin1String("projectId") ? projectId : QString());
        DocumentMap environment { { QStringLiteral("buildType"), QStringLiteral("local") } };
        // With no keys listed the map is left out altogether, so "no firebase map" tests a missing
        // entry and not an empty map.
        if (!present.isEmpty())
            environment.insert(QStringLiteral("firebase"), firebase);
        QCOMPARE(StartupCaches::checkCloudOptions(environment).ok(), ok);
    }
};

QTEST_GUILESS_MAIN(TestStartupCaches)
#include "test_startup_caches.moc"
