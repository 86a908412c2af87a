/*
 * Runs ChangeEmailDialog against a test store and canned HTTP replies, and checks what each
 * outcome leaves behind. A test first calls open() to seed the address and show the dialog, then
 * functions() to fix the backend's answers, fill() to type into the form, and save() run to its
 * end by finish(). The outcome is read in three places: the dialog's error and done signal, the
 * requests recorded by the HTTP double, and the email field stored for the user. Counting requests
 * by function name shows how far a save got before it stopped.
 */
#include "cloud/document_database.h"
#include "foundation/log_service.h"
#include "services/email_service.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/finish_task.h"
#include "support/ui/feature_screen_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/user_settings/change_email_dialog.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/fields/input_field.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The change of a member's sign-in address: the form, the server-side checks, and the writes
// in their order with the previous address back when the backend refuses.
class TestChangeEmailDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<FeatureScreenRig> rig_;
    // Declared before services_, which is built from it, so that destruction in reverse order also
    // takes the services first.
    std::unique_ptr<EmailService> emails_;
    std::unique_ptr<UserSettingsServices> services_;
    ChangeEmailDialog* dialog_ = nullptr;

    WidgetTestWindow& window() { return *rig_->pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // A given address is written to the store as well as passed to the dialog, so both start from
    // the same value. With nullopt the stored user is left as the rig made it.
    void open(const std::optional<QString>& current)
    {
        rig_->startWithParent();
        if (current)
            QVERIFY(StoreFixture::await(
                rig_->pins.hub.store.admin->doc(QStringLiteral("users/") + PinFamily::kidUser)
                    .update(DocumentMap { { QStringLiteral("email"), *current } }))
                        .ok());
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
        // The dialog gets the address as an argument, so the stored value and this one must agree
        // for the write-back tests to mean anything.
        dialog_ = new ChangeEmailDialog(*services_, current, PinFamily::kidUser);
        rig_->show(dialog_, 520);
        WidgetTestWindow::settle();
    }
    void fill(const QString& email, const QString& password, const QString& confirm)
    {
        // The address field has one name when an address is being changed and another when the
        // first one is added. Looking for the first name tells which form is open, so the same
        // helper serves both.
        const QString emailId = find(QStringLiteral("page_group_view::new_email_address"))
            ? QStringLiteral("page_group_view::new_email_address")
            : QStringLiteral("page_group_view::email_field_name");
        find<InputField>(emailId)->setText(email);
        find<InputField>(QStringLiteral("page_login::hint_password_text"))->setText(password);
        find<InputField>(QStringLiteral("page_login::hint_confirm_password_text"))->setText(confirm);
    }
    // Sets the replies for the two backend functions: whether the address is taken, and whether
    // the credentials were created. It has to run before save(), which sends the requests.
    void functions(bool used, bool created)
    {
        rig_->pins.hub.http.reply("POST", rig_->pins.functionUrl(QStringLiteral("isEmailAlreadyUsed")), 200,
            used ? "{\"result\":true}" : "{\"result\":false}");
        rig_->pins.hub.http.reply("POST", rig_->pins.functionUrl(QStringLiteral("createCredentials")), 200,
            created ? "{\"result\":true}" : "{\"result\":false}");
    }
    // Counts the recorded requests to one function. The slash in front of the name keeps a longer
    // function name with the same ending from being counted.
    qsizetype calls(const QString& name) const
    {
        qsizetype count = 0;
        for (const HttpRequest& request : rig_->pins.hub.http.requests())
            count += request.url.path().endsWith(QLatin1Char('/') + name) ? 1 : 0;
        return count;
    }
    // Reads the store directly, not the dialog. A missing user or a missing field both come out as
    // an empty string, which is how "no address" looks to the tests.
    QString storedEmail() const
    {
        return rig_->pins.hub.store.read(QStringLiteral("users"), PinFamily::kidUser)
            .value_or(DocumentMap {})
            .value(QStringLiteral("email"))
            .toString();
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<FeatureScreenRig>(); }
    void cleanup()
    {
        // The services go before the email service they were built from, and the rig goes last
        // because both were built from its parts. The dialog was handed to the rig by show(), so
        // here only the pointer is dropped.
        dialog_ = nullptr;
        services_.reset();
        emails_.reset();
        rig_.reset();
    }

    // Without an address: "add_email", the plain address field and no current one.
    void firstAddress()
    {
        open(std::nullopt);
        QCOMPARE(find<QLabel>(QStringLiteral("change_email_title"))->text(),
            QStringLiteral("page_group_view::add_email"));
        QVERIFY(find(QStringLiteral("page_group_view::email_field_name")));
        QVERIFY(!find(QStringLiteral("page_group_view::current_email_address")));
    }

    // Form errors stop before any request; server-side errors show under the address.
    void refusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("used");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("error");
        // The password has letters and digits, so its length of seven is what is refused.
        QTest::newRow("seven characters") << "new@example.com"
                                          << "Pass123"
                                          << "Pass123" << false << false << "";
        // Eight characters pass the length rule, which leaves the missing digit as the reason.
        QTest::newRow("no digit") << "new@example.com"
                                  << "Password"
                                  << "Password" << false << false << "";
        QTest::newRow("confirmation differs") << "new@example.com"
                                              << "Password1"
                                              << "Password2" << false << false << "";
        QTest::newRow("used") << "new@example.com"
                              << "Password1"
                              << "Password1" << true << true
                              << "app_constants::error_message_email_already_use";
        // The backend says the address is free, so the refusal comes from the check of the address
        // itself. The one request to isEmailAlreadyUsed is still expected.
        QTest::newRow("disposable") << "new@mailinator.com"
                                    << "Password1"
                                    << "Password1" << false << true
                                    << "page_user::email_not_able_receive_emails_warning";
    }
    void refusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(bool, used);
        QFETCH(bool, asked);
        QFETCH(QString, error);
        open(QStringLiteral("old@example.com"));
        // Creating credentials is set to succeed, so that zero calls to it later show that the
        // save stopped earlier and was not merely refused there.
        functions(used, true);
        fill(email, password, confirm);
        // A refused form is not a failed task: save() still ends with ok, and the reason is found
        // in the dialog's error.
        QVERIFY(finish(dialog_->save()).ok());
        QCOMPARE(calls(QStringLiteral("isEmailAlreadyUsed")), qsizetype(asked ? 1 : 0));
        // For form errors the expected text is empty, because they do not appear as the error
        // under the address.
        QCOMPARE(dialog_->emailError().value_or(QString()), error);
        QCOMPARE(calls(QStringLiteral("createCredentials")), qsizetype(0));
        QCOMPARE(storedEmail(), QStringLiteral("old@example.com"));
        // After a refusal the dialog must leave its saving state, so that the member can correct
        // the form and try again.
        QVERIFY(!dialog_->isSaving());
    }

    // The backend refuses the sign-in: the previous address (or none) is written back and the
    // dialog stays with the error.
    void signInRefused_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::newRow("had an address") << "old@example.com";
        QTest::newRow("had none") << "";
    }
    void signInRefused()
    {
        QFETCH(QString, previous);
        // The table column holds a plain string, so an empty one stands for "no address" and is
        // turned into nullopt here.
        open(previous.isEmpty() ? std::nullopt : std::optional<QString>(previous));
        // Read after open(), which may have written the address itself; this is the value that
        // must be back after the refusal.
        const QString before = storedEmail();
        // The address is free but creating the credentials is refused, so the save gets past the
        // first check and fails at the second.
        functions(false, false);
        QSignalSpy done(dialog_, &ChangeEmailDialog::done);
        fill(QStringLiteral("new@example.com"), QStringLiteral("Password1"), QStringLiteral("Password1"));
        QVERIFY(finish(dialog_->save()).ok());
        QCOMPARE(done.size(), 0);
        QCOMPARE(storedEmail(), before);
        QCOMPARE(dialog_->emailError(),
            std::optional<QString>(QStringLiteral("page_group_view::email_sign_in_not_moved")));
        // Putting the old address back must not go through unlinking the user.
        QCOMPARE(calls(QStringLiteral("unlinkUser")), qsizetype(0));
    }

    // Success: the trimmed address is stored, the trimmed password sent, and the dialog ends
    // with the confirmation.
    void success()
    {
        open(QStringLiteral("old@example.com"));
        functions(false, true);
        QSignalSpy done(dialog_, &ChangeEmailDialog::done);
        // The spaces around each value let the checks below tell a trimmed value from an untrimmed
        // one.
        fill(QStringLiteral("  new@example.com "), QStringLiteral("  Password1  "),
            QStringLiteral("  Password1  "));
        QVERIFY(finish(dialog_->save()).ok());
        QCOMPARE(done.size(), 1);
        QCOMPARE(storedEmail(), QStringLiteral("new@example.com"));
        // Stays empty if createCredentials was not called, and then both checks below fail.
        QByteArray body;
        for (const HttpRequest& request : rig_->pins.hub.http.requests()) {
            if (request.url.path().endsWith(QLatin1String("/createCredentials")))
                body = request.body;
        }
        // The quotes are part of the search: a password sent with its spaces would have a space
        // next to each quote and would not match.
        QVERIFY(body.contains("\"Password1\""));
        QVERIFY(body.contains("\"new@example.com\""));
    }
};

QTEST_MAIN(TestChangeEmailDialog)
#include "test_change_email_dialog.moc"
