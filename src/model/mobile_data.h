#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QString>
#include <optional>

namespace zentavo {

// What a mobile client or the family's box device reports about itself ("mobileData" of a
// device document). A permission counts as granted only when its flag is true.
class MobileData {
public:
    struct Fields {
        qint64 checkIntervalSeconds = 60;
        std::optional<QString> ip {};
        std::optional<Timestamp> lastHeartBeatAt {};
        std::optional<QString> lastHeartBeatId {};
        std::optional<QString> manufacturer {};
        std::optional<Timestamp> nextCheckAt {};
        std::optional<DocumentMap> payload {};
        std::optional<bool> shared {};
        std::optional<QString> subscribedTopic {};
        std::optional<QString> fcmToken {};
        std::optional<qint64> timeForLogout {};
        std::optional<bool> isDeviceLocked {};
        std::optional<Timestamp> deviceLockedStateUpdated {};
        std::optional<bool> iosLocationPermission {};
        std::optional<bool> androidLocationPermission {};
        std::optional<bool> iosNotificationPermission {};
        std::optional<bool> androidBatteryOptimization {};
        std::optional<bool> androidAdminGranted {};
        std::optional<bool> androidGrantedDrawOnTop {};
        std::optional<bool> androidUsageStatsGranted {};
        std::optional<bool> androidAccessibilityGranted {};
        std::optional<bool> androidNotificationPermission {};
        std::optional<bool> androidBlockUninstall = true;
        std::optional<bool> androidBlockAccessToSettings = true;
        std::optional<qint64> batteryLevel {};
        std::optional<bool> iosFamilyControl {};
        std::optional<bool> iosIndividualScreenTimePermission {};
        std::optional<bool> iosBiometricOn {};
        std::optional<bool> orvaneInstalled {};

        bool operator==(const Fields&) const = default;
    };

    MobileData() = default;
    explicit MobileData(Fields fields);

    const Fields& fields() const { return fields_; }

    // Fails (TypeError) on a value of the wrong type; "checkIntervalSeconds" is read from
    // its text form as a whole number (60 otherwise), the two protections default to true.
    static MobileData fromJson(const DocumentMap& map);
    // All 29 keys, absent values as null.
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }

    QString toString() const { return QStringLiteral("MobileData"); }
    bool operator==(const MobileData&) const = default;

private:
    Fields fields_;
};

} // namespace zentavo
