#pragma once

#include <QString>
#include <QUrl>

#include <memory>

namespace zentavo {

class DocumentDatabase;
class FunctionDispatcher;
class TokenService;

// "groupA-email_action" {action, hash, content: {email, deviceId, timeStamp}}: the
// one-off actions of the notification mails. The hash must be the one the backend
// put into the link (HMAC of the action and the content with the backend secret)
// and the link at most linkLifetimeMs old. "snooze1"/"dnd1" silence the person's
// notifications for an hour, "snooze2"/"dnd2" for five, by moving
// notificationsToReceive.suppressNotificationsUntil of the users with that address.
// Always answers {"success": true} or {"success": false, "error": text}.
class EmailActionFunctionHandler {
public:
    static constexpr qint64 linkLifetimeMs = 3LL * 24 * 3600 * 1000;
    static inline const QString actionPath = QStringLiteral("/one-off-action");

    struct Context {
        std::shared_ptr<DocumentDatabase> store;
        const TokenService& tokens;
    };

    static void registerWith(FunctionDispatcher& dispatcher, Context context);
    // Lower-case hex of the HMAC over the four texts.
    static QString hash(const TokenService& tokens, const QString& action, const QString& email,
        const QString& deviceId, const QString& timeStamp);
    // The page address a mail carries: webBase + actionPath with "e", "did", "ts", "act", "h".
    static QString link(const TokenService& tokens, const QUrl& webBase, const QString& action,
        const QString& email, const QString& deviceId, qint64 timeStampMs);
    // How long an action silences notifications; 0 for an unknown action.
    static qint64 silenceMs(const QString& action);
};

} // namespace zentavo
