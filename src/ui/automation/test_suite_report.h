#pragma once

#include "ui/automation/test_report.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// One test's line of a list run: its name ("<unknown>" without one), suite and version, its
// passed and started steps, and the build it ran on.
struct TestSuiteResult {
    QString name {};
    std::optional<QString> suiteName {};
    qint64 version = 0;
    int passedSteps = 0;
    int numberOfSteps = 0;
    QList<TestReportStep> steps {};
    // The build number of the device information captured with the test.
    std::optional<QString> buildNumber {};

    bool operator==(const TestSuiteResult&) const = default;

    static TestSuiteResult fromReport(const TestReport& report, std::optional<QString> buildNumber);
    // Every started step passed (a test that ended before any step counts as passed).
    bool passed() const { return passedSteps == numberOfSteps; }
};

// The results of a list run, in run order.
struct TestSuiteReport {
    QList<TestSuiteResult> results {};

    bool operator==(const TestSuiteReport&) const = default;

    int passedTests() const;
    bool success() const { return passedTests() == results.size(); }
};

} // namespace zentavo
