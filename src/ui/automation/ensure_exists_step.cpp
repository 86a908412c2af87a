/*
 * Turns a stored step record into a check that waits for a widget to appear, and back into a
 * record or a sentence. kind() hands out fromDynamic() as the factory, and execute() leaves the
 * waiting to StepTester::waitFor(). The optional timeout runs through all of it: when unset it is
 * written as null, left out of the sentence and replaced by the tester's default for the wait.
 */
#include "ui/automation/ensure_exists_step.h"

#include "ui/automation/step_tester.h"
#include "ui/automation/step_values.h"

namespace zentavo {

EnsureExistsStep::EnsureExistsStep(QString testableId, std::optional<qint64> timeoutSeconds)
    : testableId_(std::move(testableId))
    , timeout_(timeoutSeconds)
{
}

std::unique_ptr<EnsureExistsStep> EnsureExistsStep::fromDynamic(const DocumentMap& values)
{
    return std::make_unique<EnsureExistsStep>(
        StepValues::requiredText(values, QStringLiteral("testableId")), StepValues::timeoutSeconds(values));
}

TestStepKind EnsureExistsStep::kind()
{
    // The lambda bridges two pointer types: fromDynamic() returns the concrete step, while `make`
    // has to yield a TestStep.
    return TestStepKind {
        .id = kindId,
        .title = QStringLiteral("Ensure Exists"),
        .help = QStringLiteral("Ensures the requested widget exists with the set id."),
        .requiredKeys = { QStringLiteral("testableId") },
        .make = [](const DocumentMap& values) -> std::unique_ptr<TestStep> { return fromDynamic(values); },
    };
}

DocumentMap EnsureExistsStep::toJson() const
{
    return DocumentMap {
        { QStringLiteral("testableId"), testableId_ },
        { QStringLiteral("timeout"), timeout_ ? DocumentValue(*timeout_) : DocumentValue() },
    };
}

QString EnsureExistsStep::behaviorDrivenDescription() const
{
    QString text = timeout_
        ? QStringLiteral("ensure the `{{testableId}}` widget exists and fail if it cannot be "
                         "found in `{{timeout}}` seconds.")
        : QStringLiteral("ensure the `{{testableId}}` widget exists.");
    // Filled only when the template with that placeholder was chosen. The id goes in last, so an
    // id that itself held `{{timeout}}` would stay as written.
    if (timeout_)
        text = StepValues::fill(text, QStringLiteral("timeout"), QString::number(*timeout_));
    return StepValues::fill(text, QStringLiteral("testableId"), testableId_);
}

QCoro::Task<Outcome<void>> EnsureExistsStep::execute(StepTester& tester, TestCancelToken& cancel)
{
    const QString id = testableId_;
    tester.log(kindId + QStringLiteral("('") + id + QStringLiteral("')"));
    // Seconds become milliseconds: 5 waits 5000 ms. A timeout of 0 is still a set value, so it
    // gives 0 ms and not the default.
    const qint64 waitMs = timeout_ ? *timeout_ * 1000 : StepTester::defaultTimeoutMs;
    QCoro::Task<Outcome<AutomationRegistry::Entry>> waiting = tester.waitFor(id, waitMs, cancel);
    const Outcome<AutomationRegistry::Entry> waited = co_await std::move(waiting);
    // The wait's error is passed on unchanged, whatever its code; the entry that was found is not
    // needed.
    if (!waited.ok())
        co_return waited.error();
    co_return Outcome<void>::success();
}

} // namespace zentavo
