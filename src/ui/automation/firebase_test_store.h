#pragma once

#include "foundation/outcome.h"
#include "ui/automation/test_definition.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

namespace zentavo {

class FileChooser;
class FirestoreProvider;
class LogService;
class TimeService;

// The runner's tests: read from the stored test records of one collection ("web_automation"),
// exported one at a time as a JSON file. Nothing is written to the store: tests are kept on
// the console's testing page.
class FirebaseTestStore {
public:
    FirebaseTestStore(
        FirestoreProvider& provider, LogService& log, TimeService& time, QString collectionName);

    const QString& collectionName() const { return collectionName_; }

    // One read of the whole collection ("FirebaseTestStore.testReader"): each document through a
    // JSON round trip to plain values, then made a test by the load rules; one that cannot be read
    // is logged and skipped, one without name or steps left out. A failed read (or a value that
    // JSON cannot hold) is the outcome's error. The suite name is not used.
    [[nodiscard]] QCoro::Task<Outcome<QList<TestDefinition>>> testReader(
        std::optional<QString> suiteName = std::nullopt);
    // The tests of the last read that succeeded; none before one did.
    const std::optional<QList<TestDefinition>>& lastRead() const { return lastRead_; }
    // The exported test as UTF-8 JSON.
    static QByteArray exportBytes(const TestDefinition& test);
    // "<suite> - <name>.json", or "<name>.json" without a suite.
    static QString exportFileName(const TestDefinition& test);
    // Offers the exported test in the save dialog: true once written, false when the person
    // cancelled; a failed write is the outcome's error.
    [[nodiscard]] QCoro::Task<Outcome<bool>> testWriter(FileChooser& files, TestDefinition test) const;

private:
    FirestoreProvider& provider_;
    LogService& log_;
    TimeService& time_;
    QString collectionName_;
    std::optional<QList<TestDefinition>> lastRead_;
};

} // namespace zentavo
