#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zentavo {

class AppSharedPreferences;
class FunctionClient;
class GlobalDataHolder;

// The reset before a UI test: the console's line, every local preference cleared but the
// automation flag, the person signed out without asking, and the backend's "resetAutomation"
// called with the suite's name (a plain JSON body, no bearer; its reply not read). It never
// fails: each step's error goes to the console as "Some error in reset: " and the next step
// runs. The caller rebuilds the application afterwards.
class AutomationReset {
public:
    static inline const QString functionName = QStringLiteral("resetAutomation");
    static constexpr qint64 callTimeoutMs = 30'000;

    struct Dependencies {
        AppSharedPreferences& preferences;
        GlobalDataHolder& holder;
        FunctionClient& functions;
        std::function<void(const QString& line)> console {};
    };

    explicit AutomationReset(Dependencies dependencies);

    QCoro::Task<void> run(std::optional<QString> suiteName);

private:
    void print(const QString& line) const;

    Dependencies d_;
};

} // namespace zentavo
