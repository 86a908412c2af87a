/*
 * Drives the switch-user view against a family held in a fake store, with a fake HTTP client and a
 * clock that the tests move forward. The setup writes users, avatars and the PC's record and then
 * starts the hub, whose streams feed the view. Clicking an avatar leads straight to the mode
 * sheet, to a PIN pad or to a proof of the address, depending on the platform, on the target's
 * PIN, on who is in use and on what the PC is set up for. A sheet that would open leaves a line in
 * the openers' calls, and the tests compare those lines with the popups on screen.
 */
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/pin_verification_code.h"
#include "foundation/secure_platform.h"
#include "foundation/slow_digest.h"
#include "hub/global_data_holder.h"
#include "hub/hub_shell.h"
#include "hub/selected_dependencies_service.h"
#include "model/device_usage_type.h"
#include "model/profile.h"
#include "model/session.h"
#include "model/user.h"
#include "services/user_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/widgets/pin_services_rig.h"
#include "support/widgets/recording_screen_openers.h"
#include "ui/switch_user/mobile_switch_user_view.h"
#include "ui/switch_user/switch_user_services.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/pin/forgot_pin_view.h"
#include "widgets/pin/mobile_pin_verify_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

using namespace zentavo;

namespace {

// Avatars and users have separate ids. Rows on screen are named by avatar id, while the PC's black
// list holds user ids.
const QString secondParent = QStringLiteral("av-parent2");
const QString secondParentUser = QStringLiteral("u-parent2");
const QString secondKid = QStringLiteral("av-kid2");
const QString secondKidUser = QStringLiteral("u-kid2");

} // namespace

// The switch-user view with the first parent using this PC "pc": the family of the PIN rig
// (a parent and a child with PINs), a second parent with an address and no PIN, a second child
// without a PIN. The mode switch sheet is recorded, not shown.
class TestMobileSwitchUserView : public QObject {
    Q_OBJECT

    std::unique_ptr<PinServicesRig> rig_;
    std::unique_ptr<SwitchUserServices> services_;
    // Its calls list gets one text per sheet opened, so an empty list shows that nobody has been
    // let through yet.
    std::unique_ptr<RecordingScreenOpeners> openers_;
    // The numbers the app asked the server to send, oldest first; a test takes the last one to
    // work out the code to type.
    QStringList sentNumbers_;

    QString accounts() const { return QStringLiteral("accounts/") + PinFamily::account; }

    // Writes a member as two records that point at each other: the user lists the avatar in its
    // map, and the avatar names its user. Both must use the same ids. No PIN is set here, which
    // the tests of a first PIN rely on.
    void putMember(const QString& avatarId, const QString& userId, UserType type, const QString& name,
        std::optional<QString> email)
    {
        User::Fields fields = User::getInstance(userId, type).fields();
        fields.name = name;
        fields.accountsMap = DocumentMap { { PinFamily::account, QStringLiteral("member") } };
        fields.avatarsMap = DocumentMap { { avatarId, true } };
        fields.googleId = userId;
        fields.email = std::move(email);
        rig_->hub.put(QStringLiteral("users/") + userId, User(userId, fields).forRequest());
        Avatar::Fields avatar;
        avatar.userType = type;
        avatar.name = name;
        avatar.userId = userId;
        rig_->hub.put(
            accounts() + QStringLiteral("/avatars/") + avatarId, Avatar(avatarId, avatar).forRequest());
    }

    // Writes the PC's whole record anew from the rig's template, so a later call replaces the
    // usage type and black list of an earlier one.
    void putPc(DeviceUsageType type, const QStringList& blackList = {})
    {
        Device pc = PinFamily::pcRecord();
        Device::Fields fields = pc.fields();
        fields.deviceUsageType = type;
        for (const QString& user : blackList)
            fields.usersBlackList.append(DocumentValue(user));
        rig_->hub.put(QStringLiteral("devices/") + PinFamily::pc,
            Device(PinFamily::pc, pc.name(), fields).forRequest());
    }

    // Selects who is in use and on which PC, then builds the view and waits for it. Returns null
    // when it does not get ready in time, so callers check the result before using it.
    MobileSwitchUserView* open(
        const QString& currentUser = PinFamily::parentUser, const QString& currentAvatar = PinFamily::parent)
    {
        GlobalDataHolder& holder = rig_->holder();
        holder.publishAccountId(PinFamily::account);
        holder.userId().add(currentUser);
        holder.avatarId().add(currentAvatar);
        holder.publishDeviceId(PinFamily::pc);
        auto* view = new MobileSwitchUserView(*services_, rig_->window->page());
        view->resize(520, 700);
        view->show();
        const bool ready = rig_->advanceUntil([&] {
            // Two others is the least that a test here expects: of four members, one is in use and
            // one may be on the black list. The row of the first avatar has to exist too, so that
            // a click finds its target.
            return view->others().size() >= 2 && view->switchModeButton()
                && rig_->hub.hub->streams().listOfUsers.currentValue()
                && rig_->window->find(QStringLiteral("tid_user_") + view->others().first().id());
        });
        return ready ? view : nullptr;
    }

    template <class T> T* popupOf()
    {
        T* found = nullptr;
        // A popup may exist before it shows, so visibility is awaited as well. Nothing found gives
        // null, which callers check.
        rig_->advanceUntil([&] {
            found = rig_->window->window()->findChild<T*>();
            return found && found->isVisible();
        });
        return found;
    }

    QStringList ids(const QList<Avatar>& avatars)
    {
        QStringList list;
        for (const Avatar& avatar : avatars)
            list.append(avatar.id());
        return list;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<PinServicesRig>();
        // The records are written before startHub(), so the hub has the family and the PC from its
        // first reading.
        rig_->putFamily();
        putMember(secondParent, secondParentUser, UserType::ACCOUNT_MANAGER, QStringLiteral("Robin"),
            QStringLiteral("second@example.com"));
        putMember(secondKid, secondKidUser, UserType::CHILD, QStringLiteral("Kim"), std::nullopt);
        // A shared PC is the starting point; tests that need another kind write the record again.
        putPc(DeviceUsageType::MIXED);
        rig_->startHub();
        openers_ = std::make_unique<RecordingScreenOpeners>();
        // Built after startHub() because it takes the running hub and its services from the rig.
        services_ = std::make_unique<SwitchUserServices>(SwitchUserServices {
            .holder = rig_->holder(),
            .hub = *rig_->hub.hub,
            .users = *rig_->hub.users,
            .log = LogService::instance(),
            .pins = rig_->services.get(),
        });
        sentNumbers_.clear();
        // Stands in for the server function that sends the code: it answers 200 with an empty body
        // and notes the number from the request.
        rig_->hub.http.respond("POST", rig_->functionUrl(QStringLiteral("sendPinVerificationCode")),
            [this](const HttpRequest& request) -> Outcome<HttpReply> {
                sentNumbers_.append(
                    JsonCodec::parse(request.body).toMap().value("verificationCode").toText());
                return HttpReply { 200, {}, {} };
            });
    }

    void cleanup()
    {
        // The views sit on the rig's page and were given services_, so the rig goes first and the
        // services outlast them.
        rig_.reset();
        openers_.reset();
        services_.reset();
    }

    void othersLeaveOutTheCurrentAvatarAndTheBlackList()
    {
        putPc(DeviceUsageType::MIXED, { secondKidUser });
        MobileSwitchUserView* view = open();
        QVERIFY(view);
        const QStringList offered = ids(view->others());
        QVERIFY(!offered.contains(PinFamily::parent));
        QVERIFY(!offered.contains(secondKid));
        QVERIFY(offered.contains(PinFamily::kid));
        QVERIFY(offered.contains(secondParent));
        // The rows are drawn after the list is known. Once the child's row is there, the missing
        // rows below mean left out, not late.
        QVERIFY(rig_->advanceUntil(
            [&] { return rig_->window->find(QStringLiteral("tid_user_") + PinFamily::kid); }));
        QVERIFY(!rig_->window->find(QStringLiteral("tid_user_") + PinFamily::parent));
        QVERIFY(!rig_->window->find(QStringLiteral("tid_user_") + secondKid));
        QVERIFY(rig_->window->find(QStringLiteral("choose_bonus_close")));
    }

    // The others are in the order of their last session on this PC, the same in the view that
    // is open and in the next one opened: a session that starts while a view is open reorders
    // it, rather than only the views opened later.
    void theOrderIsTheSameInEveryOpeningAndFollowsTheSessions()
    {
        MobileSwitchUserView* first = open();
        QVERIFY(first);
        const QStringList before = ids(first->others());
        QVERIFY(before.last() != secondKid || before.first() != secondKid);
        Session::Fields fields;
        fields.avatarId = secondKid;
        fields.userId = secondKidUser;
        fields.deviceId = PinFamily::pc;
        fields.profileId = PinFamily::mode;
        // The newest session on this PC, which should bring Kim to the front of the order.
        fields.createdAt = rig_->time().now();
        fields.updatedAt = rig_->time().now();
        rig_->hub.put(accounts() + QStringLiteral("/sessions/s-kim"),
            Session(QStringLiteral("s-kim"), fields).forRequest());
        // The order follows the last session for a pair of avatar and device. Waiting for that
        // pair makes sure the new session has reached the hub before the orders are compared.
        QVERIFY(rig_->advanceUntil([&] {
            const auto& last = rig_->hub.hub->streams().lastSessionByAvatarAndDevice.currentValue();
            return last && last->contains(Pair<QString, QString>(secondKid, PinFamily::pc));
        }));
        // Opened while the first view is still alive, so that both can be compared after the same
        // session.
        auto* second = new MobileSwitchUserView(*services_, rig_->window->page());
        second->show();
        QVERIFY(rig_->advanceUntil([&] { return second->others().size() == first->others().size(); }));
        QCOMPARE(ids(second->others()).first(), secondKid);
        // The first view was built before the session began, so equal lists show that it has
        // reordered itself.
        QCOMPARE(ids(first->others()), ids(second->others()));
    }

    void theSwitchModeLabelKeepsClearOfItsOutline()
    {
        MobileSwitchUserView* view = open();
        QVERIFY(view);
        ProgressButton* button = view->switchModeButton();
        QLabel* label = button->label();
        QVERIFY(label);
        // Sizes mean something only after the layout has run, hence the wait for a visible label
        // with a width.
        QVERIFY(rig_->advanceUntil([&] { return label->isVisible() && label->width() > 0; }));
        // One line of text, with the outline's padding clear on the right.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        // The label's right edge in the button's own coordinates. In a button 200 wide it may lie
        // at 192 at most.
        const int right = label->mapTo(button, QPoint(label->width(), 0)).x();
        QVERIFY2(right <= button->width() - 8,
            qPrintable(QStringLiteral("label ends at %1 of %2").arg(right).arg(button->width())));
    }

    void aPinIsAskedOnlyOnTheDesktopHost()
    {
        MobileSwitchUserView* view = open();
        QVERIFY(view);
        {
            // The platform is overridden until the closing brace; the clicks after it run on the
            // rig's desktop platform again.
            const SecurePlatform::ScopedOverride phone(SecurePlatform::Kind::Android);
            view->onTapAvatar(PinFamily::kidAvatar()).then([] {});
            QVERIFY(rig_->advanceUntil([&] { return openers_->calls.size() == 1; }));
            // On a phone the sheet opens although the child has a PIN, and no pad is made.
            QVERIFY(!rig_->window->window()->findChild<MobilePinVerifyView*>());
        }
        // Forgets the opening on the phone, so the checks below count from zero.
        openers_->calls.clear();
        testing::WidgetTestWindow::click(rig_->window->find(QStringLiteral("tid_user_") + PinFamily::kid));
        MobilePinVerifyView* pad = popupOf<MobilePinVerifyView>();
        QVERIFY(pad);
        testing::WidgetTestWindow::click(rig_->window->find(QStringLiteral("global::cancel")));
        // Leaves a second for anything that cancelling might have set off late; the sheet must
        // still not have opened.
        rig_->clock().advance(1'000);
        QVERIFY(openers_->calls.isEmpty());

        // The same avatar is tapped again, so a cancelled pad does not stand in the way of a new
        // one.
        testing::WidgetTestWindow::click(rig_->window->find(QStringLiteral("tid_user_") + PinFamily::kid));
        pad = popupOf<MobilePinVerifyView>();
        QVERIFY(pad);
        for (const QChar digit : PinFamily::kidPin)
            pad->enterDigit(digit.digitValue());
        pad->ok();
        QVERIFY(rig_->advanceUntil([&] { return openers_->calls.size() == 1; }));
        // The sheet is for the child, while the parent is still the current avatar: entering the
        // PIN has not switched the user by itself.
        QCOMPARE(openers_->calls.first(),
            QStringLiteral(
                "SwitchProfileView avatar=%1 current=%2 device=pc from=pc close=false viewOnly=false")
                .arg(PinFamily::kid, PinFamily::parent));
    }

    // The pad that opens over this view takes the keyboard: digits, Backspace and Enter
    // reach it the way a person's keys do, through the window to the focused widget.
    void theKeyboardTypesIntoThePad()
    {
        MobileSwitchUserView* view = open();
        QVERIFY(view);
        testing::WidgetTestWindow::click(rig_->window->find(QStringLiteral("tid_user_") + PinFamily::kid));
        MobilePinVerifyView* pad = popupOf<MobilePinVerifyView>();
        QVERIFY(pad);
        // Keys go to the native window and not to the pad, so they arrive only if the pad really
        // holds the focus.
        QWindow* window = rig_->window->window()->windowHandle();
        QVERIFY(window);
        // One digit typed and taken back leaves 0, which shows that both keys arrived.
        QTest::keyClick(window, Qt::Key_9);
        QTest::keyClick(window, Qt::Key_Backspace);
        QCOMPARE(pad->typedCount(), 0);
        // Qt's digit keys follow one another, so adding the digit to Key_0 gives its key: 7 gives
        // Key_7.
        for (const QChar digit : PinFamily::kidPin)
            QTest::keyClick(window, Qt::Key(Qt::Key_0 + digit.digitValue()));
        QCOMPARE(pad->typedCount(), PinFamily::kidPin.size());
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(rig_->advanceUntil([&] { return openers_->calls.size() == 1; }));
    }

    // Follows the whole path: the address form, the code sent, the code typed, a new PIN entered
    // twice, and only then the sheet. The last step reads the stored PIN back.
    void aParentWithoutPinProvesTheAddressFirst()
    {
        MobileSwitchUserView* view = open();
        QVERIFY(view);
        testing::WidgetTestWindow::click(rig_->window->find(QStringLiteral("tid_user_") + secondParent));
        ForgotPinView* form = popupOf<ForgotPinView>();
        QVERIFY(form);
        QVERIFY(openers_->calls.isEmpty());
        // One dialog at a time: the form lies on a ground of its own that hides this view.
        const QImage shown = BlurredPopup::enclosing(form)->content()->grab().toImage();
        // Two samples in the middle of the width, 4 pixels from the top and from the bottom, stand
        // for the ground above and below the form.
        QCOMPARE(shown.pixelColor(shown.width() / 2, 4), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() - 4), QColor(Qt::white));
        testing::WidgetTestWindow::click(form->sendButton());
        // Both are needed before typing: the number from the request and a visible field to type
        // into.
        QVERIFY(
            rig_->advanceUntil([&] { return !sentNumbers_.isEmpty() && form->codeField()->isVisible(); }));
        // The request carries a number, but the person types letters; PinVerificationCode turns
        // one into the other.
        QTest::keyClicks(form->codeField()->lineEdit(), PinVerificationCode::letters(sentNumbers_.last()));
        testing::WidgetTestWindow::click(form->verifyButton());
        MobilePinVerifyView* pad = nullptr;
        // The pad has to be in create mode, since this parent has no PIN to compare with.
        QVERIFY(rig_->advanceUntil([&] {
            pad = rig_->window->window()->findChild<MobilePinVerifyView*>();
            return pad && pad->isVisible() && pad->isCreateMode();
        }));
        const QLabel* title = pad->findChild<QLabel*>(QStringLiteral("pin_title"));
        QVERIFY(title);
        const QStringList titles {
            LocKey(QStringLiteral("mobile_pin_verify"), QStringLiteral("enter_new_pin")).text(),
            LocKey(QStringLiteral("mobile_pin_verify"), QStringLiteral("confirm_new_pin")).text()
        };
        // The first ok() moves the pad from entering to confirming, which the title shows at the
        // start of the second round. Both rounds type the same digits, or the confirmation would
        // not match.
        for (int round = 0; round < 2; ++round) {
            // A new PIN, then its confirmation: never the PIN of the parent, who has none.
            QCOMPARE(title->text(), titles.at(round));
            for (const QChar digit : QStringLiteral("9753"))
                pad->enterDigit(digit.digitValue());
            pad->ok();
        }
        QVERIFY(rig_->advanceUntil([&] { return openers_->calls.size() == 1; }));
        QVERIFY(
            openers_->calls.first().startsWith(QStringLiteral("SwitchProfileView avatar=") + secondParent));
        // Read from the store and not from the view, so the PIN is known to have been saved.
        const std::optional<QString> stored = User::fromDocumentSnapshot(secondParentUser,
            rig_->hub.store.read(QStringLiteral("users"), secondParentUser).value_or(DocumentMap {}))
                                                  .pin();
        // What is stored is a digest, so the PIN is verified against it instead of compared as
        // text.
        QVERIFY(stored && SlowDigest::verifyNow(QStringLiteral("9753"), *stored));
    }

    // Whoever may be at the keyboard decides, not the kind the PC was set up as: a child in
    // use (on a PC set up for parents only, as a hurried set-up leaves it) must not reach a
    // parent without a PIN in two clicks. Only a parent in use on a PC only parents use hands
    // it to another parent at once. The proof's form says a PIN is being set up.
    void aParentWithoutPinProvesItWhereverAChildMaySit_data()
    {
        // The usage type crosses the data table as an int and is cast back in the test.
        QTest::addColumn<int>("usageValue");
        QTest::addColumn<bool>("childInUse");
        QTest::addColumn<bool>("proof");
        // The kind of PC alone would let this one through, as the last row shows; the child in use
        // makes the difference.
        QTest::newRow("a child in use, a PC set up for parents")
            << int(DeviceUsageType::ONLY_PARENT) << true << true;
        QTest::newRow("a child in use, a PC set up for children")
            << int(DeviceUsageType::ONLY_CHILD) << true << true;
        QTest::newRow("a parent in use, a shared PC") << int(DeviceUsageType::MIXED) << false << true;
        QTest::newRow("a parent in use, a PC for parents")
            << int(DeviceUsageType::ONLY_PARENT) << false << false;
    }

    void aParentWithoutPinProvesItWhereverAChildMaySit()
    {
        QFETCH(int, usageValue);
        const auto usage = static_cast<DeviceUsageType>(usageValue);
        QFETCH(bool, childInUse);
        QFETCH(bool, proof);
        // Written while the hub is already running, over the shared PC from init.
        putPc(usage);
        MobileSwitchUserView* view = childInUse ? open(PinFamily::kidUser, PinFamily::kid) : open();
        QVERIFY(view);
        // The change reaches the hub some time later. A click before that would be judged by the
        // old kind of PC.
        QVERIFY(rig_->advanceUntil([&] {
            const auto& device = rig_->hub.hub->streams().selectedDevice.currentValue();
            return device && device->fields().deviceUsageType == usage;
        }));
        testing::WidgetTestWindow::click(rig_->window->find(QStringLiteral("tid_user_") + secondParent));
        if (!proof) {
            QVERIFY(rig_->advanceUntil([&] { return openers_->calls.size() == 1; }));
            // Without a proof the sheet opens at once, and the address form is not even created.
            QVERIFY(!rig_->window->window()->findChild<ForgotPinView*>());
            return;
        }
        ForgotPinView* form = popupOf<ForgotPinView>();
        QVERIFY(form);
        // The form is the one for a forgotten PIN, so its title has to say that this is a first
        // one.
        QCOMPARE(
            form->title(), LocKey(QStringLiteral("mobile_pin_verify"), QStringLiteral("first_pin")).text());
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("forgot_pin_title"))->text(), form->title());
        // A condition that is never met just lets the rig run for a while, so a sheet that opened
        // behind the form would show up in the calls.
        rig_->advanceUntil([] { return false; }, 50, 10);
        QVERIFY(openers_->calls.isEmpty());
    }

    void theSwitchModeButtonTakesTheModesColour()
    {
        MobileSwitchUserView* view = open();
        QVERIFY(view);
        // With no mode selected the button has a colour of its own.
        QCOMPARE(view->switchModeColour(), QColor::fromRgba(MobileSwitchUserView::noModeColour));
        Profile::Fields fields;
        fields.name = QStringLiteral("Study");
        fields.bgColor = 0xFFE91C63;
        // Put straight into the stream without a stored record. The colour is checked right after
        // it with no wait, so the view has to follow the stream at once.
        rig_->hub.hub->streams().selectedProfile.add(Profile(QStringLiteral("study"), fields));
        QCOMPARE(view->switchModeColour(), QColor::fromRgba(0xFFE91C63));
        testing::WidgetTestWindow::click(view->switchModeButton());
        QVERIFY(rig_->advanceUntil([&] { return openers_->calls.size() == 1; }));
        // Here the avatar and the current one are the same parent: the button changes the mode and
        // not the user.
        QCOMPARE(openers_->calls.first(),
            QStringLiteral(
                "SwitchProfileView avatar=%1 current=%1 device=pc from=pc close=false viewOnly=false")
                .arg(PinFamily::parent));
    }

    // The button is at least its usual width and wide enough for its whole label.
    void theSwitchModeLabelIsShownWhole()
    {
        MobileSwitchUserView* view = open();
        QVERIFY(view);
        ProgressButton* button = view->switchModeButton();
        QVERIFY(button->label());
        QVERIFY(button->width() >= MobileSwitchUserView::switchModeWidth);
        // The usual width is a lower bound. A longer label raises the size hint, and the button
        // has to grow with it.
        QVERIFY(button->width() >= button->sizeHint().width());
        QVERIFY2(button->label()->width() >= button->label()->sizeHint().width(),
            qPrintable(QStringLiteral("%1 < %2")
                           .arg(button->label()->width())
                           .arg(button->label()->sizeHint().width())));
    }

    void logMeOutSignsOnlyTheAvatarOut()
    {
        MobileSwitchUserView* view = open();
        QVERIFY(view);
        testing::WidgetTestWindow::click(view->logOutButton());
        // The route changes when signing out is done, so the holder is read after that.
        QVERIFY(rig_->advanceUntil([&] { return rig_->hub.shell.route() == HubShell::postLoginRoute; }));
        QVERIFY(!rig_->holder().avatarId().currentValue());
        // The account stays selected, so the family need not sign in to it again; what has gone is
        // the avatar.
        QCOMPARE(rig_->holder().accountId().currentValue(), PinFamily::account);
    }
};

QTEST_MAIN(TestMobileSwitchUserView)
#include "test_mobile_switch_user_view.moc"
