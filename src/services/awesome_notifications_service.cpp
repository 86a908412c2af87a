/*
 * Turns a push message into a local notification request and reports the result as text. The
 * handler first awaits the optional localisation sync, then picks a title and body, builds the key
 * and a text-only payload, and hands them to the service. The service here logs an error and
 * answers false, which the handler turns into its "Something went wrong" reply. Failures before
 * the try block fail the task, while standard exceptions inside it become an "Error: " text.
 */
#include "services/awesome_notifications_service.h"

#include "foundation/format_error.h"
#include "foundation/log_service.h"
#include "services/push_message.h"

#include <exception>
#include <memory>

namespace zentavo {

namespace {

// A text of the data; none when absent or null.
std::optional<QString> dataText(const DocumentMap& data, const QString& key)
{
    const DocumentValue* value = data.find(key);
    if (!value || value->isNull())
        return std::nullopt;
    if (!value->isText())
        throw FormatError(QStringLiteral("The push data's \"%1\" is not text").arg(key));
    return value->toText();
}

// Unlike dataText, this accepts values of other kinds: text passes through unchanged and the rest
// takes its toString form, so a non-text value does not stop the key or payload from being built.
QString awesomeNotificationsServiceTextOf(const DocumentValue& value)
{
    return value.isText() ? value.toText() : value.toString();
}

bool isBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

} // namespace

const QString AwesomeNotificationsService::notInitialisedMessage
    = QStringLiteral("Notification facility is not initialised, the notification is skipped");

AwesomeNotificationsService& AwesomeNotificationsService::instance(
    AppSharedPreferences& preferences, LogService& log)
{
    // The static is initialised once, even with concurrent first calls. The service keeps
    // references to the first call's preferences and log, so both must outlive its last use.
    static const std::unique_ptr<AwesomeNotificationsService> service
        = std::make_unique<AwesomeNotificationsService>(preferences, log);
    return *service;
}

AwesomeNotificationsService::AwesomeNotificationsService(AppSharedPreferences& preferences, LogService& log)
    : preferences_(preferences)
    , log_(log)
{
}

QCoro::Task<bool> AwesomeNotificationsService::createNotification(
    QString title, QString body, QHash<QString, QString> payload, std::optional<QString> key)
{
    Q_UNUSED(title)
    Q_UNUSED(body)
    Q_UNUSED(payload)
    Q_UNUSED(key)
    Q_UNUSED(preferences_)
    // Only phone builds set the facility up; the desktop never gets here with it initialised.
    log_.error(notInitialisedMessage,
        DocumentMap { { QStringLiteral("Function"), QStringLiteral("createNotification") } });
    co_return false;
}

std::optional<QString> payloadToNotificationKey(const PushMessage& message)
{
    const DocumentValue* context = message.data.find(QStringLiteral("notificationContext"));
    if (!context)
        return std::nullopt;
    // Presence alone is tested, so a null device or user still counts as given. Context "sos",
    // device "d1" and user "u1" give "sos_d1_u1"; without the user the key is just "sos".
    const DocumentValue* device = message.data.find(QStringLiteral("childDeviceId"));
    const DocumentValue* user = message.data.find(QStringLiteral("childUserId"));
    if (device && user)
        return awesomeNotificationsServiceTextOf(*context) + QLatin1Char('_')
            + awesomeNotificationsServiceTextOf(*device) + QLatin1Char('_')
            + awesomeNotificationsServiceTextOf(*user);
    return awesomeNotificationsServiceTextOf(*context);
}

QCoro::Task<QString> onNotification(PushMessage message, AwesomeNotificationsService& service,
    std::function<QCoro::Task<void>()> syncLocalisation)
{
    // An empty std::function throws when called, hence the test. The service is held by reference
    // across the awaits and must outlive the task.
    if (syncLocalisation)
        co_await syncLocalisation();
    const auto& part = message.notification;
    // The data is consulted only when the notification part has no title at all; an empty title
    // there does not fall back and is refused below. The body is chosen separately, so the two may
    // come from different sources.
    std::optional<QString> title = part ? part->title : std::nullopt;
    if (!title)
        title = dataText(message.data, QStringLiteral("title"));
    std::optional<QString> body = part ? part->body : std::nullopt;
    if (!body)
        body = dataText(message.data, QStringLiteral("body"));
    if (isBlank(title) || isBlank(body)) {
        // With title "Hi" and no body this gives "Title or body is/are invalid Hi/null".
        co_return QStringLiteral("Title or body is/are invalid ") + title.value_or(QStringLiteral("null"))
            + QLatin1Char('/') + body.value_or(QStringLiteral("null"));
    }
    try {
        const std::optional<QString> key = payloadToNotificationKey(message);
        QHash<QString, QString> payload;
        for (const auto& [name, value] : message.data)
            payload.insert(name, awesomeNotificationsServiceTextOf(value));
        const bool shown = co_await service.createNotification(*title, *body, payload, key);
        co_return shown ? QStringLiteral("Success") : QStringLiteral("Something went wrong");
    } catch (const std::exception& e) {
        co_return QStringLiteral("Error: ") + QString::fromUtf8(e.what());
    }
}

} // namespace zentavo
