/*
 * Shows a finished list run as a header and a lazily built line per test, and writes a text
 * summary of it through the console callback. The page owns a copy of the report, and the list's
 * item callback reads it whenever a line is needed. Which lines are open is kept in the page, not
 * in the line widgets, because those come and go. The static functions build title and summary
 * from a report alone, so they work without a page; the first show event queues the logging.
 */
#include "ui/automation/test_suite_report_page_custom.h"

#include "foundation/exception.h"
#include "foundation/int_extensions.h"
#include "foundation/json_codec.h"
#include "ui/automation/test_report_look.h"
#include "ui/automation/test_report_page_frame.h"
#include "ui/automation/test_suite_result_widget_custom.h"
#include "widgets/layout/pinned_sections_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace zentavo {

TestSuiteReportPageCustom::TestSuiteReportPageCustom(
    TestSuiteReport report, QDateTime createdAt, Console console, QWidget* parent)
    : QWidget(parent)
    , report_(std::move(report))
    , createdAt_(std::move(createdAt))
    , console_(std::move(console))
{
    setObjectName(QStringLiteral("TestSuiteReportPageCustom"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new PinnedSectionsView;
    list_->setObjectName(QStringLiteral("tid_report_list"));
    // The header, then the tests' lines; no section has a header of its own.
    PinnedSectionsView::Sections sections;
    // Section 0 holds the one header and section 1 a line per result, so an item number in section
    // 1 is also the index into report_.results.
    sections.itemCounts = { 1, static_cast<int>(report_.results.size()) };
    sections.item = [this](int section, int item, QWidget* parent) {
        return section == 0 ? header(parent) : line(item, parent);
    };
    list_->setSections(std::move(sections), 1, false, QMargins(16, 16, 16, 4));
    layout->addWidget(new TestReportPageFrame(titleFor(report_), list_, this));
}

QWidget* TestSuiteReportPageCustom::header(QWidget* parent) const
{
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("tid_suite_header"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(12);
    const int passed = report_.passedTests();
    const int total = static_cast<int>(report_.results.size());
    column->addWidget(
        TestReportLook::resultCircle(report_.success(), passed, total, header), 0, Qt::AlignHCenter);
    QFrame* card = TestReportLook::card(QStringLiteral("suite_time_card"), header);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 8, 16, 8);
    // The format is fixed to English whatever the system's language: 3 July at 14:05 reads "7/3 @
    // 2:05PM".
    auto* time = new PlainLabel(
        QLocale(QLocale::English).toString(createdAt_, QStringLiteral("M/d '@' h:mmAP")), card);
    time->setObjectName(QStringLiteral("tid_suite_time"));
    time->setAlignment(Qt::AlignCenter);
    time->setFont(TestReportLook::monospace(14));
    cardColumn->addWidget(time);
    column->addWidget(card, 0, Qt::AlignHCenter);
    return header;
}

// Called again when a line is rebuilt, so the widget starts from expanded_ and reports its changes
// back under the same index. That works because report_.results is not changed after construction.
QWidget* TestSuiteReportPageCustom::line(int index, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 12);
    auto* result
        = new TestSuiteResultWidgetCustom(report_.results.at(index), expanded_.contains(index), holder);
    // A line that starts open emits expandedChanged inside its constructor, before this connection
    // exists; nothing is lost, as its index is already in the set.
    connect(result, &TestSuiteResultWidgetCustom::expandedChanged, this, [this, index](bool expanded) {
        if (expanded)
            expanded_.insert(index);
        else
            expanded_.remove(index);
    });
    column->addWidget(result);
    return holder;
}

QString TestSuiteReportPageCustom::titleFor(const TestSuiteReport& report)
{
    std::optional<QString> build;
    // The first result with a build number decides the title, even when later results carry
    // another.
    for (const TestSuiteResult& result : report.results) {
        if (result.buildNumber) {
            build = result.buildNumber;
            break;
        }
    }
    return QStringLiteral("Test Suite Results (") + build.value_or(QStringLiteral("null")) + QLatin1Char(')');
}

QString TestSuiteReportPageCustom::spentTimeOnTest(const QList<TestReportStep>& steps)
{
    if (steps.isEmpty())
        return QString();
    qint64 ms = 0;
    // A step without an end adds no milliseconds, but it still counts for its 2 seconds below.
    for (const TestReportStep& step : steps)
        ms += step.endMs ? *step.endMs - step.startMs : 0;
    // The milliseconds are summed before the division, so fractions of several steps add up: steps
    // of 1500 and 1600 ms make 3100 ms, thus 3 s, plus 2 times 2 s gives 7 s.
    const qint64 seconds = ms / 1000 + 2 * static_cast<qint64>(steps.size());
    return QStringLiteral("[~") + IntExtensions::formatSecondsToHrsMin(seconds) + QLatin1Char(']');
}

QStringList TestSuiteReportPageCustom::ciLines(
    const TestSuiteReport& report, const std::optional<QString>& suiteName)
{
    // The groups hold pointers into report.results, which stay valid because the report is not
    // changed while the lines are built.
    QList<const TestSuiteResult*> passed;
    QList<const TestSuiteResult*> failed;
    for (const TestSuiteResult& result : report.results)
        (result.passed() ? passed : failed).append(&result);
    QStringList lines { QStringLiteral("Web suite: ") + suiteName.value_or(QStringLiteral("null"))
        + QStringLiteral(" .Tests passed: ") + QString::number(passed.size())
        + QStringLiteral(". Tests failed: ") + QString::number(failed.size()) };
    for (const TestSuiteResult* result : passed)
        lines.append(
            QStringLiteral("OK -> ") + result->name + QLatin1Char(' ') + spentTimeOnTest(result->steps));
    for (const TestSuiteResult* result : failed)
        lines.append(
            QStringLiteral("FAILED -> ") + result->name + QLatin1Char(' ') + spentTimeOnTest(result->steps));
    return lines;
}

void TestSuiteReportPageCustom::ciLogs(
    const TestSuiteReport& report, const std::optional<QString>& suiteName, const Console& console)
{
    if (!console)
        return;
    try {
        // Lines, counts and JSON are all ready before the first write, so an error while building
        // them leaves the error line alone in the console and no half summary.
        const QStringList lines = ciLines(report, suiteName);
        const int passed = report.passedTests();
        const int failed = static_cast<int>(report.results.size()) - passed;
        const QByteArray json = JsonCodec::serialize(
            DocumentValue(DocumentMap { { QStringLiteral("text"), lines.join(QLatin1Char('\n')) } }));
        console(QStringLiteral("Tests passed: ") + QString::number(passed)
            + QStringLiteral(". Tests failed: ") + QString::number(failed));
        console(QString::fromUtf8(json));
    } catch (const std::exception& e) {
        // The cast gives null for exceptions from outside the program's own hierarchy, and their
        // what() text is used instead.
        const auto* own = dynamic_cast<const Exception*>(&e);
        console(QStringLiteral("Error ") + (own ? own->message() : QString::fromUtf8(e.what())));
    }
}

void TestSuiteReportPageCustom::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the page is shown again, so the flag keeps the summary to a
    // single writing. It is set before the call is queued, so a second show cannot queue another.
    if (logged_)
        return;
    logged_ = true;
    // After the page has opened, as a turn of the event loop later.
    QPointer<TestSuiteReportPageCustom> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            // The first result's suite stands for the whole run. An empty report has none, and
            // ciLines() then writes "null".
            const std::optional<QString> suite
                = self->report_.results.isEmpty() ? std::nullopt : self->report_.results.first().suiteName;
            ciLogs(self->report_, suite, self->console_);
        },
        Qt::QueuedConnection);
}

} // namespace zentavo

#include "moc_test_suite_report_page_custom.cpp"
