/*
 * Keeps a run as a growing list whose last element is the step in progress, and works out the pass
 * count and the verdict from that list on each call.
 */
#include "ui/automation/test_report.h"

#include <algorithm>

namespace zentavo {

void TestReport::startStep(const QString& id, const DocumentMap& values, qint64 nowMs)
{
    steps.append(TestReportStep { .id = id, .startMs = nowMs, .values = values });
}

void TestReport::endStep(const std::optional<QString>& error, qint64 nowMs)
{
    if (steps.isEmpty())
        return;
    // last() needs a non-empty list, hence the return above.
    steps.last().endMs = nowMs;
    steps.last().error = error;
}

int TestReport::passedSteps() const
{
    return static_cast<int>(std::count_if(steps.begin(), steps.end(),
        [](const TestReportStep& step) { return step.endMs.has_value() && !step.error.has_value(); }));
}

bool TestReport::success() const
{
    return !runtimeException && std::none_of(steps.begin(), steps.end(), [](const TestReportStep& step) {
        return step.error.has_value();
    });
}

} // namespace zentavo
