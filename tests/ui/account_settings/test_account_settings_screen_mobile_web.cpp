/*
 * Drives the family account's settings screen through its real widgets and checks the outcome in
 * the stored account, the toasts and the recorded openers. Each test gets a new rig from init(); a
 * test of the screen arranges account, environment or staff flag, calls open(), and then types,
 * clicks or chooses. Tests that count writes attach a spy to the screen's `written` signal after
 * open() and wait with settleWrites(). Refused writes are produced by a fault armed for the next
 * write to the account's document. The order of the managers is checked on a static function
 * without a screen.
 */
#include "cloud/fault_injector.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/document_cast.h"
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/timestamp.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/cloud/store_fixture.h"
#include "support/ui/parent_console_rig.h"
#include "ui/account_settings/account_settings_screen_mobile_web.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_field.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

// Looks the text up when called, so expected messages follow the language in force at that moment
// and not a fixed wording.
QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

Avatar manager(const QString& id, const QString& name, const QString& userId)
{
    Avatar::Fields f;
    f.name = name;
    f.userId = userId;
    f.userType = UserType::ACCOUNT_MANAGER;
    return Avatar(id, f);
}

// The e-mail goes into the changes as a callable that returns the optional, so a user without an
// address is made by returning std::nullopt from it.
User user(const QString& id, std::optional<QString> email)
{
    return User::getInstance(id, UserType::ACCOUNT_MANAGER).copyWith(User::Changes { .email = [email] {
        return email;
    } });
}

} // namespace

// The family account's settings.
class TestAccountSettingsScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<ParentConsoleRig> rig_;
    AccountSettingsScreenMobileWeb* screen_ = nullptr;

    // The staff flag is published before the screen is built, so the first build already sees it.
    // The wait for the family name field matters because the tests look up fields right afterwards
    // and use the pointers they get.
    void open(bool staff = false)
    {
        rig_->pins.holder().publishIsSuperAdmin(staff);
        screen_ = new AccountSettingsScreenMobileWeb(*rig_->settings, SettingsViewEnum::GENERAL);
        rig_->show(screen_, 1000);
        QVERIFY(rig_->settle([this] { return screen_->findChild<InputField*>(field("family_name")); }));
    }
    // Object names are "<page>::<key>", so field("family_name") gives
    // "page_account_settings::family_name". Fields whose key belongs to another page, such as the
    // rates, need the second argument.
    static QString field(const char* key, const char* page = "page_account_settings")
    {
        return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
    }
    InputField* input(const QString& id) const { return screen_->findChild<InputField*>(id); }
    QLabel* label(const QString& id) const { return screen_->findChild<QLabel*>(id); }
    // Asks the rig for the stored account at each call, so a value read before an edit can be
    // compared with one read after it.
    DocumentValue stored(const QString& key) { return rig_->storedAccount().value(key); }
    qint64 storedRate(const QString& key)
    {
        return stored(QStringLiteral("rateOptions")).toMap().value(key).toInteger();
    }

    // Types as a person would: "⌫*" empties the field, "⇤⌦" deletes the first character, "⎘x"
    // pastes x at once; anything else is typed key by key.
    void edit(InputField* target, const QStringList& steps)
    {
        QLineEdit* line = target->lineEdit();
        line->setFocus();
        for (const QString& step : steps) {
            if (step == QStringLiteral("⌫*")) {
                line->selectAll();
                QTest::keyClick(line, Qt::Key_Backspace);
            } else if (step == QStringLiteral("⇤⌦")) {
                QTest::keyClick(line, Qt::Key_Home);
                QTest::keyClick(line, Qt::Key_Delete);
            } else if (step.startsWith(QStringLiteral("⎘"))) {
                // The text after the marker replaces the whole selection in one change. Typing 700
                // key by key would take the field through 7 and 70 on the way, values that could
                // be accepted on their own and upset the count of writes.
                QGuiApplication::clipboard()->setText(step.mid(1));
                line->selectAll();
                QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(line, step);
            }
            // Pumping after every step lets the screen react to the state in between. Without it
            // the momentary values, such as the 0 between 10 and 20, might never be put to the
            // test.
            rig_->pins.hub.pump(10);
        }
    }
    // Waits for at least `count` signals and then demands exactly that many, so a surplus write
    // fails as well. With a count of 0 the condition holds from the start; a write that comes
    // later shows only if the caller pumps and looks again.
    bool settleWrites(QSignalSpy& spy, int count)
    {
        return rig_->settle([&spy, count] { return spy.size() >= count; }) && spy.size() == count;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ParentConsoleRig>();
        rig_->start();
    }
    void cleanup()
    {
        // The screen was built on the rig's settings, so it goes before the rig does. Clearing the
        // pointer keeps the next cleanup() from deleting it twice when a test never opens a
        // screen.
        delete screen_;
        screen_ = nullptr;
        rig_.reset();
    }

    // Only a rate of 1 or more is written; the momentary 0 of an edit from 10 to 20 is not.
    void rateFieldsWriteOnlyAcceptedRates_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("writes");
        QTest::addColumn<QString>("error");
        const QString tokens = field("tokens_into_gems", "page_settings");
        const QString gems = field("gems_into_money", "page_settings");
        // A row with 0 writes expects the rate held before the edit: 3 tokens for a gem here, 10
        // gems for the money in the "emptied" row. The error is the message the field must still
        // show at the end.
        QTest::newRow("0") << tokens << "tokensIntoOneGem" << QStringList { "⌫*", "0" } << qint64(3) << 0
                           << text("app_constants", "error_message_min_tokens_one_gem");
        QTest::newRow("5") << tokens << "tokensIntoOneGem" << QStringList { "⌫*", "5" } << qint64(5) << 1
                           << QString();
        QTest::newRow("emptied") << gems << "gemsIntoOneMoney" << QStringList { "⌫*" } << qint64(10) << 0
                                 << text("app_constants", "error_message_gems_one_money");
        // Delete at the start turns "10" into "0" and leaves the cursor in front, so typing "2"
        // gives "20". One write is expected, that of 20, and the error of the moment must be gone.
        QTest::newRow("10 to 20 by deleting the 1")
            << gems << "gemsIntoOneMoney" << QStringList { "⇤⌦", "2" } << qint64(20) << 1 << QString();
    }
    void rateFieldsWriteOnlyAcceptedRates()
    {
        QFETCH(QString, id);
        QFETCH(QString, rate);
        QFETCH(QStringList, steps);
        QFETCH(qint64, stored);
        QFETCH(int, writes);
        QFETCH(QString, error);
        open();
        QSignalSpy written(screen_, &AccountSettingsScreenMobileWeb::written);
        edit(input(id), steps);
        QVERIFY(settleWrites(written, writes));
        // A second look after more pumping: a delayed write of a refused rate, or a second write
        // of an accepted one, would have passed the first check.
        rig_->pins.hub.pump(30);
        QCOMPARE(written.size(), writes);
        QCOMPARE(storedRate(rate), stored);
        QCOMPARE(input(id)->currentError().value_or(QString()), error);
    }

    void theNameIsWrittenOnlyWhenTheFieldTakesIt_data()
    {
        // An empty `stored` means that nothing may be written and the old name must stay; it does
        // not stand for an empty name in the store.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("error");
        const QString before = QStringLiteral("Parent");
        QTest::newRow("emptied") << QStringList { "⌫*" } << QString()
                                 << text("app_constants", "error_message_name");
        // Three spaces are pasted. They are refused with the same message as an empty field, so a
        // name needs more than blanks.
        QTest::newRow("blank") << QStringList { "⎘   " } << QString()
                               << text("app_constants", "error_message_name");
        // Too long a name is no error: the 51 pasted characters become 50, and those are written
        // once.
        QTest::newRow("51 characters cut to 50")
            << QStringList { QStringLiteral("⎘") + QString(51, QLatin1Char('n')) }
            << QString(50, QLatin1Char('n')) << QString();
        QTest::newRow("renamed") << QStringList { "⎘Smiths" } << QStringLiteral("Smiths") << QString();
    }
    void theNameIsWrittenOnlyWhenTheFieldTakesIt()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, stored);
        QFETCH(QString, error);
        open();
        // The old name is read before the edit, since the rows that expect no write compare the
        // store with it. `this->` is needed because the local `stored` hides the method.
        const QString before = this->stored(QStringLiteral("name")).toText();
        QSignalSpy written(screen_, &AccountSettingsScreenMobileWeb::written);
        edit(input(field("family_name")), steps);
        QVERIFY(settleWrites(written, stored.isEmpty() ? 0 : 1));
        QCOMPARE(this->stored(QStringLiteral("name")).toText(), stored.isEmpty() ? before : stored);
        QCOMPARE(input(field("family_name"))->currentError().value_or(QString()), error);
    }

    void stepsPerTokenForStaffWithinItsCheck_data()
    {
        // The error column holds a key and not its text. The rows are made before the test pins
        // English, so a text looked up here could be in another language than the one the field
        // shows.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("error");
        QTest::newRow("0") << "0" << qint64(500) << "error_message_min_family_token";
        QTest::newRow("1500") << "1500" << qint64(500) << "error_message_max_family_token";
        QTest::newRow("700") << "700" << qint64(700) << QString();
    }
    void stepsPerTokenForStaffWithinItsCheck()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        QFETCH(QString, error);
        rig_->pinEnglish();
        // Opened as staff, because the field for steps per token is not built for a parent.
        open(true);
        InputField* steps = input(field("default_steps_per_token", "page_settings"));
        QVERIFY(steps);
        QSignalSpy written(screen_, &AccountSettingsScreenMobileWeb::written);
        // Pasted in one go: typed by keys, 1500 would pass through 1, 15 and 150 before it reached
        // the refused value, and one of these could be written.
        edit(steps, { QStringLiteral("⎘") + typed });
        QVERIFY(settleWrites(written, error.isEmpty() ? 1 : 0));
        const DocumentValue held = this->stored(QStringLiteral("stepsPerToken"));
        // An account that holds no whole number under this key counts as having 500, so the
        // refused rows pass whether the key is absent or holds 500.
        QCOMPARE(held.isInteger() ? held.toInteger() : qint64(500), stored);
        QCOMPARE(steps->currentError().value_or(QString()),
            error.isEmpty() ? QString() : LocKey(QStringLiteral("app_constants"), error).text());
        // The help text shows the stored value, not the typed one.
        QTRY_VERIFY(
            label(QStringLiteral("tid_details_steps_per_token"))->text().contains(QString::number(stored)));
    }

    void staffPartsOnlyForStaff_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::newRow("parent") << false;
        QTest::newRow("staff") << true;
    }
    void staffPartsOnlyForStaff()
    {
        QFETCH(bool, staff);
        open(staff);
        // Each comparison works in both directions: the part must exist for staff and must be
        // absent, not merely hidden, for a parent.
        QCOMPARE(input(field("default_steps_per_token", "page_settings")) != nullptr, staff);
        QCOMPARE(label(QStringLiteral("tid_account_created")) != nullptr, staff);
        QCOMPARE(screen_->findChild<SwitchField*>(QStringLiteral("tid_web_blocking")) != nullptr, staff);
        auto* language = screen_->findChild<InputDropdownFieldBase*>(field("language"));
        QStringList names;
        for (int i = 0; i < language->comboBox()->count(); ++i)
            names.append(language->rowText(i));
        QCOMPARE(names.contains(QStringLiteral("Deutsch (Alpha)")), staff);
        // The one row of difference is "Deutsch (Alpha)": 7 languages for a parent, 8 for staff.
        // The count shows that no other language depends on the staff flag.
        QCOMPARE(names.size(), staff ? 8 : 7);
    }

    void choosingTheHeldLanguageOrCurrencyWritesNothing()
    {
        open();
        QSignalSpy written(screen_, &AccountSettingsScreenMobileWeb::written);
        auto* language = screen_->findChild<InputDropdownFieldBase*>(field("language"));
        auto* currency = screen_->findChild<InputDropdownFieldBase*>(field("pocket_money_currency"));
        // Row 0 is the held value in both lists. The pump that follows gives a mistaken write time
        // to turn up before the count is compared with 0.
        language->choose(0);
        currency->choose(0);
        rig_->pins.hub.pump(30);
        QCOMPARE(written.size(), 0);
        // The same spy goes on counting, so the 2 expected below are these two choices alone: row
        // 2 of the languages is stored as "es", row 1 of the currencies as "EUR".
        language->choose(2);
        currency->choose(1);
        QVERIFY(settleWrites(written, 2));
        QCOMPARE(stored(QStringLiteral("lang")).toText(), QStringLiteral("es"));
        QCOMPARE(stored(QStringLiteral("currency")).toText(), QStringLiteral("EUR"));
    }

    // The referral link: the site's address, one "/", "?r=" and the family's code; a family
    // without a code shows a dash and nothing to copy.
    void theReferralLink_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        // The first two rows differ in the final slash of the site and both must end with a single
        // "/" before "?r=". A link built by plain joining would fail one of them.
        QTest::newRow("site ending in a slash") << "https://zentavo.test/site/"
                                                << "K7QM2WZP"
                                                << "https://zentavo.test/site/?r=K7QM2WZP";
        QTest::newRow("site without one") << "https://zentavo.test"
                                          << "K7QM2WZP"
                                          << "https://zentavo.test/?r=K7QM2WZP";
        QTest::newRow("no code") << "https://zentavo.test/site/"
                                 << ""
                                 << "—";
    }
    void theReferralLink()
    {
        QFETCH(QString, site);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        // The environment outlives this screen and the rig, so it is set before open() and put
        // back to an empty map at the end; otherwise the site would leak into later tests.
        AppSharedPreferences::setEnvForTesting(DocumentMap { { QStringLiteral("websiteUrl"), site } });
        // Starts from the account already in the store, so that putting the document back keeps
        // its other fields. For the row without a code the key is not inserted at all, rather than
        // inserted as an empty text.
        DocumentMap account = rig_->pins.hub.store.read(QStringLiteral("accounts"), PinFamily::account)
                                  .value_or(DocumentMap());
        if (!code.isEmpty())
            account.insert(QStringLiteral("referralCode"), code);
        rig_->pins.hub.put(QStringLiteral("accounts/") + PinFamily::account, account);
        open();
        // The label is looked up anew in each round and checked for null, as it may not have been
        // built yet or may still show an earlier text.
        QVERIFY(rig_->settle([this, &shown] {
            return label(QStringLiteral("tid_referral_link"))
                && label(QStringLiteral("tid_referral_link"))->text() == shown;
        }));
        // Visibility is asked relative to the screen, so the answer depends on the button and the
        // widgets between them, not on whether the window itself is shown.
        QCOMPARE(screen_->findChild<QWidget*>(QStringLiteral("tid_copy_referral_link"))->isVisibleTo(screen_),
            !code.isEmpty());
        AppSharedPreferences::setEnvForTesting(DocumentMap {});
    }

    // The switch adds and removes its key; the toast follows the stored write only.
    void aFeatureSwitchWritesItsKeyThenTells()
    {
        // Staff again, since a parent has no such switch.
        open(true);
        auto* web = screen_->findChild<SwitchField*>(QStringLiteral("tid_web_blocking"));
        QVERIFY(web);
        QSignalSpy written(screen_, &AccountSettingsScreenMobileWeb::written);
        QTest::mouseClick(web, Qt::LeftButton);
        QVERIFY(settleWrites(written, 1));
        QCOMPARE(stored(QStringLiteral("featuresEnabled")).toList(),
            DocumentList { DocumentValue(QStringLiteral("web_blocking")) });
        // The whole list is compared, so a second toast would fail here too.
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("SUCCESS ") + text("page_account_settings", "account_updated") });
        // Waits until the written account has come back through the stream. The next click is
        // meant to turn the feature off, so the screen has to know first that it is on.
        QTRY_VERIFY(rig_->hub().streams().selectedAccount.currentValue()->isFeautureEnabled(
            AccountFeatures::WEB_BLOCKING));
        rig_->toasts.shown.clear();
        // The fault covers one write only, so the second click is refused and the third goes
        // through.
        rig_->faults().failNext(FaultInjector::Operation::Write,
            QStringLiteral("accounts/") + PinFamily::account, QStringLiteral("unavailable"));
        QTest::mouseClick(web, Qt::LeftButton);
        // A refused write is also signalled, which makes this the second signal; its second
        // argument says whether the write was stored.
        QVERIFY(settleWrites(written, 2));
        QCOMPARE(written.last().at(1).toBool(), false);
        QCOMPARE(rig_->toasts.shown.size(), 1);
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        // The refused removal left the key in the store. The third click then has to remove it,
        // which shows that the switch did not stay flipped after the failure.
        QCOMPARE(stored(QStringLiteral("featuresEnabled")).toList().size(), 1);
        QTest::mouseClick(web, Qt::LeftButton);
        QVERIFY(settleWrites(written, 3));
        QCOMPARE(stored(QStringLiteral("featuresEnabled")).toList(), DocumentList {});
    }

    void managersWithAnEmailComeFirst_data()
    {
        QTest::addColumn<QList<Avatar>>("avatars");
        QTest::addColumn<QList<User>>("users");
        QTest::addColumn<QStringList>("order");
        Avatar::Fields child;
        child.name = QStringLiteral("Kid");
        child.userType = UserType::CHILD;
        child.userId = QStringLiteral("u3");
        QTest::newRow("by e-mail, then none") << QList<Avatar> { manager("a", "Nobody", "u0"),
            manager("b", "Zed", "u1"), Avatar("k", child), manager("c", "Amy", "u2") }
                                              << QList<User> { user("u1", "b@x.org"), user("u2", "a@x.org"),
                                                     user("u3", "kid@x.org"), user("u0", std::nullopt) }
                                              << QStringList { "Amy", "Zed", "Nobody" };
        // Without users no manager can be matched to an address; both must still be listed, One
        // before Two.
        QTest::newRow("no users") << QList<Avatar> { manager("a", "One", "u0"), manager("b", "Two", "u1") }
                                  << QList<User> {} << QStringList { "One", "Two" };
    }
    void managersWithAnEmailComeFirst()
    {
        QFETCH(QList<Avatar>, avatars);
        QFETCH(QList<User>, users);
        QFETCH(QStringList, order);
        QStringList names;
        for (const auto& [avatar, email] : AccountSettingsScreenMobileWeb::managersInOrder(avatars, users))
            names.append(avatar.name());
        QCOMPARE(names, order);
    }

    void theManagersRowOpensTheirSettings()
    {
        open();
        const QString name = PinFamily::parentAvatar().name();
        QTRY_COMPARE(
            label(QStringLiteral("tid_account_manager_email_") + name)->text(), PinFamily::parentEmail);
        QWidget* row = screen_->findChild<QWidget*>(QStringLiteral("tid_account_manager_details_") + name);
        // A row that has not been laid out has no height, and the click point is computed from its
        // size, so the test waits for the layout first.
        QTRY_VERIFY(row->height() > 0);
        // The click lands 6 pixels inside the right edge, at half the height, so the row has to
        // react there and not just on its texts.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 6, row->height() / 2));
        // value(0) gives an empty string while nothing has been recorded, so the comparison can be
        // retried without reading past the end of the list.
        QTRY_COMPARE(
            rig_->openers.calls.value(0), QStringLiteral("MobileAvatarSettingsView 0 ") + PinFamily::parent);
    }

    void deleteWaitsTenSecondsThenSuspendsAndSignsOut_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("stored") << false;
        QTest::newRow("refused") << true;
    }
    // Both rows share the wait and part at the confirming click. The refused row must leave the
    // account unsuspended and selected; the stored row must suspend it and then go on to the step
    // that adds to the journal.
    void deleteWaitsTenSecondsThenSuspendsAndSignsOut()
    {
        QFETCH(bool, fails);
        open();
        auto* remove = screen_->findChild<ProgressButton*>(field("tid_delete_account", "page_settings"));
        QTest::mouseClick(remove, Qt::LeftButton);
        MobileConfirmDialog* dialog = nullptr;
        QVERIFY(rig_->settle([&dialog, this] {
            // The dialog is searched from the window and not from the screen, as it need not be a
            // child of the screen that asked for it.
            dialog
                = screen_->window()->findChild<MobileConfirmDialog*>(QStringLiteral("delete_account_dialog"));
            return dialog != nullptr;
        }));
        QVERIFY(!dialog->confirmButton()->isEnabled());
        // The clock is moved by hand. At 9 of the 10 seconds the button must still be locked,
        // which a shorter countdown would fail; the loop below then moves on until it unlocks.
        rig_->clock().advance(9'000);
        rig_->pins.hub.pump(10);
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QVERIFY(rig_->advanceUntil([dialog] { return dialog->confirmButton()->isEnabled(); }, 250, 20));
        if (fails) {
            // Armed only now, right before the confirming click, so that the deletion's write is
            // the one that meets it.
            rig_->faults().failNext(FaultInjector::Operation::Write,
                QStringLiteral("accounts/") + PinFamily::account, QStringLiteral("unavailable"));
        }
        // The length is taken before the click, because earlier steps may have left entries; both
        // branches judge by growth and not by a fixed number.
        const qsizetype journal = rig_->pins.hub.journal.entries().size();
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        if (fails) {
            QVERIFY(rig_->settle([this] { return !rig_->toasts.shown.isEmpty(); }));
            QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
            // More pumping after the error toast, so that a suspension or sign-out wrongly started
            // after the failure would show in the checks below.
            rig_->pins.hub.pump(30);
            QVERIFY(!stored(QStringLiteral("suspendedAt")).isTimestamp());
            QCOMPARE(rig_->pins.hub.journal.entries().size(), journal);
            QCOMPARE(
                rig_->pins.holder().accountId().currentValue(), std::optional<QString>(PinFamily::account));
            return;
        }
        QVERIFY(rig_->settle([this] { return stored(QStringLiteral("suspendedAt")).isTimestamp(); }));
        // The suspension is dated to the start of the day and not to the moment of the click, so
        // the expected time does not depend on how far the clock was moved within the day.
        QCOMPARE(stored(QStringLiteral("suspendedAt")).toTimestamp(),
            Timestamp::fromDateTime(rig_->pins.time().nowAtDayStart()));
        // The journal is waited for separately, since its entry need not be there as soon as the
        // suspension is stored.
        QVERIFY(rig_->settle([this, journal] { return rig_->pins.hub.journal.entries().size() > journal; }));
        QCOMPARE(rig_->toasts.shown.value(0),
            QStringLiteral("SUCCESS ") + text("page_settings", "snackbar_delete_account"));
    }
};

QTEST_MAIN(TestAccountSettingsScreenMobileWeb)
#include "test_account_settings_screen_mobile_web.moc"
