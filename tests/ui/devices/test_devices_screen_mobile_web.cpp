/*
 * Tests the family's devices table: how routing data becomes arguments, which rows, columns and
 * filters they lead to, in what order rows stand, and when a new list from the hub reaches the
 * table. put() stores devices and waits for the hub to list them, and open() shows the screen and
 * waits for its first rows. The table may take a list later than the hub has it, so tests that
 * wait for rows move the rig's clock with advanceUntil() where time has to pass. The rig's own
 * "Family PC" is in the table too and counts in the expected number of rows.
 */
#include "foundation/loc_key.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/device_session_info.h"
#include "support/ui/devices_rig.h"
#include "ui/devices/devices_screen_arguments.h"
#include "ui/devices/devices_screen_mobile_web.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/table/advanced_table_widget.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

// Lets lists of DeviceHealth travel as a column of test data. The macro has to stand outside any
// namespace, hence the full name of the type.
Q_DECLARE_METATYPE(QList<zentavo::DeviceHealth>)

namespace {

// Gives the text as the screen would show it, so expectations do not depend on one language.
QString listText(const char* key)
{
    return LocKey(QStringLiteral("page_device_view"), QString::fromLatin1(key)).text();
}

// Without a session time the session info stays as the rig's device has it. The last avatar is
// assigned in either case, so leaving it out clears the field.
Device listedDevice(const QString& id, const QString& name, std::optional<qint64> sessionAtMs = std::nullopt,
    const std::optional<QString>& lastAvatar = std::nullopt)
{
    Device::Fields fields = DevicesRig::device(id, name, QStringLiteral("android")).fields();
    if (sessionAtMs)
        fields.lastSessionInfo = std::make_shared<const DeviceSessionInfo>(
            true, false, Timestamp::fromMillisecondsSinceEpoch(*sessionAtMs));
    fields.lastSignedAvatarId = lastAvatar;
    return Device(id, name, fields);
}

} // namespace

// The family's devices table, its arguments, chips, order and deliveries.
class TestDevicesScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<DevicesRig> rig_;
    DevicesScreenMobileWeb* screen_ = nullptr;

    HubStreams& streams() const { return rig_->hub().streams(); }

    // Stores the devices as the family's and waits until the hub lists them all.
    void put(const QList<Device>& devices)
    {
        for (const Device& d : devices)
            rig_->pins.hub.put(QStringLiteral("devices/") + d.id(), d.forRequest());
        // Compares id and name, so a device stored again under a new name is waited for. Other
        // changes, such as a new time zone under the same name, do not hold this wait up; tests
        // that make them wait for the rows instead.
        QVERIFY(rig_->settle([&] {
            const QList<Device> listed = streams().listOfDevices.currentValue().value_or(QList<Device> {});
            for (const Device& d : devices) {
                const bool found = std::any_of(listed.cbegin(), listed.cend(),
                    [&d](const Device& l) { return l.id() == d.id() && l.name() == d.name(); });
                if (!found)
                    return false;
            }
            return true;
        }));
    }

    // Ready means that the table exists and has worked out its rows, even if there are none.
    void open(std::optional<DevicesScreenArguments> arguments = std::nullopt)
    {
        screen_ = new DevicesScreenMobileWeb(*rig_->services, arguments);
        rig_->show(screen_, 1200);
        QVERIFY(rig_->settle(
            [this] { return screen_->table() && screen_->table()->state().rows().has_value(); }));
    }

    // Usable once the screen has built its table, which open() waits for.
    AdvancedTableState<Device>& state() const { return screen_->table()->state(); }

    // Names in the order of the rows, after filters and sorting; empty as long as there are no
    // rows.
    QStringList rowNames() const
    {
        QStringList names;
        for (const Device& d : state().rows().value_or(QList<Device> {}))
            names.append(d.name());
        return names;
    }

    // Collects the plain values filtered on in one column, in the order of the filters; filters of
    // other kinds or columns are passed over.
    QStringList filterOf(const QString& column) const
    {
        QStringList values;
        for (const TableFilter& pair : state().filters()) {
            if (pair.first() == column && pair.last().isCell())
                values.append(pair.last().cell().toString());
        }
        return values;
    }

    // The click goes to the chip's tap area, and the pump afterwards lets its effects run before
    // the caller looks.
    void tapChip(const QString& avatarId)
    {
        auto* chip
            = screen_->findChild<NumberedOutlinedButtonNew*>(QStringLiteral("devices_chip_") + avatarId);
        QVERIFY(chip);
        QTest::mouseClick(chip->tapArea(), Qt::LeftButton);
        rig_->pins.hub.pump(10);
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<DevicesRig>();
        rig_->start();
    }
    void cleanup()
    {
        // The screen goes before the rig, whose services and hub it uses.
        delete screen_;
        screen_ = nullptr;
        rig_.reset();
    }

    void argumentsFromTheAddressOrTheHome_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<bool>("hasHealth");
        QTest::addColumn<QList<DeviceHealth>>("health");
        QTest::addColumn<bool>("scroll");
        QTest::addColumn<bool>("timezone");
        // The text is split at the commas and the unknown name is dropped, while the two known
        // ones keep their order.
        QTest::newRow("names, unknown dropped")
            << QVariantMap { { "healthFilter", "OFFLINE,bogus,NEED_FIXING" }, { "scrollToBottom", "true" } }
            << true << QList<DeviceHealth> { DeviceHealth::OFFLINE, DeviceHealth::NEED_FIXING } << true
            << false;
        // Names must match exactly. Split at the comma this gives "offline", in the wrong case,
        // and " OFFLINE", with a blank in front, so neither counts. The filter is still present,
        // but empty.
        QTest::newRow("exact case") << QVariantMap { { "healthFilter", "offline, OFFLINE" } } << true
                                    << QList<DeviceHealth> {} << false << false;
        // An empty text is a filter without values, unlike the "absent" row, where there is no
        // filter at all.
        QTest::newRow("empty text") << QVariantMap { { "healthFilter", "" } } << true
                                    << QList<DeviceHealth> {} << false << false;
        // As text, just "true" in small letters switches a flag on, so both stay off here.
        QTest::newRow("capital True")
            << QVariantMap { { "scrollToBottom", "True" }, { "timezoneMismatch", "TRUE" } } << false
            << QList<DeviceHealth> {} << false << false;
        QTest::newRow("absent") << QVariantMap {} << false << QList<DeviceHealth> {} << false << false;
        // The home passes real values and not address text: a list of names and a bool have to
        // work as well.
        QTest::newRow("the home's map")
            << QVariantMap { { "healthFilter", QStringList { "OFFLINE" } }, { "timezoneMismatch", true } }
            << true << QList<DeviceHealth> { DeviceHealth::OFFLINE } << false << true;
    }
    void argumentsFromTheAddressOrTheHome()
    {
        QFETCH(QVariantMap, data);
        QFETCH(bool, hasHealth);
        QFETCH(QList<DeviceHealth>, health);
        QFETCH(bool, scroll);
        QFETCH(bool, timezone);
        const DevicesScreenArguments arguments = DevicesScreenArguments::fromRoutingData(data);
        // Whether a filter was given is checked apart from its content, since an empty one and a
        // missing one differ.
        QCOMPARE(arguments.healthFilter.has_value(), hasHealth);
        if (hasHealth)
            QCOMPARE(*arguments.healthFilter, health);
        QCOMPARE(arguments.scrollToBottom, scroll);
        QCOMPARE(arguments.timezoneMismatch, timezone);
        QVERIFY(!arguments.redirectDeviceId);
    }

    // The home's warning hands the section its health names: the table starts filtered to
    // their titles.
    void theHealthFilterStartsOnItsTitles()
    {
        open(DevicesScreenArguments::fromRoutingData(
            { { "healthFilter", QStringList { "OFFLINE", "NEED_FIXING" } } }));
        // The filter holds the shown titles, not the names from the arguments, because it is
        // compared with the cells of the column.
        QCOMPARE(filterOf(listText("label_device_health_new")),
            (QStringList { title(DeviceHealth::OFFLINE), title(DeviceHealth::NEED_FIXING) }));
    }

    void withoutAvatarsTheLastUserColumnGoes()
    {
        // The empty list is sent before open(), so the screen is built without avatars instead of
        // losing them later.
        streams().listOfAvatars.add(QList<Avatar> {});
        open();
        QCOMPARE(state().columns().size(), 6);
        QVERIFY(!screen_->findChild<QWidget*>(QStringLiteral("devices_child_chips")));
        QVERIFY(!screen_->findChild<QWidget*>(QStringLiteral("tid_user_name_Family PC")));
        // This cell shows that the row is there, so the missing user cell above is due to the
        // column and not to a missing row.
        QVERIFY(screen_->findChild<QWidget*>(QStringLiteral("tid_device_usage_type_Family PC")));
    }

    // Chips go by name: a second tap takes the name off, two chips show either child's devices.
    void chipsFilterTheLastUser()
    {
        // The sessions lie one second apart, which fixes the order of Tablet, Laptop and Phone for
        // the comparisons below.
        const qint64 now = PinServicesRig::defaultNowMs;
        put(QList<Device> { listedDevice("a", "Tablet", now - 1000, PinFamily::kid),
            listedDevice("b", "Laptop", now - 2000, PinFamily::secondKid),
            listedDevice("c", "Phone", now - 3000) });
        open();
        // With this PC, which no one signed in on.
        QVERIFY(rig_->advanceUntil([this] { return rowNames().size() == 4; }));
        const QString column = listText("last_user");
        tapChip(PinFamily::kid);
        QVERIFY(rig_->settle([&] { return rowNames() == QStringList { "Tablet" }; }));
        tapChip(PinFamily::kid);
        // Waits for the filter to be gone and all four rows to be back, so the next taps start
        // from a clean table.
        QVERIFY(rig_->settle([&] { return filterOf(column).isEmpty() && rowNames().size() == 4; }));
        // Both chips are on at once. A row stays if either child used it last, so Phone and this
        // PC, without a last user, are left out.
        tapChip(PinFamily::kid);
        tapChip(PinFamily::secondKid);
        QVERIFY(rig_->settle([&] { return rowNames() == (QStringList { "Tablet", "Laptop" }); }));
    }

    // Newest session first; the same time by name from Z to A; no session last, shown "—".
    void theDefaultOrder()
    {
        const qint64 at = PinServicesRig::defaultNowMs - 3'600'000;
        // Alpha and Zulu share the same time to force the order by name, and Recent is one second
        // newer.
        put(QList<Device> { listedDevice("n", "Never"), listedDevice("a", "Alpha", at),
            listedDevice("z", "Zulu", at), listedDevice("r", "Recent", at + 1000) });
        open();
        // On a timeout the message gives the visible names and the size of the data, which tells a
        // missing device from one that is merely not shown as a row.
        QVERIFY2(rig_->advanceUntil([this] { return rowNames().size() == 5; }),
            qPrintable(
                rowNames().join(", ") + QStringLiteral(" / ") + QString::number(state().data().size())));
        // Never and Family PC both lack a session and so come last, again by name from Z to A.
        QCOMPARE(rowNames(), (QStringList { "Recent", "Zulu", "Alpha", "Never", "Family PC" }));
        auto* never = screen_->findChild<QWidget*>(QStringLiteral("tid_device_last_session_Never"));
        QVERIFY(never);
        QCOMPARE(never->findChild<QLabel*>(QStringLiteral("last_session_text"))->text(), QStringLiteral("—"));
    }

    // Only devices needing the zone looked at; one whose zone is corrected leaves at the next
    // delivery; a row opens its popup scrolled.
    void theTimezoneModeFollowsEachDelivery()
    {
        // The id serves as the name too, so the row names can be compared with the ids. The two
        // zones are the chosen one and the one the system reports.
        const auto zoned = [](const QString& id, const QString& system) {
            Device::Fields fields = DevicesRig::device(id, id, QStringLiteral("Win32")).fields();
            fields.timezone = QStringLiteral("Europe/Berlin");
            fields.systemTimezone = system;
            return Device(id, id, fields);
        };
        // "off" and "also" report a zone other than Berlin and need attention; "fine" agrees and
        // must not be listed, which leaves two rows.
        put(QList<Device> {
            zoned("off", "America/New_York"), zoned("fine", "Europe/Berlin"), zoned("also", "Asia/Tokyo") });
        open(DevicesScreenArguments { .timezoneMismatch = true });
        QVERIFY(rig_->advanceUntil([this] { return rowNames().size() == 2; }));
        QCOMPARE(rowNames().contains(QStringLiteral("fine")), false);
        // Ids and names are unchanged, so put() does not wait for the new zone; the wait for the
        // rows below does.
        put(QList<Device> {
            zoned("off", "Europe/Berlin"), zoned("fine", "Europe/Berlin"), zoned("also", "Asia/Tokyo") });
        QVERIFY(rig_->advanceUntil([this] { return rowNames() == QStringList { "also" }; }));
        QSignalSpy opened(screen_, &DevicesScreenMobileWeb::deviceOpened);
        // One row is left, so item_0 is "also". The click lands near its left edge at half its
        // height.
        QWidget* row = screen_->findChild<QWidget*>(QStringLiteral("item_0"));
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
        QVERIFY(rig_->settle([&opened] { return opened.size() == 1; }));
        // The second argument is the scroll flag, and the opener's record must carry the same
        // true.
        QCOMPARE(opened.first().at(1).toBool(), true);
        QVERIFY(rig_->settle([this] {
            return rig_->openers.calls.contains(QStringLiteral("MobileDeviceDetailScreen also true"));
        }));
    }

    void theRedirectOpensOnceAfterTheFirstFrame()
    {
        // Built by hand instead of through open(), so that the spy is connected before the screen
        // is shown and does not miss the signal.
        screen_ = new DevicesScreenMobileWeb(*rig_->services,
            DevicesScreenArguments { .redirectDeviceId = QStringLiteral("gone"), .scrollToBottom = true });
        QSignalSpy opened(screen_, &DevicesScreenMobileWeb::deviceOpened);
        QCOMPARE(opened.size(), 0);
        rig_->show(screen_, 1200);
        QVERIFY(rig_->advanceUntil([&opened] { return opened.size() == 1; }));
        // Ten more seconds and another pump give a repeated opening the chance to happen; the
        // count has to stay at 1.
        rig_->clock().advance(10'000);
        rig_->pins.hub.pump(20);
        QCOMPARE(opened.size(), 1);
        // No device with this id was stored: the redirect passes the id on without looking for it
        // in the list.
        QCOMPARE(opened.first().at(0).toString(), QStringLiteral("gone"));
        QCOMPARE(opened.first().at(1).toBool(), true);
    }

    // A list of the same length waits out the five seconds; another length comes at once.
    void sameLengthListsAreHeldBack()
    {
        const qint64 now = PinServicesRig::defaultNowMs;
        put(QList<Device> { listedDevice("a", "One", now), listedDevice("b", "Two", now - 1) });
        open();
        QVERIFY(rig_->advanceUntil([this] { return rowNames().size() == 3; }));
        // Six seconds are more than the five of the hold, so the next list is not held back by
        // this one.
        rig_->clock().advance(6'000);
        rig_->pins.hub.pump(10);
        // Long after the last list: taken at once.
        put(QList<Device> { listedDevice("a", "Renamed", now) });
        QVERIFY(rig_->settle([this] { return rowNames().contains(QStringLiteral("Renamed")); }));
        // A second list of the same length soon after: held back for the rest of the five seconds.
        put(QList<Device> { listedDevice("a", "Again", now) });
        // One second after the last list the hold still runs. The hub has the new name, as put()
        // waited for it, but the table must not show it yet.
        rig_->clock().advance(1'000);
        rig_->pins.hub.pump(10);
        QVERIFY(!rowNames().contains(QStringLiteral("Again")));
        QVERIFY(rig_->advanceUntil([this] { return rowNames().contains(QStringLiteral("Again")); }, 500, 20));
        // A new id makes the list one longer, three rows to four, so it has to come through
        // without the clock being moved.
        put(QList<Device> { listedDevice("c", "Three", now - 2) });
        rig_->pins.hub.pump(10);
        QVERIFY(rig_->settle([this] { return rowNames().size() == 4; }));
    }

    // A delivery builds only the rows that show something new: the changed device (moved to
    // the top), then the rows of a renamed child; a change of a child the rows do not show, or
    // of a device's sub-record read anew, builds none.
    void onlyRowsShowingSomethingNewAreBuilt()
    {
        const qint64 now = PinServicesRig::defaultNowMs;
        // Sessions 30, 40 and 50 minutes old give the starting order; a and c belong to the same
        // child, b to the other.
        put(QList<Device> { listedDevice("a", "Tablet", now - 30 * 60'000, PinFamily::kid),
            listedDevice("b", "Laptop", now - 40 * 60'000, PinFamily::secondKid),
            listedDevice("c", "Phone", now - 50 * 60'000, PinFamily::kid) });
        open();
        QVERIFY(rig_->advanceUntil([this] { return rowNames().size() == 4; }));
        // Maps each row's testId to its widget, because positions change when rows move. A
        // QPointer turns null when its widget is deleted, so a new row that happens to get the old
        // address is not taken for the old one.
        const auto rows = [this] {
            QHash<QString, QPointer<QWidget>> shown;
            for (int i = 0; i < state().rows()->size(); ++i) {
                if (QWidget* row = screen_->table()->rowWidget(i))
                    shown.insert(row->property("testId").toString(), row);
            }
            return shown;
        };
        // True if exactly the rows named in built have a new widget and all others kept theirs. It
        // fails on a row kept though it should be new, on one made anew though it should be kept,
        // and, through the sizes, on a row that went missing.
        const auto keptExcept
            = [](const QHash<QString, QPointer<QWidget>>& before,
                  const QHash<QString, QPointer<QWidget>>& after, const QStringList& built) {
                  for (const QString& id : after.keys()) {
                      const bool kept = before.value(id) && before.value(id) == after.value(id);
                      if (kept == built.contains(id))
                          return false;
                  }
                  return after.size() == before.size();
              };
        QHash<QString, QPointer<QWidget>> before = rows();
        QCOMPARE(before.size(), 4);

        // The list keeps its length, so the clock is moved one millisecond past the throttle to
        // have it taken without a hold.
        rig_->clock().advance(DevicesScreenMobileWeb::updateThrottleMs + 1);
        // With a session 20 minutes old, b overtakes a at 30 and moves from second place to the
        // top. The other rows shift but must keep their widgets.
        put(QList<Device> { listedDevice("b", "Laptop 2", now - 20 * 60'000, PinFamily::secondKid) });
        QVERIFY(rig_->advanceUntil([this] { return rowNames().first() == QStringLiteral("Laptop 2"); }));
        QVERIFY(keptExcept(before, rows(), { QStringLiteral("row_b") }));

        // Taken anew before each step, as row_b now has another widget; comparing with the old map
        // would report it again.
        before = rows();
        QList<Avatar> avatars = *streams().listOfAvatars.currentValue();
        // The group of a child is not shown in any row, so this delivery must leave all four
        // widgets in place.
        for (Avatar& avatar : avatars) {
            if (avatar.id() == PinFamily::kid)
                avatar = avatar.copyWith({ .groupId = QStringLiteral("g-1") });
        }
        streams().listOfAvatars.add(avatars);
        rig_->pins.hub.pump(10);
        QVERIFY(keptExcept(before, rows(), {}));

        // The name is shown in the last user column, so the two rows of this child are built anew,
        // while row_b, with the other child, stays.
        for (Avatar& avatar : avatars) {
            if (avatar.id() == PinFamily::kid)
                avatar = avatar.copyWith({ .name = QStringLiteral("Renamed kid") });
        }
        streams().listOfAvatars.add(avatars);
        rig_->pins.hub.pump(10);
        QVERIFY(keptExcept(before, rows(), { QStringLiteral("row_a"), QStringLiteral("row_c") }));
        auto* user = screen_->findChild<QWidget*>(QStringLiteral("tid_user_name_Tablet"));
        QVERIFY(user && user->findChild<QLabel*>()->text() == QStringLiteral("Renamed kid"));

        // A new child gets its chip; the rows stay.
        before = rows();
        // Checked before the delivery too, so that the chip found afterwards is known to come from
        // it.
        QVERIFY(!screen_->findChild<QWidget*>(QStringLiteral("devices_chip_av-new")));
        Avatar::Fields fields;
        fields.name = QStringLiteral("Newcomer");
        avatars.append(Avatar(QStringLiteral("av-new"), fields));
        streams().listOfAvatars.add(avatars);
        rig_->pins.hub.pump(10);
        QVERIFY(screen_->findChild<QWidget*>(QStringLiteral("devices_chip_av-new")));
        QVERIFY(keptExcept(before, rows(), {}));
    }

    void thisDeviceIsMarked()
    {
        open();
        auto* name = screen_->findChild<QWidget*>(QStringLiteral("tid_device_name_Family PC"));
        QVERIFY(name);
        // The label for this device stands in front of the name in the cell's text, while the
        // object name uses the plain device name.
        QCOMPARE(name->findChild<QLabel*>(QStringLiteral("device_name_text"))->text(),
            listText("this_device_label") + QStringLiteral("Family PC"));
        QVERIFY(screen_->findChild<QWidget*>(QStringLiteral("page_device_view::link_mobile_device")));
    }
};

// The moc output is included after the class, as the class is defined in this .cpp file.
QTEST_MAIN(TestDevicesScreenMobileWeb)
#include "test_devices_screen_mobile_web.moc"
