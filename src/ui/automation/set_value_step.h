#pragma once

#include "ui/automation/test_step.h"
#include "ui/automation/test_step_kind.h"

#include <memory>

namespace zentavo {

// "set_value" {testableId, value}: waits up to 10 s for the element, then hands the value to
// the element's setter (a text field's text, a choice's value, …).
class SetValueStep : public TestStep {
public:
    static inline const QString kindId = QStringLiteral("set_value");

    SetValueStep(QString testableId, DocumentValue value);

    static std::unique_ptr<SetValueStep> fromDynamic(const DocumentMap& values);
    static TestStepKind kind();
    // The stored value as the element's setter takes it: texts, numbers and flags as they are,
    // anything else as its text.
    static QVariant variantOf(const DocumentValue& value);

    QString id() const override { return kindId; }
    DocumentMap toJson() const override;
    QString behaviorDrivenDescription() const override;
    QCoro::Task<Outcome<void>> execute(StepTester& tester, TestCancelToken& cancel) override;

private:
    QString testableId_;
    DocumentValue value_;
};

} // namespace zentavo
