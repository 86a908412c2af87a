#pragma once

#include "foundation/timer_handle.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class AppSharedPreferences;
class FunctionClient;
class OnlineStatusService;

// Tells the backend every 30 s that this PC's program is alive, with the selection it runs
// for. Failures only reach the console: a lost beat is made good by the next one.
class HeartbeatDesktopService {
public:
    static constexpr qint64 periodMs = 30'000;
    static constexpr qint64 requestTimeoutMs = 10'000;
    static inline const QString functionName = QStringLiteral("heartbeatDesktop");

    using ConsoleSink = std::function<void(const QString& line)>;

    HeartbeatDesktopService(
        FunctionClient& functions, OnlineStatusService& online, AppSharedPreferences& prefs);
    ~HeartbeatDesktopService();
    HeartbeatDesktopService(const HeartbeatDesktopService&) = delete;
    HeartbeatDesktopService& operator=(const HeartbeatDesktopService&) = delete;

    // The values of the following beats; sends nothing.
    void configure(std::optional<QString> deviceId, std::optional<QString> accountId,
        std::optional<QString> userId, std::optional<QString> ip, std::optional<QString> avatarId);

    // One beat at once, then one every 30 s from now; a running period is replaced.
    void start();

    // One beat; never fails to its caller.
    QCoro::Task<void> tick();

    // Where the console lines go (standard output by default).
    void setConsoleSink(ConsoleSink sink);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace zentavo
