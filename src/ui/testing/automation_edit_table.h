#pragma once

#include "foundation/outcome.h"
#include "model/automation_test.h"
#include "model/automation_test_status.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

namespace zentavo {

class AutomationService;
struct TestingServices;
template <class T> class AdvancedTableWidget;

// The live table of the UI test records of one collection ("web_automation" or
// "mobile_automation"): filters, search, each row's status choice and run-on-CI box, the editor
// for a record's suite, name and steps, deletion after a confirmation, the JSON import and a
// summary under the rows. Every write is awaited: a refused or failed one shows an error toast,
// and the row's controls go back to the stored values.
class AutomationEditTable : public QWidget {
    Q_OBJECT

public:
    AutomationEditTable(const TestingServices& services, QString collectionName, QWidget* parent = nullptr);
    ~AutomationEditTable() override;

    const QString& collectionName() const { return collectionName_; }
    AutomationService& service() const { return *service_; }
    AdvancedTableWidget<AutomationTest>* table() const { return table_; }

    // The summary of the shown rows: suites (distinct suite texts), tests, the four statuses
    // (compared exactly) and the tests marked to run on CI.
    static QString footerText(const QList<AutomationTest>& rows);
    // A status as the rows' choice shows it ("Update required" for UPDATE_REQUITED, as stored).
    static QString statusTitle(AutomationTestStatus status);
    // The creation time in local time, "dd-MM-yyyy HH:mm".
    static QString createdText(const AutomationTest& test);

    // The editor for a record, or for a new one; its save writes the record.
    QCoro::Task<void> editTest(std::optional<AutomationTest> test);
    // The confirmation, then the deletion; whether the record went.
    QCoro::Task<bool> deleteTest(AutomationTest test);
    // The JSON import: a failure says so in the upload report dialog.
    QCoro::Task<void> upload();
    QCoro::Task<void> changeStatus(QString id, std::optional<AutomationTestStatus> status);
    QCoro::Task<void> setRunOnCi(QString id, bool value);

Q_SIGNALS:
    // A status, CI, editor, delete or import write came back (written or not).
    void written();

private:
    void makeTable();
    QList<QWidget*> rowCells(const AutomationTest& test, QWidget* parent);
    QCoro::Task<Outcome<void>> writeEdit(
        std::optional<AutomationTest> test, QString suiteName, QString name, DocumentList steps) const;
    // The toast of a failed write; the rows shown again from the stored records.
    void reportFailure(const Outcome<void>& outcome);

    const TestingServices& s_;
    QString collectionName_;
    std::unique_ptr<AutomationService> service_;
    AdvancedTableWidget<AutomationTest>* table_ = nullptr;
};

} // namespace zentavo
