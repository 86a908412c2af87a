#pragma once

#include "foundation/outcome.h"
#include "ui/automation/test_definition.h"
#include "ui/automation/test_report.h"
#include "ui/automation/test_step_registry.h"
#include "ui/automation/test_suite_report.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zentavo {

class ImageUploadUtils;
class LogService;
class Navigator;
class TestCancelToken;
class TimeService;

// Runs the stored UI tests against the program, one test and one step at a time: the console's
// suite and test headers, the reset before each test (and after each test of a list run), each
// step made by the registry and run between the runner's pauses, a screenshot of the program
// uploaded to storage when a step fails, and the report pages at the end. Nothing is written to
// the store. A run can be cancelled; a second run does not start while one runs.
class TestControllerCustom : public QObject {
    Q_OBJECT

public:
    static inline const QString canceledBeforeText
        = QStringLiteral("[CANCELLED]: step was canceled by the test");
    static inline const QString cancelledAfterText
        = QStringLiteral("[CANCELLED]: step was cancelled by the test");
    static inline const QString testReportRoute = QStringLiteral("/automation_test_report");
    static inline const QString suiteReportRoute = QStringLiteral("/automation_suite_report");
    static constexpr int headerRuleLength = 69;

    struct Dependencies {
        TestStepRegistry registry;
        // The reset, awaited before a test and, in a list run, again after each test.
        std::function<QCoro::Task<void>()> onReset {};
        // What a failed step's screenshot shows: the program's application.
        std::function<QWidget*()> screenshotTarget {};
        ImageUploadUtils& uploads;
        TimeService& time;
        LogService& log;
        // The mounted navigator the report pages are pushed on.
        std::function<Navigator*()> navigator {};
        // One line to standard output.
        std::function<void(const QString& line)> console {};
        // The build number the results carry.
        std::optional<QString> buildNumber = std::nullopt;
        qint64 preStepDelayMs = 200;
        qint64 postStepDelayMs = 200;
    };

    explicit TestControllerCustom(Dependencies dependencies, QObject* parent = nullptr);
    ~TestControllerCustom() override;

    // The list run: the first test's suite becomes the current suite, the console's header, then
    // for each test a reset, its run and a reset again; the suite report page at the end.
    QCoro::Task<void> runTests(QList<TestDefinition> tests);
    // One test: it becomes the current test and its suite the current suite, the console's header,
    // its run (after a reset when asked) and its report page.
    QCoro::Task<void> execute(TestDefinition test, bool reset = true);
    // One step: whether it passed. The error is what ends the test: an unknown step kind (no
    // screenshot), or a cancelled run ("canceled" before the step starts, "cancelled" after).
    // The step's end is always recorded once it has started.
    QCoro::Task<Outcome<bool>> executeStep(
        std::shared_ptr<TestCancelToken> cancel, TestReport* report, TestDefinitionStep step, int position);

    // Cancels the run going on.
    void cancel();
    bool isRunning() const { return running_; }
    const std::optional<TestDefinition>& currentTest() const { return currentTest_; }
    const std::optional<QString>& currentSuiteName() const { return currentSuiteName_; }
    const std::optional<TestDefinitionStep>& currentStep() const { return currentStep_; }
    const TestStepRegistry& registry() const { return d_.registry; }
    void print(const QString& line) const;

    // The storage path of a failed step's screenshot: "automation/<dd-MM-yyyy>/<suite>:<test>
    // Step: #<kind>_<position>_<HHmmss>.png", local time.
    static QString screenshotPath(
        const TestReport& report, const QString& stepId, int position, const QDateTime& now);

Q_SIGNALS:
    void runningChanged(bool running);
    // Steps done of the current test's steps.
    void progressChanged(int done, int total);

private:
    QCoro::Task<TestReport> runOne(TestDefinition test, bool reset);
    QCoro::Task<void> reset();
    QCoro::Task<void> uploadScreenshot(TestReport* report, QString stepId, int position);
    bool start();
    void finish();
    void printHeader(const std::optional<QString>& suiteName, const QString& testName) const;
    void showTestReport(const TestReport& report);
    void showSuiteReport(const TestSuiteReport& report);

    Dependencies d_;
    bool running_ = false;
    std::shared_ptr<TestCancelToken> cancel_;
    std::optional<TestDefinition> currentTest_;
    std::optional<QString> currentSuiteName_;
    std::optional<TestDefinitionStep> currentStep_;
};

} // namespace zentavo
