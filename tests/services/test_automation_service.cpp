/*
 * Runs AutomationService against the store held by a fixture: status names, document reading, the
 * live stream, edits of single fields and the upload of a JSON file. Qt Test calls init before and
 * cleanup after each test function and data row, so no test sees another's documents. The upload
 * tests put their bytes in a file, hand its path to the fake chooser and turn the callbacks into
 * one string. Results are then read straight from the fixture's store, not through the service.
 */
#include "services/automation_service.h"

#include "cloud/document_database.h"
#include "foundation/format_error.h"
#include "foundation/log_service.h"
#include "support/foundation/document_value_printing.h"
#include "support/foundation/fake_file_chooser.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/content_fixture.h"

#include <QFile>
#include <QTest>

using namespace zentavo;

// QTest::addColumn and QFETCH need the type known to Qt's meta-type system. The macro specialises
// a Qt template, so it stands at global scope.
Q_DECLARE_METATYPE(std::optional<zentavo::AutomationTestStatus>)

class TestAutomationService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ContentFixture> fixture_;
    FakeFileChooser chooser_;
    std::unique_ptr<AutomationService> service_;

    // Builds the service from the fixture as it stands at the call, so a test that changes who is
    // acting has to call this again.
    void makeService()
    {
        service_ = std::make_unique<AutomationService>(
            LogService::instance(), AutomationService::webCollection, *fixture_, fixture_->time, chooser_);
    }

    // Each call reuses one file name, and Truncate keeps the tail of longer earlier content from
    // surviving. The QFile closes on return, so the bytes are flushed before the service opens the
    // path.
    QString writeFile(const QByteArray& bytes)
    {
        const QString path = fixture_->dir.filePath(QStringLiteral("upload.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(bytes);
        return path;
    }

    // Runs an upload of the bytes and tells which callback ran.
    QString upload(const QByteArray& bytes)
    {
        chooser_.openAnswer = writeFile(bytes);
        // The callbacks append rather than assign, so a wrong sequence stays visible: one that
        // runs twice gives "donedone", both give "failuredone", and neither running gives an empty
        // string.
        QString called;
        const bool started = finish(service_->uploadToDb([&called] { called += QStringLiteral("failure"); },
            [&called] { called += QStringLiteral("done"); }));
        return started ? called : QStringLiteral("not started");
    }

private Q_SLOTS:
    void init()
    {
        fixture_ = std::make_unique<ContentFixture>();
        // chooser_ outlives the single test, so its recorded calls are dropped here;
        // goodUploadWritesNewTests looks at opens.first() and must find its own call there.
        chooser_.opens.clear();
        makeService();
    }

    void cleanup()
    {
        // The service goes first because it was built from the fixture and its clock.
        service_.reset();
        fixture_.reset();
    }

    void statusNamesInAnyCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<AutomationTestStatus>>("status");
        QTest::newRow("lower case") << "failed" << std::optional(AutomationTestStatus::FAILED);
        QTest::newRow("capitalised") << "Failed" << std::optional(AutomationTestStatus::FAILED);
        QTest::newRow("upper case") << "FAILED" << std::optional(AutomationTestStatus::FAILED);
        // The enumerator itself is spelt UPDATE_REQUITED, so the parser knows this spelling and
        // gives no value for UPDATE_REQUIRED in the next row. Changing the spelling on one side
        // alone would stop stored values from being recognised.
        QTest::newRow("stored spelling")
            << "update_requited" << std::optional(AutomationTestStatus::UPDATE_REQUITED);
        QTest::newRow("correct spelling") << "UPDATE_REQUIRED" << std::optional<AutomationTestStatus>();
        QTest::newRow("empty") << "" << std::optional<AutomationTestStatus>();
    }

    void statusNamesInAnyCase()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<AutomationTestStatus>, status);
        QCOMPARE(AutomationTestStatusParser::toAutomationTestStatus(text), status);
    }

    void emptyDocumentReadsWithDefaults()
    {
        // An absent field takes its default, but a field of the wrong type does not: text in place
        // of the steps list throws.
        const AutomationTest test = AutomationTest::fromDocumentSnapshot(QStringLiteral("t1"), DocumentMap());
        QCOMPARE(test, AutomationTest(AutomationTest::Fields { .id = QStringLiteral("t1") }));
        QCOMPARE(test.status(), QStringLiteral("PENDING"));
        QVERIFY_THROWS_EXCEPTION(std::exception,
            AutomationTest::fromDocumentSnapshot(
                QStringLiteral("t2"), DocumentMap { { QStringLiteral("steps"), QStringLiteral("click") } }));
    }

    // Document a has an unusual status and is still delivered. Document b has text where active
    // needs a flag, so it is left out with one log line naming its path, and the rest of the
    // delivery goes on.
    void streamSkipsAnUnreadableTest()
    {
        QVERIFY(finish(fixture_->store.admin->collection(AutomationService::webCollection)
                           .doc(QStringLiteral("a"))
                           .set(DocumentMap { { QStringLiteral("name"), QStringLiteral("login") },
                               { QStringLiteral("status"), QStringLiteral("weird") } }))
                    .ok());
        QVERIFY(finish(fixture_->store.admin->collection(AutomationService::webCollection)
                           .doc(QStringLiteral("b"))
                           .set(DocumentMap { { QStringLiteral("active"), QStringLiteral("yes") } }))
                    .ok());
        testing::CapturedLog log;
        QList<AutomationTest> latest;
        int deliveries = 0;
        const std::optional<Stream<QList<AutomationTest>>> stream = service_->automationStream();
        QVERIFY(stream.has_value());
        // Declared after latest and deliveries, so it is destroyed before the variables its
        // callback refers to.
        const StreamSubscription subscription = stream->listen([&](const QList<AutomationTest>& tests) {
            latest = tests;
            ++deliveries;
        });
        QTRY_COMPARE(deliveries, 1);
        QCOMPARE(latest.size(), 1);
        // The status text stays as stored.
        QCOMPARE(latest.first().status(), QStringLiteral("weird"));
        QCOMPARE(log.count(QStringLiteral("web_automation/b")), 1);
    }

    void statusAndCiSwitchAreWrittenByName()
    {
        QVERIFY(finish(service_->add(AutomationService::newTest(
                           QStringLiteral("Suite"), QStringLiteral("t"), DocumentList(), 5)))
                    .ok());
        const QString id = fixture_->store.readAll(AutomationService::webCollection).first().id();
        QVERIFY(finish(service_->changeStatus(AutomationTestStatus::UPDATE_REQUITED, id)).ok());
        QVERIFY(finish(service_->toggleRunOnCi(true, id)).ok());
        const DocumentMap stored = *fixture_->store.read(AutomationService::webCollection, id);
        // The status is stored as the enumerator's name in capitals. The version reads 1 after
        // both edits, so they do not each raise it.
        QCOMPARE(stored.value(QStringLiteral("status")), DocumentValue(QStringLiteral("UPDATE_REQUITED")));
        QCOMPARE(stored.value(QStringLiteral("runOnCI")), DocumentValue(true));
        QCOMPARE(stored.value(QStringLiteral("version")), DocumentValue(1));

        // A test that is gone: the failure comes back to the caller and is logged.
        testing::CapturedLog log;
        QVERIFY(!finish(service_->toggleRunOnCi(false, QStringLiteral("gone"))).ok());
        QCOMPARE(log.count(QStringLiteral("AutomationService")), 1);
    }

    void goodUploadWritesNewTests()
    {
        const QByteArray file = R"([
            {"suiteName": "Login", "name": "signs in", "steps": [{"tap": "ok"}]},
            {"suiteName": "Login", "name": "signs out", "steps": [], "active": true, "runOnCI": true,
             "status": "ok", "version": 4}
        ])";
        QCOMPARE(upload(file), QStringLiteral("done"));
        QCOMPARE(chooser_.opens.first().filter, AutomationService::uploadFilter);

        QList<DocumentMap> stored;
        // The order of the documents is not fixed by this test, so they are collected and looked
        // up with contains.
        for (const DocumentSnapshot& document : fixture_->store.readAll(AutomationService::webCollection))
            stored.append(document.data());
        // The expected maps use the clock the service was given, and match only while it reads the
        // same here as during the upload.
        const qint64 now = fixture_->time.now().toMillisecondsSinceEpoch();
        DocumentMap second
            = AutomationService::newTest(QStringLiteral("Login"), QStringLiteral("signs out"), {}, now);
        second.insert(QStringLiteral("active"), true);
        second.insert(QStringLiteral("runOnCI"), true);
        // The uploaded "ok" is stored as "OK", while the flags and the version are taken over as
        // given. The first element has none of these keys and gets what newTest sets.
        second.insert(QStringLiteral("status"), QStringLiteral("OK"));
        second.insert(QStringLiteral("version"), 4);
        const DocumentMap first
            = AutomationService::newTest(QStringLiteral("Login"), QStringLiteral("signs in"),
                DocumentList { DocumentMap { { QStringLiteral("tap"), QStringLiteral("ok") } } }, now);
        QCOMPARE(stored.size(), 2);
        QVERIFY(stored.contains(first));
        QVERIFY(stored.contains(second));
    }

    void badUploadWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("malformed JSON") << QByteArray("[{\"name\": ");
        QTest::newRow("not a list") << QByteArray(R"({"suiteName": "A", "name": "b", "steps": []})");
        // The first element is valid by itself, so this row shows that one bad element stops the
        // whole file: writing element by element would leave a document behind.
        QTest::newRow("one element without steps") << QByteArray(
            R"([{"suiteName": "A", "name": "b", "steps": []}, {"suiteName": "A", "name": "c"}])");
        // An upload is stricter than the stream, which passes an unusual stored status on as it
        // is.
        QTest::newRow("unknown status")
            << QByteArray(R"([{"suiteName": "A", "name": "b", "steps": [], "status": "green"}])");
        QTest::newRow("flag as text")
            << QByteArray(R"([{"suiteName": "A", "name": "b", "steps": [], "active": "yes"}])");
    }

    void badUploadWritesNothing()
    {
        QFETCH(QByteArray, file);
        testing::CapturedLog log;
        QCOMPARE(upload(file), QStringLiteral("failure"));
        QVERIFY(fixture_->store.readAll(AutomationService::webCollection).isEmpty());
        QCOMPARE(log.count(QStringLiteral("uploadToDb")), 1);
    }

    void refusedUploadWritesNothing()
    {
        // The file has the same shape as an accepted one, so the failure comes from the acting
        // principal and not from the content.
        fixture_->actAs(Principal::user(QStringLiteral("parent"), DocumentMap()));
        makeService();
        QCOMPARE(upload(R"([{"suiteName": "A", "name": "b", "steps": []}])"), QStringLiteral("failure"));
        QVERIFY(fixture_->store.readAll(AutomationService::webCollection).isEmpty());
    }

    void cancelledChoiceCallsNeither()
    {
        // An unset answer stands for a dialog closed without a choice. The task still yields true,
        // so this counts as a normal end and not as a failure.
        chooser_.openAnswer.reset();
        QString called;
        QVERIFY(finish(service_->uploadToDb([&called] { called += QStringLiteral("failure"); },
            [&called] { called += QStringLiteral("done"); })));
        QVERIFY(called.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAutomationService)
#include "test_automation_service.moc"
