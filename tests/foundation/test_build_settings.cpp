/*
 * Checks the settings map returned by AppSharedPreferences::env() row by row, so that a missing or
 * wrongly typed key fails under its own name. One table gives the kind of each top-level key, a
 * second names the entries needed inside the firebase and crisp maps, and a last test checks the
 * build type. The tests only read the settings, so none depends on another having run.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/document_map.h"
#include "foundation/document_value.h"

#include <QTest>

using namespace zentavo;

namespace {

// TextMap is a map whose entries are all texts; RepoInfo is a map of exactly two entries, each a
// text or null.
enum class Kind { Text, Flag, TextMap, RepoInfo };

// Null stands for "none" where an entry may be absent by nature (the build's date).
bool textOrNull(const DocumentValue& value)
{
    return value.isText() || value.isNull();
}

} // namespace

// Test data columns hold their values as QVariant, so Kind has to be a metatype; the macro must
// stand at global scope, outside the namespace.
Q_DECLARE_METATYPE(Kind)

// The settings map compiled into this build carries every key the program and its
// collaborators read, each with the kind of value they expect.
class TestBuildSettings : public QObject {
    Q_OBJECT

private slots:
    void topLevelKeyHasItsKind_data();
    void topLevelKeyHasItsKind();
    void cloudProjectOptionsAreTexts_data();
    void cloudProjectOptionsAreTexts();
    void buildTypeIsOneOfTheThree();
};

void TestBuildSettings::topLevelKeyHasItsKind_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("repoInfo") << "repoInfo" << Kind::RepoInfo;
    QTest::newRow("baseUrl") << "baseUrl" << Kind::Text;
    QTest::newRow("iOSBundleID") << "iOSBundleID" << Kind::Text;
    QTest::newRow("androidPackageName") << "androidPackageName" << Kind::Text;
    QTest::newRow("googleClientID") << "googleClientID" << Kind::Text;
    QTest::newRow("isLogEnabled") << "isLogEnabled" << Kind::Flag;
    QTest::newRow("buildType") << "buildType" << Kind::Text;
    QTest::newRow("crisp") << "crisp" << Kind::TextMap;
    QTest::newRow("ztTranslateApiKey") << "ztTranslateApiKey" << Kind::Text;
    QTest::newRow("firebase") << "firebase" << Kind::TextMap;
}

void TestBuildSettings::topLevelKeyHasItsKind()
{
    QFETCH(QString, key);
    QFETCH(Kind, kind);
    const DocumentValue* value = AppSharedPreferences::env().find(key);
    // A failed check returns from the test function, so the switch below never dereferences a null
    // value.
    QVERIFY2(value, qPrintable(key + QStringLiteral(" is missing")));
    switch (kind) {
    case Kind::Text:
        QVERIFY(value->isText());
        break;
    case Kind::Flag:
        QVERIFY(value->isBool());
        break;
    case Kind::TextMap:
        QVERIFY(value->isMap());
        // An empty map would pass this loop; which entries must be present is checked by
        // cloudProjectOptionsAreTexts.
        for (const QString& inner : value->toMap().keys())
            QVERIFY2(value->toMap().find(inner)->isText(), qPrintable(key + QLatin1Char('.') + inner));
        break;
    case Kind::RepoInfo: {
        QVERIFY(value->isMap());
        const DocumentMap info = value->toMap();
        QCOMPARE(info.size(), 2);
        for (const QString& inner : info.keys())
            QVERIFY2(textOrNull(*info.find(inner)), qPrintable(inner));
        break;
    }
    }
}

void TestBuildSettings::cloudProjectOptionsAreTexts_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("key");
    for (const char* key : { "apiKey", "authDomain", "databaseURL", "projectId", "storageBucket",
             "storageBucketLogs", "storageBucketShareDrive", "messagingSenderId", "appId", "measurementId" })
        QTest::newRow(key) << "firebase" << key;
    // The prefix tells these rows from the firebase ones, which use the bare key as their name:
    // "key" becomes "crisp.key" here.
    for (const char* key : { "websiteId", "identifier", "key" })
        QTest::newRow(qPrintable(QStringLiteral("crisp.") + QLatin1String(key))) << "crisp" << key;
}

void TestBuildSettings::cloudProjectOptionsAreTexts()
{
    QFETCH(QString, map);
    QFETCH(QString, key);
    const DocumentValue* outer = AppSharedPreferences::env().find(map);
    QVERIFY(outer && outer->isMap());
    const DocumentValue* value = outer->toMap().find(key);
    QVERIFY2(value, qPrintable(map + QLatin1Char('.') + key + QStringLiteral(" is missing")));
    QVERIFY(value->isText());
}

void TestBuildSettings::buildTypeIsOneOfTheThree()
{
    const QString type = AppSharedPreferences::buildType();
    QVERIFY2(
        type == QLatin1String("local") || type == QLatin1String("stage") || type == QLatin1String("prod"),
        qPrintable(type));
    // Each bool counts as 0 or 1, so the sum is 1 only when exactly one predicate holds; none
    // gives 0 and two give 2.
    QCOMPARE(int(AppSharedPreferences::isLocalDev()) + int(AppSharedPreferences::isStaging())
            + int(AppSharedPreferences::isProd()),
        1);
}

QTEST_GUILESS_MAIN(TestBuildSettings)
#include "test_build_settings.moc"
