#pragma once

#include "foundation/document_map.h"
#include "foundation/user_type.h"
#include "model/app_rating_data.h"
#include "model/email_notification_settings.h"
#include "model/notification_settings.h"
#include "model/session_notifications_settings.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zentavo {

// A person who signs in: a parent, or a child with a sign-in of its own ("users"/id).
//
// The PIN is never held in clear: `pin` is the stored verifier made by encode() (a salted
// slow digest), or whatever text the document holds. verifyPin() answers whether typed
// digits match it; a text that is not a verifier matches nothing.
class User {
public:
    struct Fields {
        DocumentMap accountsMap {};
        DocumentMap avatarsMap {};
        std::optional<QString> deviceToken {};
        std::optional<QString> email {};
        std::optional<QString> googleId {};
        std::optional<DocumentMap> metadata {};
        QString name {};
        std::optional<QString> pin {};
        double timezoneOffsetHours = 0;
        double notificationsIntervalSeconds = 900;
        SessionNotificationsSettings sessionNotificationsSettings {};
        NotificationSettings notificationsToReceive;
        NotificationSettings notificationsToGenerate;
        EmailNotificationSettings emailNotificationSettings {};
        qint64 stepsPerToken = 500;
        AppRatingData appRatingData {};
    };

    struct Changes {
        std::optional<DocumentMap> accountsMap {};
        std::optional<DocumentMap> avatarsMap {};
        // A producer of the new address, so that a copy can clear it.
        std::function<std::optional<QString>()> email {};
        std::optional<QString> name {};
        std::optional<NotificationSettings> notificationsToGenerate {};
        std::optional<NotificationSettings> notificationsToReceive {};
        // The stored form from encode(), never digits.
        std::optional<QString> pin {};
        std::optional<qint64> stepsPerToken {};
    };

    User(QString id, Fields fields);

    // A new person of the role with its default notification sets.
    static User getInstance(const QString& id, UserType type);

    // Fails (TypeError) on a missing "accountsMap", "avatarsMap" or "name" or a value of the
    // wrong type; the calling service logs.
    static User fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    // Every field but the id; the e-mail lower-cased, the PIN in its stored form.
    DocumentMap forRequest() const;

    // The stored form of a PIN: a salted slow digest of the untrimmed text, made on the
    // digest worker; nothing for an absent or blank PIN.
    [[nodiscard]] static QCoro::Task<std::optional<QString>> encode(std::optional<QString> pin);
    // Whether typed digits match the stored PIN, in constant time; false without a PIN.
    [[nodiscard]] QCoro::Task<bool> verifyPin(QString typed) const;
    // The same against a stored form held apart from its user (the PIN pad's accepted PINs).
    [[nodiscard]] static QCoro::Task<bool> verifyPin(QString typed, QString stored);
    // Whether typed matches any of the stored PINs; they are checked side by side.
    [[nodiscard]] static QCoro::Task<bool> verifyAnyPin(QString typed, QStringList stored);
    bool hasPin() const;

    User copyWith(Changes changes) const;

    const QString& id() const { return id_; }
    const Fields& fields() const { return fields_; }
    const QString& name() const { return fields_.name; }
    const std::optional<QString>& email() const { return fields_.email; }
    const std::optional<QString>& pin() const { return fields_.pin; }
    const DocumentMap& accountsMap() const { return fields_.accountsMap; }
    const DocumentMap& avatarsMap() const { return fields_.avatarsMap; }
    const AppRatingData& appRatingData() const { return fields_.appRatingData; }
    const NotificationSettings& notificationsToReceive() const { return fields_.notificationsToReceive; }
    const NotificationSettings& notificationsToGenerate() const { return fields_.notificationsToGenerate; }
    qint64 stepsPerToken() const { return fields_.stepsPerToken; }

    bool emailVerified() const;
    bool isDashboardCoachMarkShownMobile() const;
    bool isDashboardCoachMarkShownDesktop() const;

    // Every field but the id.
    bool operator==(const User& other) const;

    // For logs and tests: the id, the person and the settings, with whether a PIN is set
    // but never the PIN's stored form nor the device token.
    QString toString() const;

private:
    QString id_;
    Fields fields_;
};

// Value streams compare users by every field and the id, so that a switch between two
// persons with equal fields is still delivered.
bool streamEquals(const User& a, const User& b);

} // namespace zentavo
