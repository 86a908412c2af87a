/*
 * Builds finished test reports in memory, shows a report page for one at a time and looks up its
 * child widgets by object name to check what is there and what it says. The first test varies the
 * report alone, with no controller. The second keeps the report plain and changes the controller's
 * current test between pages, because the button for another run depends on that test and not on
 * the report. A page reads its state when it opens, so each case deletes the old page and opens a
 * new one.
 */
#include "support/foundation/fake_clock.h"
#include "support/ui/testing_rig.h"
#include "ui/automation/test_controller_custom.h"
#include "ui/automation/test_report_page_custom.h"
#include "widgets/buttons/zt_icon_button.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

// Makes one ended "tap" step for each entry of errors, where a nullopt entry is a step without an
// error. With two entries the steps run from 1000 to 1500 ms and from 2000 to 2500 ms. An empty
// list gives a report with no steps at all.
TestReport reportOf(
    std::optional<QString> name, std::optional<QString> suite, QList<std::optional<QString>> errors)
{
    TestReport report;
    report.name = std::move(name);
    report.suiteName = std::move(suite);
    report.version = 3;
    qint64 at = 1000;
    for (const std::optional<QString>& error : errors) {
        report.startStep(QStringLiteral("tap"), {}, at);
        // endStep names no step, so it has to follow the startStep it closes.
        report.endStep(error, at + 500);
        at += 1000;
    }
    return report;
}

} // namespace

// The page of one test's result: the exception or the ring with the name card, and the button
// that runs the test again.
class TestTestReportPageCustom : public QObject {
    Q_OBJECT

    std::unique_ptr<TestingRig> rig_;

    // The caller deletes the returned page before it opens another. Without a controller the page
    // gets a null pointer, which is how the first test opens it.
    TestReportPageCustom* open(const TestReport& report, TestControllerCustom* controller = nullptr)
    {
        auto* page = new TestReportPageCustom(report, controller);
        rig_->show(page, 800);
        return page;
    }
    // A missing label gives "(none)", so a comparison fails with readable text instead of the test
    // crashing on a null pointer. A widget of that name which is not a QLabel also counts as
    // missing.
    QString text(QWidget* page, const char* id) const
    {
        auto* label = page->findChild<QLabel*>(QString::fromLatin1(id));
        return label ? label->text() : QStringLiteral("(none)");
    }

private Q_SLOTS:
    // QTest calls init before each test function and cleanup after it, so no window or store is
    // carried from one to the next.
    void init() { rig_ = std::make_unique<TestingRig>(); }
    void cleanup() { rig_.reset(); }

    // An exception stands in place of the ring and the name card.
    void theExceptionOrTheRing()
    {
        TestReport ended = reportOf(QStringLiteral("Opens"), QStringLiteral("Login"), {});
        // The name and suite are set as well, so their absence below comes from the exception and
        // not from missing data.
        ended.runtimeException = QStringLiteral("Exception in test: Unknown test step: swipe");
        TestReportPageCustom* page = open(ended);
        QCOMPARE(text(page, "tid_report_exception"), *ended.runtimeException);
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("tid_report_indicator")));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("tid_report_test_name")));
        delete page;

        page = open(
            reportOf(QStringLiteral("Opens"), QStringLiteral("Login"), { std::nullopt, std::nullopt }));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("tid_report_indicator")));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("tid_report_all_passed")));
        QCOMPARE(text(page, "tid_report_test_name"), QStringLiteral("Opens"));
        QCOMPARE(text(page, "tid_report_suite_name"), QStringLiteral("Login"));
        QCOMPARE(text(page, "tid_report_version"), QStringLiteral("3"));
        delete page;

        // A failed step: the passed count of the steps; no name, no suite row.
        page = open(reportOf(std::nullopt, QString(), { std::nullopt, QStringLiteral("boom") }));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("tid_report_all_passed")));
        // The label holds rich text, so the checks include the markup around the numbers. With one
        // of two steps passed it must contain ">1</span>" and " / 2</span>"; the leading ">" keeps
        // a count such as 11 from matching.
        QVERIFY(text(page, "tid_report_counts").contains(QStringLiteral(">1</span>")));
        QVERIFY(text(page, "tid_report_counts").contains(QStringLiteral(" / 2</span>")));
        QCOMPARE(text(page, "tid_report_test_name"), QStringLiteral("<Unnamed Test>"));
        // The suite here is an optional that holds an empty string, not nullopt, and it still gets
        // no row.
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("tid_report_suite_name")));
        // Both steps have the id "tap" and so share one object name; the count shows that each has
        // its own line.
        QCOMPARE(page->findChildren<QWidget*>(QStringLiteral("tid_report_step_tap")).size(), qsizetype(2));
        delete page;
    }

    // "RUN TEST AGAIN" only when the controller's current test has steps; it runs that test.
    void runAgainOnlyWithSteps()
    {
        // The reset callback appends to this list by reference, so the list is declared before the
        // controller and outlives it.
        QStringList resets;
        TestControllerCustom controller(TestControllerCustom::Dependencies {
            .registry = TestStepRegistry::withBuiltIns(),
            .onReset = [&resets]() -> QCoro::Task<void> {
                resets.append(QStringLiteral("reset"));
                co_return;
            },
            .uploads = *rig_->uploads,
            .time = rig_->screens.pins.time(),
            .log = LogService::instance(),
        });
        TestReportPageCustom* page = open(reportOf(QStringLiteral("Opens"), {}, {}), &controller);
        // A controller is passed, but nothing has been executed on it, so there is no current test
        // to run again.
        QVERIFY(!page->runAgainButton());
        delete page;

        TestDefinition empty;
        empty.name = QStringLiteral("Empty");
        // Now there is a current test, but its step list is empty, and the button still stays
        // away.
        controller.execute(empty, false);
        page = open(reportOf(QStringLiteral("Empty"), {}, {}), &controller);
        QVERIFY(!page->runAgainButton());
        delete page;

        TestDefinition swipes;
        swipes.name = QStringLiteral("Swipes");
        swipes.steps = { TestDefinitionStep { .id = QStringLiteral("swipe") } };
        controller.execute(swipes, false);
        // The run is over by the time execute returns, so the click below starts a new one.
        QVERIFY(!controller.isRunning());
        page = open(reportOf(QStringLiteral("Swipes"), {}, {}), &controller);
        QVERIFY(page->runAgainButton());
        QCOMPARE(page->runAgainButton()->toolTip(), QStringLiteral("RUN TEST AGAIN"));
        testing::WidgetTestWindow::click(page->runAgainButton());
        // The wait asks for exactly one reset, so it also fails if either of the direct execute
        // calls above had caused one.
        QVERIFY(rig_->screens.settle([&resets] { return resets.size() == 1; }));
        QCOMPARE(controller.currentTest()->name, QStringLiteral("Swipes"));
        delete page;
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it or the program does not link.
QTEST_MAIN(TestTestReportPageCustom)
#include "test_test_report_page_custom.moc"
