/*
 * Takes the desktop's user selection screen from the list of people through PIN, address proof and
 * mode list to the command that the hub carries out. init() writes a family of four to a fake
 * store and gathers the services; a test changes records first where the opening screen must see
 * them, then calls open() and works the screen by object name. Taps write to the store or change
 * the page state, and the rig's own clock has to be moved on before the results arrive, so most
 * checks wait through advanceUntil(). Results are read back from the store, the holder of the
 * selected ids, the toasts and the host's and shell's records.
 */
#include "cloud/fault_injector.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/pin_verification_code.h"
#include "foundation/slow_digest.h"
#include "foundation/string_extensions.h"
#include "host/native_names.h"
#include "hub/desktop_service.h"
#include "hub/device_action_processor.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/action.h"
#include "model/device_usage_type.h"
#include "model/profile.h"
#include "model/time_slot.h"
#include "model/user.h"
#include "services/action_service.h"
#include "services/mode_rule_service.h"
#include "services/profile_service.h"
#include "services/time_bar_service.h"
#include "services/user_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/scoped_localisations.h"
#include "support/ui/screen_rig.h"
#include "support/widgets/accessibility_walk.h"
#include "support/widgets/navigation_fixture.h"
#include "ui/select_user/desktop_select_user_view.h"
#include "ui/select_user/select_user_services.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/unlock_pin_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/gradient_background.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/pin/forgot_pin_view.h"
#include "widgets/pin/mobile_pin_verify_view.h"
#include "widgets/pin/pin_key.h"
#include "widgets/theme/kit_palette.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <cmath>

using namespace zentavo;

namespace {

// These ids, with those of PinFamily, make up the four members that open() waits for. An "av-" id
// names an avatar, which the rows are listed by; a "u-" id names the user behind it, which black
// lists and PINs go by.
const QString secondParent = QStringLiteral("av-parent2");
const QString secondParentUser = QStringLiteral("u-parent2");
const QString secondParentEmail = QStringLiteral("second@example.com");
const QString secondKid = QStringLiteral("av-kid2");
const QString secondKidUser = QStringLiteral("u-kid2");

// Looks the text up at the time of the call, so the expected wording comes from the same
// localisations as the screen's.
QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

enum class Tap { kidWithoutPin, kidWithPin, parentWithPinForgot, parentWithPinWriteFails, placeholder };
enum class ModeSetup { parentOneAvailable, parentOneUnavailable, kidNone, placeholderMode };

} // namespace

// The data tables carry these types in their columns, which are stored as QVariant. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(Tap)
Q_DECLARE_METATYPE(ModeSetup)
Q_DECLARE_METATYPE(DeviceUsageType)

// The choice of user and mode on one family's store: two parents (the first with a PIN and
// an e-mail address, the second with an address and no PIN) and two children (the first with a
// PIN), this PC "pc" selected and nobody on it, on a "prod" build so the lock reaches the fake
// host. The hub is the real one: it processes the written command with the fake shell.
class TestDesktopSelectUserView : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenRig> rig_;
    std::unique_ptr<TimeBarService> timeBar_;
    std::unique_ptr<SelectUserServices> services_;
    std::unique_ptr<DesktopRouter> router_;
    // The verification numbers the fake backend was sent, oldest first. An empty list also proves
    // that no code was asked for.
    QStringList sentNumbers_;

    GlobalDataHolder& holder() { return rig_->pins.holder(); }
    HubServicesRig& hub() { return rig_->pins.hub; }
    QString accounts() { return QStringLiteral("accounts/") + PinFamily::account; }

    // Writes both halves of a member, the user and the avatar, which point at each other by id.
    // Calling it again with the same ids before open() is how a test renames a member or takes the
    // e-mail address away.
    void putMember(const QString& avatarId, const QString& userId, UserType type, const QString& name,
        std::optional<QString> pin, std::optional<QString> email)
    {
        User::Fields fields = User::getInstance(userId, type).fields();
        fields.name = name;
        fields.accountsMap = DocumentMap { { PinFamily::account, QStringLiteral("member") } };
        fields.avatarsMap = DocumentMap { { avatarId, true } };
        fields.googleId = userId;
        // The store holds the digest, not the digits, so the screen has to check a typed PIN
        // against it just as it does with a real record. Without a PIN the field stays empty.
        fields.pin = pin ? std::optional<QString>(SlowDigest::hashNow(*pin)) : std::nullopt;
        fields.email = std::move(email);
        hub().put(QStringLiteral("users/") + userId, User(userId, fields).forRequest());
        Avatar::Fields avatar;
        avatar.userType = type;
        avatar.name = name;
        avatar.userId = userId;
        hub().put(accounts() + QStringLiteral("/avatars/") + avatarId, Avatar(avatarId, avatar).forRequest());
    }

    // A mode for these avatars, open all day or only late in the evening.
    void putMode(const QString& id, const QString& name, const QStringList& avatarIds, bool openNow = true)
    {
        Profile::Fields fields;
        fields.name = name;
        // A mode is linked to an avatar through its id with "avat_" in front: "av-kid2" becomes
        // "avat_av-kid2". An avatar that isn't linked here doesn't get the mode.
        for (const QString& avatar : avatarIds)
            fields.linkedSmartIds.append(QStringLiteral("avat_") + avatar);
        // All seven days are given, so the weekday of the rig's clock plays no part. Open now
        // means from 00:00 to 23:59; the other kind starts at 23:30, and the tests that use it
        // count on the clock standing before that.
        fields.timeSlots = { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" },
            openNow ? QStringLiteral("23:59:00") : QStringLiteral("23:59:00"), QStringLiteral("default"),
            openNow ? QStringLiteral("00:00:00") : QStringLiteral("23:30:00")) };
        hub().put(accounts() + QStringLiteral("/profiles/") + id, Profile(id, fields).forRequest());
    }

    // Writes the whole PC record anew, starting from the family's own. The black list holds user
    // ids, not avatar ids, and replaces the earlier list, so a call without one shows everybody
    // again.
    void putPc(DeviceUsageType type, const QStringList& blackList = {})
    {
        Device pc = PinFamily::pcRecord();
        Device::Fields fields = pc.fields();
        fields.deviceUsageType = type;
        fields.usersBlackList.clear();
        for (const QString& user : blackList)
            fields.usersBlackList.append(DocumentValue(user));
        hub().put(QStringLiteral("devices/") + PinFamily::pc,
            Device(PinFamily::pc, pc.name(), fields).forRequest());
    }

    // Opens the screen with the account and this PC selected and waits until it lists people.
    DesktopSelectUserView* open(bool withDevice = true)
    {
        // The ids are published before the router is built, so the screen starts with an account
        // and, if asked for, a device. Leaving the device out is how a test gets a PC that isn't
        // known.
        holder().publishAccountId(PinFamily::account);
        if (withDevice)
            holder().publishDeviceId(PinFamily::pc);
        DesktopPages pages = NavigationFixture::namedPages();
        const SelectUserServices* services = services_.get();
        // The factory keeps a plain pointer to the services, so services_ must outlive each screen
        // made here; cleanup() keeps to that order.
        pages.selectUser = [services] { return std::make_unique<DesktopSelectUserView>(*services); };
        router_ = std::make_unique<DesktopRouter>(holder(), std::move(pages));
        DesktopRouter* router = router_.get();
        rig_->mountNavigator(
            [router](const RouteSettings& settings) { return router->generateRoute(settings); });
        rig_->navigator->pushNamed(DesktopRouter::selectUserRoute);
        rig_->navigator->show();
        // Ready means that the data has come and the rows are drawn. The count of 4 is the whole
        // family, black-listed members included, so a test that adds a member must change it. With
        // a device its record must have arrived too, since the usage type and the black list come
        // from it.
        const bool ready = rig_->advanceUntil([&] {
            DesktopSelectUserView* shown = view();
            return shown && !shown->waitingScreen() && shown->avatars() && shown->avatars()->size() == 4
                && (!withDevice || hub().hub->streams().selectedDevice.currentValue())
                && rig_->pins.window->find(QStringLiteral("select_user_rows"));
        });
        // The caller gets null on a timeout and has to check it before touching the screen.
        if (!ready)
            return nullptr;
        testing::WidgetTestWindow::settle();
        return view();
    }

    // Looked up afresh on each call, so it is null before the screen is built.
    DesktopSelectUserView* view() const
    {
        return rig_->pins.window->window()->findChild<DesktopSelectUserView*>();
    }

    // Gives false instead of failing, so that the test itself can stop with QVERIFY. Success means
    // that the control was there and was clicked, not that the screen did anything about it.
    bool tap(const QString& id)
    {
        QWidget* row = rig_->pins.window->find(id);
        if (!row)
            return false;
        testing::WidgetTestWindow::click(row);
        testing::WidgetTestWindow::settle();
        return true;
    }

    // The state is read from the screen, not from what is drawn, so a test that goes on to use a
    // pad waits with showsPad() as well. The view may still be missing, hence the null check
    // inside.
    bool reaches(DesktopSelectUserView::PageState state)
    {
        return rig_->advanceUntil([&] { return view() && view()->pageState() == state; })
            && rig_->advanceUntil([&] { return rig_->pins.window->window()->isVisible(); });
    }

    // The page state changes before the page is drawn again: a busy machine can look in between.
    bool showsPad(DesktopSelectUserView* shown, const QString& name)
    {
        return rig_->advanceUntil([&] { return shown->pinPad() && shown->pinPad()->objectName() == name; });
    }

    // Hands the digits straight to the pad, with no key events and no need for focus, and then
    // confirms. The check of the PIN may still be running on return, so the caller waits for its
    // effect.
    void type(MobilePinVerifyView* pad, const QString& pin)
    {
        for (const QChar digit : pin)
            pad->enterDigit(digit.digitValue());
        pad->ok();
    }

    // A pad without a title gives an empty string, which fails a comparison with a readable
    // message instead of crashing.
    static QString padTitle(MobilePinVerifyView* pad)
    {
        const QLabel* title = pad->findChild<QLabel*>(QStringLiteral("pin_title"));
        return title ? title->text() : QString();
    }

    // Reads the store itself and not the app's streams, so it shows what was really written. A
    // missing document comes back as an empty map.
    DocumentMap document(const QString& collection, const QString& id) const
    {
        return rig_->pins.hub.store.read(collection, id).value_or(DocumentMap {});
    }

    // The texts of the toasts that exist at this moment. They may not be there yet when the action
    // that causes them returns, so tests look for them inside advanceUntil().
    QStringList toasts() const
    {
        QStringList texts;
        for (DismissibleToast* toast : rig_->pins.window->window()->findChildren<DismissibleToast*>())
            texts.append(toast->text());
        return texts;
    }

    // The commands this account's devices have written, read again on each call. A test can
    // therefore poll it for a new command, or for doneAt() to be filled in by the hub.
    QList<Action> commands()
    {
        QList<Action> list;
        const Outcome<QuerySnapshot> snapshot = StoreFixture::await(
            hub().store.admin->collection(accounts() + QStringLiteral("/actions")).get());
        for (const DocumentSnapshot& document : snapshot.value().documents())
            list.append(Action::fromDocumentSnapshot(document.id(), document.data()));
        return list;
    }

    qsizetype locks()
    {
        // Lets 600 ms of the rig's clock pass and the events run before counting, so that a lock
        // sent with a short delay is not missed. The count runs on from the start of the test: 1
        // after opening, 2 after the next account value.
        rig_->pins.clock().advance(600);
        testing::WidgetTestWindow::settle();
        return rig_->host.count(NativeNames::forceLock);
    }

    // Sends the code, reads the numbers the backend got and types their letters.
    bool proveWithMailedCode(ForgotPinView* form)
    {
        if (!form)
            return false;
        testing::WidgetTestWindow::click(form->sendButton());
        // Both have to be there: the numbers prove that the request reached the backend, the
        // visible field that the form has taken the reply and can be typed into.
        if (!rig_->advanceUntil([&] { return !sentNumbers_.isEmpty() && form->codeField()->isVisible(); }))
            return false;
        // The backend is sent numbers while the person types letters, so the last numbers are
        // turned into letters with the same helper the app has. The true below means that the code
        // was handed in; whether it was accepted shows in the page state.
        QTest::keyClicks(form->codeField()->lineEdit(), PinVerificationCode::letters(sentNumbers_.last()));
        testing::WidgetTestWindow::click(form->verifyButton());
        return true;
    }

private Q_SLOTS:
    void init()
    {
        // Set before the rig is built, so that everything made with it already sees a "prod"
        // build.
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") } });
        rig_ = std::make_unique<ScreenRig>();
        rig_->pins.putFamily(false);
        putMember(secondParent, secondParentUser, UserType::ACCOUNT_MANAGER, QStringLiteral("Robin Parent"),
            std::nullopt, secondParentEmail);
        putMember(
            secondKid, secondKidUser, UserType::CHILD, QStringLiteral("Kim"), std::nullopt, std::nullopt);
        // Mixed use is the starting point, in which a parent without a PIN has to prove the
        // address. Tests that want such a parent let straight through write ONLY_PARENT over it
        // before open().
        putPc(DeviceUsageType::MIXED);
        HubServicesRig& h = hub();
        timeBar_ = std::make_unique<TimeBarService>(rig_->pins.time());
        services_ = std::make_unique<SelectUserServices>(SelectUserServices {
            .holder = holder(),
            .hub = *h.hub,
            .profiles = *h.profiles,
            .modeRules = *h.modeRules,
            .time = rig_->pins.time(),
            .timeBar = *timeBar_,
            .actions = *h.actions,
            .users = *h.users,
            .log = LogService::instance(),
            .native = &rig_->desktop->desktopNativeBridge(),
            .pins = rig_->pins.services.get(),
        });
        sentNumbers_.clear();
        // Stands in for the mail service: it keeps the numbers that would have been mailed and
        // answers 200 with an empty body. proveWithMailedCode() picks them up from there.
        h.http.respond("POST", rig_->pins.functionUrl(QStringLiteral("sendPinVerificationCode")),
            [this](const HttpRequest& request) -> Outcome<HttpReply> {
                const DocumentMap body = JsonCodec::parse(request.body).toMap();
                sentNumbers_.append(body.value("verificationCode").toText());
                return HttpReply { 200, {}, {} };
            });
    }

    void cleanup()
    {
        router_.reset();
        // The rig's window holds the screen, and the screen was built on the services, so the
        // window has to go before them. The time bar service goes last because the services refer
        // to it.
        rig_.reset();
        services_.reset();
        timeBar_.reset();
        // The build type is set for the whole process, so it is taken back here or it would reach
        // code outside this test.
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    void rowsFollowTheBlackList_data()
    {
        QTest::addColumn<QStringList>("blackList");
        QTest::addColumn<bool>("withDevice");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("other");
        QTest::addColumn<QStringList>("afterOther");

        // The order matters, as the lists are compared item by item: parents first, then children,
        // each in the order of the family.
        const QStringList everybody { PinFamily::parent, secondParent, PinFamily::kid, secondKid };
        QTest::newRow("no black list") << QStringList() << true << everybody << false << QStringList();
        // With both parents hidden nobody could manage the PC, so a row "other" appears that leads
        // to them. With one parent still visible, as in the next case, it isn't needed.
        QTest::newRow("every parent black-listed") << QStringList { PinFamily::parentUser, secondParentUser }
                                                   << true << QStringList { PinFamily::kid, secondKid }
                                                   << true << QStringList { PinFamily::parent, secondParent };
        QTest::newRow("one parent visible")
            << QStringList { PinFamily::parentUser } << true
            << QStringList { secondParent, PinFamily::kid, secondKid } << false << QStringList();
        // An unknown device lists nobody, neither parents nor children, and leaves "other" as the
        // way in for a parent.
        QTest::newRow("device unknown") << QStringList() << false << QStringList() << true
                                        << QStringList { PinFamily::parent, secondParent };
    }

    void rowsFollowTheBlackList()
    {
        QFETCH(QStringList, blackList);
        QFETCH(bool, withDevice);
        QFETCH(QStringList, rows);
        QFETCH(bool, other);
        QFETCH(QStringList, afterOther);
        // Written before the screen opens, so that its first list already follows the black list.
        putPc(DeviceUsageType::MIXED, blackList);
        DesktopSelectUserView* shown = open(withDevice);
        QVERIFY(shown);
        QStringList listed;
        for (const Avatar& avatar : shown->listedAvatars())
            listed.append(avatar.id());
        QCOMPARE(listed, rows);
        for (const QString& id : rows)
            QVERIFY2(rig_->pins.window->find(QStringLiteral("tid_user_") + id), qPrintable(id));
        QCOMPARE(rig_->pins.window->find(QStringLiteral("tid_user_other")) != nullptr, other);
        // The rest concerns the page behind "other", which these cases don't offer.
        if (!other)
            return;
        QVERIFY(tap(QStringLiteral("tid_user_other")));
        QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_ADMIN_USERS));
        // "Other" is a way to a second list and not a person, so nobody may count as chosen yet.
        QVERIFY(!shown->selectedAvatar());
        testing::WidgetTestWindow::settle();
        listed.clear();
        for (const Avatar& avatar : shown->listedAvatars())
            listed.append(avatar.id());
        QCOMPARE(listed, afterOther);
        QVERIFY(!rig_->pins.window->find(QStringLiteral("tid_user_other")));
        QVERIFY(rig_->pins.window->find(QStringLiteral("tid_user_") + afterOther.first()));
    }

    // A name is shown as it was typed: never read as markup, and cut with "…" where it is
    // longer than its row, which stays inside the list.
    void namesAreShownAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        // The name holds an ampersand, tags, quotes and umlauts: read as rich text, the tags would
        // vanish from the row.
        QTest::newRow("markup") << QStringLiteral("M\u00fcller & <b>S\u00f6hne</b> \"Kim\"") << false;
        QTest::newRow("long") << QStringLiteral("Kim ") + QString(120, QLatin1Char('x')) << true;
    }
    void namesAreShownAsTyped()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        // Renames the second child before the list is first drawn. Only the name differs from what
        // init() wrote.
        putMember(secondKid, secondKidUser, UserType::CHILD, name, std::nullopt, std::nullopt);
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        QWidget* row = rig_->pins.window->find(QStringLiteral("tid_user_") + secondKid);
        QVERIFY(row);
        // The label's object name carries the full name as typed, so it is found by that even when
        // the text on show is cut.
        auto* label = rig_->pins.window->find<QLabel>(QStringLiteral("user_selector_name_") + name);
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Inside what the list's box shows, not in a part one has to scroll sideways to.
        auto* box = rig_->pins.window->find<QScrollArea>(QStringLiteral("select_user_box"));
        QVERIFY(box);
        const int shownWidth = box->viewport()->width();
        // The right edge of the row, in the coordinates of the visible part of the list. Beyond
        // shownWidth it could be reached only by scrolling sideways.
        QVERIFY(row->mapTo(box->viewport(), QPoint(row->width(), 0)).x() <= shownWidth);
        QVERIFY(label->mapTo(box->viewport(), QPoint(label->width(), 0)).x() <= shownWidth);
        QVERIFY(!box->horizontalScrollBar()->isVisible());
        // The four rows fit: none is cut off at the bottom of the box.
        const QWidget* rows = rig_->pins.window->find(QStringLiteral("select_user_rows"));
        QVERIFY(rows);
        // The size hint is the height the rows ask for, so this holds whether or not the layout
        // has squeezed them.
        QVERIFY(box->viewport()->height() >= rows->sizeHint().height());
        if (cut) {
            QVERIFY(label->text().endsWith(QChar(0x2026)));
            // Without its last character, the "…", the text has to be a beginning of the real
            // name: the cut may drop the end but not change a letter.
            QVERIFY(name.startsWith(label->text().chopped(1)));
        } else {
            QCOMPARE(label->text(), name);
        }
    }

    // The pad takes the keyboard as soon as it shows: digits, Backspace and Enter reach it the
    // way a person's keys do, through the window to the focused widget.
    void theKeyboardTypesIntoThePad()
    {
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        QVERIFY(tap(QStringLiteral("tid_user_") + PinFamily::kid));
        QVERIFY(reaches(DesktopSelectUserView::PageState::PIN_VALIDATION));
        QVERIFY(showsPad(shown, QStringLiteral("pin_validation")));
        testing::WidgetTestWindow::settle();
        // The keys go to the native window and not to the pad, so Qt has to pass them to the
        // widget in focus. If the pad had not taken the focus, nothing would be counted.
        QWindow* window = rig_->pins.window->window()->windowHandle();
        QVERIFY(window);
        // One digit typed and taken back leaves 0, which shows that both keys arrive and that the
        // PIN below starts from an empty pad.
        QTest::keyClick(window, Qt::Key_9);
        QTest::keyClick(window, Qt::Key_Backspace);
        QCOMPARE(shown->pinPad()->typedCount(), 0);
        for (const QChar digit : PinFamily::kidPin)
            QTest::keyClick(window, Qt::Key(Qt::Key_0 + digit.digitValue()));
        QCOMPARE(shown->pinPad()->typedCount(), PinFamily::kidPin.size());
        QTest::keyClick(window, Qt::Key_Enter);
        QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_MODE));
    }

    // Who is using this computer, with the keyboard alone and a screen reader's eyes: every
    // member card, the log-out link and the back button are named controls that Tab reaches;
    // Enter on a member card opens its PIN pad, which takes typed digits at once, and whose
    // keys (backspace named, not a bare icon) are reached by Tab as well.
    void theLockScreenAndItsPadWorkFromTheKeyboard()
    {
        namespace walk = testing::AccessibilityWalk;
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        QWidget* window = rig_->pins.window->window();
        const QStringList listFaults = walk::unnamedOrRoleless(window);
        QVERIFY2(listFaults.isEmpty(), qPrintable(listFaults.join(QStringLiteral("; "))));
        QWidget* kidRow = rig_->pins.window->find(QStringLiteral("tid_user_") + PinFamily::kid);
        QVERIFY(kidRow);
        // The name a screen reader would say for a control. The controls are gathered anew on each
        // call, so it works for the list and later for the pad; a widget that can't take the focus
        // gives an empty string and fails the comparison.
        const auto named = [&](QWidget* widget) {
            for (const walk::Control& control : walk::focusableControls(window))
                if (control.widget == widget)
                    return control.name;
            return QString();
        };
        // The card may say more than the name, such as a role, so only the beginning is compared.
        QVERIFY2(named(kidRow).startsWith(PinFamily::kidAvatar().name()), qPrintable(named(kidRow)));
        QCOMPARE(QAccessible::queryAccessibleInterface(kidRow)->role(), QAccessible::Button);

        const QList<QWidget*> chain = walk::tabChain(window);
        for (const Avatar& avatar : shown->listedAvatars()) {
            QWidget* row = rig_->pins.window->find(QStringLiteral("tid_user_") + avatar.id());
            QVERIFY2(row && chain.contains(row), qPrintable(avatar.id()));
        }
        QVERIFY(chain.contains(rig_->pins.window->find(QStringLiteral("global::log_out"))));

        // Tabs on until the child's card has the focus. The second condition keeps the loop from
        // running for ever when the card isn't in the tab chain at all.
        while (window->focusWidget() != kidRow && chain.contains(kidRow))
            QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        QTest::keyClick(kidRow, Qt::Key_Return);
        QVERIFY(reaches(DesktopSelectUserView::PageState::PIN_VALIDATION));
        QVERIFY(showsPad(shown, QStringLiteral("pin_validation")));
        testing::WidgetTestWindow::settle();
        // Nothing was clicked or tabbed to since the card was opened, so the pad must have taken
        // the focus by itself.
        QVERIFY(walk::within(window->focusWidget(), shown->pinPad()));
        const QStringList padFaults = walk::unnamedOrRoleless(window);
        QVERIFY2(padFaults.isEmpty(), qPrintable(padFaults.join(QStringLiteral("; "))));
        QCOMPARE(named(shown->backButton()), text("global", "back"));
        auto* backspace = rig_->pins.window->find(QStringLiteral("tid_pin_btn_backspace"));
        QVERIFY(backspace);
        QCOMPARE(named(backspace), text("global", "delete"));

        // The chain is gathered again, since the one from the list page knows nothing of the pad's
        // keys.
        const QList<QWidget*> padChain = walk::tabChain(window);
        QVERIFY(padChain.contains(shown->backButton()));
        QVERIFY(padChain.contains(backspace));
        for (int digit = 0; digit <= 9; ++digit) {
            QWidget* key = rig_->pins.window->find(QStringLiteral("tid_pin_btn_") + QString::number(digit));
            QVERIFY2(key && padChain.contains(key), qPrintable(QString::number(digit)));
        }
        // A key in focus presses with Space and Enter; digits typed on it still reach the pad.
        QWidget* one = rig_->pins.window->find(QStringLiteral("tid_pin_btn_1"));
        one->setFocus(Qt::TabFocusReason);
        QTest::keyClick(one, Qt::Key_Space);
        QTest::keyClick(one, Qt::Key_Return);
        // Space and Return each typed a "1". Return on a focused key presses that key and does not
        // hand in the PIN, which would have ended the entry.
        QCOMPARE(shown->pinPad()->typedCount(), 2);
        QTest::keyClick(one, Qt::Key_Backspace);
        QTest::keyClick(one, Qt::Key_Backspace);
        QCOMPARE(shown->pinPad()->typedCount(), 0);
        for (const QChar digit : PinFamily::kidPin)
            QTest::keyClick(one, Qt::Key(Qt::Key_0 + digit.digitValue()));
        QCOMPARE(shown->pinPad()->typedCount(), PinFamily::kidPin.size());
    }

    // The embedded pad lies on the blue page: its warnings are in the colour made for it.
    void thePadsWarningIsReadableOnTheBluePage()
    {
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        QVERIFY(tap(QStringLiteral("tid_user_") + PinFamily::kid));
        QVERIFY(reaches(DesktopSelectUserView::PageState::PIN_VALIDATION));
        QVERIFY(showsPad(shown, QStringLiteral("pin_validation")));
        // A wrong PIN for the child, as the count of wrong attempts on the next line confirms. The
        // check doesn't finish at once, so the warning is looked at only after that count has
        // changed.
        type(shown->pinPad(), QStringLiteral("1111"));
        QVERIFY(rig_->advanceUntil([&] { return shown->pinPad()->wrongAttempts() == 1; }));
        auto* warning = shown->pinPad()->findChild<QLabel*>(QStringLiteral("pin_warning"));
        QVERIFY(warning && warning->isVisible());
        // A widget's style is applied when it is polished, so the palette is read after that, or
        // it might still be the default one.
        warning->ensurePolished();
        QCOMPARE(warning->palette().color(QPalette::WindowText), KitPalette::color(KitPalette::errorOnDark));
    }

    void rowsAreOrderedByLastSession_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("last session on this PC")
            << "here" << QStringList { secondKid, PinFamily::parent, secondParent, PinFamily::kid };
        // The same order as for this PC: a session on another device counts too when there is none
        // here. Those without a session follow by role, parents before children.
        QTest::newRow("only on another device")
            << "elsewhere" << QStringList { secondKid, PinFamily::parent, secondParent, PinFamily::kid };
        QTest::newRow("none, by role")
            << "none" << QStringList { PinFamily::parent, secondParent, PinFamily::kid, secondKid };
    }

    void rowsAreOrderedByLastSession()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, order);
        if (where != QLatin1String("none")) {
            HubStreams::LastSessionByDevice map;
            // The map is keyed by avatar and device together, so the same child can have one entry
            // for each device. Only the second child gets one, which lifts it from last place to
            // first.
            map.insert(Pair<QString, QString>(secondKid,
                           where == QLatin1String("here") ? PinFamily::pc : QStringLiteral("tablet")),
                rig_->pins.time().dateTimeNow());
            // Put straight into the hub's stream, with no session record in the store, and before
            // open() so that the first order already reflects it.
            hub().hub->streams().lastSessionByAvatarAndDevice.add(map);
        }
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        QStringList ids;
        for (const Avatar& avatar : *shown->avatars())
            ids.append(avatar.id());
        QCOMPARE(ids, order);
    }

    void thePcIsLockedOnOpeningAndOnEveryAccountValue()
    {
        QVERIFY(open());
        QCOMPARE(locks(), qsizetype(1));
        QVERIFY(tap(QStringLiteral("tid_user_") + PinFamily::kid));
        QVERIFY(reaches(DesktopSelectUserView::PageState::PIN_VALIDATION));
        QVERIFY(showsPad(view(), QStringLiteral("pin_validation")));
        MobilePinVerifyView* pad = view()->pinPad();
        // Two digits and no confirmation: an entry left half done, which the coming account value
        // must not disturb.
        pad->enterDigit(5);
        pad->enterDigit(6);
        // The family document changes while the child types.
        DocumentMap account = document(QStringLiteral("accounts"), PinFamily::account);
        account.insert(QStringLiteral("name"), QStringLiteral("Renamed family"));
        hub().put(accounts(), account);
        QVERIFY(rig_->advanceUntil([&] {
            return hub().hub->streams().selectedAccount.currentValue()->name()
                == QStringLiteral("Renamed family");
        }));
        // One lock for the opening and one for the new account value; typing digits has added
        // none.
        QCOMPARE(locks(), qsizetype(2));
        // The pad kept what was typed.
        QCOMPARE(view()->pinPad(), pad);
        // The same pad object with both digits still in it: the page was brought up to date around
        // the pad and not built anew.
        QCOMPARE(pad->typedCount(), 2);
    }

    void tapsLeadToTheModes_data()
    {
        QTest::addColumn<Tap>("tap");
        QTest::newRow("child without PIN") << Tap::kidWithoutPin;
        QTest::newRow("child with PIN") << Tap::kidWithPin;
        QTest::newRow("parent with PIN, forgotten") << Tap::parentWithPinForgot;
        QTest::newRow("parent with PIN, new PIN not saved") << Tap::parentWithPinWriteFails;
        QTest::newRow("placeholder avatar") << Tap::placeholder;
    }

    void tapsLeadToTheModes()
    {
        QFETCH(Tap, tap);
        // A number where the name should be makes the avatar unreadable, and it becomes a
        // placeholder. It still counts towards the four avatars that open() waits for.
        if (tap == Tap::placeholder)
            hub().put(accounts() + QStringLiteral("/avatars/") + secondKid, DocumentMap { { "name", 42 } });
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        switch (tap) {
        case Tap::kidWithoutPin:
            // Written with this-> because the fetched column is also called tap and hides the
            // method.
            QVERIFY(this->tap(QStringLiteral("tid_user_") + secondKid));
            QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_MODE));
            // Without a PIN there is nothing to ask a child, so the modes follow directly and no
            // pad was made.
            QVERIFY(!shown->pinPad());
            QCOMPARE(shown->selectedAvatar()->id(), secondKid);
            break;
        case Tap::kidWithPin: {
            QVERIFY(this->tap(QStringLiteral("tid_user_") + PinFamily::kid));
            QVERIFY(reaches(DesktopSelectUserView::PageState::PIN_VALIDATION));
            QVERIFY(showsPad(shown, QStringLiteral("pin_validation")));
            // First a wrong PIN, which must leave the page where it is, then the right one on the
            // same pad. Waiting for the count in between makes sure that the first check is over
            // before new digits come.
            type(shown->pinPad(), QStringLiteral("1111"));
            QVERIFY(rig_->advanceUntil([&] { return shown->pinPad()->wrongAttempts() == 1; }));
            QCOMPARE(shown->pageState(), DesktopSelectUserView::PageState::PIN_VALIDATION);
            type(shown->pinPad(), PinFamily::kidPin);
            QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_MODE));
            break;
        }
        case Tap::parentWithPinForgot:
        case Tap::parentWithPinWriteFails: {
            QVERIFY(this->tap(QStringLiteral("tid_user_") + PinFamily::parent));
            QVERIFY(reaches(DesktopSelectUserView::PageState::PIN_VALIDATION));
            QVERIFY(this->tap(QStringLiteral("mobile_pin_verify::forgot_pin")));
            // The form belongs to the pad here, since it was opened from there; a parent without a
            // PIN gets it from the screen itself.
            QVERIFY(proveWithMailedCode(shown->pinPad()->forgotPinView()));
            QVERIFY(reaches(DesktopSelectUserView::PageState::SETUP_PIN));
            QVERIFY(showsPad(shown, QStringLiteral("pin_creation")));
            if (tap == Tap::parentWithPinWriteFails)
                hub().store.store->faults().failNext(FaultInjector::Operation::Write,
                    QStringLiteral("users/") + PinFamily::parentUser, "unavailable");
            // The new PIN, and the same again as its confirmation.
            type(shown->pinPad(), QStringLiteral("2468"));
            type(shown->pinPad(), QStringLiteral("2468"));
            if (tap == Tap::parentWithPinWriteFails) {
                QVERIFY(rig_->advanceUntil(
                    [&] { return toasts().contains(text("mobile_pin_verify", "new_pin_not_saved")); }));
                // The parent stays on the page for a new PIN and can try again; going on to the
                // modes would suggest that 2468 now works.
                QCOMPARE(shown->pageState(), DesktopSelectUserView::PageState::SETUP_PIN);
                QVERIFY(!toasts().contains(text("mobile_pin_verify", "new_pin_set")));
                const std::optional<QString> kept = User::fromDocumentSnapshot(
                    PinFamily::parentUser, document(QStringLiteral("users"), PinFamily::parentUser))
                                                        .pin();
                // The stored digest still answers to the old PIN, so the failed write has changed
                // nothing and the parent isn't locked out.
                QVERIFY(SlowDigest::verifyNow(PinFamily::parentPin, kept.value_or(QString())));
                return;
            }
            QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_MODE));
            QVERIFY(toasts().contains(text("mobile_pin_verify", "new_pin_set")));
            const std::optional<QString> stored = User::fromDocumentSnapshot(
                PinFamily::parentUser, document(QStringLiteral("users"), PinFamily::parentUser))
                                                      .pin();
            // First that the digits were not stored as they are, then that what was stored
            // verifies them.
            QVERIFY(stored && *stored != QStringLiteral("2468"));
            QVERIFY(SlowDigest::verifyNow(QStringLiteral("2468"), *stored));
            break;
        }
        case Tap::placeholder:
            QVERIFY(this->tap(QStringLiteral("tid_user_") + secondKid));
            // A second of the rig's clock gives any late reaction the time to show, since a check
            // made at once would pass even if the tap did lead somewhere.
            rig_->pins.clock().advance(1'000);
            testing::WidgetTestWindow::settle();
            QCOMPARE(shown->pageState(), DesktopSelectUserView::PageState::SELECT_USER);
            QVERIFY(!shown->selectedAvatar());
            QVERIFY(!shown->pinPad());
            break;
        }
    }

    void aParentWithoutPinProvesTheAddressFirst_data()
    {
        QTest::addColumn<DeviceUsageType>("usage");
        QTest::addColumn<bool>("asked");
        // Only on a PC that children don't use may a parent without a PIN go straight on.
        // Elsewhere a child could tap the parent's card, so the address has to be proved.
        QTest::newRow("only parents") << DeviceUsageType::ONLY_PARENT << false;
        QTest::newRow("only children") << DeviceUsageType::ONLY_CHILD << true;
        QTest::newRow("mixed") << DeviceUsageType::MIXED << true;
    }

    void aParentWithoutPinProvesTheAddressFirst()
    {
        QFETCH(DeviceUsageType, usage);
        QFETCH(bool, asked);
        putPc(usage);
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        QVERIFY(tap(QStringLiteral("tid_user_") + secondParent));
        if (!asked) {
            QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_MODE));
            // Not just no form on show: no code may have been mailed either.
            QVERIFY(sentNumbers_.isEmpty());
            return;
        }
        QVERIFY(reaches(DesktopSelectUserView::PageState::FORGOT_PIN));
        // The state changes before the form is built, so the form is waited for before it is used.
        QVERIFY(rig_->advanceUntil([&] { return shown->forgotPinView() != nullptr; }));
        QVERIFY(proveWithMailedCode(shown->forgotPinView()));
        QVERIFY(reaches(DesktopSelectUserView::PageState::SETUP_PIN));
        QVERIFY(showsPad(shown, QStringLiteral("pin_creation")));
        // A new PIN is asked for, then its confirmation: never the PIN that was forgotten.
        QCOMPARE(padTitle(shown->pinPad()), text("mobile_pin_verify", "enter_new_pin"));
        // The first entry doesn't finish the page; it moves the title on to the confirmation,
        // which takes the same digits.
        type(shown->pinPad(), QStringLiteral("1357"));
        QCOMPARE(padTitle(shown->pinPad()), text("mobile_pin_verify", "confirm_new_pin"));
        type(shown->pinPad(), QStringLiteral("1357"));
        QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_MODE));
        const std::optional<QString> stored = User::fromDocumentSnapshot(
            secondParentUser, document(QStringLiteral("users"), secondParentUser))
                                                  .pin();
        QVERIFY(stored && SlowDigest::verifyNow(QStringLiteral("1357"), *stored));
    }

    void aParentWithoutPinOrAddressIsRefused()
    {
        // The same second parent as in init(), now without an address as well, so there is nowhere
        // to mail a code to.
        putMember(secondParent, secondParentUser, UserType::ACCOUNT_MANAGER, QStringLiteral("Robin Parent"),
            std::nullopt, std::nullopt);
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        QVERIFY(tap(QStringLiteral("tid_user_") + secondParent));
        QVERIFY(rig_->advanceUntil(
            [&] { return toasts().contains(text("page_splash", "parent_pin_needs_email")); }));
        QCOMPARE(shown->pageState(), DesktopSelectUserView::PageState::SELECT_USER);
        QVERIFY(!shown->forgotPinView());
        // Refused means back at the start: no form, and no avatar left half chosen that a later
        // step could take up.
        QVERIFY(!shown->selectedAvatar());
    }

    void theModeListAndTheAutomaticChoice_data()
    {
        QTest::addColumn<ModeSetup>("setup");
        QTest::newRow("parent, one mode available") << ModeSetup::parentOneAvailable;
        QTest::newRow("parent, one mode not available") << ModeSetup::parentOneUnavailable;
        QTest::newRow("child without modes") << ModeSetup::kidNone;
        QTest::newRow("placeholder mode") << ModeSetup::placeholderMode;
    }

    void theModeListAndTheAutomaticChoice()
    {
        QFETCH(ModeSetup, setup);
        // Set for parents only, so that the second parent, who has no PIN, reaches the modes
        // without the address proof.
        putPc(DeviceUsageType::ONLY_PARENT);
        switch (setup) {
        case ModeSetup::parentOneAvailable:
            putMode(QStringLiteral("work"), QStringLiteral("Work"), { secondParent });
            break;
        case ModeSetup::parentOneUnavailable:
            // The mode is the parent's but starts at 23:30, so it is listed and can't be used now.
            putMode(QStringLiteral("late"), QStringLiteral("Late"), { secondParent }, false);
            break;
        case ModeSetup::kidNone:
            break;
        case ModeSetup::placeholderMode:
            putMode(QStringLiteral("play"), QStringLiteral("Play"), { secondKid });
            break;
        }
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        const QString who = setup == ModeSetup::parentOneAvailable || setup == ModeSetup::parentOneUnavailable
            ? secondParent
            : secondKid;
        QVERIFY(tap(QStringLiteral("tid_user_") + who));
        if (setup == ModeSetup::parentOneAvailable) {
            // A parent with exactly one usable mode isn't asked: the command is written with no
            // tap on a mode.
            QVERIFY(rig_->advanceUntil([&] { return commands().size() == 1; }));
            QVERIFY(toasts().contains(StringExtensions::inject(
                text("switch_mode", "auto_applying_mode_toast"), QStringLiteral("Work"))));
            QVERIFY(!shown->findChild<QWidget*>(QStringLiteral("select_mode_rows")));
            // Two more seconds in which a second command could come, for instance when the streams
            // bring new values. The automatic choice has to happen once.
            rig_->pins.clock().advance(2'000);
            QCOMPARE(commands().size(), 1);
            return;
        }
        QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_MODE));
        // A truth value used as a count: 1 for the two cases that gave this person a mode, 0 for
        // the child without any. A mode that is closed now still counts, since it is listed.
        const qsizetype expected
            = setup == ModeSetup::parentOneUnavailable || setup == ModeSetup::placeholderMode;
        QCOMPARE(shown->allowedModes()->size(), expected);
        // The note is for modes that exist but are all closed. A child without modes must not see
        // it, as there is nothing to wait for.
        QCOMPARE(shown->showsBlockedNote(), setup == ModeSetup::parentOneUnavailable);
        QCOMPARE(rig_->pins.window->find(QStringLiteral("select_mode_blocked_note")) != nullptr,
            setup == ModeSetup::parentOneUnavailable);
        if (setup == ModeSetup::parentOneUnavailable) {
            // No mode open now keeps no parent from the console: the parent goes on without one.
            auto* goOn
                = rig_->pins.window->find<ProgressButton>(QStringLiteral("page_splash::go_on_without_mode"));
            QVERIFY(goOn);
            QVERIFY(commands().isEmpty());
            testing::WidgetTestWindow::click(goOn);
            QVERIFY(rig_->advanceUntil([&] { return holder().avatarId().currentValue() == secondParent; }));
            QVERIFY(!holder().profileId().currentValue());
            QCOMPARE(commands().size(), 1);
            // The command leaves the mode out altogether, which is how the hub is told to go on
            // without one.
            QVERIFY(!commands().first().payload().toMap().contains(QStringLiteral("targetModeId")));
            return;
        }
        if (setup == ModeSetup::placeholderMode) {
            // A mode record that could not be read is never applied.
            const Profile broken
                = Profile::fromDocumentSnapshot(QStringLiteral("play"), DocumentMap { { "name", 7 } });
            QVERIFY(broken.isPlaceholder());
            // Called directly, because the mode in the store is a good one and its row would not
            // give the broken record.
            shown->onTapMode(*shown->selectedAvatar(), broken).then([] {});
            rig_->pins.clock().advance(1'000);
            QCOMPARE(shown->pageState(), DesktopSelectUserView::PageState::SELECT_MODE);
        }
        // For the child with a good mode this also shows that one usable mode is not applied by
        // itself: the automatic choice above is the parent's.
        QVERIFY(commands().isEmpty());
    }

    // With no mode to choose (the family's last one deleted), nobody is left on a list without
    // a way on: a parent goes on to the console without a mode, which the hub applies; a child
    // is told that a parent must add a mode (or give one, when the family has modes).
    void withNoModeToChooseAParentGoesOnAndAChildIsToldWhy_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::addColumn<bool>("familyHasModes");
        QTest::addColumn<QString>("message");
        QTest::newRow("a parent, no mode in the family")
            << true << false << text("page_splash", "no_mode_parent_goes_on");
        QTest::newRow("a child, no mode in the family")
            << false << false << text("page_splash", "no_mode_in_family_kid");
        QTest::newRow("a child, no mode of the family's given")
            << false << true << text("switch_mode", "no_modes_available_for_you_kid");
    }

    void withNoModeToChooseAParentGoesOnAndAChildIsToldWhy()
    {
        QFETCH(bool, parent);
        QFETCH(bool, familyHasModes);
        QFETCH(QString, message);
        putPc(DeviceUsageType::ONLY_PARENT);
        // The family comes with one mode. Deleting it leaves none; keeping it gives a family that
        // has a mode which isn't linked to the second child.
        if (!familyHasModes) {
            QVERIFY(StoreFixture::await(
                hub().store.admin->doc(accounts() + QStringLiteral("/profiles/") + PinFamily::mode).remove())
                        .ok());
        }
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        QVERIFY(rig_->advanceUntil([&] {
            // Waits until the hub's list agrees with the case: empty when the family has no modes,
            // filled when it has. The message depends on this difference, so a tap made earlier
            // could show the wrong one.
            return hub().hub->streams().listOfProfiles.currentValue()
                && hub().hub->streams().listOfProfiles.currentValue()->isEmpty() == !familyHasModes;
        }));
        QVERIFY(tap(QStringLiteral("tid_user_") + (parent ? secondParent : secondKid)));
        QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_MODE));
        QVERIFY(
            rig_->advanceUntil([&] { return rig_->pins.window->find(QStringLiteral("select_mode_none")); }));
        auto* shownMessage = rig_->pins.window->find<QLabel>(QStringLiteral("select_mode_none_message"));
        QVERIFY(shownMessage);
        QCOMPARE(shownMessage->text(), message);
        auto* goOn
            = rig_->pins.window->find<ProgressButton>(QStringLiteral("page_splash::go_on_without_mode"));
        // The button is for the parent alone; a child gets the explanation and no way past it.
        QCOMPARE(goOn != nullptr, parent);
        if (!parent) {
            QVERIFY(commands().isEmpty());
            return;
        }
        testing::WidgetTestWindow::click(goOn);
        QVERIFY(rig_->advanceUntil([&] { return holder().avatarId().currentValue() == secondParent; }));
        // Avatar and user are both set while the mode stays empty: the parent is signed in on this
        // PC without one.
        QCOMPARE(holder().userId().currentValue(), secondParentUser);
        QVERIFY(!holder().profileId().currentValue());
        const QList<Action> written = commands();
        QCOMPARE(written.size(), 1);
        QVERIFY(!written.first().payload().toMap().contains(QStringLiteral("targetModeId")));
        // The hub marks the command as done once it has processed it, so the dashboard is looked
        // for only after that.
        QVERIFY(rig_->advanceUntil([&] { return commands().first().doneAt().has_value(); }));
        QVERIFY(hub().journal.entries().contains(QStringLiteral("shell.dashboard")));
    }

    // A PC set up for parents only that has run a child's session is one children use: a
    // parent without a PIN proves it before being taken there.
    void aChildsSessionOnAParentsPcMakesTheParentProveIt()
    {
        putPc(DeviceUsageType::ONLY_PARENT);
        // A session of the second child on this very PC. Avatar and device are what the hub's map
        // of last sessions is keyed by, so these two decide whether it counts.
        Session::Fields fields;
        fields.avatarId = secondKid;
        fields.userId = secondKidUser;
        fields.deviceId = PinFamily::pc;
        fields.profileId = PinFamily::mode;
        fields.createdAt = rig_->pins.time().now();
        fields.updatedAt = rig_->pins.time().now();
        hub().put(accounts() + QStringLiteral("/sessions/s-kid"),
            Session(QStringLiteral("s-kid"), fields).forRequest());
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        // The session has to have reached the hub before the tap. Otherwise the PC would still
        // look like one that only parents use and the parent would go straight to the modes.
        QVERIFY(rig_->advanceUntil([&] {
            const auto& last = hub().hub->streams().lastSessionByAvatarAndDevice.currentValue();
            return last && last->contains(Pair<QString, QString>(secondKid, PinFamily::pc));
        }));
        QVERIFY(tap(QStringLiteral("tid_user_") + secondParent));
        QVERIFY(reaches(DesktopSelectUserView::PageState::FORGOT_PIN));
        QVERIFY(rig_->advanceUntil([&] { return shown->forgotPinView() != nullptr; }));
        // Its title says a first PIN is set up, not that one was forgotten.
        QCOMPARE(shown->forgotPinView()->title(), text("mobile_pin_verify", "first_pin"));
    }

    void aTappedModeIsAppliedByTheHub()
    {
        putMode(QStringLiteral("play"), QStringLiteral("Play"), { secondKid });
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        // A child without a PIN, so the tap leads to the modes directly. The single mode isn't
        // applied by itself and has to be tapped.
        QVERIFY(tap(QStringLiteral("tid_user_") + secondKid));
        QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_MODE));
        QVERIFY(tap(QStringLiteral("tid_select_mode_Play")));
        QVERIFY(rig_->advanceUntil(
            [&] { return holder().profileId().currentValue() == QStringLiteral("play"); }));
        const QList<Action> written = commands();
        QCOMPARE(written.size(), 1);
        const Action& command = written.first();
        QCOMPARE(command.action(), QStringLiteral("Change mode request"));
        // The PC asks and is also the one to change, so both ids are the same. The person is named
        // in the payload, while the command itself runs under the system's user id.
        QCOMPARE(command.deviceId(), PinFamily::pc);
        QCOMPARE(command.targetDeviceId(), PinFamily::pc);
        QCOMPARE(command.userId(), Action::systemUserId);
        const DocumentMap payload = command.payload().toMap();
        QCOMPARE(payload.value("targetUserId").toText(), secondKidUser);
        QCOMPARE(payload.value("targetAvatarId").toText(), secondKid);
        QCOMPARE(payload.value("targetModeId").toText(), QStringLiteral("play"));
        // The holder gets its values from the hub carrying out the command, so avatar, user and
        // mode are checked together as the result of the whole round trip.
        QCOMPARE(holder().avatarId().currentValue(), secondKid);
        QCOMPARE(holder().userId().currentValue(), secondKidUser);
        QVERIFY(rig_->advanceUntil([&] { return commands().first().doneAt().has_value(); }));
        // The hub opens the dashboard ("/main" through the program's shell).
        QVERIFY(hub().journal.entries().contains(QStringLiteral("shell.dashboard")));
    }

    void aRefusedRequestBringsTheModesBack_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("mode deleted") << "deleted";
        QTest::newRow("superseded") << "superseded";
        QTest::newRow("write fails") << "write";
        QTest::newRow("no device") << "device";
    }

    void aRefusedRequestBringsTheModesBack()
    {
        QFETCH(QString, failure);
        // Gives the message a known text with a place for the reason, so the toast can be compared
        // word for word: "Not started: " and then the reason.
        const testing::ScopedLocalisations texts({ { QStringLiteral("page_splash"),
            QStringLiteral("mode_not_applied"), QStringLiteral("Not started: {}") } });
        putMode(QStringLiteral("play"), QStringLiteral("Play"), { secondKid });
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        QVERIFY(tap(QStringLiteral("tid_user_") + secondKid));
        QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_MODE));
        QString reason;
        if (failure == QLatin1String("deleted")) {
            // Deleted from the store behind the screen's back, so the request is written for a
            // mode that the hub no longer finds.
            QVERIFY(StoreFixture::await(
                hub().store.admin->doc(accounts() + QStringLiteral("/profiles/play")).remove())
                        .ok());
            reason = DeviceActionProcessor::unknownTargetModeReason;
        } else if (failure == QLatin1String("superseded")) {
            // A newer request from this PC, written before the hub looks.
            hub().store.store->faults().setDeliveryDelay(2'000);
            reason = DeviceActionProcessor::supersededReason;
        } else if (failure == QLatin1String("write")) {
            // The request itself can't be written. The reason stays empty here, since the wording
            // comes from the failed write; the wait below is content with any toast.
            hub().store.store->faults().failNext(
                FaultInjector::Operation::Write, accounts() + QStringLiteral("/actions"), "unavailable");
        } else {
            // Takes the device away after the modes are on show, so the request has no PC to name.
            hub().hub->streams().selectedDevice.add(std::nullopt);
            reason = text("page_splash", "mode_needs_device");
        }
        const Profile play = shown->allowedModes()->first().profile();
        shown->onTapMode(*shown->selectedAvatar(), play).then([] {});
        if (failure == QLatin1String("superseded")) {
            const Avatar kid = *shown->selectedAvatar();
            rig_->pins.clock().advance(1'000);
            const Outcome<QString> newer = StoreFixture::await(
                hub().actions->changeModeAction(nullptr, PinFamily::pc, kid, PinFamily::pc, play));
            QVERIFY(newer.ok());
        }
        // The toast says why (the reason in the text of "mode_not_applied").
        const QString said = failure == QLatin1String("device") ? text("page_splash", "mode_needs_device")
                                                                : QStringLiteral("Not started: ") + reason;
        QVERIFY(rig_->advanceUntil([&] {
            const QStringList shownTexts = toasts();
            return shown->pageState() == DesktopSelectUserView::PageState::SELECT_MODE
                && (failure == QLatin1String("write") ? !shownTexts.isEmpty() : shownTexts.contains(said));
        }));
        // At most one command for the tap, plus the second one that the superseded case writes
        // itself: a refusal must not make the screen ask again.
        QVERIFY(commands().size() <= (failure == QLatin1String("superseded") ? 2 : 1));
        // The page state alone isn't enough: the rows have to be drawn again, or the person could
        // not choose another mode.
        QVERIFY(
            rig_->advanceUntil([&] { return rig_->pins.window->find(QStringLiteral("select_mode_rows")); }));
    }

    void backForgetsTheTappedAvatar()
    {
        putMode(QStringLiteral("play"), QStringLiteral("Play"), { secondKid });
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        // On the first page there is nothing to go back to, so the button exists but stays hidden.
        QVERIFY(!shown->backButton()->isVisible());
        QVERIFY(tap(QStringLiteral("tid_user_") + secondKid));
        QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_MODE));
        QVERIFY(shown->backButton()->isVisible());
        testing::WidgetTestWindow::click(shown->backButton());
        QVERIFY(reaches(DesktopSelectUserView::PageState::SELECT_USER));
        // All that was worked out for the child is dropped. Were the modes or the time left kept,
        // the next person tapped could see them for a moment.
        QVERIFY(!shown->selectedAvatar());
        QVERIFY(!shown->allowedModes());
        QVERIFY(!shown->timeLeftToday());
        testing::WidgetTestWindow::settle();
        QVERIFY(rig_->pins.window->find(QStringLiteral("tid_user_") + secondKid));
    }

    // The link is drawn over the blue gradient: its text must stand out from the colour behind it
    // as the screen's white texts do (the kit's blue link did not: about 1.4 to 1).
    void theLogOutLinkReadsOnTheGradient()
    {
        QVERIFY(open());
        auto* link = qobject_cast<QWidget*>(rig_->pins.window->find(QStringLiteral("global::log_out")));
        QVERIFY(link);
        // The colour of the gradient at half the link's height, taken as the one ground for the
        // whole link.
        const QColor ground = GradientBackground::colourBehind(link, link->height() / 2);
        QImage image(link->size(), QImage::Format_ARGB32);
        image.fill(ground);
        // DrawChildren alone leaves out the window background, so the filled ground stays visible
        // between the letters and the pixels can be compared with it.
        link->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The relative luminance of WCAG: each channel is made linear and then weighted, green the
        // most. Black gives 0 and white gives 1.
        const auto luminance = [](const QColor& c) {
            const auto channel
                = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        // Starts at 1, the ratio of a colour to itself, so a link that draws nothing ends there
        // and fails.
        double best = 1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const double a = luminance(image.pixelColor(x, y));
                const double b = luminance(ground);
                // Lighter over darker, each with 0.05 added, so white on black gives 1.05 / 0.05 =
                // 21. The best pixel counts, because the edges of the letters are blended with the
                // ground and would pull an average down.
                best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
            }
        }
        QVERIFY2(best >= 2.0, qPrintable(QString::number(best)));
    }

    void logOutNeedsTheUnlockPin()
    {
        DesktopSelectUserView* shown = open();
        QVERIFY(shown);
        // Cancelling comes first, on the same screen, so the second round also shows that a
        // cancelled dialog can be opened again.
        for (const bool right : { false, true }) {
            QVERIFY(tap(QStringLiteral("global::log_out")));
            UnlockPinDialog* dialog = nullptr;
            QVERIFY(rig_->advanceUntil([&] {
                dialog = rig_->pins.window->window()->findChild<UnlockPinDialog*>();
                // The dialog of the first round may still exist after it was cancelled, so being
                // found isn't enough: it has to be on show.
                return dialog && dialog->isVisible();
            }));
            if (!right) {
                QVERIFY(tap(QStringLiteral("tid_dialog_cancel")));
                // Time for a log-out to take effect if cancelling had started one; the account
                // must still be there after it.
                rig_->pins.clock().advance(1'000);
                QCOMPARE(shown->pageState(), DesktopSelectUserView::PageState::SELECT_USER);
                QCOMPARE(holder().accountId().currentValue(), PinFamily::account);
                continue;
            }
            QTest::keyClicks(dialog->field()->lineEdit(), PinFamily::unlockPin);
            QVERIFY(tap(QStringLiteral("tid_dialog_submit")));
            // Logging out ends on the splash route with no account selected. The route is waited
            // for first, as it comes some time after the PIN is handed in.
            QVERIFY(rig_->advanceUntil([&] { return hub().shell.route() == DesktopRouter::splashRoute; }));
            QVERIFY(!holder().accountId().currentValue());
        }
    }
};

// Supplies main() with a QApplication, which the widgets here need, and runs the private slots as
// tests, each between init() and cleanup().
QTEST_MAIN(TestDesktopSelectUserView)
#include "test_desktop_select_user_view.moc"
