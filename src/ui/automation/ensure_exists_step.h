#pragma once

#include "ui/automation/test_step.h"
#include "ui/automation/test_step_kind.h"

#include <memory>
#include <optional>

namespace zentavo {

// "ensure_exists" {testableId, timeout}: passes as soon as an element of that id shows; fails
// with the wait's time-out when none shows within the timeout's seconds, else 10 s.
class EnsureExistsStep : public TestStep {
public:
    static inline const QString kindId = QStringLiteral("ensure_exists");

    EnsureExistsStep(QString testableId, std::optional<qint64> timeoutSeconds);

    static std::unique_ptr<EnsureExistsStep> fromDynamic(const DocumentMap& values);
    static TestStepKind kind();

    QString id() const override { return kindId; }
    DocumentMap toJson() const override;
    QString behaviorDrivenDescription() const override;
    QCoro::Task<Outcome<void>> execute(StepTester& tester, TestCancelToken& cancel) override;

private:
    QString testableId_;
    std::optional<qint64> timeout_;
};

} // namespace zentavo
