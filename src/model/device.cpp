/*
 * Builds a device record from a stored document or from this machine's facts, writes it back as a
 * full or a set-up map, and answers questions about its platform, health, session and time zone.
 * Each answer is computed on demand from the stored fields, so nothing has to be refreshed after a
 * copy. Most rules start from getPlatform(), and the health rules also build on tracking, blocking
 * and the last active time. Callers pass in the current time or moment, which keeps the results
 * repeatable. A document that fails to read still gives a device, marked as a placeholder.
 */
#include "model/device.h"

#include "foundation/document_cast.h"
#include "foundation/language_state.h"
#include "foundation/loc_key.h"
#include "foundation/log_debug_name.h"
#include "foundation/platform_enum.h"
#include "foundation/relative_time.h"
#include "foundation/slow_digest.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp_extensions.h"
#include "model/avatar.h"
#include "model/record_reading.h"

#include <QTimeZone>

namespace zentavo {

namespace {
// From this program version on, getHealthNew() demands the biometric permission on iOS.
const QString kBiometricRelease = QStringLiteral("1.39.1+386");
// Compared with the platform version, not the program version: Android asks for a notification
// permission at run time from 13 on.
const QString kAndroidNotificationRelease = QStringLiteral("13");
// Size and colour that getOsImage() falls back to for the hub icon alone.
constexpr double kIconSize = 18;
constexpr quint32 kIconColor = 0xFF008CEA;

// Treats a flag that was never reported like a refused one, so a permission missing from the
// document counts as not granted.
bool granted(const std::optional<bool>& flag)
{
    return flag.value_or(false);
}

std::optional<QTimeZone> zoneNamed(const QString& name)
{
    // Qt gives an invalid zone for an id it does not know. Turning that into an empty result lets
    // hasTimezoneMismatch() skip the comparison instead of using a meaningless offset.
    QTimeZone zone(name.toUtf8());
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}
} // namespace

// Delegates with default fields, so such a device is a child device with push times 23:00:00 and
// 07:00:00. The placeholder is built this way.
Device::Device(QString id, QString name)
    : Device(std::move(id), std::move(name), Fields())
{
}

Device::Device(QString id, QString name, Fields fields)
    : id_(std::move(id))
    , name_(std::move(name))
    , fields_(std::move(fields))
{
}

const QStringList& Device::debugChannelNames()
{
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid. C++ makes this first initialisation thread-safe.
    static const QStringList names = [] {
        QStringList channels;
        for (const LogDebugName channel : enumValues<LogDebugName>())
            channels.append(valueName(channel));
        return channels;
    }();
    return names;
}

DocumentMap Device::defaultLoggingTime(const Timestamp& now, const DocumentMap& logging)
{
    // Starts from the caller's channels and fills gaps only. A channel that is already there keeps
    // its entry, even if its end time has passed; with an empty map every debug channel gets an
    // entry that ends at now.
    DocumentMap result = logging;
    for (const QString& name : debugChannelNames()) {
        if (!result.contains(name))
            result.insert(
                name, DocumentMap { { QStringLiteral("duration"), 60 }, { QStringLiteral("endTime"), now } });
    }
    return result;
}

Device Device::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data, const Timestamp& now)
{
    using RecordReading::optionalOf;
    using RecordReading::required;
    // One try block covers the whole read, so a single bad field discards everything gathered in
    // f. The reads run in order, and the first one to throw decides the failure text shown in the
    // placeholder's name.
    try {
        Fields f;
        const auto mobile = optionalOf<DocumentMap>(data, QStringLiteral("mobileData"));
        if (mobile)
            f.mobileData = MobileData::fromJson(*mobile);
        const auto desktop = optionalOf<DocumentMap>(data, QStringLiteral("desktopData"));
        if (desktop)
            f.desktopData = DesktopData::fromJson(*desktop);
        // Read here but resolved at the end, because the fallback needs the three enable flags and
        // both the mobile and the desktop data.
        const auto usage = optionalOf<QString>(data, QStringLiteral("deviceUsageType"));
        // A required field: a document without account ids ends up as a placeholder, unlike one
        // that lacks an optional field.
        f.accountIds = required<QStringList>(data, QStringLiteral("accountIds"));
        f.lastAppVersion = optionalOf<QString>(data, QStringLiteral("lastAppVersion")).value_or(QString());
        f.lastSignedAccountId = optionalOf<QString>(data, QStringLiteral("lastSignedAccountId"));
        f.lastSignedAvatarId = optionalOf<QString>(data, QStringLiteral("lastSignedAvatarId"));
        f.lastSignedUserId = optionalOf<QString>(data, QStringLiteral("lastSignedUserId"));
        // The stored channels pass through defaultLoggingTime(), so a device that was read has an
        // entry for each debug channel even when the document had no "logging".
        f.logging = defaultLoggingTime(
            now, optionalOf<DocumentMap>(data, QStringLiteral("logging")).value_or(DocumentMap()));
        const auto location = optionalOf<DocumentMap>(data, QStringLiteral("locationData"));
        if (location)
            f.locationData
                = std::make_shared<const DeviceLocationData>(DeviceLocationData::fromJson(*location));
        const QString name = required<QString>(data, QStringLiteral("name"));
        f.model = optionalOf<QString>(data, QStringLiteral("model"));
        f.screenSize = optionalOf<QString>(data, QStringLiteral("screenSize"));
        f.pairingCode = optionalOf<QString>(data, QStringLiteral("pairingCode"));
        // Read through the raw value instead of a typed reader, so a missing platform does not
        // fail the document. It becomes the text "null", which getPlatform() maps to WEB; " Win32
        // " becomes "win32".
        const DocumentValue* platform = data.find(QStringLiteral("platform"));
        f.platform = (platform ? platform->toString() : QStringLiteral("null")).trimmed().toLower();
        f.platformVersion = optionalOf<QString>(data, QStringLiteral("platformVersion")).value_or(QString());
        // A missing PIN becomes an empty string inside a filled optional, so testing for a value
        // is not enough after a read. verifyUnlockPin() tests for empty text too.
        f.unlockPin = optionalOf<QString>(data, QStringLiteral("unlockPin")).value_or(QString());
        f.usersBlackList
            = optionalOf<DocumentList>(data, QStringLiteral("usersBlackList")).value_or(DocumentList());
        // Assigned even when absent, which replaces the built-in 23:00:00 and 07:00:00 with empty
        // values. Those defaults therefore hold for devices built in code, not for documents that
        // lack the times.
        f.pushStartTime = optionalOf<QString>(data, QStringLiteral("pushStartTime"));
        f.pushEndTime = optionalOf<QString>(data, QStringLiteral("pushEndTime"));
        f.uploadLog = optionalOf<bool>(data, QStringLiteral("uploadLog")).value_or(false);
        const auto session = optionalOf<DocumentMap>(data, QStringLiteral("lastSessionInfo"));
        if (session)
            f.lastSessionInfo
                = std::make_shared<const DeviceSessionInfo>(DeviceSessionInfo::fromJson(*session));
        // The default matters beyond this field: isTrackingOn() and isBlockingOn() fall back to it
        // when their own flag is missing.
        f.childDevice = optionalOf<bool>(data, QStringLiteral("childDevice")).value_or(true);
        f.updatedAt = optionalOf<Timestamp>(data, QStringLiteral("updatedAt"));
        f.systemTimezoneUpdatedAt = optionalOf<Timestamp>(data, QStringLiteral("systemTimezoneUpdatedAt"));
        f.ignoreMisconfiguration
            = optionalOf<bool>(data, QStringLiteral("ignoreMisconfiguration")).value_or(false);
        f.customTimeZone = optionalOf<bool>(data, QStringLiteral("customTimeZone")).value_or(false);
        f.legacyId = optionalOf<QString>(data, QStringLiteral("legacyId"));
        f.timezone = optionalOf<QString>(data, QStringLiteral("timezone"));
        f.systemTimezone = optionalOf<QString>(data, QStringLiteral("systemTimezone"));
        f.acceptedSystemTimezone = optionalOf<QString>(data, QStringLiteral("acceptedSystemTimezone"));
        f.enableTimeTracking = optionalOf<bool>(data, QStringLiteral("enableTimeTracking"));
        f.enableAppBlocking = optionalOf<bool>(data, QStringLiteral("enableAppBlocking"));
        f.enableInAppNotification = optionalOf<bool>(data, QStringLiteral("enableInAppNotification"));
        f.backupBlockDelayMinutes = optionalOf<qint64>(data, QStringLiteral("backupBlockDelayMinutes"));
        f.timeOffset = optionalOf<qint64>(data, QStringLiteral("timeOffset"));
        // Two fallbacks lead to HIGH: one for a missing tier, the other for a text that names no
        // known tier.
        const auto tier = optionalOf<QString>(data, QStringLiteral("locationAccuracyTier"));
        f.locationAccuracyTier = toLocationAccuracyTier(tier.value_or(QStringLiteral("HIGH")))
                                     .value_or(LocationAccuracyTier::HIGH);

        // A recognised stored type wins. Otherwise the type is derived from the raw flags, without
        // the childDevice fallback of isTrackingOn(). Three true flags give MIXED if the mobile or
        // desktop data says shared, else ONLY_CHILD. If just enableAppBlocking is missing, the
        // result is ONLY_PARENT.
        if (const auto named = usage ? toDeviceUsageType(*usage) : std::nullopt) {
            f.deviceUsageType = *named;
        } else if (granted(f.enableTimeTracking) && granted(f.enableAppBlocking)
            && granted(f.enableInAppNotification)) {
            const bool shared = (f.mobileData && granted(f.mobileData->fields().shared))
                || (f.desktopData && f.desktopData->shared());
            f.deviceUsageType = shared ? DeviceUsageType::MIXED : DeviceUsageType::ONLY_CHILD;
        } else {
            f.deviceUsageType = DeviceUsageType::ONLY_PARENT;
        }
        return Device(documentId, name, std::move(f));
    } catch (const std::exception& error) {
        RecordReading::warnPlaceholder(QStringLiteral("Device"), documentId, error);
        // Starts from fresh default fields rather than the half-filled f, so no partly read data
        // leaks into the placeholder.
        Device device(documentId, RecordReading::placeholderName(RecordReading::failureText(error)));
        // Set nowhere else. copyWith() carries the mark along because it copies the whole object.
        device.placeholder_ = true;
        return device;
    }
}

Device Device::fromDeviceInfo(const DocumentMap& facts, const Timestamp& now)
{
    using RecordReading::optionalOf;
    using RecordReading::required;
    // There is no try block here, so a failed read reaches the caller instead of giving a
    // placeholder. Fields not set below keep their code defaults, push times included.
    Fields f;
    // Kept in its given spelling, without trimming or lower-casing, so compare platforms through
    // getPlatform() and not by this text.
    f.platform = required<QString>(facts, QStringLiteral("platform"));
    f.platformVersion = required<QString>(facts, QStringLiteral("platformVersion"));
    f.model = optionalOf<QString>(facts, QStringLiteral("model"));
    f.screenSize = optionalOf<QString>(facts, QStringLiteral("screenSize"));
    f.pairingCode = optionalOf<QString>(facts, QStringLiteral("pairingCode"));
    f.legacyId = optionalOf<QString>(facts, QStringLiteral("legacyId"));
    f.logging = defaultLoggingTime(now, DocumentMap());
    // Overrides the default of true. With both enable flags still empty, tracking and blocking are
    // therefore off for a new device.
    f.childDevice = false;
    return Device(required<QString>(facts, QStringLiteral("deviceId")),
        required<QString>(facts, QStringLiteral("name")), std::move(f));
}

DocumentMap Device::forRequest() const
{
    const Fields& f = fields_;
    // Empty optionals keep their keys, so the set of keys is the same for every device. The two
    // shared pointers are tested first because an empty one must not be dereferenced.
    return DocumentMap {
        { QStringLiteral("id"), id_ },
        { QStringLiteral("accountIds"), toDocumentValue(f.accountIds) },
        { QStringLiteral("desktopData"), toDocumentValue(f.desktopData) },
        { QStringLiteral("lastAppVersion"), toDocumentValue(f.lastAppVersion) },
        { QStringLiteral("lastSignedAccountId"), toDocumentValue(f.lastSignedAccountId) },
        { QStringLiteral("lastSignedAvatarId"), toDocumentValue(f.lastSignedAvatarId) },
        { QStringLiteral("lastSignedUserId"), toDocumentValue(f.lastSignedUserId) },
        { QStringLiteral("logging"), f.logging },
        { QStringLiteral("locationData"),
            f.locationData ? DocumentValue(f.locationData->forRequest()) : DocumentValue() },
        { QStringLiteral("mobileData"), toDocumentValue(f.mobileData) },
        { QStringLiteral("name"), name_ },
        { QStringLiteral("model"), toDocumentValue(f.model) },
        { QStringLiteral("screenSize"), toDocumentValue(f.screenSize) },
        { QStringLiteral("pairingCode"), toDocumentValue(f.pairingCode) },
        { QStringLiteral("platform"), f.platform },
        { QStringLiteral("platformVersion"), f.platformVersion },
        { QStringLiteral("pushEndTime"), toDocumentValue(f.pushEndTime) },
        { QStringLiteral("pushStartTime"), toDocumentValue(f.pushStartTime) },
        { QStringLiteral("unlockPin"), toDocumentValue(f.unlockPin) },
        { QStringLiteral("uploadLog"), f.uploadLog },
        { QStringLiteral("usersBlackList"), f.usersBlackList },
        { QStringLiteral("lastSessionInfo"),
            f.lastSessionInfo ? DocumentValue(f.lastSessionInfo->forRequest()) : DocumentValue() },
        { QStringLiteral("childDevice"), f.childDevice },
        { QStringLiteral("ignoreMisconfiguration"), f.ignoreMisconfiguration },
        { QStringLiteral("legacyId"), toDocumentValue(f.legacyId) },
        { QStringLiteral("enableTimeTracking"), toDocumentValue(f.enableTimeTracking) },
        { QStringLiteral("enableAppBlocking"), toDocumentValue(f.enableAppBlocking) },
        { QStringLiteral("backupBlockDelayMinutes"), toDocumentValue(f.backupBlockDelayMinutes) },
        { QStringLiteral("locationAccuracyTier"), valueName(f.locationAccuracyTier) },
        { QStringLiteral("enableInAppNotification"), toDocumentValue(f.enableInAppNotification) },
        { QStringLiteral("timeOffset"), toDocumentValue(f.timeOffset) },
        { QStringLiteral("timezone"), toDocumentValue(f.timezone) },
        { QStringLiteral("customTimeZone"), f.customTimeZone },
        { QStringLiteral("systemTimezone"), toDocumentValue(f.systemTimezone) },
        { QStringLiteral("systemTimezoneUpdatedAt"), toDocumentValue(f.systemTimezoneUpdatedAt) },
        { QStringLiteral("acceptedSystemTimezone"), toDocumentValue(f.acceptedSystemTimezone) },
        { QStringLiteral("deviceUsageType"), valueName(f.deviceUsageType) },
    };
}

const QStringList& Device::setupFieldNames()
{
    // forSetupRequest() writes exactly this list, so adding a name widens the set-up write. Each
    // name must also be a key of forRequest(), where the values are looked up.
    static const QStringList names { QStringLiteral("id"), QStringLiteral("accountIds"),
        QStringLiteral("lastAppVersion"), QStringLiteral("name"), QStringLiteral("model"),
        QStringLiteral("screenSize"), QStringLiteral("pairingCode"), QStringLiteral("platform"),
        QStringLiteral("platformVersion"), QStringLiteral("unlockPin"), QStringLiteral("legacyId"),
        QStringLiteral("deviceUsageType"), QStringLiteral("desktopData"),
        QStringLiteral("lastSignedAccountId") };
    return names;
}

DocumentMap Device::forSetupRequest() const
{
    // Picking from the full map keeps one encoding for each field, so the set-up values cannot
    // drift from those of a full write.
    const DocumentMap full = forRequest();
    DocumentMap setup;
    for (const QString& name : setupFieldNames()) {
        setup.insert(name, full.value(name));
    }
    return setup;
}

Device Device::copyWith(Changes changes) const
{
    // Copies everything first, the placeholder mark and the shared pointers included. Location and
    // session data therefore stay the same objects, and the identity comparison in operator==
    // still finds them equal.
    Device copy = *this;
    if (changes.accountIds)
        copy.fields_.accountIds = std::move(*changes.accountIds);
    if (changes.desktopData)
        copy.fields_.desktopData = std::move(changes.desktopData);
    if (changes.deviceUsageType)
        copy.fields_.deviceUsageType = *changes.deviceUsageType;
    // Tests for presence, so a replacement of false switches tracking off instead of being
    // ignored.
    if (changes.enableTimeTracking)
        copy.fields_.enableTimeTracking = changes.enableTimeTracking;
    if (changes.lastAppVersion)
        copy.fields_.lastAppVersion = std::move(changes.lastAppVersion);
    if (changes.lastSignedAccountId)
        copy.fields_.lastSignedAccountId = std::move(changes.lastSignedAccountId);
    if (changes.name)
        copy.name_ = std::move(*changes.name);
    // An empty string is a valid replacement and works as "no PIN", since verifyUnlockPin()
    // rejects it. An empty optional keeps the old PIN.
    if (changes.unlockPin)
        copy.fields_.unlockPin = std::move(changes.unlockPin);
    return copy;
}

QCoro::Task<bool> Device::verifyUnlockPin(QString typed) const
{
    // Without a stored PIN the answer is false before any digest runs, so even empty typed text
    // does not match.
    if (!fields_.unlockPin || fields_.unlockPin->isEmpty())
        co_return false;
    // Copied before the first suspension: the device value may be gone when the digest completes.
    const QString stored = *fields_.unlockPin;
    // From here on the coroutine uses its own parameter and local copy, never the device. A member
    // access after this point would break that.
    co_return co_await SlowDigest::verify(std::move(typed), stored);
}

PlatformEnum Device::getPlatform() const
{
    // The reader stores the text lower-cased and trimmed, but a record built from this
    // machine's facts (or written by another program) keeps its own spelling, "Win32".
    const QString p = fields_.platform.trimmed();
    // The constants below must be compared without regard to case, since " Win32" from machine
    // facts and "win32" from a document have to give the same platform.
    const auto is = [&p](QLatin1String text) { return p.compare(text, Qt::CaseInsensitive) == 0; };
    if (is(QLatin1String("darwin")))
        return PlatformEnum::MACOS;
    if (is(QLatin1String("ios")))
        return PlatformEnum::IOS;
    if (is(QLatin1String("win32")))
        return PlatformEnum::WINDOWS;
    if (is(QLatin1String("android")))
        return PlatformEnum::ANDROID;
    if (is(QLatin1String("zentavo box")))
        return PlatformEnum::ZTBOX;
    // Every other text ends here, including an empty one and the "null" of a missing platform.
    // Such a device is neither mobile nor desktop.
    return PlatformEnum::WEB;
}

bool Device::isBiometricReleased() const
{
    // A device that never reported a version counts as older than the release, so it is not asked
    // for the biometric permission.
    return fields_.lastAppVersion
        && StringExtensions::isVersionGreaterOrEq(*fields_.lastAppVersion, kBiometricRelease);
}

bool Device::isTrackingOn() const
{
    // An explicit flag wins in both directions: false turns tracking off for a child device, true
    // turns it on for any other. Only an empty flag falls back to childDevice.
    return fields_.enableTimeTracking.value_or(fields_.childDevice);
}

bool Device::isBlockingOn() const
{
    // Same fallback as isTrackingOn(), but with its own flag, so one can be on while the other is
    // off.
    return fields_.enableAppBlocking.value_or(fields_.childDevice);
}

std::optional<Timestamp> Device::getLastActiveTime() const
{
    std::optional<Timestamp> latest;
    // Skips empty times and keeps the later of the rest, so the order of the calls below does not
    // affect the result.
    const auto consider = [&latest](const std::optional<Timestamp>& time) {
        if (time && (!latest || *time > *latest))
            latest = time;
    };
    if (fields_.mobileData)
        consider(fields_.mobileData->fields().lastHeartBeatAt);
    if (fields_.desktopData)
        consider(fields_.desktopData->lastRunningAt());
    if (fields_.lastSessionInfo)
        consider(fields_.lastSessionInfo->updatedAt());
    // Empty when none of the three sources has a time, which differs from a very old activity.
    return latest;
}

bool Device::isOnline(const Timestamp& now) const
{
    // The window is the same 120 seconds that getSessionStatusEnum() applies to a session.
    return TimestampExtensions::isRecent(now, getLastActiveTime(), onlineWindowSeconds);
}

DeviceHealth Device::getHealthNew(const Timestamp& now) const
{
    // The checks run from general to specific and the first match is returned, so their order is
    // part of the rule. Moving one changes which problem is reported for a device that has
    // several.
    const Fields& f = fields_;
    // Goes first so that it silences every later result, even OFFLINE and NOT_LOGGED_IN.
    if (f.ignoreMisconfiguration)
        return DeviceHealth::HEALTHY;
    // Stands before the online test, so a phone or PC with tracking off is reported as UNTRACKED
    // even when it is also offline. A box or a web device skips this check.
    if ((isMobile() || isDesktop()) && !isTrackingOn())
        return DeviceHealth::UNTRACKED;
    if (!isOnline(now))
        return DeviceHealth::OFFLINE;
    if (isMobile()) {
        // Must come before the permission checks, which dereference mobileData.
        if (!f.mobileData || !f.lastSignedAccountId)
            return DeviceHealth::NOT_LOGGED_IN;
        const MobileData::Fields& m = f.mobileData->fields();
        if (isTrackingOn()) {
            // Location is demanded of every tracked iOS device, biometrics only from the release
            // constant on. A device on 1.38.0 without the biometric flag is not reported for it.
            if (isIos()
                && (!granted(m.iosLocationPermission)
                    || (isBiometricReleased() && !granted(m.iosBiometricOn))))
                return DeviceHealth::NEED_FIXING;
            if (isAndroid() && (!granted(m.androidBatteryOptimization) || !granted(m.androidAdminGranted)))
                return DeviceHealth::NEED_FIXING;
        }
        // These permissions serve blocking, so a missing one is ignored while blocking is off. iOS
        // needs one of them, Android all three.
        if (isBlockingOn()) {
            if (isIos() && !granted(m.iosFamilyControl))
                return DeviceHealth::NEED_FIXING;
            if (isAndroid()
                && (!granted(m.androidGrantedDrawOnTop) || !granted(m.androidUsageStatsGranted)
                    || !granted(m.androidAccessibilityGranted)))
                return DeviceHealth::NEED_FIXING;
        }
        // An empty flag counts as on here, unlike the tracking and blocking flags, which fall back
        // to childDevice.
        if (f.enableInAppNotification.value_or(true)) {
            if (isIos() && !granted(m.iosNotificationPermission))
                return DeviceHealth::NEED_FIXING;
            // The version test keeps older Android systems from being reported. Platform version
            // "12" passes without the permission, while "13" needs it.
            if (isAndroid()
                && StringExtensions::isVersionGreaterOrEq(f.platformVersion, kAndroidNotificationRelease)
                && !granted(m.androidNotificationPermission))
                return DeviceHealth::NEED_FIXING;
        }
    }
    // Phones were handled above, so this repeats the login test for desktops against their own
    // data part.
    if (isDesktop() && (!f.desktopData || !f.lastSignedAccountId))
        return DeviceHealth::NOT_LOGGED_IN;
    // Phones, desktops and web devices that got this far have no further checks; what follows
    // applies to the box alone.
    if (!isZentavoBox())
        return DeviceHealth::HEALTHY;
    if (!f.mobileData || !f.lastSignedAccountId)
        return DeviceHealth::NOT_LOGGED_IN;
    const auto& payload = f.mobileData->fields().payload;
    if (payload) {
        // Only a real boolean true counts as unplugged. A missing key or a value of another type
        // is taken as plugged in.
        const auto unplugged = [&payload](const QString& key) {
            const DocumentValue* value = payload->find(key);
            return value && value->isBool() && value->toBool();
        };
        if (unplugged(QStringLiteral("inputUnplugged")) || unplugged(QStringLiteral("televisionUnplugged")))
            return DeviceHealth::NEED_FIXING;
    }
    return DeviceHealth::HEALTHY;
}

bool Device::isNotificationPermissionGranted() const
{
    // Desktops need no such permission here, so the answer is true even without desktop data.
    if (isDesktop())
        return true;
    if (!fields_.mobileData)
        return false;
    if (isAndroid())
        return granted(fields_.mobileData->fields().androidNotificationPermission);
    if (isIos())
        return granted(fields_.mobileData->fields().iosNotificationPermission);
    // Box and web devices get false even when mobile data exists, because no permission flag is
    // consulted for them.
    return false;
}

std::optional<bool> Device::orvaneInstalled() const
{
    // Keeps three states: an empty result means not reported, which callers should not read as
    // false. Every device that is not a phone looks at the desktop data.
    if (isMobile())
        return fields_.mobileData ? fields_.mobileData->fields().orvaneInstalled : std::nullopt;
    return fields_.desktopData ? fields_.desktopData->orvaneInstalled() : std::nullopt;
}

SessionStatusEnum Device::getSessionStatusEnum(const Timestamp& now) const
{
    const auto& info = fields_.lastSessionInfo;
    // Both conditions are needed: an unfinished session that has stopped updating falls outside
    // the window and counts as finished.
    if (info && !info->finished()
        && TimestampExtensions::isRecent(info->updatedAt(), now, onlineWindowSeconds))
        return info->illegally() ? SessionStatusEnum::LIVE_ILLEGAL : SessionStatusEnum::LIVE;
    return SessionStatusEnum::FINISHED_NORMAL;
}

QString Device::getSessionStatus(const Timestamp& now) const
{
    const auto& info = fields_.lastSessionInfo;
    // A device without any session shows a dash. This return also protects the default branch
    // below, which reads info.
    if (!info)
        return QString(QChar(0x2014));
    switch (getSessionStatusEnum(now)) {
    case SessionStatusEnum::LIVE_ILLEGAL:
        return LocKey(QStringLiteral("page_device_view"), QStringLiteral("unallowed_use")).text();
    case SessionStatusEnum::LIVE:
        return LocKey(QStringLiteral("page_device_view"), QStringLiteral("in_use")).text();
    // Covers finished sessions and unfinished ones that went stale; both show the time since the
    // last update in the current language.
    default:
        return RelativeTime::phrase(info->updatedAt().toMillisecondsSinceEpoch(),
            now.toMillisecondsSinceEpoch(), LanguageState::localeCode());
    }
}

QString Device::getAppVersion() const
{
    if (fields_.lastAppVersion)
        return *fields_.lastAppVersion;
    return LocKey(QStringLiteral("page_device_view"), QStringLiteral("label_unknown")).text().toLower();
}

bool Device::runsLinux() const
{
    const std::optional<QString>& product = fields_.model;
    // Needs positive evidence: with a missing or blank product name the device stays Windows.
    // Platform "win32" with model "Ubuntu 24.04" gives true, with "windows 11 Pro" false, as case
    // is ignored.
    return isWindows() && product && !product->trimmed().isEmpty()
        && !product->trimmed().startsWith(QLatin1String("Windows"), Qt::CaseInsensitive);
}

QString Device::desktopTitle(const QList<Device>& devices)
{
    // Two flags instead of one, so a mixed family can be told apart from a family with no PC at
    // all. Macs and phones set neither.
    bool onWindows = false;
    bool onLinux = false;
    for (const Device& device : devices) {
        if (!device.isWindows())
            continue;
        (device.runsLinux() ? onLinux : onWindows) = true;
    }
    if (onLinux && onWindows)
        return title(PlatformEnum::WINDOWS) + QStringLiteral(" / ") + linuxTitle;
    return onLinux ? linuxTitle : title(PlatformEnum::WINDOWS);
}

bool Device::desktopsRunLinux(const QList<Device>& devices)
{
    // Guards the empty case: without it, a family with no PC would pass as all Linux.
    bool any = false;
    for (const Device& device : devices) {
        if (!device.isWindows())
            continue;
        // A single PC that runs Windows settles the answer, so the rest of the list is not looked
        // at.
        if (!device.runsLinux())
            return false;
        any = true;
    }
    return any;
}

QString Device::getOsText() const
{
    // runsLinux() is true only with a non-blank model, so the dereference here relies on that
    // test.
    if (runsLinux())
        return fields_.model->trimmed();
    return title(getPlatform()) + QLatin1Char(' ') + fields_.platformVersion;
}

QList<Avatar> Device::getLastSignedAvatar(const QList<Avatar>& avatars) const
{
    QList<Avatar> matches;
    for (const Avatar& avatar : avatars) {
        // Without a last signed avatar id nothing matches and the list stays empty. Matches keep
        // the order of the given list, and duplicates of an id are all returned.
        if (fields_.lastSignedAvatarId && avatar.id() == *fields_.lastSignedAvatarId)
            matches.append(avatar);
    }
    return matches;
}

OsImage Device::getOsImage(std::optional<quint32> color, std::optional<double> height) const
{
    // Has to come before the asset lookup, because getPlatform() reports WINDOWS for a Linux PC
    // too.
    if (runsLinux())
        return OsImage {
            .assetPath = OsImage::linuxAsset, .hubIcon = false, .color = color, .height = height
        };
    if (const std::optional<QString> asset = OsImage::assetFor(getPlatform()))
        return OsImage { .assetPath = asset, .hubIcon = false, .color = color, .height = height };
    // Colour and height get fixed defaults here only. The asset images above pass empty values on,
    // leaving the choice to whoever draws them.
    return OsImage { .assetPath = std::nullopt,
        .hubIcon = true,
        .color = color.value_or(kIconColor),
        .height = height.value_or(kIconSize) };
}

bool Device::hasTimezoneMismatch(const QDateTime& moment) const
{
    // With either zone unknown there is nothing to compare, so no mismatch is claimed.
    if (!fields_.timezone || !fields_.systemTimezone)
        return false;
    const auto own = zoneNamed(*fields_.timezone);
    const auto system = zoneNamed(*fields_.systemTimezone);
    if (!own || !system)
        return false;
    // Compares offsets, not names, so Europe/Berlin and Europe/Paris agree. The result depends on
    // the moment: Europe/London and Africa/Abidjan both have offset 0 in January, but 3600 and 0
    // seconds in July.
    return own->offsetFromUtc(moment) != system->offsetFromUtc(moment);
}

bool Device::isTimezoneMismatchAccepted() const
{
    // The first test is needed because two empty optionals compare equal and would pass as
    // accepted. Acceptance is tied to one system zone, so it lapses when the device reports
    // another.
    return fields_.acceptedSystemTimezone && fields_.acceptedSystemTimezone == fields_.systemTimezone;
}

bool Device::needsTimezoneAttention(const QDateTime& moment) const
{
    // A zone set by hand ends the check at once. Otherwise attention is needed while the offsets
    // differ and the present system zone has not been accepted.
    return !fields_.customTimeZone && hasTimezoneMismatch(moment) && !isTimezoneMismatchAccepted();
}

bool Device::operator==(const Device& o) const
{
    const Fields& a = fields_;
    const Fields& b = o.fields_;
    // The two shared pointers compare by address, so two reads of the same document are unequal as
    // soon as it holds location or session data. The placeholder mark is not compared here.
    return id_ == o.id_ && a.accountIds == b.accountIds && a.desktopData == b.desktopData
        && a.lastAppVersion == b.lastAppVersion && a.lastSignedAccountId == b.lastSignedAccountId
        && a.lastSignedAvatarId == b.lastSignedAvatarId && a.lastSignedUserId == b.lastSignedUserId
        && a.logging == b.logging && a.locationData == b.locationData && a.mobileData == b.mobileData
        && name_ == o.name_ && a.model == b.model && a.screenSize == b.screenSize
        && a.pairingCode == b.pairingCode && a.platform == b.platform
        && a.platformVersion == b.platformVersion && a.pushEndTime == b.pushEndTime
        && a.pushStartTime == b.pushStartTime && a.unlockPin == b.unlockPin && a.uploadLog == b.uploadLog
        && a.usersBlackList == b.usersBlackList && a.lastSessionInfo == b.lastSessionInfo
        && a.childDevice == b.childDevice && a.updatedAt == b.updatedAt
        && a.ignoreMisconfiguration == b.ignoreMisconfiguration
        && a.enableTimeTracking == b.enableTimeTracking && a.enableAppBlocking == b.enableAppBlocking
        && a.locationAccuracyTier == b.locationAccuracyTier
        && a.enableInAppNotification == b.enableInAppNotification && a.systemTimezone == b.systemTimezone
        && a.systemTimezoneUpdatedAt == b.systemTimezoneUpdatedAt
        && a.acceptedSystemTimezone == b.acceptedSystemTimezone && a.deviceUsageType == b.deviceUsageType;
}

bool streamEquals(const Device& a, const Device& b)
{
    // Adds the fields operator== leaves out, plus the placeholder mark. A new field must be
    // compared in one of the two functions, or a change of it alone will not be delivered.
    return a == b && a.fields_.legacyId == b.fields_.legacyId
        && a.fields_.backupBlockDelayMinutes == b.fields_.backupBlockDelayMinutes
        && a.fields_.timeOffset == b.fields_.timeOffset && a.fields_.timezone == b.fields_.timezone
        && a.fields_.customTimeZone == b.fields_.customTimeZone && a.placeholder_ == b.placeholder_;
}

} // namespace zentavo
