#include "services/heartbeat_desktop_service.h"

#include "cloud/function_client.h"
#include "cloud/http_error_codes.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/document_map.h"
#include "foundation/error.h"
#include "services/online_status_service.h"

#include <QDebug>

namespace zentavo {

namespace {

const QString prefix = QStringLiteral("HeartbeatDesktopService: ");

DocumentValue textOrNull(const std::optional<QString>& text)
{
    return text ? DocumentValue(*text) : DocumentValue();
}

// The cloud project the functions belong to, from the settings map; "" when there is none.
QString projectId()
{
    const DocumentValue* firebase = AppSharedPreferences::env().find(QStringLiteral("firebase"));
    if (!firebase || !firebase->isMap())
        return {};
    const DocumentValue* id = firebase->toMap().find(QStringLiteral("projectId"));
    return id && id->isText() ? id->toText() : QString();
}

} // namespace

struct HeartbeatDesktopService::State : std::enable_shared_from_this<State> {
    State(
        FunctionClient& functionClient, OnlineStatusService& onlineStatus, AppSharedPreferences& preferences)
        : functions(functionClient)
        , online(onlineStatus)
        , prefs(preferences)
    {
    }

    FunctionClient& functions;
    OnlineStatusService& online;
    AppSharedPreferences& prefs;
    TimerHandle timer;
    std::optional<QString> deviceId;
    std::optional<QString> accountId;
    std::optional<QString> userId;
    std::optional<QString> ip;
    std::optional<QString> avatarId;
    ConsoleSink console = [](const QString& line) { qInfo().noquote() << line; };

    DocumentMap body() const
    {
        DocumentMap map;
        map.insert(QStringLiteral("deviceId"), textOrNull(deviceId));
        map.insert(QStringLiteral("accountId"), textOrNull(accountId));
        map.insert(QStringLiteral("userId"), textOrNull(userId));
        map.insert(QStringLiteral("ip"), textOrNull(ip));
        map.insert(QStringLiteral("avatarId"), textOrNull(avatarId));
        map.insert(
            QStringLiteral("deviceTimezone"), prefs.getCorrectionTimeZone().value_or(QStringLiteral("none")));
        const qint64 deviceSeconds = ClockSource::instance().nowMs() / 1000;
        map.insert(QStringLiteral("deviceTime"), deviceSeconds + prefs.getCorrectionTimeOffset());
        map.insert(QStringLiteral("appVersion"), prefs.appVersion());
        return map;
    }

    // Kept alive by the beat itself, so a beat outlives a service destroyed meanwhile.
    static QCoro::Task<void> beat(std::shared_ptr<State> self)
    {
        if (!self->online.isOnline()) {
            self->console(prefix + QStringLiteral("Skipping tick - offline"));
            co_return;
        }
        if (projectId().isEmpty()) {
            self->console(prefix + QStringLiteral("Error sending heartbeat - ")
                + Error(QStringLiteral("no-project-id"), QStringLiteral("No cloud project id configured"))
                      .toString());
            co_return;
        }
        // Signed in, the beat carries the ID token: the backend records a beat for an account
        // only from a member of it, for a device of it.
        const Outcome<HttpReply> reply = co_await self->functions.callPlain(
            functionName, self->body(), requestTimeoutMs, FunctionClient::Bearer::IfSignedIn);
        if (reply.ok())
            co_return;
        Error error = reply.error();
        if (error.code() == http_error::timeout) {
            self->console(prefix + QStringLiteral("Request timeout"));
            error = Error(http_error::timeout, QStringLiteral("Heartbeat request timeout"));
        }
        self->console(prefix + QStringLiteral("Error sending heartbeat - ") + error.toString());
    }
};

HeartbeatDesktopService::HeartbeatDesktopService(
    FunctionClient& functions, OnlineStatusService& online, AppSharedPreferences& prefs)
    : state_(std::make_shared<State>(functions, online, prefs))
{
}

HeartbeatDesktopService::~HeartbeatDesktopService() = default;

void HeartbeatDesktopService::configure(std::optional<QString> deviceId, std::optional<QString> accountId,
    std::optional<QString> userId, std::optional<QString> ip, std::optional<QString> avatarId)
{
    state_->deviceId = std::move(deviceId);
    state_->accountId = std::move(accountId);
    state_->userId = std::move(userId);
    state_->ip = std::move(ip);
    state_->avatarId = std::move(avatarId);
}

void HeartbeatDesktopService::start()
{
    state_->timer.cancel();
    static_cast<void>(State::beat(state_));
    // The timer belongs to the state, so the raw pointer cannot outlive it.
    State* state = state_.get();
    state_->timer = ClockSource::periodic(
        periodMs, nullptr, [state] { static_cast<void>(State::beat(state->shared_from_this())); });
}

QCoro::Task<void> HeartbeatDesktopService::tick()
{
    return State::beat(state_);
}

void HeartbeatDesktopService::setConsoleSink(ConsoleSink sink)
{
    state_->console = std::move(sink);
}

} // namespace zentavo
