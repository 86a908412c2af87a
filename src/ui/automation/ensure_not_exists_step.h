#pragma once

#include "ui/automation/test_step.h"
#include "ui/automation/test_step_kind.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace zentavo {

// "ensure_not_exists" {testableId, timeout}: passes when no element of that id shows during the
// whole wait (the timeout's seconds, else 10 s); fails as soon as one shows. A wait that ends
// with anything but its time-out counts as found.
class EnsureNotExistsStep : public TestStep {
public:
    static inline const QString kindId = QStringLiteral("ensure_not_exists");

    EnsureNotExistsStep(QString testableId, std::optional<qint64> timeoutSeconds);

    // No values give no step; "testableId" must be a text, "timeout" whole seconds.
    static std::unique_ptr<EnsureNotExistsStep> fromDynamic(const std::optional<DocumentMap>& values);
    // The registry's entry of the kind.
    static TestStepKind kind();
    // The two descriptions: without a timeout, and with one.
    static const QStringList& behaviorDrivenDescriptions();

    const QString& testableId() const { return testableId_; }
    const std::optional<qint64>& timeoutSeconds() const { return timeout_; }

    QString id() const override { return kindId; }
    DocumentMap toJson() const override;
    QString behaviorDrivenDescription() const override;
    QCoro::Task<Outcome<void>> execute(StepTester& tester, TestCancelToken& cancel) override;

private:
    QString testableId_;
    std::optional<qint64> timeout_;
};

} // namespace zentavo
