/*
 * Reads, edits and uploads the test documents of the one collection named at construction. The
 * single-document writes start a store call and pass its pending outcome through
 * ServiceWrites::logged; toggleRunOnCi and changeStatus are partial updates that go through
 * update. An upload runs from uploadToDb, which picks and reads the file, to writeUpload, which
 * turns it into documents with newTestsFromUpload and commits them in one batch. Faults in the
 * file are thrown as exceptions during parsing, become an Error outcome in writeUpload, and are
 * logged and reported in uploadToDb.
 */
#include "services/automation_service.h"

#include "cloud/document_database.h"
#include "cloud/firestore_provider.h"
#include "cloud/write_batch.h"
#include "foundation/file_chooser.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "model/record_reading.h"
#include "services/added_document.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

#include <QFile>

#include <exception>

namespace zentavo {

namespace {

const QString automationServiceClassName = QStringLiteral("AutomationService");
// One batch holds the whole upload, so it is all or nothing.
constexpr qsizetype maxUploadTests = 500;

// The element's value under `key`, which must be of the kind `isKind` accepts.
const DocumentValue* member(const DocumentMap& element, const QString& key, bool required,
    bool (DocumentValue::*isKind)() const, const QString& kindName, qsizetype index)
{
    const DocumentValue* value = element.find(key);
    // An absent optional key gives null, which tells the caller to keep the default. A key that is
    // present must have the right kind even when it is optional.
    if (!value && !required)
        return nullptr;
    // The index fills %1 first, then key and kind fill %2 and %3 together: index 2 with a numeric
    // "name" gives: Test 2: "name" must be a text.
    if (!value || !(value->*isKind)())
        throw FormatError(QStringLiteral("Test %1: \"%2\" must be %3").arg(index).arg(key, kindName));
    return value;
}

} // namespace

const QString AutomationService::webCollection = QStringLiteral("web_automation");
const QString AutomationService::mobileCollection = QStringLiteral("mobile_automation");
const QString AutomationService::uploadFilter = QStringLiteral("JSON files (*.json)");

// The collection is opened with the member collectionName_, because the parameter has been moved
// from by then. This needs collectionName_ to stay declared before automationCollection_ in the
// class, since members are initialised in declaration order.
AutomationService::AutomationService(LogService& log, QString collectionName, FirestoreProvider& provider,
    TimeService& time, FileChooser& chooser)
    : log_(log)
    , collectionName_(std::move(collectionName))
    , time_(time)
    , chooser_(chooser)
    , automationCollection_(provider.firestore(), collectionName_)
{
}

std::optional<Stream<QList<AutomationTest>>> AutomationService::automationStream() const
{
    const QString methodName = QStringLiteral("automationStream");
    // The reader captures nothing and the context holds the logger's address, not the service's,
    // so it is the logger that must live as long as the stream.
    return RecordStream::live<AutomationTest>(
        automationServiceClassName + QLatin1Char('.') + methodName,
        std::optional<Query>(automationCollection_),
        [](const DocumentSnapshot& document) {
            return AutomationTest::fromDocumentSnapshot(document.id(), document.data());
        },
        RecordStream::Context { &log_, automationServiceClassName, methodName, false });
}

QCoro::Task<Outcome<void>> AutomationService::add(const DocumentMap& fields) const
{
    // The outcome carries no value, so a caller does not learn the new document's id from it.
    return ServiceWrites::logged(AddedDocument::outcome(automationCollection_.add(fields)), log_,
        automationServiceClassName, QStringLiteral("add"));
}

QCoro::Task<Outcome<void>> AutomationService::update(const QString& id, const DocumentMap& fields) const
{
    return ServiceWrites::logged(automationCollection_.doc(id).update(fields), log_,
        automationServiceClassName, QStringLiteral("update"));
}

QCoro::Task<Outcome<void>> AutomationService::remove(const QString& id) const
{
    // Failures are logged under the method name "delete", not "remove"; look for that name in the
    // log.
    return ServiceWrites::logged(
        automationCollection_.doc(id).remove(), log_, automationServiceClassName, QStringLiteral("delete"));
}

QCoro::Task<Outcome<void>> AutomationService::toggleRunOnCi(bool value, const QString& id) const
{
    // Only this one field is sent. A failure is logged under "update", because the write goes
    // through that method.
    return update(id, DocumentMap { { QStringLiteral("runOnCI"), value } });
}

QCoro::Task<Outcome<void>> AutomationService::changeStatus(
    std::optional<AutomationTestStatus> status, const QString& id) const
{
    // Without a status the key is still sent, with a null value. Leaving the key out would keep
    // the stored status unchanged.
    return update(id,
        DocumentMap {
            { QStringLiteral("status"), status ? DocumentValue(valueName(*status)) : DocumentValue() } });
}

DocumentMap AutomationService::newTest(
    const QString& suiteName, const QString& name, const DocumentList& steps, qint64 timestampMs)
{
    // A new test starts switched off, both in itself and on CI, pending and at version 1.
    // newTestsFromUpload builds on these same defaults, so a change here also changes what
    // uploaded tests get.
    return DocumentMap {
        { QStringLiteral("active"), false },
        { QStringLiteral("runOnCI"), false },
        { QStringLiteral("status"), valueName(AutomationTestStatus::PENDING) },
        { QStringLiteral("version"), 1 },
        { QStringLiteral("timestamp"), timestampMs },
        { QStringLiteral("suiteName"), suiteName },
        { QStringLiteral("name"), name },
        { QStringLiteral("steps"), DocumentValue(steps) },
    };
}

QList<DocumentMap> AutomationService::newTestsFromUpload(const QByteArray& json, qint64 timestampMs)
{
    const DocumentValue parsed = JsonCodec::parse(json);
    if (!parsed.isList())
        throw FormatError(QStringLiteral("An upload is a list of tests"));
    // The size is checked before any element is read: 500 tests pass, 501 are refused as a whole.
    if (parsed.toList().size() > maxUploadTests)
        throw FormatError(QStringLiteral("An upload holds at most %1 tests").arg(maxUploadTests));
    QList<DocumentMap> tests;
    // Counts from 0, so an error about "Test 0" means the first element of the file.
    qsizetype index = 0;
    for (const DocumentValue& element : parsed.toList()) {
        if (!element.isMap())
            throw FormatError(QStringLiteral("Test %1 is not an object").arg(index));
        const DocumentMap& fields = element.toMap();
        const QString text = QStringLiteral("a text");
        // A required member either throws or returns a value, so these pointers are never null
        // when dereferenced. The document is built from newTest and then only known keys are
        // copied, so other keys in the uploaded object are dropped.
        DocumentMap test = newTest(
            member(fields, QStringLiteral("suiteName"), true, &DocumentValue::isText, text, index)->toText(),
            member(fields, QStringLiteral("name"), true, &DocumentValue::isText, text, index)->toText(),
            member(fields, QStringLiteral("steps"), true, &DocumentValue::isList, QStringLiteral("a list"),
                index)
                ->toList(),
            timestampMs);
        // A flag given in the file replaces the default false; an absent one leaves it.
        for (const QString& flag : { QStringLiteral("active"), QStringLiteral("runOnCI") }) {
            if (const DocumentValue* value
                = member(fields, flag, false, &DocumentValue::isBool, QStringLiteral("a flag"), index))
                test.insert(flag, *value);
        }
        if (const DocumentValue* value = member(fields, QStringLiteral("version"), false,
                &DocumentValue::isInteger, QStringLiteral("a whole number"), index))
            test.insert(QStringLiteral("version"), *value);
        if (const DocumentValue* value
            = member(fields, QStringLiteral("status"), false, &DocumentValue::isText, text, index)) {
            const std::optional<AutomationTestStatus> status
                = AutomationTestStatusParser::toAutomationTestStatus(value->toText());
            if (!status)
                throw FormatError(QStringLiteral("Test %1: \"status\" names no status").arg(index));
            // Stores the name of the parsed status instead of the file's text, so the stored
            // spelling does not depend on how the upload wrote it.
            test.insert(QStringLiteral("status"), valueName(*status));
        }
        tests.append(std::move(test));
        ++index;
    }
    return tests;
}

QCoro::Task<Outcome<void>> AutomationService::writeUpload(QByteArray json)
{
    QList<DocumentMap> tests;
    try {
        // The clock is read once, so all tests of one upload carry the same timestamp.
        tests = newTestsFromUpload(json, time_.now().toMillisecondsSinceEpoch());
    } catch (const std::exception& e) {
        // Returns before a batch exists, so one bad element keeps the good ones from being written
        // too. The failure is not logged here; uploadToDb does that for both kinds of error.
        co_return Error(QStringLiteral("invalid-argument"), RecordReading::failureText(e));
    }
    WriteBatch batch = automationCollection_.database()->batch();
    // doc() without an id names a new document each time, so uploading the same file twice adds
    // its tests twice instead of replacing them.
    for (const DocumentMap& test : tests)
        batch.set(automationCollection_.doc(), test);
    co_return co_await batch.commit();
}

// The result is true after a failure and after a cancelled choice as well; success shows only in
// which callback runs. The service must outlive the task, because its members are used after the
// file choice resumes.
QCoro::Task<bool> AutomationService::uploadToDb(std::function<void()> onFailure, std::function<void()> onDone)
{
    const std::optional<QString> path
        = co_await chooser_.openFile(QStringLiteral("Upload tests"), uploadFilter);
    if (!path)
        co_return true;
    QFile file(*path);
    // Starts out as the read failure, and only a file that opens replaces it with the result of
    // the write. The check below thus handles both cases in one place.
    Outcome<void> outcome
        = Error(QStringLiteral("unknown"), QStringLiteral("The file could not be read: ") + *path);
    if (file.open(QIODevice::ReadOnly))
        outcome = co_await writeUpload(file.readAll());
    // Exactly one of the two branches runs. Either callback may be empty, and calling an empty
    // std::function would throw, hence the checks.
    if (outcome.ok()) {
        if (onDone)
            onDone();
    } else {
        log_.error(outcome.error().message(),
            ServiceWrites::logInfo(automationServiceClassName, QStringLiteral("uploadToDb")));
        if (onFailure)
            onFailure();
    }
    co_return true;
}

} // namespace zentavo
