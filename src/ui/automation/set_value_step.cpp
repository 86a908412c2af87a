/*
 * Puts a stored value into a widget once that widget shows up. The step keeps the value as a
 * DocumentValue, so toJson() gives it back with its type, and variantOf() converts it when
 * execute() needs it for the entry's setter. The step has no timeout of its own and waits for the
 * tester's default.
 */
#include "ui/automation/set_value_step.h"

#include "foundation/format_error.h"
#include "ui/automation/step_tester.h"
#include "ui/automation/step_values.h"

#include <QVariant>

namespace zentavo {

SetValueStep::SetValueStep(QString testableId, DocumentValue value)
    : testableId_(std::move(testableId))
    , value_(std::move(value))
{
}

std::unique_ptr<SetValueStep> SetValueStep::fromDynamic(const DocumentMap& values)
{
    const QString id = StepValues::requiredText(values, QStringLiteral("testableId"));
    // A missing key and a null value differ: the first throws, the second is accepted and reaches
    // the widget as an invalid QVariant.
    const DocumentValue* value = values.find(QStringLiteral("value"));
    if (!value)
        throw FormatError(QStringLiteral("The step needs a \"value\""));
    return std::make_unique<SetValueStep>(id, *value);
}

TestStepKind SetValueStep::kind()
{
    // Both keys are required here, in line with the two checks in fromDynamic().
    return TestStepKind {
        .id = kindId,
        .title = QStringLiteral("Set Value"),
        .help = QStringLiteral("Sets the value of the widget with the set id."),
        .requiredKeys = { QStringLiteral("testableId"), QStringLiteral("value") },
        .make = [](const DocumentMap& values) -> std::unique_ptr<TestStep> { return fromDynamic(values); },
    };
}

// The stored type decides the variant's type: the integer 5 arrives as a number, the text "5" as a
// string. Kinds that are not tested for, such as a list or a map, arrive as the text of
// toString().
QVariant SetValueStep::variantOf(const DocumentValue& value)
{
    if (value.isText())
        return value.toText();
    if (value.isBool())
        return value.toBool();
    if (value.isInteger())
        return value.toInteger();
    if (value.isDouble())
        return value.toDouble();
    if (value.isNull())
        return QVariant();
    return value.toString();
}

DocumentMap SetValueStep::toJson() const
{
    return DocumentMap { { QStringLiteral("testableId"), testableId_ }, { QStringLiteral("value"), value_ } };
}

QString SetValueStep::behaviorDrivenDescription() const
{
    // The inner call runs first, so the id goes in last and a `{{value}}` inside it would stay as
    // written.
    return StepValues::fill(
        StepValues::fill(QStringLiteral("set the `{{testableId}}` widget's value to `{{value}}`."),
            QStringLiteral("value"), value_.toString()),
        QStringLiteral("testableId"), testableId_);
}

QCoro::Task<Outcome<void>> SetValueStep::execute(StepTester& tester, TestCancelToken& cancel)
{
    const QString id = testableId_;
    const QVariant value = variantOf(value_);
    // The value is not logged: a step may type a password.
    tester.log(kindId + QStringLiteral("('") + id + QStringLiteral("')"));
    QCoro::Task<Outcome<AutomationRegistry::Entry>> waiting
        = tester.waitFor(id, StepTester::defaultTimeoutMs, cancel);
    const Outcome<AutomationRegistry::Entry> waited = co_await std::move(waiting);
    // An element that never shows ends the step with the wait's own error, before any setter is
    // touched.
    if (!waited.ok())
        co_return waited.error();
    // An entry can come without a setter. Its own code, "no-value", tells a widget that is present
    // but cannot be set from one that was not found.
    if (!waited.value().setValue)
        co_return Error(QStringLiteral("no-value"),
            QStringLiteral("testableId: [") + id + QStringLiteral("] -- widget takes no value."));
    // Nothing is read back from the setter, so success means that it was called, not that the
    // widget now holds the value.
    waited.value().setValue(value);
    co_return Outcome<void>::success();
}

} // namespace zentavo
