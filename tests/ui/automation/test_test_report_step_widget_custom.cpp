/*
 * Tests the line of one report step in two table-driven parts. The first calls the static pruning
 * function on maps parsed from JSON and compares whole documents. The second builds the widget
 * from a step and checks its icon, error line, duration and values, with a map that pruning
 * reduces to one entry.
 */
#include "foundation/json_codec.h"
#include "support/foundation/scoped_localisations.h"
#include "support/widgets/widget_test_window.h"
#include "ui/automation/test_report_step_widget_custom.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

// Lets the tables and the widget's step state their values as JSON text; the top level has to be
// an object.
DocumentMap mapOf(const char* json)
{
    return JsonCodec::parse(QByteArray(json)).toMap();
}

} // namespace

// One step's line: its icon and error, its duration and its pruned values.
class TestTestReportStepWidgetCustom : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void prunedValues_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("pruned");
        // Pruning drops null and empty containers, not everything that counts as false: 0 and
        // false are real values and stay.
        QTest::newRow("nulls and empty lists") << R"({"a": null, "b": [], "c": "x", "d": 0, "e": false})"
                                               << R"({"c": "x", "d": 0, "e": false})";
        // An object is judged after its own members are pruned. Here "r" goes first, which empties
        // "q", which together with the null "p" empties "o"; "s" stays because "t" is left.
        QTest::newRow("objects left empty, at every depth")
            << R"({"o": {"p": null, "q": {"r": []}}, "s": {"t": 1, "u": null}})"
            << R"({"s": {"t": 1}})";
        // Nulls inside a list are kept, so the items do not change position.
        QTest::newRow("a list keeps its items") << R"({"l": [null, 1]})"
                                                << R"({"l": [null, 1]})";
        QTest::newRow("nothing left") << R"({"a": null, "o": {}})"
                                      << "{}";
    }
    void prunedValues()
    {
        QFETCH(QString, values);
        QFETCH(QString, pruned);
        // Both sides are compared as parsed values, so the spacing in the rows does not matter.
        // The temporary byte array lives until the end of the full expression, so the pointer
        // passed to mapOf stays valid during the call.
        QCOMPARE(DocumentValue(TestReportStepWidgetCustom::prunedValues(mapOf(values.toUtf8().constData()))),
            JsonCodec::parse(pruned.toUtf8()));
    }

    void theLine_data()
    {
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<bool>("passedIcon");
        QTest::newRow("passed") << std::optional<QString>() << true;
        // This optional has a value, but the text is empty. It separates the two rules: the icon
        // looks at the text, the error line at whether there is a value.
        QTest::newRow("an empty error") << std::optional<QString>(QString()) << true;
        QTest::newRow("an error") << std::optional<QString>(QStringLiteral("boom")) << false;
    }
    // A red cross only for an error with text; the red line whenever there is an error; the
    // duration; one monospace line per remaining value.
    void theLine()
    {
        QFETCH(std::optional<QString>, error);
        QFETCH(bool, passedIcon);
        testing::WidgetTestWindow window;
        auto* line = new TestReportStepWidgetCustom(
            TestReportStep { .id = "tap",
                .startMs = 1000,
                .endMs = 2234,
                .error = error,
                .values = mapOf(R"({"testableId": "tid_go", "timeout": null, "more": {"x": []}})") },
            window.page());
        line->show();
        // The two icon checks together require one icon and rule out the other, so a line showing
        // both or neither fails.
        QCOMPARE(line->findChild<QLabel*>(QStringLiteral("tid_report_passed_icon")) != nullptr, passedIcon);
        QCOMPARE(line->findChild<QLabel*>(QStringLiteral("tid_report_failed_icon")) != nullptr, !passedIcon);
        auto* errorLine = line->findChild<QLabel*>(QStringLiteral("tid_report_step_error"));
        // For the empty error this line must exist with empty text, although the passed icon is
        // shown.
        QCOMPARE(errorLine != nullptr, error.has_value());
        if (errorLine)
            QCOMPARE(errorLine->text(), *error);
        // The duration is the end less the start, 2234 - 1000 = 1234, written with a thousands
        // separator.
        QCOMPARE(line->findChild<QLabel*>(QStringLiteral("tid_report_step_duration"))->text(),
            QStringLiteral("1,234ms"));
        const QList<QLabel*> values = line->findChildren<QLabel*>(QStringLiteral("tid_report_step_value"));
        // Of the three values "timeout" is null and "more" holds nothing but an empty list, so
        // pruning leaves "testableId" alone.
        QCOMPARE(values.size(), qsizetype(1));
        QCOMPARE(values.first()->text(), QStringLiteral("testableId: tid_go"));
        QCOMPARE(values.first()->font().families().first(), QStringLiteral("Courier New"));
    }
};

QTEST_MAIN(TestTestReportStepWidgetCustom)
#include "test_test_report_step_widget_custom.moc"
