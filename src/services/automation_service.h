#pragma once

#include "cloud/collection_reference.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/automation_test.h"
#include "model/automation_test_status.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

namespace zentavo {

class FileChooser;
class FirestoreProvider;
class LogService;
class TimeService;

// The UI automation tests of one kind of build ("web_automation" or "mobile_automation"). Only
// staff may write them; the store's access rules refuse anyone else and the refusal comes back
// as the write's outcome.
//
// An upload file is a JSON array of tests: objects with the texts "suiteName" and "name" and the
// list "steps", and optionally "active" and "runOnCI" (flags), "status" (a status name in any
// letter case) and "version" (a whole number). Each becomes a new test with the defaults of a new
// test for what it leaves out.
class AutomationService {
public:
    static const QString webCollection;
    static const QString mobileCollection;
    static const QString uploadFilter;

    AutomationService(LogService& log, QString collectionName, FirestoreProvider& provider, TimeService& time,
        FileChooser& chooser);

    const QString& collectionName() const { return collectionName_; }

    // All tests in the query's order; an unreadable test is left out and logged. None when the
    // query cannot be set up (logged).
    std::optional<Stream<QList<AutomationTest>>> automationStream() const;

    // Each write's pending outcome; a failure is also logged.
    [[nodiscard]] QCoro::Task<Outcome<void>> add(const DocumentMap& fields) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const QString& id, const DocumentMap& fields) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(const QString& id) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> toggleRunOnCi(bool value, const QString& id) const;
    // No status stores null.
    [[nodiscard]] QCoro::Task<Outcome<void>> changeStatus(
        std::optional<AutomationTestStatus> status, const QString& id) const;

    // Asks for a ".json" file and writes its tests in one batch. Every element is checked before
    // anything is written; an unreadable file, a bad element or a failed write calls onFailure
    // with nothing written, a completed write onDone. A cancelled choice calls neither. Completes
    // with true once the upload has ended.
    [[nodiscard]] QCoro::Task<bool> uploadToDb(std::function<void()> onFailure, std::function<void()> onDone);

    // The documents of the tests in an upload file, new-test defaults filled in with
    // `timestampMs`; a FormatError naming the first fault when the file or an element is bad.
    static QList<DocumentMap> newTestsFromUpload(const QByteArray& json, qint64 timestampMs);
    // The document of a new test as the console's editor makes it.
    static DocumentMap newTest(
        const QString& suiteName, const QString& name, const DocumentList& steps, qint64 timestampMs);

private:
    QCoro::Task<Outcome<void>> writeUpload(QByteArray json);

    LogService& log_;
    QString collectionName_;
    TimeService& time_;
    FileChooser& chooser_;
    CollectionReference automationCollection_;
};

} // namespace zentavo
