/*
 * Runs TestControllerCustom against a small live window with a text field, a button and a label,
 * each registered under a test id, next to a navigator that shows the report pages. Callbacks
 * given to the controller record its resets and console lines, while the rig supplies the clock
 * and the storage for screenshots. A run goes on asynchronously after it is started, so the tests
 * move the clock until the expected page is current and then read the report from it. Each test
 * gets a newly built window and controller.
 */
#include "foundation/json_codec.h"
#include "support/ui/testing_rig.h"
#include "ui/automation/ensure_not_exists_step.h"
#include "ui/automation/test_cancel_token.h"
#include "ui/automation/test_controller_custom.h"
#include "ui/automation/test_report_page_custom.h"
#include "ui/automation/test_suite_report_page_custom.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/navigation/navigator.h"
#include "widgets/state/automation_registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace zentavo;

namespace {

// Reads the id and the values only. A step without a map of values gets an empty one, so a short
// JSON text is enough.
TestDefinitionStep stepOf(const char* json)
{
    const DocumentMap step = JsonCodec::parse(QByteArray(json)).toMap();
    return TestDefinitionStep { .id = step.value("id").toString(),
        .values = step.value("values").isMap() ? step.value("values").toMap() : DocumentMap {} };
}

// The version is fixed at 2, which the passing run later finds again in its report.
TestDefinition testOf(const QString& suite, const QString& name, QList<TestDefinitionStep> steps)
{
    TestDefinition test;
    test.suiteName = suite;
    test.name = name;
    test.version = 2;
    test.steps = std::move(steps);
    return test;
}

} // namespace

// The runner's controller over a small window of registered test ids: headers, resets, steps,
// screenshots of failures, cancellation and the report pages.
class TestTestControllerCustom : public QObject {
    Q_OBJECT

    std::unique_ptr<TestingRig> rig_;
    std::unique_ptr<Navigator> navigator_;
    // These four are plain pointers into the widget tree that init builds, so they must not be
    // used once cleanup has run.
    QWidget* app_ = nullptr;
    QPushButton* go_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* done_ = nullptr;
    std::unique_ptr<TestControllerCustom> controller_;
    QStringList resets_;
    QStringList console_;

    // An entry without a setter can be found and tapped but offers no way to set a value; just the
    // text fields pass one.
    void registerId(const QString& id, QWidget* widget, std::function<void(const QVariant&)> setter = {})
    {
        AutomationRegistry::instance().add(
            AutomationRegistry::Entry { .id = id, .widget = widget, .setValue = std::move(setter) });
    }
    bool advanceUntil(const std::function<bool()>& condition)
    {
        return rig_->screens.advanceUntil(condition, 50, 4000);
    }
    // Null while there is no navigator, no page or a page of another type, so the tests can also
    // use it as the sign that a run has ended.
    TestReportPageCustom* testReportPage() const
    {
        return navigator_ ? qobject_cast<TestReportPageCustom*>(navigator_->currentPage()) : nullptr;
    }
    // Three console lines: header("Login", "One") gives a rule of 69 dashes, ">>>>> Login:One" and
    // the rule again.
    QStringList header(const QString& suite, const QString& name) const
    {
        const QString rule(69, QLatin1Char('-'));
        return { rule, QStringLiteral(">>>>> ") + suite + QLatin1Char(':') + name, rule };
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<TestingRig>();
        rig_->screens.pinEnglish();
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        app_ = new QWidget(holder);
        auto* appColumn = new QVBoxLayout(app_);
        name_ = new QLineEdit(app_);
        go_ = new QPushButton(QStringLiteral("Go"), app_);
        done_ = new QLabel(QStringLiteral("Done"), app_);
        appColumn->addWidget(name_);
        appColumn->addWidget(go_);
        appColumn->addWidget(done_);
        // Hidden explicitly, because a child that was hidden by hand stays hidden when its parent
        // is shown. Only a click on the button reveals the label, so finding "tid_done" proves
        // that the tap went through.
        done_->hide();
        connect(go_, &QPushButton::clicked, done_, &QWidget::show);
        // The factory makes no page for any route, so the report pages that the tests find do not
        // come from it.
        navigator_ = std::make_unique<Navigator>([](const RouteSettings&) { return nullptr; });
        column->addWidget(app_);
        // The layout makes the navigator a child of holder while navigator_ still owns it. It has
        // to be deleted through navigator_ before its parent is, which Qt allows, or it would be
        // deleted twice.
        column->addWidget(navigator_.get());
        rig_->show(holder, 800);
        registerId(QStringLiteral("tid_name"), name_,
            [this](const QVariant& value) { name_->setText(value.toString()); });
        registerId(QStringLiteral("tid_go"), go_);
        registerId(QStringLiteral("tid_done"), done_);
        resets_.clear();
        console_.clear();
        TestStepRegistry registry = TestStepRegistry::withBuiltIns();
        // The kind is added by hand, and before the registry is handed to the controller, so that
        // the runs below can use "ensure_not_exists".
        registry.addCustom(EnsureNotExistsStep::kind());
        controller_ = std::make_unique<TestControllerCustom>(TestControllerCustom::Dependencies {
            .registry = registry,
            .onReset = [this]() -> QCoro::Task<void> {
                // Notes which suite the controller names as current at the moment of the reset.
                // Reading controller_ here is fine because the callback runs during a run, after
                // the assignment has finished.
                resets_.append(controller_->currentSuiteName().value_or(QStringLiteral("none")));
                co_return;
            },
            .screenshotTarget = [this] { return app_; },
            .uploads = *rig_->uploads,
            .time = rig_->screens.pins.time(),
            .log = LogService::instance(),
            .navigator = [this] { return navigator_.get(); },
            .console = [this](const QString& line) { console_.append(line); },
            .buildNumber = QStringLiteral("42"),
        });
    }
    void cleanup()
    {
        // The order matters: the controller goes first because its callbacks reach the navigator,
        // the window and the rig; the navigator goes before the rig; the registry is emptied so
        // that no entry is left for widgets of this test.
        controller_.reset();
        navigator_.reset();
        AutomationRegistry::instance().clear();
        rig_.reset();
    }

    // A run of the built-in kinds and "ensure_not_exists": a reset first, the headers, each
    // step through the window (the value set, the button clicked), the report page at the end.
    void aPassingRunThroughTheWindow()
    {
        const TestDefinition test = testOf(QStringLiteral("Login"), QStringLiteral("Types and goes"),
            { stepOf(R"({"id": "set_value", "values": {"testableId": "tid_name", "value": "Kim"}})"),
                stepOf(R"({"id": "tap", "values": {"testableId": "tid_go"}})"),
                stepOf(R"({"id": "ensure_exists", "values": {"testableId": "tid_done", "timeout": 2}})"),
                stepOf(
                    R"({"id": "ensure_not_exists", "values": {"testableId": "tid_gone", "timeout": 1}})") });
        // A hidden field of the same id registered later (a page's other panel) is not the one set.
        auto* hiddenName = new QLineEdit(app_);
        // Two entries now share one id, and the hidden one came last. The run must pick the
        // visible field, as the checks on both texts show.
        hiddenName->hide();
        registerId(QStringLiteral("tid_name"), hiddenName,
            [hiddenName](const QVariant& value) { hiddenName->setText(value.toString()); });
        // The second argument asks for a reset before the test; the runs that pass false leave
        // resets_ empty.
        controller_->execute(test, true);
        // True as soon as execute returns, although no step has finished; by the time the report
        // page is current it must be false again.
        QVERIFY(controller_->isRunning());
        QVERIFY(advanceUntil([this] { return testReportPage() != nullptr; }));
        QVERIFY(!controller_->isRunning());
        QCOMPARE(name_->text(), QStringLiteral("Kim"));
        QVERIFY(hiddenName->text().isEmpty());
        QVERIFY(done_->isVisible());
        // One reset for one test, made when the controller already knew the suite.
        QCOMPARE(resets_, QStringList { "Login" });
        QCOMPARE(console_, header("Login", "Types and goes"));
        const TestReport& report = testReportPage()->report();
        QVERIFY(report.success());
        QCOMPARE(report.passedSteps(), 4);
        QCOMPARE(report.name, std::optional<QString>("Types and goes"));
        QCOMPARE(report.version, qint64(2));
        // The last step waits its whole second.
        QVERIFY(*report.steps.last().endMs - report.steps.last().startMs >= 1000);
        QVERIFY(testReportPage()->runAgainButton());
        // Screenshots are stored for failures, so a passing run leaves the folder empty.
        QVERIFY(rig_->storedObjects(QStringLiteral("automation")).isEmpty());
    }

    // A step kind the registry does not know ends the test with an exception, no screenshot.
    void anUnknownKindEndsTheTest()
    {
        controller_->execute(testOf(QStringLiteral("Login"), QStringLiteral("Swipes"),
                                 { stepOf(R"({"id": "tap", "values": {"testableId": "tid_go"}})"),
                                     stepOf(R"({"id": "swipe", "values": {"testableId": "tid_go"}})"),
                                     stepOf(R"({"id": "tap", "values": {"testableId": "tid_go"}})") }),
            false);
        QVERIFY(advanceUntil([this] { return testReportPage() != nullptr; }));
        const TestReport& report = testReportPage()->report();
        // The unknown kind is reported for the test as a whole and not as the error of a step.
        QCOMPARE(
            report.runtimeException, std::optional<QString>("Exception in test: Unknown test step: swipe"));
        // Only the first tap is recorded: "swipe" ends the test before it gets an entry of its
        // own, and the tap after it is not reached.
        QCOMPARE(report.steps.size(), qsizetype(1));
        QVERIFY(!report.success());
        QVERIFY(resets_.isEmpty());
        QVERIFY(rig_->storedObjects(QStringLiteral("automation")).isEmpty());
    }

    // A failing step ends the test, its error kept; the screenshot goes to the dated folder with
    // the step's kind, position and time; a failed upload is only logged.
    void aFailingStepUploadsItsScreenshot()
    {
        controller_->execute(
            testOf(QStringLiteral("Login"), QStringLiteral("Finds"),
                { stepOf(R"({"id": "tap", "values": {"testableId": "tid_go"}})"),
                    stepOf(
                        R"({"id": "ensure_exists", "values": {"testableId": "tid_missing", "timeout": 1}})"),
                    stepOf(R"({"id": "tap", "values": {"testableId": "tid_go"}})") }),
            false);
        QVERIFY(advanceUntil([this] { return testReportPage() != nullptr; }));
        const TestReport& report = testReportPage()->report();
        // The tap and the failed wait are recorded; the third step is not run.
        QCOMPARE(report.steps.size(), qsizetype(2));
        QCOMPARE(report.steps.last().error,
            std::optional<QString>("Exception: testableId: [tid_missing] -- Timeout exceeded."));
        QCOMPARE(report.passedSteps(), 1);
        // A step that fails keeps its error in its own entry, so the exception of the whole test
        // stays empty, the reverse of the unknown kind.
        QVERIFY(!report.runtimeException);
        const QStringList stored = rig_->storedObjects(QStringLiteral("automation"));
        QCOMPARE(stored.size(), qsizetype(1));
        // The time in the path is the end of the failed step, in UTC, so the expected name can be
        // worked out from the report.
        const QDateTime failedAt
            = QDateTime::fromMSecsSinceEpoch(*report.steps.last().endMs, QTimeZone::utc());
        QCOMPARE(stored.first(),
            TestControllerCustom::screenshotPath(report, QStringLiteral("ensure_exists"), 2, failedAt));
        // The check above builds its expectation with the controller's own function; this literal
        // pins the format independently. The 2 is the position counted from one.
        QVERIFY(stored.first().startsWith(
            QStringLiteral("automation/02-01-2026/Login:Finds Step: #ensure_exists_2_")));
        QVERIFY(stored.first().endsWith(QStringLiteral(".png")));

        // Makes the next upload fail; the run must still reach its report page.
        rig_->storageFaults->failNext(StorageFaultInjector::Operation::Upload, QStringLiteral("unknown"));
        controller_->execute(testOf(QStringLiteral("Login"), QStringLiteral("Finds again"),
                                 { stepOf(R"({"id": "tap", "values": {"testableId": "tid_missing"}})") }),
            false);
        // The page of the first run is still current at this point, so waiting for just any report
        // page would end at once. The name tells the two apart.
        QVERIFY(advanceUntil(
            [this] { return testReportPage() && testReportPage()->report().name == "Finds again"; }));
        // Nothing was added by the failed upload, and the earlier screenshot is still there.
        QCOMPARE(rig_->storedObjects(QStringLiteral("automation")), stored);
    }

    // A negative time means that the token is cancelled before the step is called. That row
    // expects the spelling with one l and no entry in the report, the others two l's and one
    // entry.
    void cancellation_data()
    {
        QTest::addColumn<int>("cancelAfterMs");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("started");
        QTest::newRow("before the step starts")
            << -1 << "[CANCELLED]: step was canceled by the test" << false;
        // At 100 ms the entry in the report already exists, so the pause belongs to a started
        // step.
        QTest::newRow("in the pause before it")
            << 100 << "[CANCELLED]: step was cancelled by the test" << true;
        QTest::newRow("while it runs") << 1000 << "[CANCELLED]: step was cancelled by the test" << true;
    }
    // A cancelled run: the two spellings; a started step's end is recorded without an error,
    // and nothing is uploaded.
    void cancellation()
    {
        QFETCH(int, cancelAfterMs);
        QFETCH(QString, error);
        QFETCH(bool, started);
        // Shared, because executeStep takes over one pointer while the test keeps another with
        // which to cancel later.
        auto cancel = std::make_shared<TestCancelToken>();
        TestReport report;
        if (cancelAfterMs < 0)
            cancel->cancel();
        std::optional<Outcome<bool>> outcome;
        // Everything the coroutine needs comes in as parameters, which live in its frame; captures
        // would end with the temporary lambda.
        auto running = [](TestControllerCustom* controller, std::shared_ptr<TestCancelToken> token,
                           TestReport* into, std::optional<Outcome<bool>>* out) -> QCoro::Task<void> {
            QCoro::Task<Outcome<bool>> stepping = controller->executeStep(std::move(token), into,
                stepOf(R"({"id": "ensure_exists", "values": {"testableId": "tid_missing", "timeout": 5}})"),
                1);
            *out = co_await std::move(stepping);
        }(controller_.get(), cancel, &report, &outcome);
        if (cancelAfterMs >= 0) {
            // The clock moves before the cancel, so the token is cancelled 100 or 1000 ms into a
            // wait that would otherwise last 5 seconds.
            rig_->screens.clock().advance(cancelAfterMs);
            cancel->cancel();
        }
        QVERIFY(advanceUntil([&outcome] { return outcome.has_value(); }));
        QVERIFY(!outcome->ok());
        // Tells a cancel apart from a timeout, which would also end the wait with an error.
        QCOMPARE(outcome->error().message(), error);
        QCOMPARE(report.steps.size(), qsizetype(started ? 1 : 0));
        if (started) {
            QVERIFY(report.steps.first().endMs);
            QVERIFY(!report.steps.first().error);
        }
        QVERIFY(rig_->storedObjects(QStringLiteral("automation")).isEmpty());
    }

    // A list run over two suites: the header names the first test, each reset the suite of the
    // test that ran last; the suite page ends it and writes the summary.
    void aListRunOverTwoSuites()
    {
        const TestDefinitionStep tap = stepOf(R"({"id": "tap", "values": {"testableId": "tid_go"}})");
        controller_->runTests({ testOf(QStringLiteral("Login"), QStringLiteral("One"), { tap }),
            testOf(QStringLiteral("Signup"), QStringLiteral("Two"), { tap, tap }) });
        // During the run the current page may be missing or of another type; only the suite report
        // page marks the end of the list.
        QVERIFY(advanceUntil([this] {
            return navigator_->currentPage()
                && qobject_cast<TestSuiteReportPageCustom*>(navigator_->currentPage());
        }));
        // Four resets for two tests. The suite is read at each one, so the single "Signup" comes
        // from the only reset made after the controller had moved on to that suite.
        QCOMPARE(resets_, (QStringList { "Login", "Login", "Login", "Signup" }));
        auto* page = qobject_cast<TestSuiteReportPageCustom*>(navigator_->currentPage());
        QCOMPARE(page->report().results.size(), qsizetype(2));
        QCOMPARE(page->report().results.first().buildNumber, std::optional<QString>("42"));
        // Waits for the console as well, since the page can be current before the last lines are
        // written: three headers of three lines make 9, and the two lines of the summary bring it
        // to 11.
        QVERIFY(rig_->screens.settle([this] { return console_.size() == 11; }));
        // The header of the first test comes twice, once for the list and once for the test
        // itself; the second test has just its own.
        QCOMPARE(
            console_.mid(0, 9), header("Login", "One") + header("Login", "One") + header("Signup", "Two"));
        QCOMPARE(console_.at(9), QStringLiteral("Tests passed: 2. Tests failed: 0"));
        // Only the start of the JSON line is compared; it carries the suite of the first test
        // although the list covers two.
        QVERIFY(console_.at(10).startsWith(QStringLiteral("{\"text\":\"Web suite: Login .Tests passed: 2.")));
    }
};

QTEST_MAIN(TestTestControllerCustom)
#include "test_test_controller_custom.moc"
