/*
 * Shows the details tab for a member and checks, field by field, what a change writes to the store
 * and what the form then displays. start() signs in the parent, changes the stored user or avatar
 * if asked and builds the services; open() then creates the tab and waits until it has both the
 * avatar and the user. After that a test types, clicks or calls the tab directly, and compares the
 * tab with storedAvatar() and storedUser(), which read the store itself. Some tests change the
 * store while the tab is open, to see the form follow. Pictures go through a fake file chooser and
 * a local storage fixture, and mail checks through canned HTTP replies.
 */
#include "cloud/document_database.h"
#include "cloud/fault_injector.h"
#include "foundation/log_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/notification_settings.h"
#include "model/user.h"
#include "services/email_service.h"
#include "support/cloud/local_storage_fixture.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_file_chooser.h"
#include "support/foundation/finish_task.h"
#include "support/ui/feature_screen_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/user_settings/mobile_avatar_details_settings_tab.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/editors/edit_avatar_image_overlay.h"
#include "widgets/editors/edit_avatar_image_widget.h"
#include "widgets/fields/input_field.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_upload_utils.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The details tab: which change writes what, what the form shows for the role, the own member
// and the sign-in address, the deliverability badge, and the PIN's write.
class TestMobileAvatarDetailsSettingsTab : public QObject {
    Q_OBJECT

    std::unique_ptr<FeatureScreenRig> rig_;
    // The owners from here to services_ are declared in the order they are built, and cleanup()
    // resets them the other way round, because later ones are built from earlier ones.
    std::unique_ptr<EmailService> emails_;
    std::unique_ptr<LocalStorageFixture> files_;
    std::unique_ptr<FakeFileChooser> chooser_;
    std::unique_ptr<ImageUploadUtils> uploads_;
    std::unique_ptr<UserSettingsServices> services_;
    // Set by open() and shown through the rig; cleanup() only drops the pointer.
    MobileAvatarDetailsSettingsTab* tab_ = nullptr;

    WidgetTestWindow& window() { return *rig_->pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // The changes are written before the tab exists, so its first load already contains them. The
    // first map goes to the child's user document and the second to the child's avatar document;
    // an empty map skips the write.
    void start(const DocumentMap& userChange = {}, const DocumentMap& avatarChange = {})
    {
        rig_->startWithParent();
        if (!userChange.isEmpty())
            update(QStringLiteral("users/") + PinFamily::kidUser, userChange);
        if (!avatarChange.isEmpty())
            update(FeatureScreenRig::accountPath(QStringLiteral("avatars/")) + PinFamily::kid, avatarChange);
        emails_ = std::make_unique<EmailService>(
            rig_->pins.hub.http, QUrl(QStringLiteral("https://dns.test")), LogService::instance());
        files_ = std::make_unique<LocalStorageFixture>();
        chooser_ = std::make_unique<FakeFileChooser>();
        // The uploader is built on both the storage and the chooser, so they must exist first and
        // be released after it.
        uploads_ = std::make_unique<ImageUploadUtils>(files_->storage(), *chooser_);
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
            .uploads = uploads_.get(),
        });
    }
    // Needs start() first, for the services. Avatar and user are two documents that may arrive at
    // different times, so both are awaited before a test looks at the form.
    void open(const QString& avatarId = PinFamily::kid)
    {
        tab_ = new MobileAvatarDetailsSettingsTab(*services_, avatarId);
        rig_->show(tab_, 700);
        QTRY_VERIFY(tab_->avatar() && tab_->user());
        WidgetTestWindow::settle();
    }
    // Writes through the admin access, as a change made outside the tab, and waits for the store
    // to accept it. Fields not named in the map keep their values.
    void update(const QString& path, const DocumentMap& fields)
    {
        QVERIFY(StoreFixture::await(rig_->pins.hub.store.admin->doc(path).update(fields)).ok());
    }
    // Reads the child's avatar from the store, so a test sees what was written and not what the
    // tab holds. A missing document gives an empty map.
    DocumentMap storedAvatar() const
    {
        return rig_->pins.hub.store
            .read(FeatureScreenRig::accountPath(QStringLiteral("avatars")), PinFamily::kid)
            .value_or(DocumentMap {});
    }
    // The same for the child's user document, where the address, the PIN and the notification
    // settings are kept.
    DocumentMap storedUser() const
    {
        return rig_->pins.hub.store.read(QStringLiteral("users"), PinFamily::kidUser)
            .value_or(DocumentMap {});
    }
    // Twenty rounds instead of one, because a handled event can queue further work, such as a
    // check followed by a write followed by a redraw.
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            WidgetTestWindow::settle();
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<FeatureScreenRig>(); }
    void cleanup()
    {
        tab_ = nullptr;
        // The services hold a pointer to the uploader and were built from the other objects, so
        // they go first; the rig, which everything rests on, goes last.
        services_.reset();
        uploads_.reset();
        chooser_.reset();
        files_.reset();
        emails_.reset();
        rig_.reset();
    }

    // The picture's own-picture tile picks a file, uploads it under the member's id, writes the
    // member's new picture and shows it.
    void theOwnPictureTileUploadsThePickedFile()
    {
        start();
        open();
        // A small real PNG is encoded in memory, so that the picked file has the content of a
        // picture and not just its name.
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::green);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The chooser's answer must be in place before the tile is clicked, since the fake returns
        // it at that moment.
        chooser_->openAnswer = files_->file(QStringLiteral("photo.png"), png);
        auto* editor = find<EditAvatarImageWidget>(QStringLiteral("tid_avatar_picture"));
        QVERIFY(editor);
        AvatarImageWidgetNew* preview = editor->preview();
        // The click is aimed at the badge on the preview, as that is the part that opens the
        // overlay.
        WidgetTestWindow::click(preview, preview->badgeRect().center().toPoint());
        QTRY_VERIFY(find<EditAvatarImageOverlay>(QStringLiteral("edit_avatar_overlay")));
        QWidget* own = nullptr;
        // The search covers the whole top-level window, since the popup need not lie inside the
        // test's own container. More than one tile can carry this name, so the visible one is
        // taken.
        for (QWidget* tile :
            window().window()->findChildren<QWidget*>(QStringLiteral("tid_avatar_image_own"))) {
            if (tile->isVisible())
                own = tile;
        }
        QVERIFY(own);
        WidgetTestWindow::click(own);
        // The file is stored under the member's id in lower case, with the extension of the picked
        // file.
        QTRY_VERIFY(
            files_->stored(QStringLiteral("avatar/") + PinFamily::kid.toLower() + QStringLiteral(".png")));
        // One click must open the chooser once.
        QCOMPARE(chooser_->opens.size(), 1);
        // The popup writes its choice when it is saved.
        QWidget* save = nullptr;
        // Save buttons that are hidden share this name too, so again only a visible one counts.
        for (QWidget* button : window().window()->findChildren<QWidget*>(QStringLiteral("global::save"))) {
            if (button->isVisible())
                save = button;
        }
        QVERIFY(save);
        WidgetTestWindow::click(save);
        // The upload alone does not change the member; the img field is written after the popup
        // has been saved.
        QTRY_VERIFY(
            storedAvatar().value(QStringLiteral("img")).toString().contains(QStringLiteral("avatar")));
        // The tab's picture shows the saved one.
        QTRY_COMPARE(
            find<EditAvatarImageWidget>(QStringLiteral("tid_avatar_picture"))->preview()->pictureValue(),
            storedAvatar().value(QStringLiteral("img")).toString());
    }

    // A change that passes every check writes its one field; a failing one writes nothing and
    // shows its error.
    void savingRule_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QString>("error");
        // An invalid QVariant marks the rows in which the typed text must not be stored.
        const QVariant none;
        QTest::newRow("one-letter nickname") << "page_group_view::nickname"
                                             << "A"
                                             << "name" << none << "app_constants::error_message_nickname_min";
        QTest::newRow("emptied nickname")
            << "page_group_view::nickname"
            << ""
            << "name" << QVariant(QStringLiteral("Zo\u00eb \U0001F469\u200D\U0001F467 Smit")) << "";
        QTest::newRow("trust level empty")
            << "page_group_view::trust_level"
            << ""
            << "trustLevel" << none << "app_constants::error_message_trust_level";
        // The field takes no fifth digit, so 10000 ends up as 1000, which is valid and is written.
        QTest::newRow("trust level cut at four digits") << "page_group_view::trust_level"
                                                        << "10000"
                                                        << "trustLevel" << QVariant(qint64(1000)) << "";
        // A negative limit is allowed, so the minus sign has to be accepted while typing.
        QTest::newRow("borrowing -20") << "page_group_view::borrowing_limit_money"
                                       << "-20"
                                       << "debitMoney" << QVariant(qint64(-20)) << "";
        // The keystrokes pass through 1, 10 and 100 before the refused 1001, so an earlier value
        // may be stored but never this one.
        QTest::newRow("borrowing 1001")
            << "page_group_view::borrowing_limit_money"
            << "1001"
            << "debitMoney" << none << "app_constants::error_message_avatar_config_debit";
        // The borrowing limit is a whole number; 2 on the way is fine, 2.5 is refused with the
        // integer error.
        QTest::newRow("borrowing 2.5") << "page_group_view::borrowing_limit_tokens"
                                       << "2.5"
                                       << "debitTokens" << none << "app_constants::error_message_integer";
        QTest::newRow("minutes per token 1001")
            << "page_group_view::minutes_per_token"
            << "1001"
            << "tokenTimeRate" << none << "app_constants::error_message_avatar_config";
    }
    void savingRule()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QVariant, written);
        QFETCH(QString, error);
        // The long name feeds the row with the emptied nickname, and TRUSTED_CHILD is the type for
        // which the trust level field is shown.
        start(DocumentMap { { QStringLiteral("name"),
                  QStringLiteral("Zo\u00eb \U0001F469\u200D\U0001F467 Smithson") } },
            DocumentMap { { QStringLiteral("userType"), QStringLiteral("TRUSTED_CHILD") } });
        open();
        QTRY_VERIFY(find(QStringLiteral("page_group_view::trust_level")));
        // The two borrowing fields are not there until the advanced options are opened.
        if (field == QStringLiteral("page_group_view::borrowing_limit_money")
            || field == QStringLiteral("page_group_view::borrowing_limit_tokens")) {
            WidgetTestWindow::click(find(QStringLiteral("tid_advanced_options")));
            QTRY_VERIFY(find(field));
        }
        // Taken before typing, for the rows that must leave the stored value as it was.
        const DocumentValue before = storedAvatar().value(key);
        auto* input = find<InputField>(field);
        QVERIFY2(input, qPrintable(field));
        // With the old text selected, the first key replaces it; otherwise the typed text would be
        // added to it.
        input->lineEdit()->selectAll();
        // An empty string sends no keys at all, so emptying the field needs a key press of its
        // own.
        if (typed.isEmpty())
            QTest::keyClick(input->lineEdit(), Qt::Key_Backspace);
        else
            QTest::keyClicks(input->lineEdit(), typed);
        settle();
        // Called so that currentError() is up to date; its result is dropped because the error
        // text is compared next.
        static_cast<void>(input->validate());
        QCOMPARE(input->currentError().value_or(QString()), error);
        if (written.isValid()) {
            // Compared as text, so that a number stored in another numeric type still matches:
            // 1000 is "1000" either way.
            QTRY_COMPARE(storedAvatar().value(key).toString(), written.toString());
        } else if (typed.size() <= 1) {
            // With at most one key pressed there is no accepted value on the way, so the stored
            // value must be exactly the old one.
            QCOMPARE(storedAvatar().value(key), before);
        } else {
            // Each accepted keystroke on the way was written; the refused text never is.
            QVERIFY(storedAvatar().value(key).toString() != typed);
        }
        // A negative limit selects the "down" explanation. The label shows the key itself because
        // this test does not pin a language.
        if (key == QStringLiteral("debitMoney") && written.isValid())
            QCOMPARE(find<QLabel>(QStringLiteral("borrowing_limit_money_tooltip"))->text(),
                QStringLiteral("page_group_view::borrowing_limit_money_tooltip_down"));
    }

    // The explanation under a limit puts its value into the text's places.
    void borrowingExplanation()
    {
        // The checks count numbers inside the finished sentence, so a real translation is needed;
        // a bare key has no places to fill.
        rig_->pinEnglish();
        const QString down
            = MobileAvatarDetailsSettingsTab::borrowingExplanation(QStringLiteral("money"), -20);
        // The text for a negative limit names the value three times, and no "{}" may be left over.
        QCOMPARE(down.count(QStringLiteral("20")), 3);
        QVERIFY(!down.contains(QStringLiteral("{}")));
        // A positive limit uses another text, with two places for the value.
        const QString up = MobileAvatarDetailsSettingsTab::borrowingExplanation(QStringLiteral("tokens"), 5);
        QCOMPARE(up.count(QStringLiteral("5")), 2);
    }

    // A child made a manager loses the trust level and custom activities, and takes the
    // manager's notification settings.
    void typeChange()
    {
        // The child starts as TRUSTED_CHILD so that there is a trust level field to lose.
        start({}, DocumentMap { { QStringLiteral("userType"), QStringLiteral("TRUSTED_CHILD") } });
        open();
        QTRY_VERIFY(find(QStringLiteral("page_group_view::trust_level")));
        tab_->changeType(UserType::ACCOUNT_MANAGER);
        // Waiting for this field to go means the form has been rebuilt, so the next line can check
        // at once.
        QTRY_VERIFY(!find(QStringLiteral("page_group_view::trust_level")));
        QVERIFY(!find(QStringLiteral("page_user::allow_create_custom_activities")));
        // The stored map is parsed back into settings before comparing, which checks the values
        // without depending on how the map is laid out.
        QTRY_COMPARE(NotificationSettings::fromJson(
                         storedUser().value(QStringLiteral("notificationsToReceive")).toMap()),
            NotificationSettings::getDefaultSettings(
                UserType::ACCOUNT_MANAGER, NotificationSettingsType::RECEIVE));
        QTRY_VERIFY(rig_->toasts.shown.contains(QStringLiteral("SUCCESS global::message_save")));
    }

    // The own member: no type change, no removal of the address, a log-out button.
    void ownMember()
    {
        // The maps of start() reach only the child's documents, so the parent's address is written
        // separately, before the tab opens.
        start();
        update(QStringLiteral("users/") + PinFamily::parentUser,
            DocumentMap { { QStringLiteral("email"), PinFamily::parentEmail } });
        // The parent is the member signed in by start(), which makes this tab the member's own.
        open(PinFamily::parent);
        QTRY_VERIFY(find(QStringLiteral("drawer_mobile::menu_log_me_out")));
        // An address is present, so the missing removal button is due to this being the own
        // member.
        QVERIFY(!find(QStringLiteral("page_user::remove_email")));
        QVERIFY(find(QStringLiteral("page_group_view::change_email")));
    }

    // The address's states: none offers only "add_email" and no resend; one offers change and
    // removal and, unconfirmed, the resend.
    void emailStates()
    {
        start();
        open();
        QVERIFY(find(QStringLiteral("page_group_view::add_email")));
        QVERIFY(!find(QStringLiteral("page_group_view::change_email")));
        QVERIFY(!find(QStringLiteral("page_group_view::resend_invitation_email")));
        // The address is added while the tab is open, so the buttons must change without opening
        // it again.
        update(QStringLiteral("users/") + PinFamily::kidUser,
            DocumentMap { { QStringLiteral("email"), QStringLiteral("sam@example.com") } });
        QTRY_VERIFY(find(QStringLiteral("page_group_view::change_email")));
        QVERIFY(find(QStringLiteral("page_user::remove_email")));
        QVERIFY(find(QStringLiteral("page_group_view::resend_invitation_email")));
        // Adding and changing exclude each other: once there is an address, the button for adding
        // one must be gone.
        QVERIFY(!find(QStringLiteral("page_group_view::add_email")));
    }

    // The badge: an address whose domain has no mail exchanger shows it; an unreachable
    // resolver shows none; the resolver is asked once per address.
    void deliverabilityBadge_data()
    {
        QTest::addColumn<bool>("noExchanger");
        QTest::newRow("no mail exchanger") << true;
        QTest::newRow("resolver unreachable") << false;
    }
    void deliverabilityBadge()
    {
        QFETCH(bool, noExchanger);
        // The address is there before the tab opens, so the first load already leads to a question
        // to the resolver.
        start(DocumentMap { { QStringLiteral("email"), QStringLiteral("sam@nomx.test") } });
        // The reply is set only for the first row; in the other the resolver gives no usable
        // answer, and a badge must not be shown on that ground.
        if (noExchanger)
            rig_->pins.hub.http.reply(
                "GET", QUrl(QStringLiteral("https://dns.test/resolve")), 200, "{\"Status\":3}");
        open();
        QTRY_COMPARE(tab_->deliverabilityWarningShown(), noExchanger);
        qsizetype asked = 0;
        // Starts from zero on each call, since the recorded requests pile up: adding a second pass
        // to the first would turn one request into two.
        const auto count = [this, &asked] {
            asked = 0;
            for (const HttpRequest& request : rig_->pins.hub.http.requests())
                asked += request.url.path().endsWith(QLatin1String("/resolve")) ? 1 : 0;
        };
        count();
        // The first row must have asked exactly once. The other row sets no number and only takes
        // its count as the starting point for the check below.
        QCOMPARE(asked, qsizetype(noExchanger ? 1 : asked));
        // Changes a field that has nothing to do with the address, so the tab gets new data for
        // the same address and must not ask again.
        update(FeatureScreenRig::accountPath(QStringLiteral("avatars/")) + PinFamily::kid,
            DocumentMap { { QStringLiteral("tokenTimeRate"), 7.0 } });
        settle();
        // The old count is saved first, because count() overwrites it.
        const qsizetype before = asked;
        count();
        QCOMPARE(asked, before);
    }

    // A PIN whose write fails is not announced; a stored one is a verifier.
    void pinWrite()
    {
        start();
        open();
        // Makes only the next write to the users collection fail, so the first storePin() is
        // refused and the second, with the same PIN, goes through.
        rig_->pins.hub.store.store->faults().failNext(
            FaultInjector::Operation::Write, QStringLiteral("users"), QStringLiteral("permission-denied"));
        QVERIFY(!finish(tab_->storePin(QStringLiteral("1357"))).ok());
        // The message must follow the outcome of the write; announcing it earlier would show here.
        QVERIFY(!rig_->toasts.shown.contains(QStringLiteral("SUCCESS mobile_pin_verify::new_pin_set")));
        QVERIFY(finish(tab_->storePin(QStringLiteral("1357"))).ok());
        QVERIFY(rig_->toasts.shown.contains(QStringLiteral("SUCCESS mobile_pin_verify::new_pin_set")));
        // The stored text is not compared with the PIN but handed to verifyPin(), which must
        // accept it for 1357.
        QVERIFY(finish(
            User::verifyPin(QStringLiteral("1357"), storedUser().value(QStringLiteral("pin")).toString())));
    }

    // The nickname's cut counts what a person sees as one character.
    void firstCharacters()
    {
        // The joined emoji takes five UTF-16 units but is one visible character, so a limit of 3
        // keeps it with "a" and "b". Cutting by units would split it in the middle.
        QCOMPARE(MobileAvatarDetailsSettingsTab::firstCharacters(
                     QStringLiteral("\U0001F469\u200D\U0001F467abcdefghijk"), 3),
            QStringLiteral("\U0001F469\u200D\U0001F467ab"));
        // A text shorter than the limit comes back whole: three characters under a limit of ten.
        QCOMPARE(MobileAvatarDetailsSettingsTab::firstCharacters(QStringLiteral("Sam"), 10),
            QStringLiteral("Sam"));
    }
};

QTEST_MAIN(TestMobileAvatarDetailsSettingsTab)
#include "test_mobile_avatar_details_settings_tab.moc"
