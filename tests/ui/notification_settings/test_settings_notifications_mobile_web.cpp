/*
 * Shows the notification settings tab for one avatar, moves its controls, and checks the stored
 * documents and the toasts. init builds a rig and takes from it the services the tab works on;
 * open creates the tab and waits until it has loaded. A change goes from the control into the
 * store and comes back through the hub's streams, so the screen can lag behind what is stored.
 * Tests therefore read documents straight from the store, while rewriteUser waits for the hub
 * before a tab is opened.
 */
#include "cloud/fault_injector.h"
#include "foundation/log_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/avatar_service.h"
#include "services/user_service.h"
#include "support/ui/feature_screen_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/notification_settings/notification_settings_services.h"
#include "ui/notification_settings/settings_notifications_mobile_web.h"
#include "widgets/fields/date_time_field.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/switch_field.h"

#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {
// Users lie at the top level, avatars inside the account. The tab is opened by avatar id, but the
// notification maps lie in the user's document, so tests need both kinds of id.
const QString usersPath = QStringLiteral("users");
const QString avatarsPath = QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/avatars");
} // namespace

// A person's notification settings: the cards by role, what absent maps show, and what each
// control writes (one path, or the seven days' warning).
class TestSettingsNotificationsMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<FeatureScreenRig> rig_;
    std::unique_ptr<NotificationSettingsServices> services_;
    SettingsNotificationsMobileWeb* tab_ = nullptr;

    template <class T = QWidget> T* find(const QString& name) { return rig_->pins.window->find<T>(name); }

    void open(const QString& avatarId)
    {
        tab_ = new SettingsNotificationsMobileWeb(*services_, avatarId);
        rig_->show(tab_, 900);
        // Controls are looked up by name right after open, so it must not return while the tab is
        // still loading.
        QVERIFY(rig_->settle([this] { return !tab_->loading(); }));
        WidgetTestWindow::settle();
    }
    DocumentMap storedUser(const QString& id) const { return *rig_->pins.hub.store.read(usersPath, id); }
    DocumentMap storedAvatar(const QString& id) const { return *rig_->pins.hub.store.read(avatarsPath, id); }
    // Rewrites the user's document with `change` applied to its map form.
    void rewriteUser(const QString& id, const std::function<void(DocumentMap&)>& change)
    {
        DocumentMap user = storedUser(id);
        change(user);
        rig_->pins.hub.put(usersPath + QLatin1Char('/') + id, user);
        // The wait compares the whole parsed User, not just the id, because the user is already
        // listed with the old content; a tab opened sooner could show that.
        QVERIFY(rig_->settle([this, id, user] {
            const auto& users = rig_->hub().streams().listOfUsers.currentValue();
            if (!users)
                return false;
            for (const User& each : *users) {
                if (each.id() == id)
                    return each == User::fromDocumentSnapshot(id, user);
            }
            return false;
        }));
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<FeatureScreenRig>();
        rig_->startWithParent();
        services_ = std::make_unique<NotificationSettingsServices>(NotificationSettingsServices {
            .hub = rig_->hub(),
            .users = *rig_->pins.hub.users,
            .avatars = *rig_->pins.hub.avatars,
            .time = rig_->pins.time(),
            .log = LogService::instance(),
        });
    }
    void cleanup()
    {
        // The tab was built on services_ and is shown by the rig, so the rig goes first and the
        // services after it; the other order could leave a live tab without its services.
        tab_ = nullptr;
        rig_.reset();
        services_.reset();
    }

    void cardsByRole_data()
    {
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("parent") << PinFamily::parent
                                << QStringList { "session_card", "incoming_card", "email_card" };
        QTest::newRow("child") << PinFamily::kid << QStringList { "session_card", "outgoing_card" };
    }
    void cardsByRole()
    {
        QFETCH(QString, avatar);
        QFETCH(QStringList, cards);
        open(avatar);
        // Goes through the four cards for either role, so cards that belong to the other role are
        // checked to be missing.
        for (const QString& card : { "session_card", "incoming_card", "email_card", "outgoing_card" })
            QCOMPARE(find(card) != nullptr, cards.contains(card));
        // The family has no box: no tampering rows.
        QVERIFY(!find(QStringLiteral("label_user_devices_tampering_detected_incoming")));
        QVERIFY(!find(QStringLiteral("label_user_devices_tampering_detected_out_coming")));
        QVERIFY(find(QStringLiteral("tid_alert_min_explainer")));
    }

    // Without any notification map: incoming and session and e-mail switches on, outgoing off
    // (so no delay row).
    void absentMapsShowTheDefaults_data()
    {
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("off");
        QTest::newRow("child") << PinFamily::kid << QStringList { "session_start_notification_incoming" }
                               << QStringList { "disallowed_usage_occurs_out_coming",
                                      "used_devices_offline_out_coming" };
        QTest::newRow("parent") << PinFamily::parent
                                << QStringList { "disallowed_usage_occurs_incoming",
                                       "used_devices_offline_incoming", "daily_summary_switcher",
                                       "unhealthy_devices_switcher",
                                       "session_tokens_used_notification_incoming" }
                                << QStringList {};
    }
    void absentMapsShowTheDefaults()
    {
        QFETCH(QString, avatar);
        QFETCH(QStringList, on);
        QFETCH(QStringList, off);
        // The data row names an avatar, not a user, so both users are stripped whichever tab is
        // opened.
        for (const QString& user : { PinFamily::parentUser, PinFamily::kidUser })
            rewriteUser(user, [](DocumentMap& map) {
                // The keys are removed, not set to false: a stored false would be a choice, and
                // the defaults would go untested.
                for (const char* key : { "notificationsToReceive", "notificationsToGenerate",
                         "sessionNotificationsSettings", "emailNotificationSettings" })
                    map.remove(QString::fromLatin1(key));
            });
        open(avatar);
        for (const QString& id : on) {
            auto* control = find<SwitchField>(id);
            QVERIFY2(control && control->value(), qPrintable(id));
        }
        for (const QString& id : off) {
            auto* control = find<SwitchField>(id);
            QVERIFY2(control && !control->value(), qPrintable(id));
        }
        // Missing for both: the child's offline switch is off, and the parent has no outgoing
        // card.
        QVERIFY(!find(QStringLiteral("device_offline_notification_delay")));
    }

    // The delay row follows the stored switch: it appears once the updated user arrives,
    // showing 3600 when the delay was never written.
    void delayRowAfterTheUserArrives()
    {
        // Both switches are stored as false and the delay is left out, so the toggle below turns
        // the offline one on and the row has no stored value to show.
        rewriteUser(PinFamily::kidUser, [](DocumentMap& map) {
            map.insert(QStringLiteral("notificationsToGenerate"),
                DocumentMap { { QStringLiteral("illegalUsageNotify"), false },
                    { QStringLiteral("deviceOfflineNotify"), false } });
        });
        open(PinFamily::kid);
        QVERIFY(!find(QStringLiteral("device_offline_notification_delay")));
        find<SwitchField>(QStringLiteral("used_devices_offline_out_coming"))->toggle();
        // The row depends on the changed user coming back from the store, so it is awaited, not
        // expected straight after the toggle.
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("device_offline_notification_delay")); }));
        QCOMPARE(find<DurationField>(QStringLiteral("device_offline_notification_delay"))->selectedSeconds(),
            3600);
        const DocumentMap generate
            = storedUser(PinFamily::kidUser).value(QStringLiteral("notificationsToGenerate")).toMap();
        QCOMPARE(generate.value(QStringLiteral("deviceOfflineNotify")).toBool(), true);
        // 3600 is only shown; turning the switch on does not store it.
        QVERIFY(!generate.contains(QStringLiteral("deviceOfflineNotificationDelay")));
        QCOMPARE(rig_->toasts.shown, QStringList { QStringLiteral("SUCCESS global::message_save") });
    }

    // Above an hour nothing is written; an hour goes into the seven days' warning alone, so a
    // limit changed meanwhile stays.
    void warningTime()
    {
        open(PinFamily::kid);
        auto* field = find<DurationField>(QStringLiteral("alert_minutes"));
        // Values are hours and minutes: 1:30 is 5400 seconds, above the limit of 3600. The field
        // still takes the text, so the refusal shows only in the missing toast.
        QVERIFY(field->setTestValue(QStringLiteral("1:30")));
        rig_->pins.hub.pump();
        QVERIFY(rig_->toasts.shown.isEmpty());

        // Holds back deliveries, so the tab can still have the old avatar when the second value is
        // set, while the store already has the new Sunday limit.
        rig_->faults().setDeliveryDelay(2'000);
        DocumentMap meanwhile = storedAvatar(PinFamily::kid);
        // toMap returns copies, so each changed level has to be inserted into the one above: sun
        // into allowances, allowances into the avatar.
        DocumentMap allowances = meanwhile.value(QStringLiteral("allowances")).toMap();
        DocumentMap sunday = allowances.value(QStringLiteral("sun")).toMap();
        sunday.insert(QStringLiteral("limitSeconds"), qint64(1234));
        allowances.insert(QStringLiteral("sun"), sunday);
        meanwhile.insert(QStringLiteral("allowances"), allowances);
        rig_->pins.hub.put(avatarsPath + QStringLiteral("/") + PinFamily::kid, meanwhile);
        QVERIFY(field->setTestValue(QStringLiteral("1:00")));
        // Deliveries are delayed here, so the wait is advanceUntil and not settle.
        QVERIFY(rig_->advanceUntil([this] { return !rig_->toasts.shown.isEmpty(); }));
        const DocumentMap stored = storedAvatar(PinFamily::kid).value(QStringLiteral("allowances")).toMap();
        for (const char* day : { "mon", "tue", "wed", "thu", "fri", "sat", "sun" })
            QCOMPARE(stored.value(QString::fromLatin1(day))
                         .toMap()
                         .value(QStringLiteral("warningSeconds"))
                         .toInteger(),
                3600);
        // 1234 would be lost if the whole allowances map were written back from an older copy.
        QCOMPARE(
            stored.value(QStringLiteral("sun")).toMap().value(QStringLiteral("limitSeconds")).toInteger(),
            1234);
        QCOMPARE(rig_->toasts.shown, QStringList { QStringLiteral("SUCCESS global::message_save") });
    }

    void intervalIsWrittenAsADouble()
    {
        open(PinFamily::parent);
        QVERIFY(find<DurationField>(QStringLiteral("warning_notification_interval"))
                    ->setTestValue(QStringLiteral("0:05")));
        // 0:05 is five minutes, so 300 seconds. The type is checked apart from the value, because
        // a stored integer 300 has to fail too.
        QVERIFY(rig_->settle([this] {
            return storedUser(PinFamily::parentUser)
                       .value(QStringLiteral("notificationsIntervalSeconds"))
                       .isDouble()
                && storedUser(PinFamily::parentUser)
                       .value(QStringLiteral("notificationsIntervalSeconds"))
                       .toDouble()
                == 300.0;
        }));
    }

    void aPastPauseShowsNothing()
    {
        // One minute (60 000 ms) before the rig's default time, so the pause has already run out.
        const Timestamp past = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - 60'000);
        rewriteUser(PinFamily::parentUser, [past](DocumentMap& map) {
            DocumentMap receive = map.value(QStringLiteral("notificationsToReceive")).toMap();
            receive.insert(QStringLiteral("suppressNotificationsUntil"), past);
            map.insert(QStringLiteral("notificationsToReceive"), receive);
        });
        open(PinFamily::parent);
        // The field stays in place and shows a dash instead of the expired time.
        QCOMPARE(find<DateTimeField>(QStringLiteral("pause_devices_notification_incoming"))->shownText(),
            QStringLiteral("—"));
    }

    void aFailedWriteShowsTheError()
    {
        open(PinFamily::parent);
        // Set after open, so that loading is done and the failure meets the write that the toggle
        // makes to this user's document.
        rig_->faults().failNext(FaultInjector::Operation::Write,
            usersPath + QStringLiteral("/") + PinFamily::parentUser, QStringLiteral("unavailable"));
        find<SwitchField>(QStringLiteral("daily_summary_switcher"))->toggle();
        QVERIFY(rig_->settle([this] { return !rig_->toasts.shown.isEmpty(); }));
        // One toast in all: the error must not come with a success message as well.
        QCOMPARE(rig_->toasts.shown.size(), 1);
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
    }
};

QTEST_MAIN(TestSettingsNotificationsMobileWeb)
#include "test_settings_notifications_mobile_web.moc"
