#pragma once

#include "foundation/document_map.h"
#include "foundation/stream_controller.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace zentavo {

class AppSharedPreferences;
class LogService;
struct PushMessage;

// Local notifications for push messages that arrive while a phone build runs in the
// background. The desktop shows its notifications through the native host, so here the
// facility is never initialised and every notification is logged and skipped.
class AwesomeNotificationsService {
public:
    static const QString notInitialisedMessage;

    // The process-wide service, made on the first call; later calls ignore their arguments.
    static AwesomeNotificationsService& instance(AppSharedPreferences& preferences, LogService& log);

    // True when the notification was shown; false (logged) while the facility is not set up.
    [[nodiscard]] virtual QCoro::Task<bool> createNotification(
        QString title, QString body, QHash<QString, QString> payload, std::optional<QString> key);

    bool isInitialised() const { return initialised_; }

    // What the facility reports; nothing on the desktop listens.
    StreamController<DocumentMap>& onNotificationDisplayedMethodController() { return displayed_; }
    StreamController<DocumentMap>& onActionReceivedMethodController() { return actionReceived_; }

    AwesomeNotificationsService(AppSharedPreferences& preferences, LogService& log);
    virtual ~AwesomeNotificationsService() = default;
    AwesomeNotificationsService(const AwesomeNotificationsService&) = delete;
    AwesomeNotificationsService& operator=(const AwesomeNotificationsService&) = delete;

private:
    AppSharedPreferences& preferences_;
    LogService& log_;
    bool initialised_ = false;
    StreamController<DocumentMap> displayed_;
    StreamController<DocumentMap> actionReceived_;
};

// The key of the local notification of a push message: context, device and user joined by "_"
// when all three are in the data, the context alone when not, none without a context.
std::optional<QString> payloadToNotificationKey(const PushMessage& message);

// The push handler: brings the texts up to date with `syncLocalisation` (none skips it), then
// shows the message through the service. Gives "Success", "Something went wrong", the invalid
// title/body text, or "Error: " and the failure. A title or body in the data that is not text
// fails the task with a FormatError, as a failing sync does.
[[nodiscard]] QCoro::Task<QString> onNotification(PushMessage message, AwesomeNotificationsService& service,
    std::function<QCoro::Task<void>()> syncLocalisation = {});

} // namespace zentavo
