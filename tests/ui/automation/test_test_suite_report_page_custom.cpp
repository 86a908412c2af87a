/*
 * Tests the suite report page from its static text functions up to the shown widget. Results are
 * made from generated reports, so the step counts, failures and times are known and the expected
 * texts can be worked out by hand. The summary for continuous integration goes to a callback that
 * collects lines, which lets the tests count how often the page writes it.
 */
#include "foundation/json_codec.h"
#include "support/ui/testing_rig.h"
#include "ui/automation/test_suite_report_page_custom.h"
#include "ui/automation/test_suite_result_widget_custom.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// A result of `steps` steps of 1.5 s each, `failed` of them with an error.
TestSuiteResult resultOf(
    const QString& name, int steps, int failed, std::optional<QString> build = std::nullopt)
{
    TestReport report;
    report.name = name;
    report.suiteName = QStringLiteral("Login");
    report.version = 1;
    for (int i = 0; i < steps; ++i) {
        // Steps start 10 s apart but last 1.5 s, so adding up step durations differs from
        // measuring first start to last end: 6 s against 31.5 s for four steps.
        report.startStep(QStringLiteral("tap"), {}, i * 10'000);
        // The first steps are the ones that fail: with steps 2 and failed 1, step 0 gets "boom"
        // and step 1 passes.
        report.endStep(
            i < failed ? std::optional<QString>(QStringLiteral("boom")) : std::nullopt, i * 10'000 + 1'500);
    }
    return TestSuiteResult::fromReport(report, std::move(build));
}

} // namespace

// The suite page: its title, its lines and the summary for continuous integration.
class TestTestSuiteReportPageCustom : public QObject {
    Q_OBJECT

    std::unique_ptr<TestingRig> rig_;

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<TestingRig>();
        // Fixes the language, since the tests compare English text and an English date and time.
        rig_->screens.pinEnglish();
    }
    void cleanup() { rig_.reset(); }

    void spentTime_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("spent");
        // The estimate adds 2 s for each step to the steps' own time. One step gives 1.5 + 2 =
        // 3.5, shown as 3 because the fraction is dropped; no steps give an empty string, not a
        // zero.
        QTest::newRow("4 steps of 1.5 s: 6 + 8 seconds") << 4 << "[~14 sec]";
        QTest::newRow("one step") << 1 << "[~3 sec]";
        QTest::newRow("no steps") << 0 << "";
    }
    void spentTime()
    {
        QFETCH(int, steps);
        QFETCH(QString, spent);
        QCOMPARE(TestSuiteReportPageCustom::spentTimeOnTest(resultOf("T", steps, 0).steps), spent);
    }

    // Three passes and a failure: the counts, the passed tests in run order, then the failed.
    void theSummaryForContinuousIntegration()
    {
        // "Two" ran second but is listed last, because failures follow the passes. The result
        // without steps counts as passed, which makes three, and its line ends in a space because
        // the time after it is empty.
        const TestSuiteReport report { { resultOf("One", 1, 0), resultOf("Two", 2, 1),
            resultOf("Three", 4, 0), resultOf("Ended before any step", 0, 0) } };
        QCOMPARE(TestSuiteReportPageCustom::ciLines(report, QStringLiteral("Login")),
            (QStringList { "Web suite: Login .Tests passed: 3. Tests failed: 1", "OK -> One [~3 sec]",
                "OK -> Three [~14 sec]", "OK -> Ended before any step ", "FAILED -> Two [~7 sec]" }));
        QStringList console;
        TestSuiteReportPageCustom::ciLogs(
            report, QStringLiteral("Login"), [&console](const QString& line) { console.append(line); });
        // The log is two lines: the bare counts, then one JSON object whose "text" is the full
        // summary joined with line breaks.
        QCOMPARE(console.size(), qsizetype(2));
        QCOMPARE(console.first(), QStringLiteral("Tests passed: 3. Tests failed: 1"));
        QCOMPARE(JsonCodec::parse(console.last().toUtf8()),
            DocumentValue(DocumentMap { { "text",
                "Web suite: Login .Tests passed: 3. Tests failed: 1\nOK -> One [~3 sec]\nOK -> Three [~14 "
                "sec]\n"
                "OK -> Ended before any step \nFAILED -> Two [~7 sec]" } }));
    }

    // The page: the build in its title ("null" without one), a line per test with its figures,
    // expandable only with steps, and the summary written once when it opens.
    void thePage()
    {
        QCOMPARE(TestSuiteReportPageCustom::titleFor(TestSuiteReport { { resultOf("One", 1, 0) } }),
            QStringLiteral("Test Suite Results (null)"));
        // The first result has no build and the second has "17", so the title must look past a
        // result without one.
        const TestSuiteReport report { { resultOf("One", 0, 0),
            resultOf("Two", 4, 1, QStringLiteral("17")) } };
        QCOMPARE(TestSuiteReportPageCustom::titleFor(report), QStringLiteral("Test Suite Results (17)"));
        QStringList console;
        auto* page = new TestSuiteReportPageCustom(report,
            QDateTime(QDate(2026, 1, 2), QTime(13, 5), QTimeZone::utc()),
            [&console](const QString& line) { console.append(line); });
        rig_->show(page, 800);
        // Both lines of the summary have to arrive, the counts and the JSON.
        QVERIFY(rig_->screens.settle([&console] { return console.size() == 2; }));
        QCOMPARE(console.first(), QStringLiteral("Tests passed: 1. Tests failed: 1"));
        // 13:05 on 2 January appears month first and on a 12-hour clock.
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("tid_suite_time"))->text(),
            QStringLiteral("1/2 @ 1:05PM"));
        const QList<TestSuiteResultWidgetCustom*> lines = page->findChildren<TestSuiteResultWidgetCustom*>();
        QCOMPARE(lines.size(), qsizetype(2));
        // The first result has no steps, so there is nothing to unfold and a click must change
        // nothing.
        QVERIFY(!lines.first()->isExpandable());
        WidgetTestWindow::click(lines.first());
        QVERIFY(!lines.first()->isExpanded());
        QVERIFY(lines.last()->isExpandable());
        QCOMPARE(lines.last()->findChild<QLabel*>(QStringLiteral("tid_suite_result_name"))->text(),
            QStringLiteral("Two (1)"));
        // Four steps with one failure give +3 and -1.
        QCOMPARE(lines.last()->findChild<QLabel*>(QStringLiteral("tid_suite_result_passed"))->text(),
            QStringLiteral("+3"));
        QCOMPARE(lines.last()->findChild<QLabel*>(QStringLiteral("tid_suite_result_failed"))->text(),
            QStringLiteral("-1"));
        QCOMPARE(lines.last()->findChild<QLabel*>(QStringLiteral("tid_suite_result_suite"))->text(),
            QStringLiteral("Login"));
        WidgetTestWindow::click(lines.last());
        QVERIFY(lines.last()->isExpanded());
        // Once expanded, the line holds one widget for each of its four steps, the failed one
        // included.
        QCOMPARE(
            lines.last()->findChildren<QWidget*>(QStringLiteral("tid_report_step_tap")).size(), qsizetype(4));
        WidgetTestWindow::click(lines.last());
        QVERIFY(!lines.last()->isExpanded());
        // A test that ended before any step counts as passed (0 of 0).
        QCOMPARE(
            lines.first()->findChild<QLabel*>(QStringLiteral("tid_report_passed_icon")) != nullptr, true);
        // Hiding and showing the page sends a second show event; writing the summary on every show
        // would bring the console to four lines.
        page->hide();
        page->show();
        WidgetTestWindow::settle();
        QCOMPARE(console.size(), qsizetype(2));
        delete page;
    }
};

QTEST_MAIN(TestTestSuiteReportPageCustom)
#include "test_test_suite_report_page_custom.moc"
