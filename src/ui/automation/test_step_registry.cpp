/*
 * Keeps the step kinds in two lists and turns an id with stored values into a step through find()
 * and the kind's own make function.
 */
#include "ui/automation/test_step_registry.h"

#include "foundation/format_error.h"
#include "ui/automation/ensure_exists_step.h"
#include "ui/automation/set_value_step.h"
#include "ui/automation/tap_step.h"

namespace zentavo {

TestStepRegistry TestStepRegistry::withBuiltIns()
{
    TestStepRegistry registry;
    registry.builtIn_ = { EnsureExistsStep::kind(), TapStep::kind(), SetValueStep::kind() };
    return registry;
}

// find() returns pointers into these lists, so one held across this call may dangle once the list
// grows.
void TestStepRegistry::addCustom(TestStepKind kind)
{
    custom_.append(std::move(kind));
}

const TestStepKind* TestStepRegistry::find(const QString& id) const
{
    // The first match wins, so a custom "tap" hides the built-in one, though kinds() lists both.
    for (const QList<TestStepKind>* kinds : { &custom_, &builtIn_ }) {
        for (const TestStepKind& kind : *kinds) {
            if (kind.id == id)
                return &kind;
        }
    }
    return nullptr;
}

std::unique_ptr<TestStep> TestStepRegistry::makeStep(const QString& id, const DocumentMap& values) const
{
    const TestStepKind* kind = find(id);
    if (!kind)
        throw FormatError(QStringLiteral("Unknown test step: ") + id);
    // make has to be set: an empty std::function throws std::bad_function_call here, not a
    // FormatError.
    std::unique_ptr<TestStep> step = kind->make(values);
    if (!step)
        throw FormatError(
            QStringLiteral("The values of the step do not make a ") + id + QStringLiteral(" step"));
    return step;
}

QList<TestStepKind> TestStepRegistry::kinds() const
{
    return custom_ + builtIn_;
}

} // namespace zentavo
