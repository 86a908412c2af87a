/*
 * Draws many ids and passwords from UUIDService and checks the exact form of each one, then that
 * none came up twice.
 */
#include "services/uuid_service.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace zentavo;

class TestUUIDService : public QObject {
    Q_OBJECT

private slots:
    void idsAreVersionFourUuids();
    void passwordIsTenLowerHexDigits();
};

void TestUUIDService::idsAreVersionFourUuids()
{
    // The fixed 4 marks the version, and 8, 9, a or b the variant.
    const QRegularExpression shape(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QString id = UUIDService::instance().v4();
        QVERIFY2(shape.match(id).hasMatch(), qPrintable(id));
        seen.insert(id);
    }
    // A set drops duplicates, so a size of 100 means that all ids differed.
    QCOMPARE(seen.size(), 100);
}

void TestUUIDService::passwordIsTenLowerHexDigits()
{
    // The anchors rule out longer strings and upper-case digits.
    const QRegularExpression shape(QStringLiteral("^[0-9a-f]{10}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString password = UUIDService::instance().generatePassword();
        QVERIFY2(shape.match(password).hasMatch(), qPrintable(password));
        seen.insert(password);
    }
    QCOMPARE(seen.size(), 200);
}

QTEST_GUILESS_MAIN(TestUUIDService)
#include "test_uuid_service.moc"
