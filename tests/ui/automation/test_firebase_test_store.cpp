/*
 * Checks the way of a test definition from a stored document to an exported file.
 * TestDefinition::fromDynamic turns a map into a definition or into nothing, testReader applies
 * such rules to a whole collection held by the rig, and testWriter saves the JSON form through the
 * rig's files. Faults set on the rig make the query and the save fail, to show that both come back
 * as failed outcomes.
 */
#include "cloud/fault_injector.h"
#include "cloud/firestore_listener_tracker.h"
#include "foundation/json_codec.h"
#include "support/foundation/finish_task.h"
#include "support/ui/testing_rig.h"
#include "ui/automation/firebase_test_store.h"

#include <QTest>

using namespace zentavo;

namespace {

DocumentMap mapOf(const char* json)
{
    return JsonCodec::parse(QByteArray(json)).toMap();
}

// Passed to fromDynamic as the time of loading, which becomes the timestamp of a document that has
// none.
constexpr qint64 loadTimeMs = 1'767'358'245'000;

} // namespace

// The runner's tests as the store gives them: the load rules, the one tracked read, the
// skipped unreadable documents, and the exported form.
class TestFirebaseTestStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadRules_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("active");
        QTest::addColumn<qint64>("version");
        QTest::addColumn<qint64>("timestamp");
        const QString steps = QStringLiteral(R"("steps": [{"id": "tap", "values": {"testableId": "a"}}])");
        // Appends the extra fields to a valid name and steps, so they have to begin with a comma:
        // passing , "active": 1 closes as a complete object, and an empty text leaves just the
        // name and the steps.
        const auto doc = [&steps](const char* more) {
            return QStringLiteral("{\"name\": \"T\", ") + steps + QString::fromUtf8(more) + QLatin1Char('}');
        };
        // For the rows that do not load, the last three columns are fillers; loadRules returns
        // before it reads them.
        QTest::newRow("empty name") << QString(R"({"name": "", "steps": [{"id": "tap"}]})") << false << true
                                    << qint64(1) << qint64(0);
        QTest::newRow("no name") << QString(R"({"steps": [{"id": "tap"}]})") << false << true << qint64(1)
                                 << qint64(0);
        QTest::newRow("empty steps") << QString(R"({"name": "T", "steps": []})") << false << true << qint64(1)
                                     << qint64(0);
        QTest::newRow("no steps") << QString(R"({"name": "T"})") << false << true << qint64(1) << qint64(0);
        // The defaults: active is true, the version is 1 and the timestamp is the load time.
        QTest::newRow("active absent, version absent, timestamp absent")
            << doc("") << true << true << qint64(1) << loadTimeMs;
        // Text in capitals counts as true, the text "3" is read as the number 3, and a timestamp
        // in the document wins over the load time.
        QTest::newRow("active YES, version \"3\"")
            << doc(R"(, "active": "YES", "version": "3", "timestamp": 5)") << true << true << qint64(3)
            << qint64(5);
        QTest::newRow("active 1") << doc(R"(, "active": 1, "version": 7)") << true << true << qint64(7)
                                  << loadTimeMs;
        QTest::newRow("active no") << doc(R"(, "active": "no")") << true << false << qint64(1) << loadTimeMs;
        // A version that cannot be read as a number falls back to 1 and does not keep the test
        // from loading.
        QTest::newRow("active false, version not numeric")
            << doc(R"(, "active": false, "version": "two")") << true << false << qint64(1) << loadTimeMs;
        QTest::newRow("active true") << doc(R"(, "active": "True", "version": 2.0)") << true << true
                                     << qint64(2) << loadTimeMs;
    }
    void loadRules()
    {
        QFETCH(QString, document);
        QFETCH(bool, loaded);
        QFETCH(bool, active);
        QFETCH(qint64, version);
        QFETCH(qint64, timestamp);
        // The pointer from constData stays valid for the call because the temporary byte array
        // lives until the end of the whole statement.
        const std::optional<TestDefinition> test
            = TestDefinition::fromDynamic(mapOf(document.toUtf8().constData()), loadTimeMs);
        QCOMPARE(test.has_value(), loaded);
        if (!test)
            return;
        QCOMPARE(test->active, active);
        QCOMPARE(test->version, version);
        QCOMPARE(test->timestamp, timestamp);
        // Each row that loads was built by doc, so exactly one "tap" step is expected.
        QCOMPARE(test->steps.size(), qsizetype(1));
        QCOMPARE(test->steps.first().id, QStringLiteral("tap"));
    }

    // A step without a kind gets a random one; values and picture are kept as read.
    void stepsAsRead()
    {
        const std::optional<TestDefinition> test = TestDefinition::fromDynamic(
            mapOf(
                R"({"name": "T", "suiteName": "S", "steps": [{"values": null}, {"id": "tap", "image": "iVBO"}]})"),
            loadTimeMs);
        QVERIFY(test);
        QCOMPARE(test->suiteName, std::optional<QString>(QStringLiteral("S")));
        // Only the length can be checked, as the id differs on each load; 36 characters is a UUID
        // written without braces.
        QCOMPARE(test->steps.first().id.size(), qsizetype(36));
        // A null in place of the values is read as an empty map.
        QVERIFY(test->steps.first().values.isEmpty());
        QCOMPARE(test->steps.last().image, std::optional<QString>(QStringLiteral("iVBO")));
    }

    // One tracked read; documents in the order received, unreadable ones and those without a
    // name or steps left out.
    void theReaderReadsTheCollectionOnce()
    {
        TestingRig rig;
        rig.putTest(
            "web_automation", "a", mapOf(R"({"name": "First", "suiteName": "S", "steps": [{"id": "tap"}]})"));
        // Steps that are not a list make the document unreadable; it must be skipped without
        // failing the whole read.
        rig.putTest("web_automation", "b", mapOf(R"({"name": "Broken", "steps": "not a list"})"));
        rig.putTest("web_automation", "c", mapOf(R"({"name": "", "steps": [{"id": "tap"}]})"));
        rig.putTest(
            "web_automation", "d", mapOf(R"({"name": "Second", "steps": [{"id": "ensure_exists"}]})"));
        // Lies in another collection, so it must not turn up in a read of "web_automation".
        rig.putTest("mobile_automation", "m", mapOf(R"({"name": "Mobile", "steps": [{"id": "tap"}]})"));
        // The tracker's counts are static and shared between tests; without this reset the x1
        // below could include earlier errors.
        FirestoreListenerTracker::resetForTesting();
        FirebaseTestStore store(
            rig.staffStore, LogService::instance(), rig.screens.pins.time(), "web_automation");
        const Outcome<QList<TestDefinition>> read = finish(store.testReader());
        QVERIFY(read.ok());
        QStringList names;
        for (const TestDefinition& test : read.value())
            names.append(test.name);
        // Of the four documents in the collection, b and c drop out and the other two keep their
        // order.
        QCOMPARE(names, (QStringList { "First", "Second" }));
        // The document has no timestamp, so it gets the time of the rig's clock, which the store
        // was given.
        QCOMPARE(read.value().first().timestamp, rig.screens.clock().nowMs());

        // A failed read is the outcome's error, counted under the reader's name.
        rig.screens.faults().failNext(FaultInjector::Operation::Query, "web_automation", "unavailable");
        QVERIFY(!finish(store.testReader()).ok());
        // The count of 1 also shows that the successful read before it added no error.
        QCOMPARE(FirestoreListenerTracker::topErrors(),
            QStringLiteral("FirebaseTestStore.testReader x1(unavailable)"));
    }

    // The exported form: a step's picture only when it has one, its values only when not empty.
    void theExportedForm()
    {
        TestDefinition test;
        test.name = QStringLiteral("Opens");
        test.suiteName = QStringLiteral("Login");
        test.version = 4;
        test.active = false;
        test.timestamp = 1'767'000'000'000;
        // One step has values and no picture, the other a picture and no values, so both omissions
        // show in one export.
        test.steps = { TestDefinitionStep { .id = "tap", .values = mapOf(R"({"testableId": "a"})") },
            TestDefinitionStep { .id = "ensure_exists", .image = QStringLiteral("iVBO") } };
        QCOMPARE(DocumentValue(test.toExportJson()),
            JsonCodec::parse(
                R"({"active": false, "name": "Opens", "steps": [{"id": "tap", "values": {"testableId": "a"}},
                {"id": "ensure_exists", "image": "iVBO"}], "suiteName": "Login", "timestamp": 1767000000000,
                "version": 4})"));
        QCOMPARE(FirebaseTestStore::exportFileName(test), QStringLiteral("Login - Opens.json"));
        // Without a suite the file name loses the separator too, not just the suite.
        test.suiteName.reset();
        QCOMPARE(FirebaseTestStore::exportFileName(test), QStringLiteral("Opens.json"));

        TestingRig rig;
        FirebaseTestStore store(
            rig.staffStore, LogService::instance(), rig.screens.pins.time(), "web_automation");
        const Outcome<bool> written = finish(store.testWriter(rig.screens.files, test));
        // The outcome must be free of error and its value true; the order matters, since the value
        // is only read once ok has held.
        QVERIFY(written.ok() && written.value());
        QCOMPARE(rig.screens.files.saves.size(), qsizetype(1));
        // The suite was reset above, so the bytes are compared with a new export, not with the
        // JSON written out earlier.
        QCOMPARE(JsonCodec::parse(rig.screens.files.saves.first().bytes), DocumentValue(test.toExportJson()));
        // A save that fails must surface as an error in the outcome.
        rig.screens.files.saveFailure = Error(QStringLiteral("unknown"), QStringLiteral("disk full"));
        QVERIFY(!finish(store.testWriter(rig.screens.files, test)).ok());
    }
};

QTEST_MAIN(TestFirebaseTestStore)
#include "test_firebase_test_store.moc"
