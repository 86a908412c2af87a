/*
 * Drives the add-user wizard through its own fields and submit button against a store, scripted
 * HTTP replies and a clock the test moves by hand. The helpers share one path: start prepares the
 * account and opens the dialog, type fills fields by name, next presses the button, and toSave
 * walks to the last step, where one more next saves. Replies and faults must be set up before the
 * action that uses them. Results are read from the dialog, the toasts and the stored documents.
 */
#include "cloud/document_database.h"
#include "cloud/fault_injector.h"
#include "foundation/log_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/allowances.h"
#include "model/notification_settings.h"
#include "model/user.h"
#include "services/uuid_service.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/finish_task.h"
#include "support/ui/feature_screen_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/avatars/add_user_dialog.h"
#include "ui/avatars/avatars_services.h"
#include "widgets/fields/async_input_field.h"
#include "widgets/fields/input_field.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The add-user wizard: what stops its first step, the e-mail's pause and check, the modes
// step, the role's defaults, and what saving writes.
class TestAddUserDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<FeatureScreenRig> rig_;
    std::unique_ptr<AvatarsServices> services_;
    // Set by start and cleared in cleanup; this class does not delete it.
    AddUserDialog* dialog_ = nullptr;

    WidgetTestWindow& window() { return *rig_->pins.window; }
    // Looks in the rig's window by object name and type, and gives null when no widget matches;
    // several tests rely on that to show that a field is absent.
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Prepares the account, waits until the hub has it, then builds the services and opens the
    // dialog. A QVERIFY that fails in this helper marks the test as failed but returns only from
    // the helper, so the test function goes on.
    void start(bool withGroup = true)
    {
        rig_->startWithParent();
        if (withGroup)
            QVERIFY(StoreFixture::await(
                rig_->pins.hub.store.admin->doc(QStringLiteral("accounts/") + PinFamily::account)
                    .update(DocumentMap { { QStringLiteral("groupsMap"),
                        DocumentMap { { QStringLiteral("g-1"), QStringLiteral("Home") } } } }))
                        .ok());
        // A write reaches the account stream some time later, so opening the dialog at once could
        // show it the old account. The condition waits for a filled groups map when a group is
        // wanted and for an empty one when it is not.
        QVERIFY(rig_->settle([this, withGroup] {
            const auto account = rig_->hub().streams().selectedAccount.currentValue();
            return account && account->groupsMap().isEmpty() != withGroup;
        }));
        services_ = std::make_unique<AvatarsServices>(AvatarsServices {
            .hub = rig_->hub(),
            .holder = rig_->pins.holder(),
            .time = rig_->pins.time(),
            .users = *rig_->pins.hub.users,
            .avatars = *rig_->pins.hub.avatars,
            .profiles = *rig_->pins.hub.profiles,
            .uuids = UUIDService::instance(),
            .store = rig_->pins.hub.provider,
            .log = LogService::instance(),
        });
        dialog_ = new AddUserDialog(*services_);
        rig_->show(dialog_, 700);
        WidgetTestWindow::settle();
    }
    void type(const QString& id, const QString& text)
    {
        auto* field = find<InputField>(id);
        // The message is the field's id, so a failure tells which field was missing.
        QVERIFY2(field, qPrintable(id));
        field->setText(text);
    }
    // Presses the same button on every step, including the last, where it saves. It does not check
    // that the step changed; that is left to the caller, as several tests expect a refusal.
    void next()
    {
        // A step's new frame shows in a later turn of the event loop.
        QTRY_VERIFY(find(QStringLiteral("user_dialog_dialog_submit")));
        WidgetTestWindow::click(find(QStringLiteral("user_dialog_dialog_submit")));
        WidgetTestWindow::settle();
    }
    void emailUse(bool used)
    {
        // Scripts the server's answer to the address check, so it has to be called before the
        // pause after typing runs out.
        rig_->pins.hub.http.reply("POST", rig_->pins.functionUrl(QStringLiteral("isEmailAlreadyUsed")), 200,
            used ? "{\"result\":true}" : "{\"result\":false}");
    }
    // The least the first step accepts: both names, with the PIN and the e-mail left empty.
    void fillDetails()
    {
        type(QStringLiteral("page_group_view::name"), QStringLiteral("Casey Person"));
        type(QStringLiteral("page_group_view::avatar_name"), QStringLiteral("Casey"));
    }
    // Reads the mode from the store and not from the dialog, so it shows what was really saved. A
    // missing document gives an empty list.
    QList<QString> linkedOf(const QString& modeId)
    {
        const std::optional<DocumentMap> mode
            = rig_->pins.hub.store.read(FeatureScreenRig::accountPath(QStringLiteral("profiles")), modeId);
        QList<QString> ids;
        if (mode) {
            for (const DocumentValue& id : mode->value(QStringLiteral("linkedSmartIds")).toList())
                ids.append(id.toString());
        }
        return ids;
    }
    // Goes from step 0 to step 3 without saving. It fills in the names alone, so a PIN, an e-mail
    // or passwords typed before the call are kept.
    void toSave()
    {
        fillDetails();
        next();
        QTRY_COMPARE(dialog_->step(), 1);
        next();
        QTRY_COMPARE(dialog_->step(), 2);
        // Ticks one mode while step 2 is open, because that step refuses to go on without one.
        dialog_->toggleMode(PinFamily::mode);
        next();
        QTRY_COMPARE(dialog_->step(), 3);
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<FeatureScreenRig>(); }
    void cleanup()
    {
        dialog_ = nullptr;
        // The services were filled from the rig, so they are released before it.
        services_.reset();
        rig_.reset();
    }

    // What the first step refuses; an empty PIN and an empty e-mail pass.
    void firstStepRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("passes");
        QTest::newRow("empty name") << ""
                                    << "Casey"
                                    << "" << false;
        QTest::newRow("empty nickname") << "Casey P"
                                        << ""
                                        << "" << false;
        // The nickname is not empty here, so this row tests a least length and not just presence.
        QTest::newRow("one letter nickname") << "Casey P"
                                             << "C"
                                             << "" << false;
        QTest::newRow("one digit") << "Casey P"
                                   << "Casey"
                                   << "1" << false;
        // A PIN may be left out, but once begun it needs enough digits: three are refused and four
        // pass in the next row.
        QTest::newRow("three digits") << "Casey P"
                                      << "Casey"
                                      << "123" << false;
        QTest::newRow("four digits") << "Casey P"
                                     << "Casey"
                                     << "1234" << true;
        QTest::newRow("no PIN, no e-mail") << "Casey P"
                                           << "Casey"
                                           << "" << true;
    }
    void firstStepRefuses()
    {
        QFETCH(QString, name);
        QFETCH(QString, nickname);
        QFETCH(QString, pin);
        QFETCH(bool, passes);
        start();
        type(QStringLiteral("page_group_view::name"), name);
        type(QStringLiteral("page_group_view::avatar_name"), nickname);
        type(QStringLiteral("page_group_view::key_pin"), pin);
        // The PIN is never shown while typed.
        auto* pinField = find<InputField>(QStringLiteral("page_group_view::key_pin"));
        // Password echo mode draws a mask in place of the digits.
        QVERIFY(pinField && pinField->lineEdit()->echoMode() == QLineEdit::Password);
        next();
        // For a refused row the step is already 0 and the comparison passes at once. The settling
        // inside next is what gives a wrong move time to happen before this check.
        QTRY_COMPARE(dialog_->step(), passes ? 1 : 0);
    }

    // The e-mail: no error within the pause, "validation" while the check runs, the change
    // only after a pass; a malformed or used address stops the step; the passwords follow.
    void emailCheck_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QString>("error");
        // The server is scripted to say the address is free, so the error in this row can come
        // only from the form of the address.
        QTest::newRow("malformed") << "casey@" << false << "app_constants::error_message_email";
        QTest::newRow("used") << "casey@example.com" << true
                              << "app_constants::error_message_email_already_use";
        QTest::newRow("free") << "casey@example.com" << false << "";
    }
    void emailCheck()
    {
        QFETCH(QString, email);
        QFETCH(bool, used);
        QFETCH(QString, error);
        start();
        // The reply is set before any text is typed, since the check goes out by itself when the
        // pause ends.
        emailUse(used);
        fillDetails();
        AsyncInputField* field = dialog_->emailField();
        QSignalSpy changed(field, &AsyncInputField::changed);
        type(QStringLiteral("page_group_view::key_email"), email);
        // 400 ms is inside the 500 ms pause: the field still counts as typing and shows no error,
        // not even for the malformed address.
        rig_->clock().advance(400);
        QVERIFY(!field->formError());
        QVERIFY(field->isTyping());
        rig_->clock().advance(100);
        // At 500 ms the pause is over. A check that needs no server may have finished already, so
        // either state is accepted.
        QVERIFY(field->isValidating() || !field->isTyping());
        // The pause follows the test's clock, but the reply needs turns of the event loop, so this
        // waits in real time.
        QTRY_VERIFY(!field->isValidating());
        QCOMPARE(field->formError().value_or(QString()), error);
        // The change is announced once for the free address and not at all for the others, and the
        // password fields below appear on the same condition.
        QCOMPARE(changed.size(), error.isEmpty() ? 1 : 0);
        QCOMPARE(find(QStringLiteral("page_login::hint_password_text")) != nullptr, error.isEmpty());
        if (error.isEmpty()) {
            // A password without a capital stops the step.
            type(QStringLiteral("page_login::hint_password_text"), QStringLiteral("password1"));
            // Both fields get the same text, so the refusal cannot come from a mismatch.
            type(QStringLiteral("page_login::hint_confirm_password_text"), QStringLiteral("password1"));
        }
        next();
        // The step stays 0 in all three rows: two are held by the e-mail error, the free address
        // by the weak password.
        QCOMPARE(dialog_->step(), 0);
        // Emptied, the field reports at once and the passwords go.
        type(QStringLiteral("page_group_view::key_email"), QString());
        // The clock is not moved after the field is emptied, so this also shows that an empty text
        // skips the pause.
        QCOMPARE(changed.last().first().toString(), QString());
        QVERIFY(!find(QStringLiteral("page_login::hint_password_text")));
    }

    // A check that finishes after the text changed again is dropped.
    void staleCheckIsDropped()
    {
        start();
        // The last argument holds the answer back for 1000 ms on the test's clock, long enough for
        // a second check to start before the first one ends.
        rig_->pins.hub.http.reply("POST", rig_->pins.functionUrl(QStringLiteral("isEmailAlreadyUsed")), 200,
            "{\"result\":true}", {}, 1000);
        AsyncInputField* field = dialog_->emailField();
        QSignalSpy changed(field, &AsyncInputField::changed);
        type(QStringLiteral("page_group_view::key_email"), QStringLiteral("first@example.com"));
        rig_->clock().advance(500);
        QVERIFY(field->isValidating());
        // Typed at 500 ms, when the first check has just gone out and its answer is due at 1500
        // ms.
        type(QStringLiteral("page_group_view::key_email"), QStringLiteral("first@example.co"));
        // The second text's check starts; then the first one's "used" comes back and is dropped.
        rig_->clock().advance(500);
        QVERIFY(field->isValidating());
        // This brings the clock to 1500 ms. The first answer, "used", arrives, while the second
        // check, begun at 1000 ms, has until 2000 ms.
        rig_->clock().advance(500);
        WidgetTestWindow::settle();
        // Had the late answer been taken, the error for a used address would stand here; the field
        // still shows that the second check is running.
        QCOMPARE(field->formError(), std::optional<QString>(QStringLiteral("app_constants::validation")));
        QCOMPARE(changed.size(), 0);
    }

    // No mode ticked: the modes step stays with its toast.
    void modesStepNeedsAMode()
    {
        start();
        fillDetails();
        next();
        QTRY_COMPARE(dialog_->step(), 1);
        // Step 1 goes on with its defaults, so the test reaches the modes step without choosing
        // anything.
        next();
        QTRY_COMPARE(dialog_->step(), 2);
        next();
        // A plain comparison is enough, as next has already let the event loop settle.
        QCOMPARE(dialog_->step(), 2);
        QCOMPARE(rig_->toasts.shown.last(), QStringLiteral("ERROR page_user_dialog::mode_not_selected"));
    }

    // A manager's role takes the parent's allowances and notification settings.
    void managerDefaults()
    {
        start();
        // Calls the handler directly, so the defaults are tested without going through the wizard
        // or saving.
        dialog_->onChangedUserType(UserType::ACCOUNT_MANAGER);
        QCOMPARE(dialog_->avatar().allowances(), Allowances::getInstance(UserType::ACCOUNT_MANAGER));
        // The allowances belong to the avatar, but both notification lists, to receive and to
        // generate, belong to the user.
        QCOMPARE(dialog_->user().notificationsToReceive(),
            NotificationSettings::getDefaultSettings(
                UserType::ACCOUNT_MANAGER, NotificationSettingsType::RECEIVE));
        QCOMPARE(dialog_->user().notificationsToGenerate(),
            NotificationSettings::getDefaultSettings(
                UserType::ACCOUNT_MANAGER, NotificationSettingsType::GENERATE));
    }

    // Saving: the maps, the first group, the user id, the PIN's verifier, and the ticked mode
    // linked beside a change of the same list made meanwhile; untouched modes stay.
    void saveWrites()
    {
        start();
        // The PIN field is on the first step, so it is filled before toSave leaves that step.
        type(QStringLiteral("page_group_view::key_pin"), QStringLiteral("2468"));
        toSave();
        // Another writer changes the mode's list after the dialog has opened and just before it
        // saves. A save that wrote back the list it had read earlier would lose "avat_elsewhere".
        QVERIFY(StoreFixture::await(
            rig_->pins.hub.store.admin
                ->doc(FeatureScreenRig::accountPath(QStringLiteral("profiles/")) + PinFamily::mode)
                .update(DocumentMap { { QStringLiteral("linkedSmartIds"),
                    DocumentList { QStringLiteral("avat_elsewhere") } } }))
                    .ok());
        // Both ids exist before anything is saved, so they can be noted here and used to find the
        // documents afterwards.
        const QString avatarId = dialog_->avatar().id();
        const QString userId = dialog_->user().id();
        QSignalSpy created(dialog_, &AddUserDialog::created);
        next();
        QTRY_COMPARE(created.size(), 1);
        const std::optional<DocumentMap> user = rig_->pins.hub.store.read(QStringLiteral("users"), userId);
        QVERIFY(user);
        // The new user is linked to exactly one avatar and one account.
        QCOMPARE(user->value(QStringLiteral("avatarsMap")).toMap().keys(), QStringList { avatarId });
        QCOMPARE(
            user->value(QStringLiteral("accountsMap")).toMap().keys(), QStringList { PinFamily::account });
        const QString pin = user->value(QStringLiteral("pin")).toString();
        // The stored value must not be the typed digits, yet verifying 2468 against it must
        // succeed. The check is asynchronous, so finish runs it to its end.
        QVERIFY(pin != QStringLiteral("2468"));
        QVERIFY(finish(User::verifyPin(QStringLiteral("2468"), pin)));
        const std::optional<DocumentMap> avatar
            = rig_->pins.hub.store.read(FeatureScreenRig::accountPath(QStringLiteral("avatars")), avatarId);
        QVERIFY(avatar);
        // "g-1" is the one group that start gave the account.
        QCOMPARE(avatar->value(QStringLiteral("groupId")).toString(), QStringLiteral("g-1"));
        QCOMPARE(avatar->value(QStringLiteral("userId")).toString(), userId);
        // The other writer's entry stays first and the new one is added after it; linked ids carry
        // the prefix "avat_" before the avatar's id.
        QCOMPARE(linkedOf(PinFamily::mode),
            (QList<QString> { QStringLiteral("avat_elsewhere"), QStringLiteral("avat_") + avatarId }));
    }

    // Nothing is written without a group or when the commit fails; the wizard stays.
    void saveRefused_data()
    {
        QTest::addColumn<bool>("withGroup");
        QTest::newRow("no group") << false;
        QTest::newRow("commit failed") << true;
    }
    void saveRefused()
    {
        QFETCH(bool, withGroup);
        // In the first row the account has no groups, so saving has none to put the avatar in.
        start(withGroup);
        toSave();
        // The fault is set after toSave, right before the save, so that it is the save's write to
        // "users" that fails.
        if (withGroup)
            rig_->pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
                QStringLiteral("users"), QStringLiteral("permission-denied"));
        next();
        // No toast has appeared on the way to step 3, so the first one can only come from the
        // save.
        QTRY_VERIFY(!rig_->toasts.shown.isEmpty());
        QVERIFY(
            rig_->toasts.shown.last().startsWith(QStringLiteral("ERROR Cannot create user. The error: ")));
        QCOMPARE(dialog_->step(), 3);
        QVERIFY(!rig_->pins.hub.store.read(QStringLiteral("users"), dialog_->user().id()));
        // The fault named "users" alone, yet the avatar must be missing too: the documents are
        // written together or not at all.
        QVERIFY(!rig_->pins.hub.store.read(
            FeatureScreenRig::accountPath(QStringLiteral("avatars")), dialog_->avatar().id()));
    }

    // A refused sign-in leaves the member and warns.
    void signInRefusedWarns()
    {
        start();
        emailUse(false);
        // Creating the sign-in answers with a 500, while the address check before it succeeds;
        // that separates this failure from a refused e-mail.
        rig_->pins.hub.http.reply(
            "POST", rig_->pins.functionUrl(QStringLiteral("createCredentials")), 500, "no");
        type(QStringLiteral("page_group_view::key_email"), QStringLiteral("casey@example.com"));
        // Passing the 500 ms pause starts the address check; the password fields appear once it
        // has come back free.
        rig_->clock().advance(500);
        QTRY_VERIFY(find(QStringLiteral("page_login::hint_password_text")));
        // This one has a capital, unlike the password that emailCheck uses to be refused, so the
        // first step lets it through.
        type(QStringLiteral("page_login::hint_password_text"), QStringLiteral("Password1"));
        type(QStringLiteral("page_login::hint_confirm_password_text"), QStringLiteral("Password1"));
        const QString userId = dialog_->user().id();
        toSave();
        next();
        // Searches all the toasts instead of the last one, so the warning is found whatever else
        // is shown around it.
        QTRY_VERIFY(
            rig_->toasts.shown.contains(QStringLiteral("WARNING page_user_dialog::credentials_not_created")));
        // The user's document is still in the store: failing to create the sign-in does not undo
        // the save.
        QVERIFY(rig_->pins.hub.store.read(QStringLiteral("users"), userId));
    }
};

QTEST_MAIN(TestAddUserDialog)
#include "test_add_user_dialog.moc"
