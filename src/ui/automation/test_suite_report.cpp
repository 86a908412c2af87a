/*
 * Condenses a test's report into one result and counts the results that passed.
 */
#include "ui/automation/test_suite_report.h"

#include <algorithm>

namespace zentavo {

TestSuiteResult TestSuiteResult::fromReport(const TestReport& report, std::optional<QString> buildNumber)
{
    // Both counts come from the same report as the steps: 4 steps with 3 passed give 3 and 4, so
    // passed() is false.
    return TestSuiteResult {
        .name = report.name.value_or(QStringLiteral("<unknown>")),
        .suiteName = report.suiteName,
        .version = report.version,
        .passedSteps = report.passedSteps(),
        .numberOfSteps = static_cast<int>(report.steps.size()),
        .steps = report.steps,
        .buildNumber = std::move(buildNumber),
    };
}

// An empty run gives 0, which equals its size, so success() holds for it.
int TestSuiteReport::passedTests() const
{
    return static_cast<int>(std::count_if(
        results.begin(), results.end(), [](const TestSuiteResult& result) { return result.passed(); }));
}

} // namespace zentavo
