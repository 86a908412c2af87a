/*
 * Checks the allowance dialog by itself and then the settings tab that stores its result. The
 * dialog tests open it for Wednesday with a free time and a token time in seconds, submit it, and
 * read the chosen days from its saved signal or the refusal from error(). The tab test needs the
 * services from start(); it hands such a list of choices straight to apply() and compares both the
 * stored avatar and the labels on the cards. Writes are also made past the tab, to show that
 * saving some days leaves the others alone.
 */
#include "cloud/document_database.h"
#include "foundation/int_extensions.h"
#include "foundation/log_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/email_service.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/finish_task.h"
#include "support/ui/feature_screen_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/user_settings/avatar_allowance_time_dialog.h"
#include "ui/user_settings/mobile_avatar_base_time_settings_tab.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/buttons/progress_button.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

using AllowanceChoices = QList<AvatarAllowanceTimeDialog::Choice>;
// Lets the list of choices travel inside a QVariant, which is how QSignalSpy keeps a signal's
// arguments and how value() gets them back.
Q_DECLARE_METATYPE(AllowanceChoices)

// The allowance tab and its dialog: the 24-hour bound, the days chosen, and writes by path.
class TestMobileAvatarBaseTimeSettingsTab : public QObject {
    Q_OBJECT

    std::unique_ptr<FeatureScreenRig> rig_;
    // The services are built from this object, so it is declared before them and reset after them.
    std::unique_ptr<EmailService> emails_;
    std::unique_ptr<UserSettingsServices> services_;

    WidgetTestWindow& window() { return *rig_->pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Signs in the parent and builds the services. The dialog tests do without it, since the
    // dialog takes plain numbers.
    void start()
    {
        rig_->startWithParent();
        emails_ = std::make_unique<EmailService>(
            rig_->pins.hub.http, QUrl(QStringLiteral("https://dns.test")), LogService::instance());
        services_ = std::make_unique<UserSettingsServices>(UserSettingsServices {
            .hub = rig_->hub(),
            .holder = rig_->pins.holder(),
            .time = rig_->pins.time(),
            .users = *rig_->pins.hub.users,
            .avatars = *rig_->pins.hub.avatars,
            .profiles = *rig_->pins.hub.profiles,
            .actions = *rig_->pins.hub.actions,
            .store = rig_->pins.hub.provider,
            .preferences = rig_->pins.preferences(),
            .log = LogService::instance(),
            .auth = *rig_->pins.authService,
            .emails = *emails_,
        });
    }
    // Gives nullopt only when the avatar itself is missing. A day without an allowance gives an
    // empty map, so a caller that knows the avatar exists may dereference the result.
    std::optional<DocumentMap> storedDay(const QString& day) const
    {
        const std::optional<DocumentMap> avatar = rig_->pins.hub.store.read(
            FeatureScreenRig::accountPath(QStringLiteral("avatars")), PinFamily::kid);
        if (!avatar)
            return std::nullopt;
        return avatar->value(QStringLiteral("allowances")).toMap().value(day).toMap();
    }
    // Both times are in seconds. The day is fixed to "wed", which is therefore the day ticked at
    // the start. The dialog is handed to the rig's window for display.
    AvatarAllowanceTimeDialog* openDialog(qint64 free, qint64 token)
    {
        auto* dialog = new AvatarAllowanceTimeDialog(free, token, QStringLiteral("wed"));
        rig_->show(dialog, 520);
        WidgetTestWindow::settle();
        return dialog;
    }

private Q_SLOTS:
    void init()
    {
        qRegisterMetaType<AllowanceChoices>();
        rig_ = std::make_unique<FeatureScreenRig>();
    }
    void cleanup()
    {
        // Reverse order of construction: the services were built from the email service and the
        // rig, and the email service from the rig.
        services_.reset();
        emails_.reset();
        rig_.reset();
    }

    // The total may be a whole day, not a minute more.
    void totalUpToADay_data()
    {
        QTest::addColumn<qint64>("token");
        QTest::addColumn<bool>("accepted");
        // The test opens the dialog with 20 free hours, or 72000 s. Adding 14400 s gives 86400 s,
        // exactly one day, which is accepted; one more minute gives 86460 s and is refused.
        QTest::newRow("24 h") << qint64(4 * 3600) << true;
        QTest::newRow("24 h 1 min") << qint64(4 * 3600 + 60) << false;
    }
    void totalUpToADay()
    {
        QFETCH(qint64, token);
        QFETCH(bool, accepted);
        AvatarAllowanceTimeDialog* dialog = openDialog(20 * 3600, token);
        QSignalSpy saved(dialog, &AvatarAllowanceTimeDialog::saved);
        WidgetTestWindow::click(find(QStringLiteral("tid_dialog_submit")));
        // Waits until the click has had one outcome, a saved signal or an error. Both together
        // would add up to 2 and fail, so the next line can tell the outcome from the signal alone.
        QTRY_COMPARE(saved.size() + (dialog->error() ? 1 : 0), 1);
        QCOMPARE(saved.size() == 1, accepted);
        if (accepted) {
            // The choice carries the free time and the token time apart, not their total.
            QCOMPARE(saved.first().first().value<AllowanceChoices>(),
                (AllowanceChoices {
                    AvatarAllowanceTimeDialog::Choice { QStringLiteral("wed"), 20 * 3600, token } }));
        } else {
            QCOMPARE(
                *dialog->error(), QStringLiteral("avatar_alowance_time_dialog::error_more_then_24_hours"));
            QVERIFY(find(QStringLiteral("tid_allowance_error_msg")));
        }
    }

    // Unticking the dialog's own day and ticking the weekend gives the weekend alone; no day
    // ticked leaves no submit button.
    void daysChosen()
    {
        AvatarAllowanceTimeDialog* dialog = openDialog(3600, 1800);
        QSignalSpy saved(dialog, &AvatarAllowanceTimeDialog::saved);
        // The checkbox is found by its letter and its key together. Saturday and Sunday share the
        // letter S, so the key is what tells them apart.
        const auto tap = [this](const char* letter, const char* key) {
            WidgetTestWindow::click(find(QStringLiteral("tid_checkboxTuple{first: %1, second: %2}")
                                             .arg(QLatin1String(letter), QLatin1String(key))));
        };
        tap("W", "wed");
        // Wednesday was the only ticked day, so the button goes; it has to come back once the
        // weekend is ticked.
        QTRY_VERIFY(!find(QStringLiteral("tid_dialog_submit")));
        tap("S", "sat");
        tap("S", "sun");
        QTRY_VERIFY(find(QStringLiteral("tid_dialog_submit")));
        WidgetTestWindow::click(find(QStringLiteral("tid_dialog_submit")));
        QTRY_COMPARE(saved.size(), 1);
        // The list comparison also fixes the order, Saturday before Sunday. Both days get the
        // times the dialog was opened with, 3600 and 1800.
        QCOMPARE(saved.first().first().value<AllowanceChoices>(),
            (AllowanceChoices {
                { QStringLiteral("sat"), 3600, 1800 }, { QStringLiteral("sun"), 3600, 1800 } }));
    }

    // The tab writes each returned day by its own paths: a change of another day made
    // elsewhere meanwhile stays, and the cards follow the stored values.
    void writesByDay()
    {
        start();
        auto* tab = new MobileAvatarBaseTimeSettingsTab(*services_, PinFamily::kid);
        rig_->show(tab, 700);
        // The avatar arrives from the store after the tab is shown, and apply() is meant to run on
        // a loaded tab.
        QTRY_VERIFY(tab->avatar());
        // Another client changes Monday, here through the admin access. The dotted path touches
        // that one field, and the test does not wait for the tab to notice it before applying its
        // own days.
        QVERIFY(StoreFixture::await(
            rig_->pins.hub.store.admin
                ->doc(FeatureScreenRig::accountPath(QStringLiteral("avatars/")) + PinFamily::kid)
                .update(DocumentMap { { QStringLiteral("allowances.mon.limitSeconds"), 1234 } }))
                    .ok());
        const Outcome<void> written = finish(tab->apply(
            AllowanceChoices { { QStringLiteral("sat"), 7200, 3600 }, { QStringLiteral("sun"), 0, 0 } }));
        QVERIFY(written.ok());
        // Monday was not in the applied list, so a write of the whole allowances map from an older
        // copy would have lost the 1234.
        QCOMPARE(storedDay(QStringLiteral("mon"))->value(QStringLiteral("limitSeconds")).toInteger(), 1234);
        QCOMPARE(storedDay(QStringLiteral("sat"))->value(QStringLiteral("limitSeconds")).toInteger(), 7200);
        // The stored maximum is the sum of the two times given for the day: 7200 + 3600 = 10800.
        QCOMPARE(storedDay(QStringLiteral("sat"))->value(QStringLiteral("maxSeconds")).toInteger(), 10800);
        // The cards are built again from the stored values; they show in a later turn.
        const auto shown = [this](const QString& id) {
            // The label is looked up on every try because the cards are rebuilt. While it is
            // absent the empty text makes the comparison wait for another try, where a null
            // pointer would crash.
            auto* label = find<QLabel>(id);
            return label ? label->text() : QString();
        };
        // The card shows the token part alone, 3600, not the maximum of 10800.
        QTRY_COMPARE(shown(QStringLiteral("tid_sat_token_time")), IntExtensions::formatSecondsToHm(3600));
        // Sunday was given 0 and 0, and a day with no time shows a dash in place of a duration.
        QTRY_COMPARE(shown(QStringLiteral("tid_sun_max_for_day")), QStringLiteral("\u2014"));
    }
};

QTEST_MAIN(TestMobileAvatarBaseTimeSettingsTab)
#include "test_mobile_avatar_base_time_settings_tab.moc"
