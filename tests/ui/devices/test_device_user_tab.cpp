/*
 * Checks DeviceUserTab, which lets a parent decide who may use a device. The state behind it is
 * the usersBlackList of the stored device: a switch is on when its user is not in that list. Tests
 * store the device with putPhone(), open the tab, tap a card or pick a group, and compare the
 * stored list through storedIs(). They cover a flip made while another write is under way, the
 * quick picks that replace the whole list, and a write that fails.
 */
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_store.h"
#include "cloud/fault_injector.h"
#include "support/cloud/store_fixture.h"
#include "support/ui/devices_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/devices/device_user_tab.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/switch_field.h"

#include <QScrollArea>
#include <QTest>

using namespace zentavo;
using namespace zentavo::testing;

namespace {

// Scrolls the widget's list until the widget is in view, as a person would before a click.
QWidget* inView(QWidget* widget)
{
    // Stops at the first scroll area above the widget; a null widget passes through and is
    // returned as null.
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(widget, 0, 0);
            break;
        }
    }
    return widget;
}

const QString phone = QStringLiteral("phone");
// This id is put into the black list but belongs to none of the cards, which shows how each kind
// of write treats users without an avatar.
const QString goneUser = QStringLiteral("u-gone");

QStringList texts(const DocumentList& list)
{
    QStringList out;
    for (const DocumentValue& value : list)
        out.append(value.toText());
    return out;
}

} // namespace

// Who may use a device: the switches, a flip of one user and the quick picks.
class TestDeviceUserTab : public QObject {
    Q_OBJECT

    std::unique_ptr<DevicesRig> rig_;
    DeviceUserTab* tab_ = nullptr;

    // Stores the device with the given ids barred; an empty list adds no one.
    void putPhone(const QStringList& barred)
    {
        Device::Fields fields
            = DevicesRig::device(phone, QStringLiteral("Sam's phone"), QStringLiteral("android")).fields();
        for (const QString& id : barred)
            fields.usersBlackList.append(DocumentValue(id));
        rig_->putDevice(Device(phone, QStringLiteral("Sam's phone"), fields));
    }

    // Waits for the tab to be initialised and not for cards, because a device outside the family
    // gets none. Tests that need a card wait for it themselves.
    void open(const QString& deviceId = phone)
    {
        tab_ = new DeviceUserTab(*rig_->services, deviceId);
        rig_->show(tab_, 480);
        QVERIFY(rig_->settle([this] { return tab_->initialised(); }));
    }

    // Cards are found by the avatar's name and not by the user id that is stored.
    QWidget* card(const QString& name) const
    {
        return tab_->findChild<QWidget*>(QStringLiteral("tid_mode_dialog_avatar_card_") + name);
    }

    // Gives false for a missing card as well as for a switch that is off, so a check with "!"
    // means something only once the card is known to exist.
    bool switchOn(const QString& name) const
    {
        QWidget* shown = card(name);
        return shown && shown->findChild<SwitchField*>()->value();
    }

    QStringList stored() const
    {
        return texts(rig_->storedDevice(phone)->value(QStringLiteral("usersBlackList")).toList());
    }

    // Sorts both lists before comparing, so the order does not matter. A duplicate does: {a, a} is
    // not equal to {a}, so an id barred twice is noticed.
    bool storedIs(QStringList expected) const
    {
        QStringList now = stored();
        now.sort();
        expected.sort();
        return now == expected;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<DevicesRig>();
        rig_->start();
    }
    void cleanup()
    {
        // The tab goes before the rig whose services it uses.
        delete tab_;
        tab_ = nullptr;
        rig_.reset();
    }

    void aDeviceOutsideTheFamilyShowsOnlyTheSpinner()
    {
        // No device is stored under this id. The tab still becomes initialised but keeps loading,
        // and no card is built.
        open(QStringLiteral("elsewhere"));
        QVERIFY(tab_->isLoading());
        QVERIFY(tab_->findChild<QWidget*>(QStringLiteral("spinner"))->isVisible());
        QVERIFY(!card(QStringLiteral("Sam")));
    }

    void theSwitchesFollowTheBarredUsers()
    {
        putPhone({ PinFamily::kidUser });
        open();
        QTRY_VERIFY(card(QStringLiteral("Sam")));
        // One barred child is off and the other two users stay on, so the switches really follow
        // the ids and not a common state.
        QVERIFY(!switchOn(QStringLiteral("Sam")));
        QVERIFY(switchOn(QStringLiteral("Robin")));
        QVERIFY(switchOn(QStringLiteral("Alex Parent")));
    }

    // A flip bars or allows the one user: ids of users no avatar has any more stay, and a
    // bar written meanwhile elsewhere is not undone by the tab's older copy.
    void aFlipChangesOnlyItsOwnUser()
    {
        putPhone({ goneUser });
        open();
        QTRY_VERIFY(card(QStringLiteral("Sam")));
        // Another parent bars Robin; Sam's card is tapped before the tab hears of it, so the
        // tab's copy bars neither. Whichever write lands first, both bars stay.
        Device::Fields other
            = DevicesRig::device(phone, QStringLiteral("Sam's phone"), QStringLiteral("android")).fields();
        other.usersBlackList
            = DocumentList { DocumentValue(goneUser), DocumentValue(PinFamily::secondKidUser) };
        // The other parent's write is begun before the tap and awaited after it, so the tap falls
        // while that write may still be open.
        QCoro::Task<Outcome<void>> concurrent
            = rig_->pins.hub.store.admin->doc(QStringLiteral("devices/") + phone)
                  .set(Device(phone, QStringLiteral("Sam's phone"), other).forRequest());
        QTest::mouseClick(inView(card(QStringLiteral("Sam"))), Qt::LeftButton);
        QVERIFY(StoreFixture::await(std::move(concurrent)).ok());
        // If the flip wrote back the tab's own list with Sam added, the result could be goneUser
        // and kidUser, and Robin's bar would be lost.
        QTRY_VERIFY(storedIs({ goneUser, PinFamily::secondKidUser, PinFamily::kidUser }));
        QTRY_COMPARE(rig_->toasts.shown, QStringList { QStringLiteral("SUCCESS global::message_save") });
        // The switch has to show Sam as barred before the second tap, or that tap would not mean
        // allowing him.
        QTRY_VERIFY(!switchOn(QStringLiteral("Sam")));
        // The first tap was on the card, this one is on the switch inside it; both ways must flip
        // the user.
        QTest::mouseClick(inView(card(QStringLiteral("Sam"))->findChild<SwitchField*>()), Qt::LeftButton);
        QTRY_VERIFY(storedIs({ goneUser, PinFamily::secondKidUser }));
        QTRY_VERIFY(switchOn(QStringLiteral("Sam")));
    }

    // The picked group is who may use the device, so the stored list is everyone else: picking the
    // children bars the parent, picking all leaves the list empty, and picking none bars all
    // three.
    void aQuickPickWritesTheWholeList_data()
    {
        QTest::addColumn<RegisteredAvatarsGroup>("group");
        QTest::addColumn<QStringList>("barred");
        QTest::newRow("children") << RegisteredAvatarsGroup::CHILDREN
                                  << QStringList { PinFamily::parentUser };
        QTest::newRow("parents") << RegisteredAvatarsGroup::PARENTS
                                 << QStringList { PinFamily::kidUser, PinFamily::secondKidUser };
        QTest::newRow("all") << RegisteredAvatarsGroup::ALL << QStringList {};
        QTest::newRow("none") << RegisteredAvatarsGroup::NONE
                              << QStringList { PinFamily::parentUser, PinFamily::kidUser,
                                     PinFamily::secondKidUser };
    }
    // The ids of users without an avatar go with any quick pick.
    void aQuickPickWritesTheWholeList()
    {
        QFETCH(RegisteredAvatarsGroup, group);
        QFETCH(QStringList, barred);
        // With "parents" the list goes from goneUser and kidUser to kidUser and secondKidUser: the
        // unknown id drops out and the second child is added.
        putPhone({ goneUser, PinFamily::kidUser });
        open();
        auto* pick = tab_->findChild<InputDropdownField<RegisteredAvatarsGroup>*>(
            QStringLiteral("edit_mode::pre_select"));
        QVERIFY(pick);
        // The group's position is looked up, since choose() takes an index.
        pick->choose(int(RegisteredAvatarsGroupExtension::values().indexOf(group)));
        QTRY_VERIFY(storedIs(barred));
        QTRY_COMPARE(rig_->toasts.shown, QStringList { QStringLiteral("SUCCESS global::message_save") });
    }

    void aFailedWriteShowsTheStoresMessageInsteadOfSaved()
    {
        putPhone({});
        open();
        QTRY_VERIFY(card(QStringLiteral("Sam")));
        // Armed after the device is stored and the card is there, so the write that fails is the
        // one from the tap.
        rig_->faults().failNext(
            FaultInjector::Operation::Write, QStringLiteral("devices"), QStringLiteral("permission-denied"));
        QTest::mouseClick(inView(card(QStringLiteral("Sam"))), Qt::LeftButton);
        // Exactly one toast: the error takes the place of the saved message and does not come in
        // addition to it.
        QTRY_COMPARE(rig_->toasts.shown.size(), qsizetype(1));
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QVERIFY(stored().isEmpty());
    }
};

// The moc output is included after the class, which this .cpp file defines itself.
QTEST_MAIN(TestDeviceUserTab)
#include "test_device_user_tab.moc"
