#pragma once

#include "foundation/document_map.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace zentavo {

class StepTester;
class TestCancelToken;

// One step of a run, made from a stored step's values by its kind in the step registry. A
// failure's message is the step's error; a cancelled run fails with the code "cancelled".
class TestStep {
public:
    virtual ~TestStep() = default;

    virtual QString id() const = 0;
    virtual DocumentMap toJson() const = 0;
    // What the step does, in words, with its values as written.
    virtual QString behaviorDrivenDescription() const = 0;
    [[nodiscard]] virtual QCoro::Task<Outcome<void>> execute(StepTester& tester, TestCancelToken& cancel) = 0;
};

} // namespace zentavo
