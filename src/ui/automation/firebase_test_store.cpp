/*
 * Loads test definitions from a Firestore collection and saves single ones as JSON files.
 * testReader() takes each document through JSON into TestDefinition::fromDynamic() and replaces
 * lastRead_ only when it gets to the end; testWriter() joins exportBytes() and exportFileName()
 * and passes both to the save dialog. The two paths share the logger but no tests: the writer
 * works on the definition it is given, not on the last read.
 */
#include "ui/automation/firebase_test_store.h"

#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/firestore_provider.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "widgets/platform/save_json_bytes.h"

#include <exception>

namespace zentavo {

namespace {

const QString testStoreClassName = QStringLiteral("FirebaseTestStore");

// Gives the text for both the log records and the returned errors.
QString testStoreFailure(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

} // namespace

FirebaseTestStore::FirebaseTestStore(
    FirestoreProvider& provider, LogService& log, TimeService& time, QString collectionName)
    : provider_(provider)
    , log_(log)
    , time_(time)
    , collectionName_(std::move(collectionName))
{
}

QCoro::Task<Outcome<QList<TestDefinition>>> FirebaseTestStore::testReader(std::optional<QString> suiteName)
{
    Q_UNUSED(suiteName);
    const CollectionReference collection(provider_.firestore(), collectionName_);
    QCoro::Task<Outcome<QuerySnapshot>> reading = FirestoreListenerTracker::trackFuture(
        testStoreClassName + QStringLiteral(".testReader"), collection.get());
    const Outcome<QuerySnapshot> read = co_await std::move(reading);
    if (!read.ok())
        co_return read.error();
    // Taken once before the loop, so all tests of one read carry the same load time.
    const qint64 loadTimeMs = time_.now().toMillisecondsSinceEpoch();
    QList<TestDefinition> tests;
    for (const DocumentSnapshot& document : read.value().documents()) {
        DocumentValue plain;
        // A failure here ends the whole read and leaves lastRead_ as it was, unlike the one below,
        // which costs a single document.
        try {
            plain = JsonCodec::parse(JsonCodec::serialize(DocumentValue(document.data())));
        } catch (const std::exception& e) {
            co_return Error(QStringLiteral("invalid-argument"),
                QStringLiteral("Test ") + document.id() + QStringLiteral(" holds a value JSON cannot write: ")
                    + testStoreFailure(e));
        }
        // A document can drop out in two ways: an empty optional is passed over silently, an
        // exception is logged with the document's id. Of 5 documents with one of each, 3 tests are
        // returned.
        try {
            if (std::optional<TestDefinition> test = TestDefinition::fromDynamic(plain.toMap(), loadTimeMs))
                tests.append(std::move(*test));
        } catch (const std::exception& e) {
            log_.error(QStringLiteral("Error in FirebaseTestStore.testReader"),
                DocumentMap { { QStringLiteral("error"), testStoreFailure(e) },
                    { QStringLiteral("documentId"), document.id() },
                    { QStringLiteral("className"), testStoreClassName },
                    { QStringLiteral("methodName"), QStringLiteral("testReader") } });
        }
    }
    // Not reached by the error returns above, so the former list survives a failed read. An empty
    // collection stores an empty list, which differs from no value at all.
    lastRead_ = tests;
    co_return tests;
}

QByteArray FirebaseTestStore::exportBytes(const TestDefinition& test)
{
    return JsonCodec::serialize(DocumentValue(test.toExportJson()), true);
}

QString FirebaseTestStore::exportFileName(const TestDefinition& test)
{
    // A missing suite and an empty one are treated alike. Suite "Login" and name "Logout" give
    // "Login - Logout.json", without a suite "Logout.json".
    const QString suite = test.suiteName.value_or(QString());
    return (suite.isEmpty() ? QString() : suite + QStringLiteral(" - ")) + test.name
        + QStringLiteral(".json");
}

// The test is taken by value so that the coroutine's frame keeps it across the suspension; `files`
// is a reference and must outlive the save.
QCoro::Task<Outcome<bool>> FirebaseTestStore::testWriter(FileChooser& files, TestDefinition test) const
{
    const QByteArray bytes = exportBytes(test);
    const QString name = exportFileName(test);
    try {
        QCoro::Task<bool> saving = saveJsonBytes(files, bytes, name);
        // Awaited inside the try, because an exception of the awaited task is rethrown at this
        // point.
        co_return co_await std::move(saving);
    } catch (const std::exception& e) {
        log_.error(testStoreFailure(e),
            DocumentMap { { QStringLiteral("className"), testStoreClassName },
                { QStringLiteral("methodName"), QStringLiteral("testWriter") } });
        co_return Error(QStringLiteral("unknown"), testStoreFailure(e));
    }
}

} // namespace zentavo
