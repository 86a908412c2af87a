/*
 * Inverts the tester's wait: running out of time is the success, and finding the widget is the
 * failure. execute() sorts the wait's result by its error code and lets a cancellation take
 * precedence over both verdicts. Since absence is shown only by waiting, a passing step uses up
 * its whole wait, so the timeout also sets what the step costs in a test run.
 */
#include "ui/automation/ensure_not_exists_step.h"

#include "ui/automation/step_tester.h"
#include "ui/automation/step_values.h"
#include "ui/automation/test_cancel_token.h"

namespace zentavo {

EnsureNotExistsStep::EnsureNotExistsStep(QString testableId, std::optional<qint64> timeoutSeconds)
    : testableId_(std::move(testableId))
    , timeout_(timeoutSeconds)
{
}

std::unique_ptr<EnsureNotExistsStep> EnsureNotExistsStep::fromDynamic(
    const std::optional<DocumentMap>& values)
{
    if (!values)
        return nullptr;
    return std::make_unique<EnsureNotExistsStep>(
        StepValues::requiredText(*values, QStringLiteral("testableId")), StepValues::timeoutSeconds(*values));
}

TestStepKind EnsureNotExistsStep::kind()
{
    // The map given to `make` is wrapped in a filled optional by the call, so the null return of
    // fromDynamic() does not arise here; an empty map still goes on to the required-text check.
    return TestStepKind {
        .id = kindId,
        .title = QStringLiteral("Ensure Not Exists"),
        .help = QStringLiteral("Ensures the requested widget not exists with the set id."),
        .requiredKeys = { QStringLiteral("testableId") },
        .make = [](const DocumentMap& values) -> std::unique_ptr<TestStep> { return fromDynamic(values); },
    };
}

const QStringList& EnsureNotExistsStep::behaviorDrivenDescriptions()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order matters: behaviorDrivenDescription() takes index 0 without a timeout and
    // index 1 with one.
    static const QStringList descriptions {
        QStringLiteral("ensure the `{{testableId}}` widget not exists."),
        QStringLiteral("ensure the `{{testableId}}` widget not exists and fail if it can be found in "
                       "`{{timeout}}` seconds."),
    };
    return descriptions;
}

DocumentMap EnsureNotExistsStep::toJson() const
{
    return DocumentMap {
        { QStringLiteral("testableId"), testableId_ },
        { QStringLiteral("timeout"), timeout_ ? DocumentValue(*timeout_) : DocumentValue() },
    };
}

QString EnsureNotExistsStep::behaviorDrivenDescription() const
{
    QString text = behaviorDrivenDescriptions().at(timeout_ ? 1 : 0);
    // Entry 0 has no timeout placeholder, so there is nothing to fill without a timeout.
    if (timeout_)
        text = StepValues::fill(text, QStringLiteral("timeout"), QString::number(*timeout_));
    return StepValues::fill(text, QStringLiteral("testableId"), testableId_);
}

QCoro::Task<Outcome<void>> EnsureNotExistsStep::execute(StepTester& tester, TestCancelToken& cancel)
{
    // The runner keeps no test variables: the id is used as written.
    const QString id = testableId_;
    tester.log(kindId + QStringLiteral("('") + id + QStringLiteral("')"));
    // A timeout of 3 gives 3000 ms; 0 counts as set and gives 0 ms, not the default.
    const qint64 waitMs = timeout_ ? *timeout_ * 1000 : StepTester::defaultTimeoutMs;
    QCoro::Task<Outcome<AutomationRegistry::Entry>> waiting = tester.waitFor(id, waitMs, cancel);
    const Outcome<AutomationRegistry::Entry> waited = co_await std::move(waiting);
    // Only the time-out code proves absence, so a wait that failed for another reason must not let
    // the step pass.
    const bool found = waited.ok() || waited.error().code() != StepTester::timeoutCode;
    // Must come before `found` is acted on: a wait that a cancellation ended with another code
    // than the time-out has `found` set, and would be reported as a widget that was found.
    if (cancel.isCancelled())
        co_return Error(StepTester::cancelledCode, StepTester::cancelledText);
    if (found)
        co_return Error(QStringLiteral("found"),
            QStringLiteral("testableId: [") + id + QStringLiteral("] -- widget has been found."));
    co_return Outcome<void>::success();
}

} // namespace zentavo
