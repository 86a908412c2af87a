/*
 * Covers the device record from end to end: reading what other devices stored, writing it back,
 * and deriving health, session state, platform, system text and time zone warnings from it. The
 * tests mostly extend a minimal document or a plain set of fields by the entries under test. The
 * current time is handed in as a constant wherever age matters, so the limits can be tested to the
 * second. A document that can't be read doesn't throw but yields a placeholder device, which is
 * why several tests rule that out first.
 */
#include "foundation/stream_equals.h"
#include "model/avatar.h"
#include "model/device.h"
#include "support/foundation/document_edits.h"

#include <QTest>

using namespace zentavo;
using testing::with;

namespace {
const Timestamp kNow(1'700'000'000, 0);

// Goes through whole milliseconds; anything finer in the argument is cut off.
Timestamp secondsBefore(double seconds)
{
    return Timestamp::fromMillisecondsSinceEpoch(kNow.toMillisecondsSinceEpoch() - qint64(seconds * 1000));
}

// Name and account ids are the two entries a readable device needs: without either one, the result
// is a placeholder. Tests add to this document, so what they leave out shows the defaults.
DocumentMap minimalDocument()
{
    return DocumentMap { { "name", "Kitchen PC" }, { "accountIds", DocumentList { "acc1" } } };
}

// Rights that weren't granted are left out of the map, not stored as false.
DocumentMap permissions(const QStringList& granted)
{
    DocumentMap map;
    for (const QString& key : granted)
        map.insert(key, true);
    return map;
}
} // namespace

class TestDevice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // For placeholder rows the platform column stays empty, because it isn't compared. One badly
    // typed entry, even inside a nested map, turns the whole device into a placeholder.
    void readsDocumentsAsPeersStoreThem_data()
    {
        QTest::addColumn<DocumentMap>("document");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<QString>("platform");

        QTest::newRow("no name") << DocumentMap { { "accountIds", DocumentList {} } } << true << "";
        QTest::newRow("no accountIds") << DocumentMap { { "name", "x" } } << true << "";
        // An absent platform becomes the four-letter text "null", not an empty string, so code
        // that looks for a missing platform has to expect that text.
        QTest::newRow("absent platform reads null") << minimalDocument() << false << "null";
        QTest::newRow("platform trimmed and lower-cased")
            << with(minimalDocument(), "platform", " Win32 ") << false << "win32";
        // The delay must be stored as a whole number: 3.0 is refused even though its value is 3.
        QTest::newRow("backup delay stored as a real")
            << with(minimalDocument(), "backupBlockDelayMinutes", 3.0) << true << "";
        QTest::newRow("backup delay stored as a whole number")
            << with(minimalDocument(), "backupBlockDelayMinutes", 3) << false << "null";
        QTest::newRow("session summary without updatedAt") << with(minimalDocument(), "lastSessionInfo",
            DocumentMap { { "finished", true }, { "illegally", false } })
                                                           << true << "";
        QTest::newRow("text in a mobile flag")
            << with(minimalDocument(), "mobileData", DocumentMap { { "shared", "yes" } }) << true << "";
    }

    void readsDocumentsAsPeersStoreThem()
    {
        QFETCH(DocumentMap, document);
        QFETCH(bool, placeholder);
        QFETCH(QString, platform);

        const Device device = Device::fromDocumentSnapshot("dev1", document, kNow);
        QCOMPARE(device.id(), QString("dev1"));
        QCOMPARE(device.isPlaceholder(), placeholder);
        // A placeholder keeps the requested id, carries the error in its name, belongs to no
        // account and counts as a child device.
        if (placeholder) {
            QVERIFY(device.name().startsWith("Error: "));
            QVERIFY(device.accountIds().isEmpty());
            QCOMPARE(device.fields().childDevice, true);
        } else {
            QCOMPARE(device.platform(), platform);
            // A missing app version is read as an empty text, so the optional does hold a value.
            QCOMPARE(device.fields().lastAppVersion, std::optional<QString>(""));
        }
    }

    // Coordinates accept both whole and real numbers, unlike the backup delay. The check for a
    // placeholder comes first because locationData would be empty there and must not be
    // dereferenced.
    void wholeNumberCoordinatesAreTheirValue()
    {
        const Device device = Device::fromDocumentSnapshot("d",
            with(minimalDocument(), "locationData", DocumentMap { { "lat", 60 }, { "lan", 24.5 } }), kNow);
        QVERIFY(!device.isPlaceholder());
        QCOMPARE(device.fields().locationData->lat(), std::optional<double>(60.0));
        QCOMPARE(device.fields().locationData->lan(), std::optional<double>(24.5));
    }

    // A known stored name decides, whatever its case. Otherwise the three switches do: all on
    // means a child's device, or MIXED if the desktop data is also marked as shared. With a single
    // switch absent the device counts as the parent's.
    void usageTypeRule_data()
    {
        QTest::addColumn<DocumentMap>("document");
        QTest::addColumn<DeviceUsageType>("expected");

        const DocumentMap switchesOn
            = with(with(with(minimalDocument(), "enableTimeTracking", true), "enableAppBlocking", true),
                "enableInAppNotification", true);
        QTest::newRow("stored name, any case")
            << with(minimalDocument(), "deviceUsageType", "only_child") << DeviceUsageType::ONLY_CHILD;
        QTest::newRow("unknown name, switches on, desktop shared") << with(
            with(switchesOn, "deviceUsageType", "both"), "desktopData", DocumentMap { { "shared", true } })
                                                                   << DeviceUsageType::MIXED;
        QTest::newRow("switches on, nothing shared") << switchesOn << DeviceUsageType::ONLY_CHILD;
        QTest::newRow("notification switch absent")
            << with(with(minimalDocument(), "enableTimeTracking", true), "enableAppBlocking", true)
            << DeviceUsageType::ONLY_PARENT;
    }

    void usageTypeRule()
    {
        QFETCH(DocumentMap, document);
        QFETCH(DeviceUsageType, expected);
        QCOMPARE(Device::fromDocumentSnapshot("d", document, kNow).fields().deviceUsageType, expected);
    }

    // A tier name that isn't known falls back to HIGH.
    void accuracyTier()
    {
        QCOMPARE(Device::fromDocumentSnapshot(
                     "d", with(minimalDocument(), "locationAccuracyTier", "balanced"), kNow)
                     .fields()
                     .locationAccuracyTier,
            LocationAccuracyTier::BALANCED);
        QCOMPARE(
            Device::fromDocumentSnapshot("d", with(minimalDocument(), "locationAccuracyTier", "medium"), kNow)
                .fields()
                .locationAccuracyTier,
            LocationAccuracyTier::HIGH);
    }

    // Order matters here: channels found in the document come first and unchanged, then the
    // missing ones are added with the given time as their end. The comparison of keys fails if a
    // default is put ahead of a stored entry.
    void loggingKeepsStoredChannelsFirst()
    {
        const DocumentMap entry { { "duration", 5 }, { "endTime", Timestamp(1, 0) } };
        const Device device = Device::fromDocumentSnapshot(
            "d", with(minimalDocument(), "logging", DocumentMap { { "sessionDebug", entry } }), kNow);
        const DocumentMap& logging = device.fields().logging;
        QCOMPARE(logging.keys(),
            QStringList({ "sessionDebug", "networkingDebug", "activityDebug", "appBlocking", "localDebug",
                "ioWebSocketDebug" }));
        QCOMPARE(logging.value("sessionDebug"), DocumentValue(entry));
        QCOMPARE(logging.value("localDebug").toMap().value("endTime"), DocumentValue(kNow));
    }

    void writeFormsAndCopies()
    {
        const Device device = Device::fromDocumentSnapshot("d", minimalDocument(), kNow);
        const DocumentMap full = device.forRequest();
        // The full write has a fixed set of 37 keys, so adding or removing a stored field means
        // changing this number. Missing values are written as explicit nulls, and updatedAt isn't
        // part of the write.
        QCOMPARE(full.size(), 37);
        QVERIFY(full.find("lastSignedAccountId")->isNull());
        QVERIFY(!full.contains("updatedAt"));

        // A set-up write leaves what peers keep alone.
        const DocumentMap setup = device.forSetupRequest();
        // Ties the written keys, including their order, to the published list of names, so the two
        // have to be changed together.
        QCOMPARE(setup.keys(), Device::setupFieldNames());
        for (const char* peerKey :
            { "mobileData", "locationData", "lastSessionInfo", "timezone", "timeOffset", "systemTimezone",
                "logging", "usersBlackList", "enableTimeTracking", "updatedAt" })
            QVERIFY2(!setup.contains(peerKey), peerKey);
        for (const char* own : { "id", "name", "deviceUsageType", "unlockPin", "accountIds", "lastAppVersion",
                 "desktopData", "lastSignedAccountId" })
            QVERIFY2(setup.contains(own), own);

        // An empty optional means "keep the current value", so copyWith can't be used this way to
        // clear a field.
        const Device renamed = device.copyWith({ .name = std::nullopt, .unlockPin = std::nullopt });
        QCOMPARE(renamed.name(), device.name());
        QCOMPARE(renamed.unlockPin(), device.unlockPin());
    }

    // The platform keeps the spelling the machine reported until it goes through the document
    // reader, which lower-cases it: "Win32" turns into "win32". Comparing the raw text of a local
    // and a stored device would therefore fail, while getPlatform already recognises the local
    // spelling.
    void fromDeviceInfoKeepsPlatformUntilReadBack()
    {
        const DocumentMap facts { { "deviceId", "m1" }, { "name", "pc" }, { "platform", "Win32" },
            { "platformVersion", "6.1.0" }, { "legacyId", "abc" } };
        const Device local = Device::fromDeviceInfo(facts, kNow);
        QCOMPARE(local.platform(), QString("Win32"));
        QCOMPARE(local.getPlatform(), PlatformEnum::WINDOWS);
        QCOMPARE(local.fields().childDevice, false);
        const Device back = Device::fromDocumentSnapshot("m1", local.forRequest(), kNow);
        QCOMPARE(back.platform(), QString("win32"));
        QVERIFY(back.isWindows());

        // Facts gathered on the machine itself are handled more strictly than stored documents:
        // missing entries throw and don't produce a placeholder.
        QVERIFY_THROWS_EXCEPTION(std::exception,
            Device::fromDeviceInfo(DocumentMap { { "deviceId", "m1" }, { "name", "pc" } }, kNow));
    }

    void equalityAndStreams()
    {
        Device::Fields fields;
        fields.timezone = "Europe/Kyiv";
        const Device a("d", "n", fields);
        fields.timezone = "Europe/Paris";
        fields.timeOffset = 12;
        const Device b("d", "n", fields);
        // Equality leaves out the time zone and its offset, while streamEquals notices them. Code
        // that must react to a zone change can't rely on ==.
        QVERIFY(a == b);
        QVERIFY(!streamEquals(a, b));
        QVERIFY(streamEquals(a, a));

        const DocumentMap located = with(minimalDocument(), "locationData", DocumentMap { { "lat", 1.0 } });
        // Two reads of the very same document are unequal once it has location data, so inequality
        // here is no proof that anything changed.
        QVERIFY(Device::fromDocumentSnapshot("d", located, kNow)
            != Device::fromDocumentSnapshot("d", located, kNow));
    }

    // The builders below each start from a device that is signed in and was active a few seconds
    // ago. Each row then removes one condition, so the expected result shows which check takes
    // effect and which one wins when several apply.
    void health_data()
    {
        QTest::addColumn<DocumentMap>("document");
        QTest::addColumn<DeviceHealth>("expected");

        const DocumentMap signedIn = with(minimalDocument(), "lastSignedAccountId", "acc1");
        // Desktops report activity through lastRunningAt inside the desktop data; the other three
        // builders use lastHeartBeatAt in the mobile data.
        const auto desktop = [&](double secondsAgo) {
            return with(with(with(signedIn, "platform", "win32"), "enableTimeTracking", true), "desktopData",
                DocumentMap { { "lastRunningAt", secondsBefore(secondsAgo) } });
        };
        const auto android = [&](const QString& version, const QStringList& granted) {
            DocumentMap mobile = permissions(granted);
            mobile.insert("lastHeartBeatAt", secondsBefore(10));
            return with(with(with(with(signedIn, "platform", "android"), "platformVersion", version),
                            "childDevice", true),
                "mobileData", mobile);
        };
        // Leaves out the notification permission, which the rows for versions 12 and 13 turn on.
        const QStringList allAndroid { "androidBatteryOptimization", "androidAdminGranted",
            "androidGrantedDrawOnTop", "androidUsageStatsGranted", "androidAccessibilityGranted" };
        const auto ios = [&](const QString& appVersion, const QStringList& granted) {
            DocumentMap mobile = permissions(granted);
            mobile.insert("lastHeartBeatAt", secondsBefore(10));
            return with(
                with(with(signedIn, "platform", "ios"), "lastAppVersion", appVersion), "mobileData", mobile);
        };
        // Leaves out the biometric flag, so the app version decides whether its absence matters.
        const QStringList iosBase { "iosLocationPermission", "iosFamilyControl",
            "iosNotificationPermission" };
        const auto box = [&](const DocumentMap& mobile) {
            DocumentMap m = mobile;
            m.insert("lastHeartBeatAt", secondsBefore(10));
            return with(with(signedIn, "platform", "zentavo box"), "mobileData", m);
        };

        // The flag comes before everything else: this device has neither a platform nor a
        // signed-in account and still counts as healthy.
        QTest::newRow("ignoreMisconfiguration")
            << with(minimalDocument(), "ignoreMisconfiguration", true) << DeviceHealth::HEALTHY;
        QTest::newRow("windows tracking off") << with(with(desktop(1), "enableTimeTracking", false),
            "platform", "win32") << DeviceHealth::UNTRACKED;
        // A switch that isn't stored counts as off for a device that isn't a child's.
        QTest::newRow("windows tracking unset, not a child device")
            << with(with(minimalDocument(), "platform", "win32"), "childDevice", false)
            << DeviceHealth::UNTRACKED;
        // No account is signed in here either, yet the expected answer is OFFLINE and not
        // NOT_LOGGED_IN.
        QTest::newRow("web without activity")
            << with(minimalDocument(), "platform", "web") << DeviceHealth::OFFLINE;
        QTest::newRow("windows 119 s") << desktop(119) << DeviceHealth::HEALTHY;
        // The limit is exclusive: 119 seconds of silence still pass, and exactly 120 are too long.
        QTest::newRow("windows 120 s") << desktop(120) << DeviceHealth::OFFLINE;
        QTest::newRow("windows signed out")
            << with(desktop(1), "lastSignedAccountId", nullptr) << DeviceHealth::NOT_LOGGED_IN;
        QTest::newRow("android 12 without notification permission")
            << android("12", allAndroid) << DeviceHealth::HEALTHY;
        // The same rights that satisfy version 12 are not enough from 13 on, where the
        // notification permission is needed too.
        QTest::newRow("android 13 without notification permission")
            << android("13", allAndroid) << DeviceHealth::NEED_FIXING;
        // Guards against comparing versions as text, where "8.1.0" would sort after "13".
        QTest::newRow("android 8.1.0 is below 13") << android("8.1.0", allAndroid) << DeviceHealth::HEALTHY;
        // Keeps just the first right in the list, battery optimisation, so the other four are
        // missing along with the admin right.
        QTest::newRow("android missing admin right")
            << android("12", QStringList(allAndroid).mid(0, 1)) << DeviceHealth::NEED_FIXING;
        // Being signed out is reported ahead of missing rights, so the person is first asked to
        // sign in.
        QTest::newRow("android signed out, rights missing")
            << with(android("13", {}), "lastSignedAccountId", nullptr) << DeviceHealth::NOT_LOGGED_IN;
        // Build 400 is higher than the 386 in the release row below, but 1.39.0 is lower than
        // 1.39.1. The version has to be compared before the build number; the next row shows the
        // same rule from the other side, with 2.0.0 and build 100.
        QTest::newRow("ios before biometric release") << ios("1.39.0+400", iosBase) << DeviceHealth::HEALTHY;
        QTest::newRow("ios 2.0.0 is after the release")
            << ios("2.0.0+100", iosBase) << DeviceHealth::NEED_FIXING;
        QTest::newRow("ios at release with biometrics")
            << ios("1.39.1+386", iosBase + QStringList { "iosBiometricOn" }) << DeviceHealth::HEALTHY;
        // Without a payload nothing is known to be wrong, so the box passes; it takes an explicit
        // unplugged flag to fail it.
        QTest::newRow("box without payload") << box({}) << DeviceHealth::HEALTHY;
        QTest::newRow("box television unplugged")
            << box(DocumentMap { { "payload", DocumentMap { { "televisionUnplugged", true } } } })
            << DeviceHealth::NEED_FIXING;
    }

    void health()
    {
        QFETCH(DocumentMap, document);
        QFETCH(DeviceHealth, expected);
        const Device device = Device::fromDocumentSnapshot("d", document, kNow);
        // Without this check, a mistake in a row's document would be judged as the health of a
        // placeholder and could hide the real cause.
        QVERIFY(!device.isPlaceholder());
        QCOMPARE(device.getHealthNew(kNow), expected);
    }

    // The stored session stays the same, unfinished and illegal; only its age differs. At 30
    // seconds it is taken as live. At 600 seconds it counts as finished normally, so an old record
    // overrules both stored flags. A device without any session shows a single dash.
    void lastSessionStatus()
    {
        const auto withSession = [](double secondsAgo) {
            return Device::fromDocumentSnapshot("d",
                with(minimalDocument(), "lastSessionInfo",
                    DocumentMap { { "finished", false }, { "illegally", true },
                        { "updatedAt", secondsBefore(secondsAgo) } }),
                kNow);
        };
        QCOMPARE(withSession(30).getSessionStatusEnum(kNow), SessionStatusEnum::LIVE_ILLEGAL);
        QCOMPARE(withSession(600).getSessionStatusEnum(kNow), SessionStatusEnum::FINISHED_NORMAL);
        QVERIFY(!withSession(600).getSessionStatus(kNow).isEmpty());
        QCOMPARE(Device("d", "n").getSessionStatus(kNow), QString(QChar(0x2014)));
    }

    // Records keep the spelling their writer gave them: the platform reads the same in any case.
    void platformIgnoresCaseAndBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PlatformEnum>("platform");
        QTest::newRow("Win32 as this machine writes it") << "Win32" << PlatformEnum::WINDOWS;
        QTest::newRow("WIN32 with blanks") << " WIN32 " << PlatformEnum::WINDOWS;
        QTest::newRow("win32 as read back") << "win32" << PlatformEnum::WINDOWS;
        QTest::newRow("Darwin") << "Darwin" << PlatformEnum::MACOS;
        QTest::newRow("iOS") << "iOS" << PlatformEnum::IOS;
        QTest::newRow("Android") << "Android" << PlatformEnum::ANDROID;
        QTest::newRow("Zentavo Box") << "Zentavo Box" << PlatformEnum::ZTBOX;
        // WEB is the fallback for any text that matches no other platform, so a browser's own
        // description and an empty text end up there too.
        QTest::newRow("a browser") << "MacIntel Chrome" << PlatformEnum::WEB;
        QTest::newRow("empty") << "" << PlatformEnum::WEB;
    }

    void platformIgnoresCaseAndBlanks()
    {
        QFETCH(QString, text);
        QFETCH(PlatformEnum, platform);
        // Built directly from fields to bypass the document reader, which trims and lower-cases
        // the text. getPlatform has to cope with case and blanks by itself.
        QCOMPARE(Device("d", "n", Device::Fields { .platform = text }).getPlatform(), platform);
    }

    // Two kinds of picture: the web platform is an icon that brings its own height and colour,
    // while win32 is an asset path that leaves the height unset.
    void osImage()
    {
        const OsImage hub = Device("d", "n", Device::Fields { .platform = "web" }).getOsImage();
        QVERIFY(hub.hubIcon);
        QCOMPARE(hub.height, std::optional<double>(18));
        QCOMPARE(hub.color, std::optional<quint32>(0xFF008CEA));
        const OsImage win = Device("d", "n", Device::Fields { .platform = "win32" }).getOsImage();
        QCOMPARE(win.assetPath, std::optional<QString>("assets/svgs/device/win32.svg"));
        QCOMPARE(win.height, std::nullopt);
    }

    // PCs carry the Windows platform value wherever they run; the shown system is the truth.
    void osText_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        // The platform value says Windows, but the model names another system, so the trimmed
        // model text is shown and the version is dropped.
        QTest::newRow("PC on Linux") << "win32"
                                     << " Debian GNU/Linux 12 (bookworm) "
                                     << "6.1.0"
                                     << "Debian GNU/Linux 12 (bookworm)";
        // For Windows the product name is ignored and the version is used: "Windows 10 Pro" with
        // 10.0.19045 shows as "Windows 10.0.19045".
        QTest::newRow("PC on Windows") << "win32"
                                       << "Windows 10 Pro"
                                       << "10.0.19045"
                                       << "Windows 10.0.19045";
        QTest::newRow("PC without a product name") << "win32"
                                                   << ""
                                                   << "10.0.1"
                                                   << "Windows 10.0.1";
        QTest::newRow("phone") << "android"
                               << "Pixel 7"
                               << "14"
                               << "Android 14";
        QTest::newRow("box") << "zentavo box"
                             << "Pi"
                             << "2.1"
                             << "Zentavo Box 2.1";
    }
    void osText()
    {
        QFETCH(QString, platform);
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QString, shown);
        Device::Fields fields { .platform = platform, .platformVersion = version };
        // An empty column leaves the model unset, which is how a PC without a product name is
        // represented.
        if (!model.isEmpty())
            fields.model = model;
        QCOMPARE(Device("d", "n", fields).getOsText(), shown);
    }

    // A PC shows the system it runs: its picture, and the family's desktop title, which names
    // Linux once a PC runs it.
    void pcsAreShownForTheSystemTheyRun_data()
    {
        QTest::addColumn<QStringList>("models");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("allLinux");
        // With no PC in the family the title stays "Windows" and allLinux is false, so the second
        // answer needs at least one PC and not merely the absence of Windows.
        QTest::newRow("no PC") << QStringList {} << "Windows" << false;
        QTest::newRow("a Linux PC") << QStringList { "Debian GNU/Linux 12 (bookworm)" } << "Linux" << true;
        QTest::newRow("a Windows PC") << QStringList { "Windows 11 Home" } << "Windows" << false;
        QTest::newRow("a PC without a product name") << QStringList { "" } << "Windows" << false;
        QTest::newRow("one of each") << QStringList { "Ubuntu 24.04 LTS", "Windows 10 Pro" }
                                     << "Windows / Linux" << false;
    }
    void pcsAreShownForTheSystemTheyRun()
    {
        QFETCH(QStringList, models);
        QFETCH(QString, title);
        QFETCH(bool, allLinux);
        // The phone takes part in every row to show that devices other than PCs influence neither
        // the title nor the Linux answer.
        QList<Device> family { Device("phone", "Phone", Device::Fields { .platform = "android" }) };
        for (const QString& model : models) {
            Device::Fields fields { .platform = "win32" };
            if (!model.isEmpty())
                fields.model = model;
            const Device pc("pc-" + QString::number(family.size()), "PC", fields);
            // Restates the expected rule independently: a model is known and doesn't begin with
            // "Windows". A PC without a model counts as Windows.
            const bool onLinux = !model.isEmpty() && !model.startsWith("Windows");
            QCOMPARE(pc.runsLinux(), onLinux);
            QCOMPARE(pc.getOsImage().assetPath,
                std::optional<QString>(
                    onLinux ? OsImage::linuxAsset : QStringLiteral("assets/svgs/device/win32.svg")));
            family.append(pc);
        }
        QCOMPARE(Device::desktopTitle(family), title);
        QCOMPARE(Device::desktopsRunLinux(family), allLinux);
        QVERIFY(!family.first().runsLinux());
    }

    // A mismatch is about offsets, not names: Paris and Berlin agree, Kyiv and Paris are an hour
    // apart. Accepting the system's zone or setting the zone by hand leaves the mismatch in place
    // but silences the call for attention. A zone name that can't be resolved reports neither.
    void timezoneRules_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("mismatch");
        QTest::addColumn<bool>("attention");

        QTest::newRow("same zone") << "Europe/Kyiv"
                                   << "Europe/Kyiv"
                                   << "" << false << false << false;
        QTest::newRow("different names, same offset") << "Europe/Paris"
                                                      << "Europe/Berlin"
                                                      << "" << false << false << false;
        QTest::newRow("different offsets") << "Europe/Kyiv"
                                           << "Europe/Paris"
                                           << "" << false << true << true;
        QTest::newRow("accepted") << "Europe/Kyiv"
                                  << "Europe/Paris"
                                  << "Europe/Paris" << false << true << false;
        QTest::newRow("set by hand") << "Europe/Kyiv"
                                     << "Europe/Paris"
                                     << "" << true << true << false;
        QTest::newRow("unknown zone") << "Nowhere/Land"
                                      << "Europe/Paris"
                                      << "" << false << false << false;
    }

    void timezoneRules()
    {
        QFETCH(QString, zone);
        QFETCH(QString, system);
        QFETCH(QString, accepted);
        QFETCH(bool, custom);
        QFETCH(bool, mismatch);
        QFETCH(bool, attention);
        Device::Fields fields;
        fields.timezone = zone;
        fields.systemTimezone = system;
        // An empty column means that nothing was accepted, so the field stays unset and doesn't
        // hold an empty name.
        if (!accepted.isEmpty())
            fields.acceptedSystemTimezone = accepted;
        fields.customTimeZone = custom;
        const Device device("d", "n", fields);
        // Offsets change with daylight saving time, so the comparison is made for a given moment
        // and not for the zones in general.
        const QDateTime moment = kNow.toDateTime();
        QCOMPARE(device.hasTimezoneMismatch(moment), mismatch);
        QCOMPARE(device.needsTimezoneAttention(moment), attention);
    }

    // The interval accepts whole numbers and digits in text. A real number isn't an error here,
    // unlike the backup delay of the device, but is passed over for the default of 60, even when
    // it is 45.0.
    void subRecordReaders_data()
    {
        QTest::addColumn<DocumentValue>("stored");
        QTest::addColumn<qint64>("interval");
        QTest::newRow("whole number") << DocumentValue(45) << qint64(45);
        QTest::newRow("digits in text") << DocumentValue("45") << qint64(45);
        QTest::newRow("real number") << DocumentValue(45.0) << qint64(60);
        QTest::newRow("absent") << DocumentValue() << qint64(60);
    }

    void subRecordReaders()
    {
        QFETCH(DocumentValue, stored);
        QFETCH(qint64, interval);
        DocumentMap map;
        // A null row is left out of the map, so it tests an absent key and not a stored null.
        if (!stored.isNull())
            map.insert("checkIntervalSeconds", stored);
        const MobileData mobile = MobileData::fromJson(map);
        QCOMPARE(mobile.fields().checkIntervalSeconds, interval);
        // Blocking the uninstall is on unless the document says otherwise.
        QCOMPARE(mobile.fields().androidBlockUninstall, std::optional<bool>(true));
        QCOMPARE(MobileData::fromJson(map), mobile);
    }

    // An empty record reads as not shared with a logout timeout of 300 seconds, and a timeout
    // stored as text is converted. Writing keeps keys without a value and stores null for them, so
    // find has something to return here.
    void desktopRecordDefaults()
    {
        const DesktopData desktop = DesktopData::fromJson({});
        QCOMPARE(desktop.shared(), false);
        QCOMPARE(desktop.logoutTimeoutSeconds(), qint64(300));
        QCOMPARE(
            DesktopData::fromJson(DocumentMap { { "logoutTimeoutSeconds", "600" } }).logoutTimeoutSeconds(),
            qint64(600));
        const DocumentMap written = DesktopData(std::nullopt, false, 300).forRequest();
        QVERIFY(written.find("lastRunningAt")->isNull());
        QVERIFY(written.find("orvaneInstalled")->isNull());
    }
};

// Starts the tests with a core application and no graphical one, so they run without a display.
QTEST_GUILESS_MAIN(TestDevice)
#include "test_device.moc"
