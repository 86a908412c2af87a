/*
 * Checks which devices the offline, unhealthy and timezone cards of the parent home list, what a
 * card says and where a tap on it leads. The two rule tests hand a single built Device and a fixed
 * time to the static DeviceWarningCard::matches. The remaining tests build cards over the rig's
 * services, push a whole device list into the listOfDevices stream and read the card straight
 * after the add, with no wait between. Devices come from device(), which expands a short
 * DeviceSpec whose silence is counted back from nowMs.
 */
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp.h"
#include "hub/selected_dependencies_service.h"
#include "model/desktop_data.h"
#include "model/mobile_data.h"
#include "support/ui/parent_home_rig.h"
#include "ui/parent_home/attention_card.h"
#include "ui/parent_home/offline_warning_devices.h"
#include "ui/parent_home/timezone_warning_devices.h"
#include "ui/parent_home/unhealth_warning_devices.h"

#include <QTest>

using namespace zentavo;

namespace {

using Kind = DeviceWarningCard::Kind;

// Expected texts are looked up under page_devices instead of being written out, so rewording a
// string does not break a test.
QString text(const char* key)
{
    return LocKey(QStringLiteral("page_devices"), QString::fromLatin1(key)).text();
}

// Heartbeats are counted back from this instant and now() returns it, so a rule sees exactly the
// silence a spec asks for. The card tests pass no time themselves; their offline results rest on
// the rig's services running on this same default.
const qint64 nowMs = PinServicesRig::defaultNowMs;

// The defaults describe a healthy device that no warning lists, so a test names just the fields
// that matter to it. Designated initializers must follow the order of declaration: a field moved
// here has to be moved in the specs below as well.
struct DeviceSpec {
    QString platform = QStringLiteral("win32");
    // Seconds since the device last reported; none: never.
    std::optional<qint64> silentFor = 10;
    // Sets the last signed account and, even for a device never seen, makes device() attach
    // desktop data.
    bool signedIn = true;
    bool tracked = true;
    // Left unset, the zones give the timezone rule nothing to compare, so specs about silence or
    // sign-in never raise that card.
    std::optional<QString> zone {};
    std::optional<QString> systemZone {};
    std::optional<QString> accepted {};
    bool customZone = false;
};

// Puts the heartbeat where the platform keeps it: in the mobile data for android, in the desktop
// data for any other platform string, "zentavo box" included.
Device device(const QString& id, const QString& name, const DeviceSpec& spec = {})
{
    Device::Fields fields;
    fields.platform = spec.platform;
    fields.accountIds = { PinFamily::account };
    fields.enableTimeTracking = spec.tracked;
    // Seconds become milliseconds: silentFor = 121 gives nowMs - 121000. An empty silentFor stays
    // empty, which means never seen and is not the same as 0, seen right now.
    const std::optional<Timestamp> seen = spec.silentFor
        ? std::optional<Timestamp>(Timestamp::fromMillisecondsSinceEpoch(nowMs - *spec.silentFor * 1000))
        : std::nullopt;
    // Apart from the heartbeat the mobile data keeps its defaults, and that is enough to make a
    // signed-in phone that reported 10 seconds ago count as needing a fix.
    if (spec.platform == QStringLiteral("android")) {
        MobileData::Fields mobile;
        mobile.lastHeartBeatAt = seen;
        fields.mobileData = MobileData(mobile);
    } else if (spec.signedIn || seen) {
        // Desktop data is left out just when the device is neither signed in nor seen. A signed-in
        // device that never reported still gets desktop data, with an empty time in it.
        fields.desktopData = DesktopData(seen);
    }
    // The same account as in accountIds, so the device counts as signed in to the family it
    // belongs to.
    if (spec.signedIn)
        fields.lastSignedAccountId = PinFamily::account;
    fields.timezone = spec.zone;
    fields.systemTimezone = spec.systemZone;
    fields.acceptedSystemTimezone = spec.accepted;
    fields.customTimeZone = spec.customZone;
    return Device(id, name, fields);
}

} // namespace

// The three device warnings of the parent home over the hub's device list.
class TestDeviceWarningCard : public QObject {
    Q_OBJECT

    std::unique_ptr<ParentHomeRig> rig_;

    HubStreams& streams() { return rig_->services->hub.streams(); }
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC); }

private Q_SLOTS:
    // Qt Test runs this before each data row too, so no device list carries over from one row to
    // the next.
    void init()
    {
        rig_ = std::make_unique<ParentHomeRig>();
        rig_->start();
    }
    // The cards are locals of the test functions and refer to the rig's services. They are gone by
    // the time this runs, also after a failed check, which returns from the test.
    void cleanup() { rig_.reset(); }

    void rulesListEachDeviceOnce_data()
    {
        // An index into the specs list of the test function; the rows and that list have to stay
        // in the same order.
        QTest::addColumn<int>("spec");
        QTest::addColumn<QString>("listedBy");
        // 0 healthy, 1 offline, 2 not signed in, 3 needs fixing (a phone without its
        // permissions), 4 untracked and silent, 5 never reported.
        QTest::newRow("healthy") << 0 << "";
        QTest::newRow("offline") << 1 << "offline";
        QTest::newRow("not signed in") << 2 << "unhealthy";
        QTest::newRow("needs fixing") << 3 << "unhealthy";
        // An hour of silence raises nothing while time tracking is off.
        QTest::newRow("untracked") << 4 << "";
        // This device is not signed in either, yet it is listed as offline and not as unhealthy: a
        // missing heartbeat outranks the missing sign-in.
        QTest::newRow("never reported") << 5 << "offline";
    }
    // Asks all kinds about the same device, so a device that two rules claim fails as surely as
    // one that its rule misses. An empty listedBy expects false from all of them.
    void rulesListEachDeviceOnce()
    {
        QFETCH(int, spec);
        QFETCH(QString, listedBy);
        // The default 10 seconds of silence count as online and 121 as offline. The limit lies
        // somewhere between, and these rows do not pin it down further.
        const QList<DeviceSpec> specs {
            DeviceSpec {},
            DeviceSpec { .silentFor = 121 },
            DeviceSpec { .signedIn = false },
            DeviceSpec { .platform = QStringLiteral("android") },
            DeviceSpec { .silentFor = 3600, .tracked = false },
            DeviceSpec { .silentFor = std::nullopt, .signedIn = false },
        };
        const Device d = device(QStringLiteral("d1"), QStringLiteral("Desk"), specs[spec]);
        QCOMPARE(
            DeviceWarningCard::matches(Kind::unhealthy, d, now()), listedBy == QStringLiteral("unhealthy"));
        QCOMPARE(DeviceWarningCard::matches(Kind::offline, d, now()), listedBy == QStringLiteral("offline"));
        // None of these specs sets a zone, so the timezone rule has to stay out of every row.
        QVERIFY(!DeviceWarningCard::matches(Kind::timezone, d, now()));
    }

    void timezoneRule_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("systemZone");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("listed");
        // The one row that is listed. The rows after it each change a single thing about it and
        // must no longer be listed.
        QTest::newRow("mismatch") << "Europe/Berlin"
                                  << "America/New_York"
                                  << "" << false << "win32" << true;
        // The names differ but Berlin and Paris keep the same clock, so a comparison of names
        // alone would fail here.
        QTest::newRow("same offset") << "Europe/Berlin"
                                     << "Europe/Paris"
                                     << "" << false << "win32" << false;
        QTest::newRow("custom zone") << "Europe/Berlin"
                                     << "America/New_York"
                                     << "" << true << "win32" << false;
        // The accepted zone equals the system zone, so the parent has already agreed to this very
        // difference.
        QTest::newRow("accepted") << "Europe/Berlin"
                                  << "America/New_York"
                                  << "America/New_York" << false << "win32" << false;
        // Not a zone of the time zone database, so no offset can be worked out; that must not be
        // taken for a mismatch.
        QTest::newRow("unknown zone") << "Europe/Berlin"
                                      << "Mars/Olympus"
                                      << "" << false << "win32" << false;
        QTest::newRow("family box") << "Europe/Berlin"
                                    << "America/New_York"
                                    << "" << false << "zentavo box" << false;
    }
    void timezoneRule()
    {
        QFETCH(QString, zone);
        QFETCH(QString, systemZone);
        QFETCH(QString, accepted);
        QFETCH(bool, custom);
        QFETCH(QString, platform);
        QFETCH(bool, listed);
        // An empty accepted column becomes an unset field, not an accepted zone with an empty
        // name. Silence and sign-in keep their healthy defaults, so the result depends on the
        // zones, the custom flag and the platform.
        const Device d = device(QStringLiteral("d1"), QStringLiteral("Desk"),
            DeviceSpec { .platform = platform,
                .zone = zone,
                .systemZone = systemZone,
                .accepted = accepted.isEmpty() ? std::nullopt : std::optional<QString>(accepted),
                .customZone = custom });
        QCOMPARE(DeviceWarningCard::matches(Kind::timezone, d, now()), listed);
    }

    // Offline and unhealthy exclude each other, but the timezone rule is independent of both. Here
    // 600 seconds of silence and Berlin against Tokyo, 7 or 8 hours apart, raise two cards from
    // one list.
    void offlineDeviceWithAZoneMismatchRaisesBothCards()
    {
        // The cards exist before the list is added, so they have to pick it up from the stream.
        OfflineWarningDevices offline(*rig_->services);
        TimezoneWarningDevices timezone(*rig_->services);
        UnhealthWarningDevices unhealthy(*rig_->services);
        streams().listOfDevices.add(QList<Device> { device(QStringLiteral("d1"), QStringLiteral("Desk"),
            DeviceSpec { .silentFor = 600,
                .zone = QStringLiteral("Europe/Berlin"),
                .systemZone = QStringLiteral("Asia/Tokyo") }) });
        QVERIFY(offline.card());
        QVERIFY(timezone.card());
        QVERIFY(!unhealthy.card());
        // Without a listed device the outer widget hides too, in addition to having no inner card.
        QVERIFY(unhealthy.isHidden());
        QCOMPARE(offline.card()->title(),
            StringExtensions::inject(text("x_device_is_offline_new"), QStringLiteral("Desk")));
    }

    // Feeds four lists in a row to the same card: this PC, another device, both, none. Each list
    // replaces the one before, so the card has to switch wording in place.
    void titlesNameOneDeviceAndCountSeveral()
    {
        UnhealthWarningDevices card(*rig_->services);
        const DeviceSpec notSignedIn { .signedIn = false };
        // This PC alone: named as this device, without its name.
        streams().listOfDevices.add(
            QList<Device> { device(PinFamily::pc, QStringLiteral("Family PC"), notSignedIn) });
        // The id PinFamily::pc is what marks the device as this one; its name "Family PC" must not
        // turn up in the title.
        QCOMPARE(card.card()->title(), text("x_this_device_isnot_configured"));
        QCOMPARE(card.card()->action(), text("txt_click_to_navigate_device"));
        streams().listOfDevices.add(
            QList<Device> { device(QStringLiteral("d2"), QStringLiteral("Den"), notSignedIn) });
        QCOMPARE(card.card()->title(),
            StringExtensions::inject(text("x_device_isnot_configured_new"), QStringLiteral("Den")));
        streams().listOfDevices.add(
            QList<Device> { device(PinFamily::pc, QStringLiteral("Family PC"), notSignedIn),
                device(QStringLiteral("d2"), QStringLiteral("Den"), notSignedIn) });
        // With two devices the title gives the number 2 and no names, although one of them is this
        // PC.
        QCOMPARE(card.card()->title(),
            StringExtensions::inject(text("x_devices_arenot_configured_new"), qint64(2)));
        // The call to action changes with the count as well: one text for a single device, another
        // for several.
        QCOMPARE(card.card()->action(), text("txt_click_to_navigate"));
        // The label is found by its object name, which makes that name part of what is checked.
        QCOMPARE(card.card()
                     ->findChild<QLabel*>(QStringLiteral("tid_mobile_activity_device_unhealth_warning"))
                     ->text(),
            card.card()->title());
        // An empty list takes the card away altogether instead of leaving one that counts zero
        // devices.
        streams().listOfDevices.add(QList<Device> {});
        QVERIFY(!card.card());
        QVERIFY(card.isHidden());
    }

    void clickOpensTheDevicesSection_data()
    {
        // The kind travels as an int and is cast back in the test function, which spares
        // registering the enum as a meta type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("section");
        // One listed device leads to that device. d0 is the id the test function gives to the
        // first device it builds.
        QTest::newRow("unhealthy one")
            << int(Kind::unhealthy) << 1
            << "/devices {redirectDeviceId: d0, scrollToBottom: false, timezoneMismatch: false}";
        // Several devices have no single target, so the section opens with a filter for the states
        // this card covers.
        QTest::newRow("unhealthy two") << int(Kind::unhealthy) << 2
                                       << "/devices {healthFilter: [NEED_FIXING, NOT_LOGGED_IN], "
                                          "scrollToBottom: false, timezoneMismatch: false}";
        QTest::newRow("offline one")
            << int(Kind::offline) << 1
            << "/devices {redirectDeviceId: d0, scrollToBottom: false, timezoneMismatch: false}";
        QTest::newRow("offline two")
            << int(Kind::offline) << 2
            << "/devices {healthFilter: [OFFLINE], scrollToBottom: false, timezoneMismatch: false}";
        // A single zone mismatch also asks to scroll down. timezoneMismatch stays false here and
        // turns true for several devices, where it takes the place of the health filter.
        QTest::newRow("timezone one")
            << int(Kind::timezone) << 1
            << "/devices {redirectDeviceId: d0, scrollToBottom: true, timezoneMismatch: false}";
        QTest::newRow("timezone two")
            << int(Kind::timezone) << 2 << "/devices {timezoneMismatch: true, scrollToBottom: false}";
    }
    void clickOpensTheDevicesSection()
    {
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(QString, section);
        // Each spec is one that its own kind lists: not signed in, 300 seconds silent, or Berlin
        // against Tokyo.
        const DeviceSpec spec = kind == int(Kind::unhealthy) ? DeviceSpec { .signedIn = false }
            : kind == int(Kind::offline)                     ? DeviceSpec { .silentFor = 300 }
                                         : DeviceSpec { .zone = QStringLiteral("Europe/Berlin"),
                                               .systemZone = QStringLiteral("Asia/Tokyo") };
        DeviceWarningCard card(Kind(kind), *rig_->services);
        QList<Device> devices;
        // Builds d0, d1 and so on from the same spec, so all of them are listed and count is also
        // the number on the card.
        for (int i = 0; i < count; ++i)
            devices.append(device(QStringLiteral("d%1").arg(i), QStringLiteral("Device %1").arg(i), spec));
        streams().listOfDevices.add(devices);
        QVERIFY(card.card());
        card.card()->tap();
        // The whole text is compared, so the order of the arguments counts, not just their values.
        QCOMPARE(rig_->section(), section);
    }

    // Rebuilding has to follow the listed devices, not the stream: a new list that leaves them
    // equal must keep the widget, and one that changes them must replace its content.
    void anEqualListRebuildsNothing()
    {
        OfflineWarningDevices card(*rig_->services);
        const Device silent
            = device(QStringLiteral("d1"), QStringLiteral("Desk"), DeviceSpec { .silentFor = 300 });
        streams().listOfDevices.add(QList<Device> { silent });
        // Taken after the first list, so the checks below do not depend on how many builds it took
        // to get here.
        const int builds = card.builds();
        AttentionCard* shown = card.card();
        // Another healthy device joins: the listed devices stay equal.
        streams().listOfDevices.add(
            QList<Device> { silent, device(QStringLiteral("d2"), QStringLiteral("Den")) });
        QCOMPARE(card.builds(), builds);
        // The same pointer, so the card on screen was kept and not replaced by an equal one.
        QCOMPARE(card.card(), shown);
        // A renamed device is another device for the card.
        streams().listOfDevices.add(QList<Device> {
            device(QStringLiteral("d1"), QStringLiteral("Study"), DeviceSpec { .silentFor = 300 }) });
        // Same id and same silence; the name alone changed, and that must cost exactly one build.
        QCOMPARE(card.builds(), builds + 1);
        QCOMPARE(card.card()->title(),
            StringExtensions::inject(text("x_device_is_offline_new"), QStringLiteral("Study")));
    }
};

QTEST_MAIN(TestDeviceWarningCard)
#include "test_device_warning_card.moc"
