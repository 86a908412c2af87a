#pragma once

#include "foundation/document_map.h"
#include "foundation/user_type.h"
#include "model/activity_reward.h"
#include "model/allowances.h"

#include <QString>
#include <functional>
#include <optional>

namespace zentavo {

// A child's, trusted child's or parent's profile in a family ("accounts"/a/"avatars"/id).
class Avatar {
public:
    static constexpr quint32 defaultBgColor = 0x3D008CEA;

    // Everything but the role may be left out and takes the default of a new avatar.
    struct Fields {
        UserType userType = UserType::CHILD;
        std::optional<Allowances> allowances {};
        qint64 debitMoney = 0;
        qint64 debitTokens = 0;
        QString groupId {};
        std::optional<QString> img {};
        quint32 bgColor = defaultBgColor;
        double multiplier = 1.0;
        QString name {};
        QString avatarInitial {};
        ActivityReward pointsObj {};
        double timezoneOffsetHours = 0;
        qint64 trustLevel = 10;
        QString userId {};
        double illegalMultiplier = 1.0;
        double tokenTimeRate = 5.0;
        bool autoLockOnDevice = false;
        qint64 autoLockTimeoutSeconds = 86400;
        std::optional<bool> allowCreateCustomActivities {};
    };

    struct Changes {
        std::optional<Allowances> allowances {};
        std::optional<quint32> bgColor {};
        std::optional<QString> groupId {};
        // A producer of the new picture, so that a copy can clear it.
        std::function<std::optional<QString>()> img {};
        std::optional<QString> name {};
        std::optional<QString> userId {};
        std::optional<UserType> userType {};
    };

    Avatar(QString id, Fields fields);

    // Never fails. A document that cannot be read gives a placeholder named "Error: " and
    // the failure text, a child with every default, flagged by isPlaceholder() (one warning
    // is logged): nothing may charge, enforce or select from it.
    static Avatar fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    // Every field but the id.
    DocumentMap forRequest() const;
    // forRequest() with "id" first.
    DocumentMap toJson() const;
    Avatar copyWith(Changes changes) const;

    // The stored colour with the five old solid colours replaced by their translucent ones.
    static quint32 migrateColor(quint32 argb);

    const QString& id() const { return id_; }
    UserType userType() const { return userType_; }
    const Allowances& allowances() const { return allowances_; }
    qint64 debitMoney() const { return debitMoney_; }
    qint64 debitTokens() const { return debitTokens_; }
    const QString& groupId() const { return groupId_; }
    std::optional<QString> img() const { return img_; }
    quint32 bgColor() const { return bgColor_; }
    double multiplier() const { return multiplier_; }
    const QString& name() const { return name_; }
    const QString& avatarInitial() const { return avatarInitial_; }
    const ActivityReward& pointsObj() const { return pointsObj_; }
    double timezoneOffsetHours() const { return timezoneOffsetHours_; }
    qint64 trustLevel() const { return trustLevel_; }
    const QString& userId() const { return userId_; }
    double illegalMultiplier() const { return illegalMultiplier_; }
    double tokenTimeRate() const { return tokenTimeRate_; }
    bool autoLockOnDevice() const { return autoLockOnDevice_; }
    qint64 autoLockTimeoutSeconds() const { return autoLockTimeoutSeconds_; }
    bool allowCreateCustomActivities() const { return allowCreateCustomActivities_; }
    bool isPlaceholder() const { return placeholder_; }

    bool isAdmin() const { return userType_ == UserType::ACCOUNT_MANAGER; }
    bool isTrusted() const { return userType_ == UserType::TRUSTED_CHILD; }
    QString smartId() const { return getSmartId(id_); }
    static QString getSmartId(const QString& id);
    static QString extractIdFromSmartId(const QString& smartId);
    QString getInitials() const;
    // An uploaded picture (a web address) rather than a built-in one.
    bool isCustomCloudImage() const;
    // Whether a picture value is a download address: trimmed and in lower case, it begins
    // with "http".
    static bool isCustomCloudImage(const std::optional<QString>& img);

    QString toString() const;
    // Every field but the id.
    bool operator==(const Avatar& other) const;

private:
    QString id_;
    UserType userType_;
    Allowances allowances_;
    qint64 debitMoney_;
    qint64 debitTokens_;
    QString groupId_;
    std::optional<QString> img_;
    quint32 bgColor_;
    double multiplier_;
    QString name_;
    QString avatarInitial_;
    ActivityReward pointsObj_;
    double timezoneOffsetHours_;
    qint64 trustLevel_;
    QString userId_;
    double illegalMultiplier_;
    double tokenTimeRate_;
    bool autoLockOnDevice_;
    qint64 autoLockTimeoutSeconds_;
    bool allowCreateCustomActivities_;
    bool placeholder_ = false;
};

size_t qHash(const Avatar& avatar, size_t seed = 0);

// Value streams compare avatars by every field and the id, so that switching between two
// equal children is still delivered.
bool streamEquals(const Avatar& a, const Avatar& b);

} // namespace zentavo
