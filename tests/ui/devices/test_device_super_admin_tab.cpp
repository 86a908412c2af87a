/*
 * Exercises DeviceSuperAdminTab on one stored device: sending it a notification, asking for its
 * logs, choosing a logging window, showing rows by platform and building links. Each test shapes
 * its Device with mobileDevice(); open() stores it, builds the tab and waits until the tab holds
 * the device. Widgets are found by object name, and outcomes are read from the stored
 * notifications, the stored device and the rig's toasts. Account features and environment settings
 * are put in place before open(), so the tab starts with them.
 */
#include "cloud/document_snapshot.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/parsing_utils.h"
#include "foundation/timestamp.h"
#include "model/mobile_data.h"
#include "support/cloud/store_fixture.h"
#include "support/ui/devices_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/devices/device_super_admin_tab.h"
#include "ui/devices/notification_ttl_type.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;
using namespace zentavo::testing;

namespace {

const QString phone = QStringLiteral("phone");

// The id and name are fixed, and the callbacks change the rest. An empty mobile callback leaves
// the mobile data as the rig's device has it, while one that does nothing stores a default
// MobileData. The edit callback runs last, so it can override anything set before it.
Device mobileDevice(const QString& platform, std::function<void(MobileData::Fields&)> mobile,
    std::function<void(Device::Fields&)> edit = {})
{
    Device::Fields fields = DevicesRig::device(phone, QStringLiteral("Sam's phone"), platform).fields();
    if (mobile) {
        MobileData::Fields m;
        mobile(m);
        fields.mobileData = MobileData(m);
    }
    if (edit)
        edit(fields);
    return Device(phone, QStringLiteral("Sam's phone"), fields);
}

// Sets the flag of both platforms, so the same helper serves Android and iOS rows.
void granted(MobileData::Fields& m)
{
    m.androidNotificationPermission = true;
    m.iosNotificationPermission = true;
}

} // namespace

// The staff's tab of a device.
class TestDeviceSuperAdminTab : public QObject {
    Q_OBJECT

    std::unique_ptr<DevicesRig> rig_;
    DeviceSuperAdminTab* tab_ = nullptr;

    // The device is stored before the tab is built. The wait also asks for device(), because being
    // initialised does not by itself say that the device has arrived, and the tests go straight to
    // its widgets.
    void open(const Device& device)
    {
        rig_->putDevice(device);
        tab_ = new DeviceSuperAdminTab(*rig_->services, device.id());
        rig_->show(tab_, 560);
        QVERIFY(rig_->settle([this] { return tab_->initialised() && tab_->device(); }));
        WidgetTestWindow::settle();
    }

    template <class T = QWidget> T* find(const QString& name) const { return tab_->findChild<T*>(name); }
    // A missing widget and a hidden one both count as not shown. isVisibleTo() asks about
    // visibility relative to the tab, so the answer does not depend on whether the window itself
    // is on screen.
    bool shown(const QString& name) const
    {
        QWidget* widget = find(name);
        return widget && widget->isVisibleTo(tab_);
    }
    ProgressButton* send() const { return find<ProgressButton>(QStringLiteral("tid_send_notification")); }
    // Goes through the field's own test entry, which must accept the text, and then lets the
    // window settle so that the send button has caught up before it is checked.
    void type(const QString& message)
    {
        auto* field = find<InputField>(QStringLiteral("page_device_view::notification_message"));
        QVERIFY(field);
        QVERIFY(field->setTestValue(message));
        WidgetTestWindow::settle();
    }
    // Reads the whole collection without filtering by device; the tests count on it being empty at
    // the start, which a new rig for each test provides.
    QList<DocumentMap> notifications() const
    {
        QList<DocumentMap> found;
        for (const DocumentSnapshot& snapshot : rig_->pins.hub.store.readAll(QStringLiteral("notifications")))
            found.append(snapshot.data());
        return found;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<DevicesRig>();
        rig_->start();
    }
    void cleanup()
    {
        // The tab uses the rig's services, so it is deleted first.
        delete tab_;
        tab_ = nullptr;
        rig_.reset();
        // The environment override is static and outlives the rig. Without this reset the
        // addresses set by one test would still apply in the next.
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    // The rows walk down the order of destinations: the token if there is one, else the topic,
    // else the account id. "-" means the field is left unset, whereas "" stores an empty token,
    // which has to be treated like a missing one.
    void theNotificationGoesWhereTheDeviceListens_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("notifyAs");
        QTest::newRow("token") << "android"
                               << "tok-1"
                               << "topic-1"
                               << "tok-1"
                               << "android";
        QTest::newRow("empty token") << "ios"
                                     << ""
                                     << "topic-1"
                                     << "topic-1"
                                     << "ios";
        QTest::newRow("neither") << "android"
                                 << "-"
                                 << "-" << PinFamily::account << "android";
    }
    // Sent with the chosen lifetime, which stays chosen; the field empties.
    void theNotificationGoesWhereTheDeviceListens()
    {
        QFETCH(QString, platform);
        QFETCH(QString, token);
        QFETCH(QString, topic);
        QFETCH(QString, destination);
        QFETCH(QString, notifyAs);
        // The permission is granted in every row, so the destination is the one thing that differs
        // between them besides the platform.
        open(mobileDevice(platform, [&](MobileData::Fields& m) {
            granted(m);
            if (token != QStringLiteral("-"))
                m.fcmToken = token;
            if (topic != QStringLiteral("-"))
                m.subscribedTopic = topic;
        }));
        auto* ttl = find<InputDropdownField<NotificationTtlType>>(QStringLiteral("tid_notification_ttl"));
        // choose() takes a position, so the lifetime is looked up in the list of values; the test
        // keeps working if the choices are reordered.
        ttl->choose(int(NotificationTtlTypeExtension::values().indexOf(NotificationTtlType::THIRTY_MINUTES)));
        // The blanks at both ends are deliberate test input: the stored message must equal the
        // typed one, without trimming.
        type(QStringLiteral(" Hello there "));
        QVERIFY(send()->isEnabled());
        QTest::mouseClick(send(), Qt::LeftButton);
        QTRY_COMPARE(notifications().size(), qsizetype(1));
        const DocumentMap sent = notifications().first();
        QCOMPARE(sent.value(QStringLiteral("destination")).toString(), destination);
        QCOMPARE(sent.value(QStringLiteral("notifyAs")).toString(), notifyAs);
        QCOMPARE(sent.value(QStringLiteral("message")).toString(), QStringLiteral(" Hello there "));
        // Thirty minutes are stored in seconds: 30 × 60 = 1800.
        QCOMPARE(sent.value(QStringLiteral("ttlSeconds")).toInteger(), qint64(1800));
        QCOMPARE(sent.value(QStringLiteral("status")).toString(), QStringLiteral("asap"));
        QTRY_COMPARE(rig_->toasts.shown, QStringList { QStringLiteral("INFO Notification was sent") });
        QTRY_COMPARE(
            find<InputField>(QStringLiteral("page_device_view::notification_message"))->text(), QString());
        // The field empties after sending but the lifetime does not fall back, neither in the
        // tab's state nor in the dropdown.
        QCOMPARE(tab_->ttl(), NotificationTtlType::THIRTY_MINUTES);
        QCOMPARE(
            ttl->currentValue(), std::optional<NotificationTtlType>(NotificationTtlType::THIRTY_MINUTES));
        // With the field empty again the button must lock, which also keeps a second click from
        // sending an empty message.
        QTRY_VERIFY(!send()->isEnabled());
    }

    void aBlankMessageCannotBeSent()
    {
        open(mobileDevice(QStringLiteral("android"), granted));
        QVERIFY(!send()->isEnabled());
        // Three blanks are not an empty string, yet they must leave the button disabled just like
        // no text at all.
        type(QStringLiteral("   "));
        QVERIFY(!send()->isEnabled());
    }

    void withoutThePermissionNothingIsSent()
    {
        // The callback does nothing, so the device has mobile data in which no permission was
        // granted. The button can still be pressed; the refusal comes as a toast after the click.
        open(mobileDevice(QStringLiteral("android"), [](MobileData::Fields&) {}));
        type(QStringLiteral("Hello"));
        QTest::mouseClick(send(), Qt::LeftButton);
        QTRY_COMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("INFO Device is not allowed to receive notifications") });
        QVERIFY(notifications().isEmpty());
        // Unlike after a successful send, the text stays, so it need not be typed again.
        QCOMPARE(find<InputField>(QStringLiteral("page_device_view::notification_message"))->text(),
            QStringLiteral("Hello"));
    }

    void aDeviceUploadingItsLogLocksBothLogButtons()
    {
        open(mobileDevice(QStringLiteral("android"), granted, [](Device::Fields& f) { f.uploadLog = true; }));
        // The upload button counts as locked if it is disabled or shows its loading state; the
        // button that opens the logs has to be disabled outright.
        QVERIFY(!find<ProgressButton>(QStringLiteral("page_device_view::btn_upload_logs"))->isEnabled()
            || find<ProgressButton>(QStringLiteral("page_device_view::btn_upload_logs"))->isLoadingShown());
        QVERIFY(!find<ProgressButton>(QStringLiteral("page_device_view::open_logs"))->isEnabled());
    }

    void pressingUploadAsksTheDevice()
    {
        open(mobileDevice(QStringLiteral("android"), granted));
        QTest::mouseClick(
            find<ProgressButton>(QStringLiteral("page_device_view::btn_upload_logs")), Qt::LeftButton);
        // The request is a flag in the device's stored document. The test checks that flag and
        // nothing of an upload.
        QTRY_VERIFY(rig_->storedDevice(phone)->value(QStringLiteral("uploadLog")).toBool());
    }

    // The accuracy row needs both the location feature and a phone: the computer and the box have
    // the feature and still do not show it. The logging rows appear for the box, and the message
    // field for the two phones.
    void rowsFollowTheDevice_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("locationFeature");
        QTest::addColumn<bool>("tier");
        QTest::addColumn<bool>("logging");
        QTest::addColumn<bool>("message");
        QTest::newRow("phone with location") << "android" << true << true << false << true;
        QTest::newRow("phone without") << "ios" << false << false << false << true;
        QTest::newRow("computer") << "win32" << true << false << false << false;
        QTest::newRow("box") << "zentavo box" << true << false << true << false;
    }
    void rowsFollowTheDevice()
    {
        QFETCH(QString, platform);
        QFETCH(bool, locationFeature);
        QFETCH(bool, tier);
        QFETCH(bool, logging);
        QFETCH(bool, message);
        // Set before open(), so the tab is built with the feature already present.
        if (locationFeature)
            rig_->setFeatures({ AccountFeatures::LOCATION_TRACKING });
        // The permission is granted on all four platforms, so a missing message field is due to
        // the platform and not to the permission.
        open(mobileDevice(platform, granted));
        QCOMPARE(shown(QStringLiteral("page_device_view::location_accuracy")), tier);
        QCOMPARE(shown(QStringLiteral("tid_activityDebug")), logging);
        QCOMPARE(shown(QStringLiteral("page_device_view::notification_message")), message);
    }

    void aLoggingEntryWithoutAReadableEndSaysSo()
    {
        // The entry exists and has a duration, but "soon" is no date. The tab must say so for this
        // entry instead of showing a window.
        open(mobileDevice(QStringLiteral("zentavo box"), {}, [](Device::Fields& f) {
            f.logging = DocumentMap { { QStringLiteral("sessionDebug"),
                DocumentMap { { QStringLiteral("duration"), 600 },
                    { QStringLiteral("endTime"), QStringLiteral("soon") } } } };
        }));
        auto* invalid = find<QLabel>(QStringLiteral("logging_invalid_sessionDebug"));
        QVERIFY(invalid);
        QCOMPARE(invalid->text(), QStringLiteral("page_device_view::property_end_time_is_invalid"));
        // One unreadable entry must not take the other logging rows with it.
        QVERIFY(find(QStringLiteral("tid_networkingDebug")));
    }

    void choosingALoggingWindowWritesItsDurationAndEnd()
    {
        open(mobileDevice(QStringLiteral("zentavo box"), {}));
        auto* window = find<InputDropdownFieldBase>(QStringLiteral("tid_appBlocking"));
        QVERIFY(window);
        // The choice goes by position: index 2 has to be the window of 3600 seconds checked below,
        // so reordering the choices breaks this test.
        window->choose(2);
        // The window is written into the stored device under the row's own key, as a nested map.
        // Polling its duration first makes sure the entry exists before its end is read.
        QTRY_COMPARE(rig_->storedDevice(phone)
                         ->value(QStringLiteral("logging"))
                         .toMap()
                         .value(QStringLiteral("appBlocking"))
                         .toMap()
                         .value(QStringLiteral("duration"))
                         .toInteger(),
            qint64(3600));
        // parseDate() gets the whole appBlocking entry and not a single field of it. Its result is
        // dereferenced, so an unreadable end would be an error here and not a failed comparison.
        const Timestamp end = *ParsingUtils::parseDate(rig_->storedDevice(phone)
                                                           ->value(QStringLiteral("logging"))
                                                           .toMap()
                                                           .value(QStringLiteral("appBlocking")));
        // The end is the moment of choosing plus the duration: 3600 s × 1000 = 3,600,000 ms. The
        // exact match relies on the rig's clock standing still between the choice and this line.
        QCOMPARE(end.toMillisecondsSinceEpoch(), rig_->clock().nowMs() + 3'600'000);
    }

    void addressesAreBuiltFromTheSettings()
    {
        // Made-up hosts and names make each part of a link recognisable in the results; cleanup()
        // removes the override again.
        AppSharedPreferences::setEnvForTesting(DocumentMap {
            { QStringLiteral("baseUrl"), QStringLiteral("https://app.test") },
            { QStringLiteral("cloudConsoleBaseUrl"), QStringLiteral("https://console.test") },
            { QStringLiteral("firebase"),
                DocumentMap { { QStringLiteral("projectId"), QStringLiteral("proj") },
                    { QStringLiteral("storageBucketLogs"), QStringLiteral("logs-bucket") } } },
        });
        open(mobileDevice(QStringLiteral("android"), granted));
        const QString account = PinFamily::account;
        // Inside the console links "~2F" stands where a path would have a slash. The comparison is
        // exact, so it also pins "u/0" for the logs and "u/1" for the two data links.
        QCOMPARE(tab_->linkToLogs(),
            QStringLiteral(
                "https://console.test/u/0/project/proj/storage/logs-bucket/files/~2Fzentavo_logs~2F")
                + account + QStringLiteral("~2Fphone"));
        QCOMPARE(tab_->linkToDevice(),
            QStringLiteral("https://console.test/u/1/project/proj/firestore/data~2Fdevices~2Fphone"));
        QCOMPARE(tab_->linkToAccount(),
            QStringLiteral("https://console.test/u/1/project/proj/firestore/data~2Faccounts~2F") + account);
        // The query comes after the "#" route, and the device is passed on as redirectDeviceId
        // next to the account.
        QCOMPARE(tab_->fullDeviceWebUrl(),
            QStringLiteral("https://app.test/#/devices?a=") + account
                + QStringLiteral("&redirectDeviceId=phone"));
        QCOMPARE(tab_->fullAccountWebUrl(), QStringLiteral("https://app.test/#/main?a=") + account);
    }
};

// The moc output follows the class because the class is defined in this .cpp file.
QTEST_MAIN(TestDeviceSuperAdminTab)
#include "test_device_super_admin_tab.moc"
