/*
 * Drives test runs as coroutines: start() claims the controller and makes a cancel token, runOne()
 * walks through a test's steps, executeStep() fills the report, and finish() releases the
 * controller before a report page is pushed. The token is shared between the controller and the
 * running coroutines, so it outlives either side. Because the controller may be destroyed while a
 * coroutine is suspended, the run loops hold a QPointer to it and test that after their waits.
 */
#include "ui/automation/test_controller_custom.h"

#include "cloud/clock_delay.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "ui/automation/step_tester.h"
#include "ui/automation/test_cancel_token.h"
#include "ui/automation/test_report_page_custom.h"
#include "ui/automation/test_step.h"
#include "ui/automation/test_suite_report_page_custom.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/page_route.h"

#include <QBuffer>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace zentavo {

namespace {

const QString controllerClassName = QStringLiteral("TestControllerCustom");

QString controllerFailure(const std::exception& e)
{
    // The program's own exceptions hand over their message directly; for others the bytes of
    // what() are read as UTF-8.
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

DocumentMap controllerLogInfo(const QString& methodName)
{
    return DocumentMap { { QStringLiteral("className"), controllerClassName },
        { QStringLiteral("methodName"), methodName } };
}

} // namespace

TestControllerCustom::TestControllerCustom(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , d_(std::move(dependencies))
{
}

TestControllerCustom::~TestControllerCustom()
{
    // A suspended step may still hold the token through its own shared pointer; setting the flag
    // lets its wait end instead of running to the timeout.
    if (cancel_)
        cancel_->cancel();
}

void TestControllerCustom::print(const QString& line) const
{
    if (d_.console)
        d_.console(line);
}

void TestControllerCustom::printHeader(const std::optional<QString>& suiteName, const QString& testName) const
{
    const QString rule(headerRuleLength, QLatin1Char('-'));
    print(rule);
    // A test "Login" without a suite gives ">>>>> null:Login".
    print(
        QStringLiteral(">>>>> ") + suiteName.value_or(QStringLiteral("null")) + QLatin1Char(':') + testName);
    print(rule);
}

// Claims the controller for one run. A caller that gets true has to reach finish(), or later runs
// are refused; one that gets false must leave the state alone, since it belongs to the run going
// on.
bool TestControllerCustom::start()
{
    if (running_) {
        d_.log.warnN(QStringLiteral("A test run is already going on; the new one does not start"),
            controllerLogInfo(QStringLiteral("start")));
        return false;
    }
    running_ = true;
    // A token cannot be un-cancelled, so each run gets a new one. It is in place before the
    // signal, so a listener may already call cancel().
    cancel_ = std::make_shared<TestCancelToken>();
    Q_EMIT runningChanged(true);
    return true;
}

void TestControllerCustom::finish()
{
    // The state is cleared before the signal, so a listener already sees isRunning() as false.
    running_ = false;
    cancel_.reset();
    Q_EMIT runningChanged(false);
}

// Only sets the flag: isRunning() stays true until the run notices it and reaches finish(). With
// no run going on it does nothing.
void TestControllerCustom::cancel()
{
    if (cancel_)
        cancel_->cancel();
}

QCoro::Task<void> TestControllerCustom::reset()
{
    if (!d_.onReset)
        co_return;
    QCoro::Task<void> resetting = d_.onReset();
    co_await std::move(resetting);
}

QCoro::Task<void> TestControllerCustom::runTests(QList<TestDefinition> tests)
{
    // The empty list is tested first, so it neither claims the controller nor emits
    // runningChanged.
    if (tests.isEmpty() || !start())
        co_return;
    QPointer<TestControllerCustom> self(this);
    const std::shared_ptr<TestCancelToken> cancel = cancel_;
    currentSuiteName_ = tests.first().suiteName;
    printHeader(currentSuiteName_, tests.first().name);
    TestSuiteReport suite;
    for (const TestDefinition& test : tests) {
        // Cancelling during a test still lets its report be added and the reset after it run; the
        // loop then stops here, and the suite report shows the tests run so far.
        if (cancel->isCancelled())
            break;
        QCoro::Task<void> before = reset();
        co_await std::move(before);
        // The controller may be gone after any of these waits, and then no member may be touched,
        // not even through finish().
        if (!self)
            co_return;
        // The resets are done around this call, so runOne is told not to do its own; two tests
        // make four resets in total.
        QCoro::Task<TestReport> running = runOne(test, false);
        const TestReport report = co_await std::move(running);
        if (!self)
            co_return;
        suite.results.append(TestSuiteResult::fromReport(report, d_.buildNumber));
        QCoro::Task<void> after = reset();
        co_await std::move(after);
        if (!self)
            co_return;
    }
    finish();
    showSuiteReport(suite);
}

QCoro::Task<void> TestControllerCustom::execute(TestDefinition test, bool reset)
{
    if (!start())
        co_return;
    QPointer<TestControllerCustom> self(this);
    QCoro::Task<TestReport> running = runOne(std::move(test), reset);
    const TestReport report = co_await std::move(running);
    if (!self)
        co_return;
    // Released before the page is pushed, so the page, which is given this controller, does not
    // find it busy with the finished run.
    finish();
    showTestReport(report);
}

// Runs the steps in order up to the first that does not pass and returns what was recorded.
// start() must have succeeded before, since executeStep uses the token without a null check.
QCoro::Task<TestReport> TestControllerCustom::runOne(TestDefinition test, bool reset)
{
    QPointer<TestControllerCustom> self(this);
    const std::shared_ptr<TestCancelToken> cancel = cancel_;
    currentTest_ = test;
    currentSuiteName_ = test.suiteName;
    printHeader(test.suiteName, test.name);
    TestReport report;
    report.name = test.name;
    report.suiteName = test.suiteName;
    report.version = test.version;
    if (reset) {
        QCoro::Task<void> resetting = this->reset();
        co_await std::move(resetting);
        if (!self)
            co_return report;
    }
    const int total = static_cast<int>(test.steps.size());
    for (int i = 0; i < total; ++i) {
        // Three steps that pass give 0, 1 and 2 of 3 here and 3 of 3 after the loop. A test that
        // ends early also reports its full total there.
        Q_EMIT progressChanged(i, total);
        QCoro::Task<Outcome<bool>> stepping = executeStep(cancel, &report, test.steps.at(i), i + 1);
        const Outcome<bool> passed = co_await std::move(stepping);
        if (!self)
            co_return report;
        // An error ends the test and becomes its runtime exception. A plain false means the step
        // itself failed, and its error was already given to endStep.
        if (!passed.ok()) {
            report.runtimeException = QStringLiteral("Exception in test: ") + passed.error().message();
            break;
        }
        if (!passed.value())
            break;
    }
    Q_EMIT progressChanged(total, total);
    co_return report;
}

QCoro::Task<Outcome<bool>> TestControllerCustom::executeStep(
    std::shared_ptr<TestCancelToken> cancel, TestReport* report, TestDefinitionStep step, int position)
{
    QPointer<TestControllerCustom> self(this);
    std::unique_ptr<TestStep> made;
    try {
        // Made before startStep, so a step that cannot be built leaves no entry in the report;
        // whatever standard exception the making throws ends the test here.
        made = d_.registry.makeStep(step.id, step.values);
    } catch (const std::exception& e) {
        co_return Error(QStringLiteral("unknown-step"), controllerFailure(e));
    }
    if (cancel->isCancelled())
        co_return Error(StepTester::cancelledCode, canceledBeforeText);
    co_await ClockDelay { d_.preStepDelayMs };
    if (!self)
        co_return Error(StepTester::cancelledCode, cancelledAfterText);
    const QString stepId = step.id;
    report->startStep(stepId, step.values, ClockSource::instance().nowMs());
    std::optional<QString> error;
    std::optional<Error> passedOn;
    // The run may have been cancelled during the pause. The step has been started in the report by
    // now, so the error is kept for later instead of returned, which lets endStep below be
    // reached.
    if (cancel->isCancelled()) {
        passedOn = Error(StepTester::cancelledCode, cancelledAfterText);
    } else {
        currentStep_ = step;
        // The lambda holds the log service and not the controller, because a step may still log
        // after the controller is gone.
        LogService* log = &d_.log;
        StepTester tester([log](const QString& line) {
            log->debug(line, controllerLogInfo(QStringLiteral("executeStep")));
        });
        Outcome<void> outcome = Outcome<void>::success();
        try {
            QCoro::Task<Outcome<void>> running = made->execute(tester, *cancel);
            outcome = co_await std::move(running);
        } catch (const std::exception& e) {
            // Only stored here, because a catch handler may not contain co_await and the
            // screenshot below needs one.
            outcome = Error(QStringLiteral("exception"), controllerFailure(e));
        }
        if (!self)
            co_return Error(StepTester::cancelledCode, cancelledAfterText);
        if (!outcome.ok()) {
            // A failure in a cancelled run counts as the cancellation, so it gets no screenshot
            // and no error log.
            if (cancel->isCancelled()) {
                passedOn = outcome.error();
            } else {
                // Taken before the step is closed and the pause after it, while the program still
                // shows the failure. The recorded end time therefore includes the upload.
                QCoro::Task<void> capturing = uploadScreenshot(report, stepId, position);
                co_await std::move(capturing);
                if (!self)
                    co_return Error(StepTester::cancelledCode, cancelledAfterText);
                d_.log.error(QStringLiteral("Error running test step: ") + stepId,
                    DocumentMap { { QStringLiteral("error"), outcome.error().message() },
                        { QStringLiteral("className"), controllerClassName },
                        { QStringLiteral("methodName"), QStringLiteral("executeStep") } });
                error = outcome.error().message();
            }
        }
    }
    currentStep_.reset();
    // An error passed on is not recorded as the step's own; runOne puts it in the report's runtime
    // exception.
    report->endStep(passedOn ? std::nullopt : error, ClockSource::instance().nowMs());
    if (passedOn)
        co_return *passedOn;
    // Catches a cancellation that came while the step finished normally or its screenshot was
    // uploaded; the step's end is already recorded.
    if (cancel->isCancelled())
        co_return Error(StepTester::cancelledCode, cancelledAfterText);
    // The pause follows failed steps too. No member is used after it, so the controller needs no
    // further test.
    co_await ClockDelay { d_.postStepDelayMs };
    co_return !error.has_value();
}

QString TestControllerCustom::screenshotPath(
    const TestReport& report, const QString& stepId, int position, const QDateTime& now)
{
    return QStringLiteral("automation/") + now.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('/')
        + report.suiteName.value_or(QStringLiteral("null")) + QLatin1Char(':')
        + report.name.value_or(QStringLiteral("null")) + QStringLiteral(" Step: #") + stepId
        + QLatin1Char('_') + QString::number(position) + QLatin1Char('_')
        + now.toString(QStringLiteral("HHmmss")) + QStringLiteral(".png");
}

QCoro::Task<void> TestControllerCustom::uploadScreenshot(TestReport* report, QString stepId, int position)
{
    // Without a target the picture stays empty and takes the same logged way out as a failed grab.
    QWidget* target = d_.screenshotTarget ? d_.screenshotTarget() : nullptr;
    QByteArray png;
    if (target) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A failed save may leave part of a picture in the buffer, which must not be uploaded.
        if (!target->grab().save(&buffer, "PNG"))
            png.clear();
    }
    if (png.isEmpty()) {
        d_.log.error(QStringLiteral("The failed step's screenshot could not be taken: ") + stepId,
            controllerLogInfo(QStringLiteral("executeStep")));
        co_return;
    }
    const QString path = screenshotPath(*report, stepId, position, d_.time.dateTimeNow());
    QCoro::Task<Outcome<QString>> uploading = d_.uploads.uploadFileAsBytes(png, path);
    const Outcome<QString> uploaded = co_await std::move(uploading);
    if (!uploaded.ok())
        d_.log.error(QStringLiteral("The failed step's screenshot could not be uploaded: ")
                + uploaded.error().message(),
            controllerLogInfo(QStringLiteral("executeStep")));
}

void TestControllerCustom::showTestReport(const TestReport& report)
{
    Navigator* navigator = d_.navigator ? d_.navigator() : nullptr;
    if (!navigator)
        return;
    QPointer<TestControllerCustom> self(this);
    // The builder may run after this call, so it holds its own copy of the report and a guarded
    // pointer; the page gets null if the controller is gone by then.
    navigator->push(std::make_unique<PageRoute>(
        RouteSettings { testReportRoute, {} }, [report, self](const RouteSettings&) {
            return std::make_unique<TestReportPageCustom>(report, self.data());
        }));
}

void TestControllerCustom::showSuiteReport(const TestSuiteReport& report)
{
    Navigator* navigator = d_.navigator ? d_.navigator() : nullptr;
    if (!navigator)
        return;
    // Taken now and copied into the builder, so the time shown is that of the run's end however
    // late the page is built. The console is copied too, which leaves the page independent of the
    // controller.
    const QDateTime createdAt = d_.time.dateTimeNow();
    const std::function<void(const QString&)> console = d_.console;
    navigator->push(std::make_unique<PageRoute>(
        RouteSettings { suiteReportRoute, {} }, [report, createdAt, console](const RouteSettings&) {
            return std::make_unique<TestSuiteReportPageCustom>(report, createdAt, console);
        }));
}

} // namespace zentavo

#include "moc_test_controller_custom.cpp"
