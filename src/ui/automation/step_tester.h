#pragma once

#include "foundation/outcome.h"
#include "widgets/state/automation_registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace zentavo {

class TestCancelToken;

// What a step uses to reach the program: elements found by test id in the automation registry
// (a live, visible widget), waited for on the clock's timers; a tap as a person's click at an
// element's centre; values set through the element's setter; the step's log lines.
class StepTester {
public:
    static constexpr qint64 defaultTimeoutMs = 10'000;
    static constexpr qint64 pollMs = 100;
    static inline const QString timeoutCode = QStringLiteral("timeout");
    static inline const QString cancelledCode = QStringLiteral("cancelled");
    static inline const QString cancelledText = QStringLiteral("[CANCELLED]: step was cancelled by the test");

    using LogLine = std::function<void(const QString& line)>;

    explicit StepTester(LogLine log = {});
    virtual ~StepTester() = default;

    // The latest shown element of that id (one id may name several, of which one shows), else
    // nothing.
    static std::optional<AutomationRegistry::Entry> findShown(const QString& id);
    // The element once it shows, looked for every pollMs until the time is up: then the error
    // "timeout" with the text "Exception: testableId: [<id>] -- Timeout exceeded."; a run
    // cancelled meanwhile fails with "cancelled".
    [[nodiscard]] virtual QCoro::Task<Outcome<AutomationRegistry::Entry>> waitFor(
        QString id, qint64 timeoutMs, TestCancelToken& cancel) const;
    // A left press and release at the element's centre, delivered to whatever lies there in its
    // window, as a person's click would be.
    static void tap(const AutomationRegistry::Entry& entry);
    static QString timeoutText(const QString& id);
    void log(const QString& line) const;

private:
    LogLine log_;
};

} // namespace zentavo
