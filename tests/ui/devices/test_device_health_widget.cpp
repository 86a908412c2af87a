/*
 * Qt Test cases that build a device health panel over a rig and check it by the object names of
 * its child widgets. Each test starts with a fresh rig; most then store one device record, open
 * the panel on it and wait for loading to end before looking anything up. Tests that click or
 * choose go on to read the effect back from the rig: the stored record, the current section or the
 * recorded opener calls. The panel is built on the rig's services, so it has to be deleted before
 * the rig.
 */
#include "cloud/document_store.h"
#include "cloud/fault_injector.h"
#include "foundation/secure_platform.h"
#include "hub/global_data_holder.h"
#include "model/mobile_data.h"
#include "support/ui/devices_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/devices/device_health_widget.h"
#include "widgets/dialogs/how_to_fix_dialog.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/time_field.h"
#include "widgets/navigation/navigation_service.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using namespace zentavo;
using namespace zentavo::testing;

namespace {

// Scrolls the widget's list until the widget is in view, as a person would before a click.
QWidget* inView(QWidget* widget)
{
    // A null widget starts the loop at null, so it is handed back untouched and a failed lookup
    // can be passed straight in. The climb stops at the nearest scroll area; any further one
    // outside it is not scrolled.
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(widget, 0, 0);
            break;
        }
    }
    return widget;
}

const QString phone = QStringLiteral("phone");

// A phone (or other device) in use by a child, signed in, beating now, with none of its
// permissions granted unless `mobile` grants them.
Device childDevice(const QString& platform, const QString& version, qint64 nowMs,
    std::function<void(MobileData::Fields&)> mobile = {}, std::function<void(Device::Fields&)> edit = {})
{
    // The rig's plain device supplies every field not set here, so a test states only what matters
    // to it.
    Device::Fields fields
        = DevicesRig::device(phone, QStringLiteral("Sam's phone"), platform, version).fields();
    fields.deviceUsageType = DeviceUsageType::ONLY_CHILD;
    fields.lastSignedAccountId = PinFamily::account;
    MobileData::Fields m;
    m.lastHeartBeatAt = Timestamp::fromMillisecondsSinceEpoch(nowMs);
    // An empty std::function tests false, which is how callers skip either hook by passing {}.
    if (mobile)
        mobile(m);
    // The mobile data is stored before `edit` runs, so `edit` has the last word. The never-seen
    // header case relies on this: it resets mobileData, and the reverse order would put the
    // heartbeat back.
    fields.mobileData = MobileData(m);
    if (edit)
        edit(fields);
    return Device(phone, QStringLiteral("Sam's phone"), fields);
}

} // namespace

// A device's health, who uses it, its permissions and its notification pause.
class TestDeviceHealthWidget : public QObject {
    Q_OBJECT

    std::unique_ptr<DevicesRig> rig_;
    // Null until a test builds a panel. It is deleted in cleanup(), also when a scroll area has
    // become its parent, since a deleted QWidget takes itself out of its parent's children.
    DeviceHealthWidget* panel_ = nullptr;

    qint64 nowMs() const { return rig_->clock().nowMs(); }

    // Stores the record first and then builds the panel on its id, so the panel has something to
    // load. An id that is not stored would never get past the wait below; such a test has to build
    // the panel itself.
    void open(const Device& device)
    {
        rig_->putDevice(device);
        panel_ = new DeviceHealthWidget(*rig_->services, device.id());
        // In its scrolling tab, as the popup shows it.
        auto* tab = new QScrollArea;
        // Lets the panel follow the width of the viewport while its height may exceed it, which is
        // why clicks go through inView().
        tab->setWidgetResizable(true);
        tab->setWidget(panel_);
        rig_->show(tab, 560);
        QVERIFY(rig_->settle([this] { return !panel_->isLoading(); }));
        WidgetTestWindow::settle();
    }

    // Searches the whole tree below the panel and gives null when no child has both the name and
    // the type, so `!find(...)` is the check that something was not built.
    template <class T = QWidget> T* find(const QString& name) const { return panel_->findChild<T*>(name); }

    // Lists the panel's rows by name. A widget counts when it exists in the tree, visible or not,
    // and one built twice is listed twice, so a duplicate fails the comparison too.
    QStringList shownRows() const
    {
        QStringList names;
        for (QWidget* widget : panel_->findChildren<QWidget*>()) {
            const QString name = widget->objectName();
            // No expected list contains staffBand, so naming it here makes its appearance fail a
            // row of sectionsFollowTheDevice.
            if (name.startsWith(QStringLiteral("permission_")) || name.endsWith(QStringLiteral("Section"))
                || name == QStringLiteral("tid_orvane_status")
                || name == QStringLiteral("block_app_uninstallation") || name == QStringLiteral("staffBand"))
                names.append(name);
        }
        // Sorted so that the result does not depend on the order in which the panel creates its
        // children.
        names.sort();
        return names;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<DevicesRig>();
        rig_->start();
    }
    void cleanup()
    {
        // The panel goes first because it works on the rig's services. Tests that never build one
        // arrive here with null, which delete accepts.
        delete panel_;
        panel_ = nullptr;
        rig_.reset();
    }

    void aDeviceOutsideTheFamilyStaysOnTheSpinner()
    {
        // No record is stored under this id. open() cannot be used, since it waits for loading to
        // end and here loading must go on; the wait is for initialised() instead, so that the
        // spinner is judged after the panel has set itself up.
        panel_ = new DeviceHealthWidget(*rig_->services, QStringLiteral("elsewhere"));
        rig_->show(panel_, 560);
        QVERIFY(rig_->settle([this] { return panel_->initialised(); }));
        QVERIFY(panel_->isLoading());
        QVERIFY(find(QStringLiteral("spinner"))->isVisible());
    }

    void usageChoiceWritesOneMap_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<DeviceUsageType>("from");
        QTest::addColumn<DeviceUsageType>("chosen");
        // The expected change flattened to "key=value" pairs with a space between them; empty text
        // means nothing is to be written.
        QTest::addColumn<QString>("written");
        QTest::newRow("phone, parent only")
            << "android" << DeviceUsageType::MIXED << DeviceUsageType::ONLY_PARENT
            << "deviceUsageType=ONLY_PARENT enableTimeTracking=false enableAppBlocking=false "
               "enableInAppNotification=true mobileData.shared=false mobileData.timeForLogout=300";
        QTest::newRow("phone, child only")
            << "ios" << DeviceUsageType::ONLY_PARENT << DeviceUsageType::ONLY_CHILD
            << "deviceUsageType=ONLY_CHILD enableTimeTracking=true enableAppBlocking=true "
               "enableInAppNotification=true mobileData.shared=false mobileData.timeForLogout=300";
        QTest::newRow("phone, shared")
            << "android" << DeviceUsageType::ONLY_PARENT << DeviceUsageType::MIXED
            << "deviceUsageType=MIXED enableTimeTracking=true enableAppBlocking=true "
               "enableInAppNotification=true mobileData.shared=true mobileData.timeForLogout=300";
        // Computers get their shared flag and logout time under desktopData, and the app blocking
        // and in-app notification switches that phones receive are left out of the map.
        QTest::newRow("computer, parent only")
            << "win32" << DeviceUsageType::MIXED << DeviceUsageType::ONLY_PARENT
            << "deviceUsageType=ONLY_PARENT enableTimeTracking=false desktopData.shared=false "
               "desktopData.logoutTimeoutSeconds=300";
        QTest::newRow("computer, child only")
            << "darwin" << DeviceUsageType::MIXED << DeviceUsageType::ONLY_CHILD
            << "deviceUsageType=ONLY_CHILD enableTimeTracking=true desktopData.shared=false "
               "desktopData.logoutTimeoutSeconds=300";
        QTest::newRow("computer, shared")
            << "win32" << DeviceUsageType::ONLY_PARENT << DeviceUsageType::MIXED
            << "deviceUsageType=MIXED enableTimeTracking=true desktopData.shared=true "
               "desktopData.logoutTimeoutSeconds=300";
        // Choosing the type the device already has must not cause a write.
        QTest::newRow("the same type") << "android" << DeviceUsageType::MIXED << DeviceUsageType::MIXED << "";
        // Here the type does differ, MIXED to ONLY_CHILD, and still no change is expected: the
        // platform alone rules it out.
        QTest::newRow("the box") << "zentavo box" << DeviceUsageType::MIXED << DeviceUsageType::ONLY_CHILD
                                 << "";
    }
    void usageChoiceWritesOneMap()
    {
        QFETCH(QString, platform);
        QFETCH(DeviceUsageType, from);
        QFETCH(DeviceUsageType, chosen);
        QFETCH(QString, written);
        Device::Fields fields = DevicesRig::device(phone, QStringLiteral("Tab"), platform).fields();
        fields.deviceUsageType = from;
        // Called on the class, without a panel or a stored record, so these rows check the
        // computed map and not its delivery.
        const std::optional<DocumentMap> change
            = DeviceHealthWidget::usageChange(Device(phone, QStringLiteral("Tab"), fields), chosen);
        QStringList parts;
        // A missing map and an empty one both end as empty text. The pairs are joined in the order
        // the map yields them, and the expected texts are not alphabetical, so the order of keys
        // is part of what is compared.
        for (const auto& [key, value] : change.value_or(DocumentMap {}))
            parts.append(key + QLatin1Char('=') + value.toString());
        QCOMPARE(parts.join(QLatin1Char(' ')), written);
    }

    // The drop-down writes the map, and the sections follow the delivered record.
    void choosingWhoUsesAPhoneWritesAndReshapesThePanel()
    {
        open(childDevice(QStringLiteral("android"), QStringLiteral("13"), nowMs()));
        QVERIFY(find(QStringLiteral("trackingSection")));
        auto* usage = find<InputDropdownField<DeviceUsageType>>(
            QStringLiteral("page_device_view::who_is_using_this_device"));
        QVERIFY(usage);
        // Chooses by position: the first entry has to be ONLY_PARENT, as the stored value below
        // confirms.
        usage->choose(0);
        QTRY_COMPARE(rig_->storedDevice(phone)->value(QStringLiteral("deviceUsageType")).toString(),
            QStringLiteral("ONLY_PARENT"));
        QCOMPARE(rig_->storedDevice(phone)->value(QStringLiteral("enableAppBlocking")).toBool(), false);
        // Retried because the section goes only once the changed record has come back to the
        // panel. Tracking and blocking are switched off by a parent-only choice, while in-app
        // notification is written as true, so its section stays.
        QTRY_VERIFY(!find(QStringLiteral("trackingSection")));
        QVERIFY(!find(QStringLiteral("blockingSection")));
        QVERIFY(find(QStringLiteral("notificationsSection")));
        QVERIFY(rig_->toasts.shown.isEmpty());
    }

    void sectionsFollowTheDevice_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QList<AccountFeatures>>("features");
        QTest::addColumn<bool>("accessibility");
        QTest::addColumn<QString>("appVersion");
        QTest::addColumn<QStringList>("rows");
        // The three sections expected on each phone row; the computer and the box have none of
        // them.
        const QStringList tracking { "blockingSection", "notificationsSection", "trackingSection" };
        // `+` binds tighter than `<<`, so the two lists are joined first and enter the row as one
        // column.
        QTest::newRow("android 13") << "android"
                                    << "13" << QList<AccountFeatures> {} << false << ""
                                    << tracking
                + QStringList { "permission_ANDROID_ACCESSIBILITY", "permission_ANDROID_ADMIN_APP",
                      "permission_ANDROID_BATTERY_USAGE", "permission_ANDROID_DISPLAY_OVER_OTHER",
                      "permission_ANDROID_NOTIFICATION", "permission_ANDROID_USAGE_ACCESS" };
        // Against the row above, the older version loses the notification permission, the location
        // feature adds the location permission, and granted accessibility adds
        // block_app_uninstallation. The accessibility row itself stays although it is granted.
        QTest::newRow("android 12, location, accessibility")
            << "android"
            << "12" << QList<AccountFeatures> { AccountFeatures::LOCATION_TRACKING } << true << ""
            << tracking
                + QStringList { "block_app_uninstallation", "permission_ANDROID_ACCESSIBILITY",
                      "permission_ANDROID_ADMIN_APP", "permission_ANDROID_BATTERY_USAGE",
                      "permission_ANDROID_DISPLAY_OVER_OTHER", "permission_ANDROID_LOCATION",
                      "permission_ANDROID_USAGE_ACCESS" };
        QTest::newRow("iOS before the biometric release")
            << "ios"
            << "17" << QList<AccountFeatures> {} << false << "1.39.0"
            << tracking
                + QStringList { "permission_IOS_FAMILY_CONTROL", "permission_IOS_LOCATION",
                      "permission_IOS_NOTIFICATION" };
        // Two things differ from the row before: 1.40.0 instead of 1.39.0 brings the biometric
        // permission, and web blocking brings tid_orvane_status.
        QTest::newRow("iOS after it, web blocking")
            << "ios"
            << "17" << QList<AccountFeatures> { AccountFeatures::WEB_BLOCKING } << false << "1.40.0"
            << tracking
                + QStringList { "permission_IOS_BIOMETRIC", "permission_IOS_FAMILY_CONTROL",
                      "permission_IOS_LOCATION", "permission_IOS_NOTIFICATION", "tid_orvane_status" };
        QTest::newRow("our PC with web blocking")
            << "win32"
            << "" << QList<AccountFeatures> { AccountFeatures::WEB_BLOCKING } << false << ""
            << QStringList { "tid_orvane_status" };
        // Web blocking is on here as well, yet the box gets no row at all.
        QTest::newRow("the box") << "zentavo box"
                                 << "" << QList<AccountFeatures> { AccountFeatures::WEB_BLOCKING } << false
                                 << "" << QStringList {};
    }
    void sectionsFollowTheDevice()
    {
        QFETCH(QString, platform);
        QFETCH(QString, version);
        QFETCH(QList<AccountFeatures>, features);
        QFETCH(bool, accessibility);
        QFETCH(QString, appVersion);
        QFETCH(QStringList, rows);
        // An empty list leaves the rig's own features in place instead of clearing them. Features
        // are set before the panel opens so that its first build sees them.
        if (!features.isEmpty())
            rig_->setFeatures(features);
        open(childDevice(
            platform, version, nowMs(),
            [accessibility](MobileData::Fields& m) { m.androidAccessibilityGranted = accessibility; },
            [&appVersion](Device::Fields& f) {
                // An empty column leaves the app version as the rig's device has it, which differs
                // from storing an empty version.
                if (!appVersion.isEmpty())
                    f.lastAppVersion = appVersion;
            }));
        // The table puts the sections before the permissions, while sorting places
        // "permission_..." ahead of "trackingSection", so the expected list needs the same sort as
        // shownRows().
        rows.sort();
        QCOMPARE(shownRows(), rows);
    }

    // A parent's own device never shows the companion block.
    void aParentsPhoneShowsNoCompanionBlock()
    {
        // Web blocking and app blocking are both on, so the missing status widget cannot be put
        // down to a feature or section being off; the blocking section is checked first for that
        // reason.
        rig_->setFeatures({ AccountFeatures::WEB_BLOCKING });
        open(childDevice(QStringLiteral("android"), QStringLiteral("13"), nowMs(), {}, [](Device::Fields& f) {
            f.deviceUsageType = DeviceUsageType::ONLY_PARENT;
            f.enableAppBlocking = true;
        }));
        QVERIFY(find(QStringLiteral("blockingSection")));
        QVERIFY(!find(QStringLiteral("tid_orvane_status")));
    }

    void theHeaderTellsTheHealth_data()
    {
        // Age of the last heartbeat in milliseconds. 0 is beating now, and -1 is a marker for a
        // device without any mobile data.
        QTest::addColumn<qint64>("beatAgoMs");
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subLine");
        // 300'000 ms / 60'000 = 5, the minutes named in the sub-line.
        QTest::newRow("offline five minutes") << qint64(300'000) << false << "Offline"
                                              << "Went offline 5 minutes ago";
        QTest::newRow("offline, never seen") << qint64(-1) << false << "Offline"
                                             << "";
        QTest::newRow("missing permissions") << qint64(0) << false << "Needs fixing"
                                             << "Some permissions are missing: follow the fix guides below.";
        QTest::newRow("counted healthy") << qint64(0) << true << "Healthy"
                                         << "";
    }
    void theHeaderTellsTheHealth()
    {
        QFETCH(qint64, beatAgoMs);
        QFETCH(bool, ignore);
        QFETCH(QString, title);
        QFETCH(QString, subLine);
        // Set before the panel opens, because this test compares real sentences; without it the
        // rig shows text keys, as the fix guide test expects.
        rig_->pinEnglish();
        Device device = childDevice(QStringLiteral("android"), QStringLiteral("13"), nowMs() - beatAgoMs, {},
            [ignore, beatAgoMs](Device::Fields& f) {
                f.ignoreMisconfiguration = ignore;
                // For the marker -1 the subtraction above gives a heartbeat one millisecond ahead
                // of now, but it is thrown away here together with the rest of the mobile data.
                if (beatAgoMs < 0)
                    f.mobileData.reset();
            });
        open(device);
        QCOMPARE(find<QLabel>(QStringLiteral("healthTitle"))->text(), title);
        auto* sub = find<QLabel>(QStringLiteral("healthSubLine"));
        // The sub-line may be absent or merely empty: a null QString equals an empty one, so both
        // match the rows that expect no text.
        QCOMPARE(sub ? sub->text() : QString(), subLine);
        // Counted healthy or not, the missing permissions still show.
        if (beatAgoMs == 0)
            QVERIFY(!find(QStringLiteral("permission_ANDROID_ADMIN_APP"))->property("granted").toBool());
    }

    void theEventLogButtonIsForAParentOnTheDesktop()
    {
        // Pages are mounted before the click so that the navigation has somewhere to land.
        rig_->mountNavigator(DesktopPages {});
        open(childDevice(QStringLiteral("android"), QStringLiteral("13"), nowMs()));
        auto* logs = find<QToolButton>(QStringLiteral("tid_btn_show_device_logs"));
        QVERIFY(logs);
        QTest::mouseClick(inView(logs), Qt::LeftButton);
        // The section reads as a path, a space and then the parameters; the trailing space keeps a
        // longer path that merely begins with "/events" from matching.
        QTRY_VERIFY(rig_->section().startsWith(QStringLiteral("/events ")));
        QVERIFY(rig_->section().contains(QStringLiteral("filterByDeviceId")));
        QVERIFY(rig_->section().contains(phone));
    }

    void noEventLogButtonOffTheDesktop()
    {
        // Declared ahead of open() and alive to the end of the test, so the panel is both built
        // and checked under the Android platform.
        SecurePlatform::ScopedOverride android(SecurePlatform::Kind::Android);
        open(childDevice(QStringLiteral("android"), QStringLiteral("13"), nowMs()));
        QVERIFY(!find(QStringLiteral("tid_btn_show_device_logs")));
        // The sessions button is still there, which shows that the panel was built and that only
        // the log button depends on the platform.
        QVERIFY(find(QStringLiteral("tid_btn_show_device_sessions")));
    }

    void theSessionsButtonOpensTheDevicesSessionsAsASheet()
    {
        open(childDevice(QStringLiteral("android"), QStringLiteral("13"), nowMs()));
        QTest::mouseClick(
            inView(find<QToolButton>(QStringLiteral("tid_btn_show_device_sessions"))), Qt::LeftButton);
        // The whole list of calls is compared, so one click must open exactly one sheet, for this
        // device.
        QTRY_COMPARE(rig_->openers.calls,
            QStringList { QStringLiteral("MobileDeviceSessionsOverlay deviceId=phone") });
    }

    void aFixGuideShowsTheKeysTextWithoutAnOkButton()
    {
        open(childDevice(QStringLiteral("ios"), QStringLiteral("17"), nowMs()));
        QWidget* row = find(QStringLiteral("permission_IOS_LOCATION"));
        // Looked up inside the location row, because the button's name does not say which
        // permission it belongs to.
        auto* fix = row->findChild<QPushButton*>(QStringLiteral("page_device_view::btn_fix_guide"));
        QVERIFY(fix);
        QTest::mouseClick(inView(fix), Qt::LeftButton);
        HowToFixDialog* dialog = nullptr;
        // The assignment is repeated on each retry until the dialog turns up, and the extra
        // parentheses make its value the condition. The search starts at the window, as the dialog
        // need not be a child of the panel.
        QTRY_VERIFY((dialog = panel_->window()->findChild<HowToFixDialog*>()));
        QCOMPARE(dialog->textLabel()->text(), QStringLiteral("page_device_view::how_to_fix_ios"));
        // No QPushButton of any kind is allowed, so the close control clicked next must be of
        // another type.
        QVERIFY(dialog->findChildren<QPushButton*>().isEmpty());
        QTest::mouseClick(inView(dialog->closeButton()), Qt::LeftButton);
        // Retried, since the dialog may outlive the click by some turns of the event loop.
        QTRY_VERIFY(!panel_->window()->findChild<HowToFixDialog*>());
    }

    void aPauseTimeIsWrittenWithSeconds()
    {
        open(childDevice(QStringLiteral("android"), QStringLiteral("13"), nowMs()));
        auto* from = find<TimeField>(QStringLiteral("no_push_notification_from"));
        QVERIFY(from);
        // Hours and minutes go in, and seconds are added on the way to the store: "21:30" is
        // written as "21:30:00".
        QVERIFY(from->setTestValue(QStringLiteral("21:30")));
        QTRY_COMPARE(rig_->storedDevice(phone)->value(QStringLiteral("pushStartTime")).toString(),
            QStringLiteral("21:30:00"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included after
// it in the same file.
QTEST_MAIN(TestDeviceHealthWidget)
#include "test_device_health_widget.moc"
