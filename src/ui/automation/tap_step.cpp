/*
 * Builds a tap step from stored values, describes it, and runs it by waiting for the element and
 * then clicking it. The required id is checked while the step is made, so execute can rely on
 * having been given one.
 */
#include "ui/automation/tap_step.h"

#include "ui/automation/step_tester.h"
#include "ui/automation/step_values.h"

namespace zentavo {

TapStep::TapStep(QString testableId)
    : testableId_(std::move(testableId))
{
}

std::unique_ptr<TapStep> TapStep::fromDynamic(const DocumentMap& values)
{
    return std::make_unique<TapStep>(StepValues::requiredText(values, QStringLiteral("testableId")));
}

TestStepKind TapStep::kind()
{
    // The required key here is the one fromDynamic demands and toJson writes, so the three have to
    // change together.
    return TestStepKind {
        .id = kindId,
        .title = QStringLiteral("Tap"),
        .help = QStringLiteral("Taps the widget with the set id."),
        .requiredKeys = { QStringLiteral("testableId") },
        .make = [](const DocumentMap& values) -> std::unique_ptr<TestStep> { return fromDynamic(values); },
    };
}

DocumentMap TapStep::toJson() const
{
    return DocumentMap { { QStringLiteral("testableId"), testableId_ } };
}

QString TapStep::behaviorDrivenDescription() const
{
    return StepValues::fill(
        QStringLiteral("tap the `{{testableId}}` widget."), QStringLiteral("testableId"), testableId_);
}

QCoro::Task<Outcome<void>> TapStep::execute(StepTester& tester, TestCancelToken& cancel)
{
    const QString id = testableId_;
    tester.log(kindId + QStringLiteral("('") + id + QStringLiteral("')"));
    QCoro::Task<Outcome<AutomationRegistry::Entry>> waiting
        = tester.waitFor(id, StepTester::defaultTimeoutMs, cancel);
    const Outcome<AutomationRegistry::Entry> waited = co_await std::move(waiting);
    // A timeout or cancellation is passed on unchanged, and no click is sent.
    if (!waited.ok())
        co_return waited.error();
    StepTester::tap(waited.value());
    // Success says that the wait found the element, not that the element reacted to the click.
    co_return Outcome<void>::success();
}

} // namespace zentavo
