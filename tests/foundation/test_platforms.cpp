/*
 * Checks the lookup from a numeric platform id to its display name: ids 0 to 5 each have a name,
 * and the ids just outside that range, -1 and 6, are both answered with "Unknown" instead of
 * failing.
 */
#include "foundation/platforms.h"

#include <QTest>

using namespace zentavo;

class TestPlatforms : public QObject {
    Q_OBJECT

private slots:
    void nameForId_data();
    void nameForId();
};

void TestPlatforms::nameForId_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("all platforms") << 0 << "All platforms";
    QTest::newRow("android") << 1 << "Android";
    QTest::newRow("ios") << 2 << "iOS";
    QTest::newRow("darwin") << 3 << "Darwin";
    QTest::newRow("windows") << 4 << "Win32";
    QTest::newRow("box") << 5 << "Zentavo Box";
    // Names fill ids 0 to 5, so 6 is the first id with no entry.
    QTest::newRow("past the table") << 6 << "Unknown";
    QTest::newRow("negative") << -1 << "Unknown";
}

void TestPlatforms::nameForId()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QCOMPARE(Platforms::getNameForId(id), name);
}

QTEST_GUILESS_MAIN(TestPlatforms)
#include "test_platforms.moc"
