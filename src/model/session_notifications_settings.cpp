#include "model/session_notifications_settings.h"

#include "foundation/text_form.h"
#include "model/record_reading.h"

namespace zentavo {

namespace {
const QString kSessionStart = QStringLiteral("sessionStartNotify");
const QString kStartUsingTokens = QStringLiteral("startUsingTokensNotify");
} // namespace

SessionNotificationsSettings::SessionNotificationsSettings(
    bool sessionStartNotify, bool startUsingTokensNotify)
    : sessionStartNotify_(sessionStartNotify)
    , startUsingTokensNotify_(startUsingTokensNotify)
{
}

SessionNotificationsSettings SessionNotificationsSettings::fromJson(const DocumentMap& map)
{
    using RecordReading::optionalOf;
    return SessionNotificationsSettings(optionalOf<bool>(map, kSessionStart).value_or(true),
        optionalOf<bool>(map, kStartUsingTokens).value_or(true));
}

DocumentMap SessionNotificationsSettings::forRequest() const
{
    return DocumentMap { { kSessionStart, sessionStartNotify_ },
        { kStartUsingTokens, startUsingTokensNotify_ } };
}

SessionNotificationsSettings SessionNotificationsSettings::copyWith(Changes changes) const
{
    return SessionNotificationsSettings(changes.sessionStartNotify.value_or(sessionStartNotify_),
        changes.startUsingTokensNotify.value_or(startUsingTokensNotify_));
}

QString SessionNotificationsSettings::toString() const
{
    return QStringLiteral("SessionNotificationsSettings{sessionStartNotify: %1, startUsingTokensNotify: %2}")
        .arg(textFormOf(sessionStartNotify_), textFormOf(startUsingTokensNotify_));
}

} // namespace zentavo
