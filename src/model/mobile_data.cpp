/*
 * Converts a device's self-reported state between a document map and the Fields struct. Reading
 * goes key by key through small typed helpers, and writing lists the same keys again by hand. A
 * new field therefore needs an entry in Fields, in fromJson and in forRequest under the same
 * spelling, while equality picks it up by itself. Apart from the check interval and the two
 * protections, a value that is not there stays nothing instead of gaining a default.
 */
#include "model/mobile_data.h"

#include "foundation/parsing_utils.h"
#include "model/record_reading.h"

namespace zentavo {

// Takes the fields as given and applies no defaults, so a caller who sets a protection flag to
// nullopt keeps it that way.
MobileData::MobileData(Fields fields)
    : fields_(std::move(fields))
{
}

MobileData MobileData::fromJson(const DocumentMap& m)
{
    using RecordReading::optionalOf;
    // The four helpers bind the value type once, so each line below names only its key. They hold
    // the map by reference and must not outlive this call. Keys pass through fromLatin1, so they
    // have to stay within Latin-1.
    const auto flag = [&m](const char* key) { return optionalOf<bool>(m, QString::fromLatin1(key)); };
    const auto text = [&m](const char* key) { return optionalOf<QString>(m, QString::fromLatin1(key)); };
    const auto time = [&m](const char* key) { return optionalOf<Timestamp>(m, QString::fromLatin1(key)); };
    const auto whole = [&m](const char* key) { return optionalOf<qint64>(m, QString::fromLatin1(key)); };

    // The interval bypasses the typed helpers, which would fail on a value that is not an integer.
    // Its text form is parsed instead, so an unusable interval does not stop the rest of the
    // record from being read.
    const DocumentValue* interval = m.find(QStringLiteral("checkIntervalSeconds"));
    // A missing key becomes the text "null", which is no whole number and so ends in the default
    // of 60 below.
    const QString intervalText = interval ? interval->toString() : QStringLiteral("null");

    Fields f;
    // An interval whose text is "90" gives 90, and one whose text is "soon" gives 60. No range is
    // checked here, so a whole number is taken as it comes.
    f.checkIntervalSeconds = ParsingUtils::tryParseWhole(intervalText).value_or(60);
    f.ip = text("ip");
    f.lastHeartBeatAt = time("lastHeartBeatAt");
    f.lastHeartBeatId = text("lastHeartBeatId");
    f.manufacturer = text("manufacturer");
    f.nextCheckAt = time("nextCheckAt");
    // Read directly, because the helpers cover only flags, text, times and whole numbers.
    f.payload = optionalOf<DocumentMap>(m, QStringLiteral("payload"));
    f.shared = flag("shared");
    f.subscribedTopic = text("subscribedTopic");
    f.fcmToken = text("fcmToken");
    f.timeForLogout = whole("timeForLogout");
    f.isDeviceLocked = flag("isDeviceLocked");
    f.deviceLockedStateUpdated = time("deviceLockedStateUpdated");
    // The permission flags keep three states: true, false and not reported. Turning a missing one
    // into false here would lose the difference when the record is written back.
    f.iosLocationPermission = flag("iosLocationPermission");
    f.androidLocationPermission = flag("androidLocationPermission");
    f.iosNotificationPermission = flag("iosNotificationPermission");
    f.androidBatteryOptimization = flag("androidBatteryOptimization");
    f.androidAdminGranted = flag("androidAdminGranted");
    f.androidGrantedDrawOnTop = flag("androidGrantedDrawOnTop");
    f.androidUsageStatsGranted = flag("androidUsageStatsGranted");
    f.androidAccessibilityGranted = flag("androidAccessibilityGranted");
    f.androidNotificationPermission = flag("androidNotificationPermission");
    // A stored false stays false; only a flag that yields nothing becomes true, the same default
    // as in Fields.
    f.androidBlockUninstall = flag("androidBlockUninstall").value_or(true);
    f.androidBlockAccessToSettings = flag("androidBlockAccessToSettings").value_or(true);
    f.batteryLevel = whole("batteryLevel");
    f.iosFamilyControl = flag("iosFamilyControl");
    f.iosIndividualScreenTimePermission = flag("iosIndividualScreenTimePermission");
    f.iosBiometricOn = flag("iosBiometricOn");
    f.orvaneInstalled = flag("orvaneInstalled");
    return MobileData(std::move(f));
}

DocumentMap MobileData::forRequest() const
{
    const Fields& f = fields_;
    return DocumentMap {
        { QStringLiteral("checkIntervalSeconds"), f.checkIntervalSeconds },
        { QStringLiteral("ip"), toDocumentValue(f.ip) },
        { QStringLiteral("lastHeartBeatAt"), toDocumentValue(f.lastHeartBeatAt) },
        { QStringLiteral("lastHeartBeatId"), toDocumentValue(f.lastHeartBeatId) },
        { QStringLiteral("manufacturer"), toDocumentValue(f.manufacturer) },
        { QStringLiteral("nextCheckAt"), toDocumentValue(f.nextCheckAt) },
        { QStringLiteral("payload"), toDocumentValue(f.payload) },
        { QStringLiteral("shared"), toDocumentValue(f.shared) },
        { QStringLiteral("subscribedTopic"), toDocumentValue(f.subscribedTopic) },
        { QStringLiteral("fcmToken"), toDocumentValue(f.fcmToken) },
        { QStringLiteral("timeForLogout"), toDocumentValue(f.timeForLogout) },
        { QStringLiteral("isDeviceLocked"), toDocumentValue(f.isDeviceLocked) },
        { QStringLiteral("deviceLockedStateUpdated"), toDocumentValue(f.deviceLockedStateUpdated) },
        { QStringLiteral("iosLocationPermission"), toDocumentValue(f.iosLocationPermission) },
        { QStringLiteral("androidLocationPermission"), toDocumentValue(f.androidLocationPermission) },
        { QStringLiteral("iosNotificationPermission"), toDocumentValue(f.iosNotificationPermission) },
        { QStringLiteral("androidBatteryOptimization"), toDocumentValue(f.androidBatteryOptimization) },
        { QStringLiteral("androidAdminGranted"), toDocumentValue(f.androidAdminGranted) },
        { QStringLiteral("androidGrantedDrawOnTop"), toDocumentValue(f.androidGrantedDrawOnTop) },
        { QStringLiteral("androidUsageStatsGranted"), toDocumentValue(f.androidUsageStatsGranted) },
        { QStringLiteral("androidAccessibilityGranted"), toDocumentValue(f.androidAccessibilityGranted) },
        { QStringLiteral("androidNotificationPermission"), toDocumentValue(f.androidNotificationPermission) },
        { QStringLiteral("androidBlockUninstall"), toDocumentValue(f.androidBlockUninstall) },
        { QStringLiteral("androidBlockAccessToSettings"), toDocumentValue(f.androidBlockAccessToSettings) },
        { QStringLiteral("batteryLevel"), toDocumentValue(f.batteryLevel) },
        { QStringLiteral("iosFamilyControl"), toDocumentValue(f.iosFamilyControl) },
        { QStringLiteral("iosIndividualScreenTimePermission"),
            toDocumentValue(f.iosIndividualScreenTimePermission) },
        { QStringLiteral("iosBiometricOn"), toDocumentValue(f.iosBiometricOn) },
        { QStringLiteral("orvaneInstalled"), toDocumentValue(f.orvaneInstalled) },
    };
}

} // namespace zentavo
