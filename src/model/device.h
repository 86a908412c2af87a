#pragma once

#include "foundation/document_map.h"
#include "foundation/platform_enum.h"
#include "foundation/timestamp.h"
#include "model/desktop_data.h"
#include "model/device_health.h"
#include "model/device_location_data.h"
#include "model/device_session_info.h"
#include "model/device_usage_type.h"
#include "model/location_accuracy_tier.h"
#include "model/mobile_data.h"
#include "model/os_image.h"
#include "model/session_status_enum.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace zentavo {

class Avatar;

// One machine of the family ("devices"/id). Peers keep parts of the same document, so it
// is read exactly as they store it.
class Device {
public:
    // Every field but the id and the name, at the defaults of a device built in code.
    struct Fields {
        QStringList accountIds {};
        std::optional<DesktopData> desktopData {};
        std::optional<QString> lastAppVersion {};
        std::optional<QString> lastSignedAccountId {};
        std::optional<QString> lastSignedAvatarId {};
        std::optional<QString> lastSignedUserId {};
        DocumentMap logging {};
        // Compared by identity.
        std::shared_ptr<const DeviceLocationData> locationData {};
        std::optional<MobileData> mobileData {};
        std::optional<QString> model {};
        std::optional<QString> screenSize {};
        std::optional<QString> pairingCode {};
        QString platform {};
        QString platformVersion {};
        std::optional<QString> pushEndTime = QStringLiteral("07:00:00");
        std::optional<QString> pushStartTime = QStringLiteral("23:00:00");
        // The quit PIN in its stored form (a salted verifier); "" when none is set.
        std::optional<QString> unlockPin {};
        bool uploadLog = false;
        DocumentList usersBlackList {};
        // Compared by identity.
        std::shared_ptr<const DeviceSessionInfo> lastSessionInfo {};
        bool childDevice = true;
        std::optional<Timestamp> updatedAt {};
        bool ignoreMisconfiguration = false;
        std::optional<QString> legacyId {};
        std::optional<bool> enableTimeTracking {};
        std::optional<bool> enableAppBlocking {};
        std::optional<qint64> backupBlockDelayMinutes {};
        LocationAccuracyTier locationAccuracyTier = LocationAccuracyTier::HIGH;
        std::optional<bool> enableInAppNotification {};
        std::optional<qint64> timeOffset {};
        std::optional<QString> timezone {};
        bool customTimeZone = false;
        std::optional<QString> systemTimezone {};
        std::optional<Timestamp> systemTimezoneUpdatedAt {};
        std::optional<QString> acceptedSystemTimezone {};
        DeviceUsageType deviceUsageType = DeviceUsageType::ONLY_PARENT;
    };

    // Replacements for copyWith; a replacement left out keeps the value, so a copy never
    // clears a field.
    struct Changes {
        std::optional<QStringList> accountIds {};
        std::optional<DesktopData> desktopData {};
        std::optional<DeviceUsageType> deviceUsageType {};
        std::optional<bool> enableTimeTracking {};
        std::optional<QString> lastAppVersion {};
        std::optional<QString> lastSignedAccountId {};
        std::optional<QString> name {};
        std::optional<QString> unlockPin {};
    };

    static constexpr double onlineWindowSeconds = 120;

    Device(QString id, QString name);
    Device(QString id, QString name, Fields fields);

    // Never fails. A document that cannot be read gives a placeholder: the document id, the
    // name "Error: " and the failure text, every other field at its default, flagged by
    // isPlaceholder() (one warning is logged). `now` is the end time of default logging
    // channels.
    static Device fromDocumentSnapshot(
        const QString& documentId, const DocumentMap& data, const Timestamp& now);
    // A new device for this machine from the facts the device services collect; fails
    // (TypeError) when "deviceId", "name", "platform" or "platformVersion" is not text, or
    // another given fact is not text.
    static Device fromDeviceInfo(const DocumentMap& facts, const Timestamp& now);
    // The given channels in their order, then a default entry {"duration": 60, "endTime":
    // now} for each missing debug channel.
    static DocumentMap defaultLoggingTime(const Timestamp& now, const DocumentMap& logging);
    // The names of the debug channels a device can be asked to log (LogDebugName's values).
    static const QStringList& debugChannelNames();

    // The whole document (37 keys, nulls included, no "updatedAt"): only for a new document.
    DocumentMap forRequest() const;
    // The set-up fields only: id, name, usage type, quit PIN, accounts, program version and
    // the machine's own facts. A merge of this into an existing document leaves the fields
    // peers keep (mobile data, location, last session, time zone, ...) as they are.
    DocumentMap forSetupRequest() const;
    // The keys of forSetupRequest(), in its order. The store lets a PC's set-up take over a
    // device document of another family only through a write of exactly these fields.
    static const QStringList& setupFieldNames();

    Device copyWith(Changes changes) const;

    const QString& id() const { return id_; }
    const QString& name() const { return name_; }
    const Fields& fields() const { return fields_; }
    const QStringList& accountIds() const { return fields_.accountIds; }
    const QString& platform() const { return fields_.platform; }
    const std::optional<QString>& unlockPin() const { return fields_.unlockPin; }
    bool isPlaceholder() const { return placeholder_; }
    // Whether typed digits match the stored quit PIN (constant time); false without one.
    [[nodiscard]] QCoro::Task<bool> verifyUnlockPin(QString typed) const;

    // Platform rules.
    PlatformEnum getPlatform() const;
    bool isAndroid() const { return getPlatform() == PlatformEnum::ANDROID; }
    bool isIos() const { return getPlatform() == PlatformEnum::IOS; }
    bool isMacOS() const { return getPlatform() == PlatformEnum::MACOS; }
    bool isWindows() const { return getPlatform() == PlatformEnum::WINDOWS; }
    bool isZentavoBox() const { return getPlatform() == PlatformEnum::ZTBOX; }
    bool isMobile() const { return isAndroid() || isIos(); }
    bool isDesktop() const { return isWindows() || isMacOS(); }
    // A PC that runs Linux: every PC carries the Windows platform value (the desktop role), and
    // its product name ("model") names the system it really runs.
    bool runsLinux() const;
    static inline const QString linuxTitle = QStringLiteral("Linux");
    // The desktop system for people of a family's PCs (the devices of the Windows platform
    // value): "Windows", "Linux", or both joined when the family has PCs of each; "Windows"
    // without any PC.
    static QString desktopTitle(const QList<Device>& devices);
    // Whether the family has PCs and every one of them runs Linux.
    static bool desktopsRunLinux(const QList<Device>& devices);
    bool isBiometricReleased() const;
    bool isTrackingOn() const;
    bool isBlockingOn() const;

    // Health and status; `now` is the corrected current time.
    std::optional<Timestamp> getLastActiveTime() const;
    bool isOnline(const Timestamp& now) const;
    DeviceHealth getHealthNew(const Timestamp& now) const;
    bool isNotificationPermissionGranted() const;
    std::optional<bool> orvaneInstalled() const;
    SessionStatusEnum getSessionStatusEnum(const Timestamp& now) const;
    QString getSessionStatus(const Timestamp& now) const;
    QString getAppVersion() const;
    // The operating system for people: the platform's title, a blank and the platform version;
    // for a PC's record made on another system than Windows (the platform value says Windows
    // on every PC), its product name ("model") alone, which names the system truly.
    QString getOsText() const;
    QList<Avatar> getLastSignedAvatar(const QList<Avatar>& avatars) const;
    OsImage getOsImage(
        std::optional<quint32> color = std::nullopt, std::optional<double> height = std::nullopt) const;

    // Time-zone rules: UTC offsets compared at the moment; an unknown zone never mismatches.
    bool hasTimezoneMismatch(const QDateTime& moment) const;
    bool isTimezoneMismatchAccepted() const;
    bool needsTimezoneAttention(const QDateTime& moment) const;

    QString toString() const { return QStringLiteral("Device"); }
    // 33 fields: all but legacyId, backupBlockDelayMinutes, timeOffset, timezone and
    // customTimeZone; location data and the last-session summary by identity.
    bool operator==(const Device& other) const;

private:
    QString id_;
    QString name_;
    Fields fields_;
    bool placeholder_ = false;

    friend bool streamEquals(const Device& a, const Device& b);
};

// Value streams compare devices by every field, so a change of only the time zone, the
// clock offset or the hand-set zone flag is delivered.
bool streamEquals(const Device& a, const Device& b);

} // namespace zentavo
