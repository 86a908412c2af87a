#pragma once

#include "ui/automation/test_suite_report.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

class PinnedSectionsView;

// The result of a list run: the build it ran on, a ring of the passed tests with the page's time,
// and one line per test in run order (built while near the view, so a long run costs a screenful
// of lines). When it opens it writes the summary for continuous integration to the console, once.
class TestSuiteReportPageCustom : public QWidget {
    Q_OBJECT

public:
    using Console = std::function<void(const QString& line)>;

    TestSuiteReportPageCustom(
        TestSuiteReport report, QDateTime createdAt, Console console = {}, QWidget* parent = nullptr);

    // "Test Suite Results (<build number>)", "null" standing in when no result has one.
    static QString titleFor(const TestSuiteReport& report);
    // The summary's lines: the suite's counts, then one "OK -> " line per passed test and one
    // "FAILED -> " line per failed test, each group in run order.
    static QStringList ciLines(const TestSuiteReport& report, const std::optional<QString>& suiteName);
    // Writes "Tests passed: p. Tests failed: f", then {"text": the lines joined by line breaks}; an
    // error on the way writes "Error " and the error instead.
    static void ciLogs(
        const TestSuiteReport& report, const std::optional<QString>& suiteName, const Console& console);
    // "[~<time>]": the steps' time in whole seconds plus 2 s a step; "" for no steps.
    static QString spentTimeOnTest(const QList<TestReportStep>& steps);

    const TestSuiteReport& report() const { return report_; }
    const QDateTime& createdAt() const { return createdAt_; }
    PinnedSectionsView* list() const { return list_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* header(QWidget* parent) const;
    QWidget* line(int index, QWidget* parent);

    TestSuiteReport report_;
    QDateTime createdAt_;
    Console console_;
    bool logged_ = false;
    PinnedSectionsView* list_ = nullptr;
    // The lines whose steps are shown, kept while a line is out of view.
    QSet<int> expanded_;
};

} // namespace zentavo
