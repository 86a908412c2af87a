#pragma once

#include "ui/automation/test_step.h"
#include "ui/automation/test_step_kind.h"

#include <memory>

namespace zentavo {

// "tap" {testableId}: waits up to 10 s for the element, then clicks at its centre.
class TapStep : public TestStep {
public:
    static inline const QString kindId = QStringLiteral("tap");

    explicit TapStep(QString testableId);

    static std::unique_ptr<TapStep> fromDynamic(const DocumentMap& values);
    static TestStepKind kind();

    QString id() const override { return kindId; }
    DocumentMap toJson() const override;
    QString behaviorDrivenDescription() const override;
    QCoro::Task<Outcome<void>> execute(StepTester& tester, TestCancelToken& cancel) override;

private:
    QString testableId_;
};

} // namespace zentavo
