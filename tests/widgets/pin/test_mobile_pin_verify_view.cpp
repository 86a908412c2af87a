/*
 * Exercises MobilePinVerifyView in its three uses: checking a PIN, creating a new one, and
 * resetting a forgotten one by a mailed code. Most tests open the pad in a popup through
 * openPad(), type with typeAndConfirm(), which waits for the digest on the worker, and then read
 * the pad's state, the stored wrong-attempt record, the toasts or the notifications in the fake
 * store. The wrong-attempt count and lock-out live in the preferences, so they pass from one pad
 * to the next, and some tests write that record first to start from a given count. Lock-outs are
 * passed by advancing the rig's clock. Tests that need the parent's data call waitForFamily()
 * before opening a pad.
 */
#include "cloud/fault_injector.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/cached_preferences.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/pin_verification_code.h"
#include "foundation/slow_digest.h"
#include "foundation/string_extensions.h"
#include "hub/global_data_holder.h"
#include "support/cloud/fake_http_client.h"
#include "support/widgets/pin_services_rig.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/pin/forgot_pin_view.h"
#include "widgets/pin/mobile_pin_verify_view.h"
#include "widgets/pin/pin_key.h"
#include "widgets/pin/pin_wrong_attempt_record.h"
#include "widgets/text/warning_label.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace zentavo;

// Key presses: (key, modifiers).
using KeyPresses = QList<QPair<int, int>>;

// Lets QTest carry an optional avatar in a data column and QFETCH read it back. The macro has to
// stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(std::optional<zentavo::Avatar>)

namespace {

QString pinPadText(const char* key)
{
    return LocKey(QStringLiteral("mobile_pin_verify"), QString::fromLatin1(key)).text();
}

// A pad opened in a popup over the rig's window, with the result it closed with.
struct OpenPad {
    // Not owned here. The popup deletes the pad when it closes, so after a close a test reads the
    // result and leaves this pointer alone.
    MobilePinVerifyView* pad = nullptr;
    // Two optionals keep three cases apart: the outer one empty means still open, the outer one
    // set with the inner one empty means closed without a value, and both set means closed with a
    // value. The state is shared because the popup's continuation writes it after openPad() has
    // returned a copy.
    std::shared_ptr<std::optional<std::optional<QVariant>>> result
        = std::make_shared<std::optional<std::optional<QVariant>>>();

    // Reads from the outside in: closed at all, then closed with a value, then that value being
    // true. A popup that was dismissed without a value gives false and is not dereferenced.
    bool closedWithTrue() const { return result->has_value() && **result && (**result)->toBool(); }
    bool closed() const { return result->has_value(); }
};

OpenPad openPad(PinServicesRig& rig, MobilePinVerifyView::Params params)
{
    OpenPad open;
    open.pad = new MobilePinVerifyView(std::move(params), rig.services.get());
    // The continuation captures the shared result and not the local OpenPad, which is gone by the
    // time a popup closes.
    auto shown
        = WidgetExtension::showInPopup(rig.window->page(), open.pad)
              .then([result = open.result](std::optional<QVariant> value) { *result = std::move(value); });
    testing::WidgetTestWindow::settle();
    return open;
}

// Calls the pad directly and sends no key events, so it does not depend on keyboard focus. A
// locked pad ignores these digits.
void typeDigits(MobilePinVerifyView* pad, const QString& digits)
{
    for (const QChar c : digits)
        pad->enterDigit(c.digitValue());
}

// Types the digits, confirms and waits for the check (a digest on the worker).
void typeAndConfirm(MobilePinVerifyView* pad, const QString& digits)
{
    typeDigits(pad, digits);
    // A right PIN may close the pad, and its popup deletes it.
    const QPointer<MobilePinVerifyView> watched = pad;
    pad->ok();
    // ok() returns while the digest is still running, so this waits for its end. On a timeout the
    // macro marks the test as failed and returns from this helper alone; the caller carries on.
    QTRY_VERIFY(!watched || !watched->isBusy());
    testing::WidgetTestWindow::settle();
}

// Reads the alerts straight from the fake store, so it sees what was really written and not what
// the pad meant to send.
QList<DocumentMap> notifications(PinServicesRig& rig)
{
    QList<DocumentMap> sent;
    for (const DocumentSnapshot& doc : rig.hub.store.readAll(QStringLiteral("notifications")))
        sent.append(doc.data());
    return sent;
}

// The pad shown besides `asking` (the parent's bypass, the new PIN), or nullptr.
MobilePinVerifyView* otherPad(PinServicesRig& rig, const MobilePinVerifyView* asking)
{
    // Searches from the top-level window, which takes in popups as well as the page. The first pad
    // that is not `asking` is returned, so the answer is clear only while at most one other pad is
    // open.
    for (MobilePinVerifyView* pad : rig.window->window()->findChildren<MobilePinVerifyView*>()) {
        if (pad != asking)
            return pad;
    }
    return nullptr;
}

QStringList toastTexts(PinServicesRig& rig)
{
    QStringList texts;
    for (DismissibleToast* toast : rig.window->window()->findChildren<DismissibleToast*>())
        texts.append(toast->text());
    return texts;
}

} // namespace

class TestMobilePinVerifyView : public QObject {
    Q_OBJECT

    std::unique_ptr<PinServicesRig> rig_;
    // The pads are given these stored forms and never the PINs themselves; the digits typed in a
    // test are checked against them by digest.
    QString kidVerifier_;
    QString parentVerifier_;

    // The child sits at the PC and is asked for its own PIN. The tests of the parent's bypass
    // start from this pad.
    MobilePinVerifyView::Params kidPad() const
    {
        return MobilePinVerifyView::Params {
            .pins = { kidVerifier_ },
            .currentAvatar = PinFamily::kidAvatar(),
            .avatar = PinFamily::kidAvatar(),
        };
    }

    // currentAvatar is who sits at the PC and avatar is whose PIN is asked for. Here they differ:
    // the child faces the parent's PIN, and this pad offers the "forgot PIN" link.
    MobilePinVerifyView::Params parentPad() const
    {
        return MobilePinVerifyView::Params {
            .pins = { parentVerifier_ },
            .currentAvatar = PinFamily::kidAvatar(),
            .avatar = PinFamily::parentAvatar(),
        };
    }

    // Waits until the hub has both users and at least one admin PIN. The list has no value until
    // its first delivery, hence the test for null before size(). Opening a pad earlier could leave
    // out what depends on the family, such as the bypass.
    void waitForFamily()
    {
        QVERIFY(rig_->hub.settle([this] {
            const auto& users = rig_->hub.hub->streams().listOfUsers.currentValue();
            return users && users->size() == 2 && !rig_->hub.hub->adminPins().isEmpty();
        }));
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<PinServicesRig>();
        rig_->startWithChildOnPc();
        kidVerifier_ = SlowDigest::hashNow(PinFamily::kidPin);
        parentVerifier_ = SlowDigest::hashNow(PinFamily::parentPin);
    }

    void cleanup() { rig_.reset(); }

    void typingFollowsTheKeysAndTheKeyboard_data()
    {
        QTest::addColumn<KeyPresses>("keys");
        QTest::addColumn<int>("typed");
        using Keys = KeyPresses;
        QTest::newRow("a digit") << Keys { { Qt::Key_7, Qt::NoModifier } } << 1;
        QTest::newRow("a digit of the number pad") << Keys { { Qt::Key_7, Qt::KeypadModifier } } << 1;
        // Two digits less one: 1, 2 and Backspace leave a single typed digit.
        QTest::newRow("backspace") << Keys { { Qt::Key_1, 0 }, { Qt::Key_2, 0 }, { Qt::Key_Backspace, 0 } }
                                   << 1;
        QTest::newRow("a letter") << Keys { { Qt::Key_A, 0 }, { Qt::Key_Q, 0 } } << 0;
        // Six digits are the most the pad holds. The seventh is dropped and does not replace or
        // shift the others.
        QTest::newRow("a seventh digit") << Keys { { Qt::Key_1, 0 }, { Qt::Key_2, 0 }, { Qt::Key_3, 0 },
            { Qt::Key_4, 0 }, { Qt::Key_5, 0 }, { Qt::Key_6, 0 }, { Qt::Key_7, 0 } }
                                         << 6;
    }

    void typingFollowsTheKeysAndTheKeyboard()
    {
        QFETCH(KeyPresses, keys);
        QFETCH(int, typed);
        OpenPad open = openPad(*rig_, kidPad());
        for (const auto& [key, modifiers] : keys)
            QTest::keyClick(open.pad, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(open.pad->typedCount(), typed);
    }

    void okNeedsFourDigits()
    {
        MobilePinVerifyView::Params params = kidPad();
        // Embedded, the pad sits directly in the page with its own OK key, which is looked up
        // below by its id.
        params.viewType = PinViewType::EMBEDDED;
        auto* pad = new MobilePinVerifyView(params, rig_->services.get(), rig_->window->page());
        pad->show();
        auto* ok = rig_->window->find<PinKey>(QStringLiteral("tid_pin_btn_ok"));
        QVERIFY(ok);
        for (const QString& id : { QStringLiteral("tid_pin_btn_5"), QStringLiteral("tid_pin_btn_6"),
                 QStringLiteral("tid_pin_btn_7") })
            testing::WidgetTestWindow::click(rig_->window->find<PinKey>(id));
        QCOMPARE(pad->typedCount(), 3);
        QVERIFY(!ok->isEnabled());
        // Return with three digits typed must do nothing: no check starts, the digits stay, and no
        // wrong attempt is counted. The fourth digit is what turns OK on.
        QTest::keyClick(pad, Qt::Key_Return);
        QVERIFY(!pad->isBusy());
        QCOMPARE(pad->typedCount(), 3);
        QCOMPARE(pad->wrongAttempts(), 0);
        testing::WidgetTestWindow::click(rig_->window->find<PinKey>(QStringLiteral("tid_pin_btn_8")));
        QVERIFY(ok->isEnabled());
    }

    void wrongPinsLockFromTheFourthAndAlertFromTheFifth()
    {
        waitForFamily();
        OpenPad open = openPad(*rig_, parentPad());
        auto* forgot = rig_->window->find<TextButtonT>(QStringLiteral("mobile_pin_verify::forgot_pin"));
        QVERIFY(forgot && forgot->isVisible());
        // Indexed by attempt - 1: attempts one to three do not lock, the fourth locks for 60 s,
        // the fifth for 120 s and the sixth for 180 s.
        const QList<int> lockSeconds { 0, 0, 0, 60, 120, 180 };
        for (int attempt = 1; attempt <= lockSeconds.size(); ++attempt) {
            typeAndConfirm(open.pad, QStringLiteral("0000"));
            QCOMPARE(open.pad->wrongAttempts(), attempt);
            QCOMPARE(open.pad->errorText(), pinPadText("incorrect_pin"));
            QCOMPARE(open.pad->typedCount(), 0);
            const int seconds = lockSeconds.at(attempt - 1);
            QCOMPARE(open.pad->isLocked(), seconds > 0);
            // Gives 0 alerts up to the fourth attempt, 1 after the fifth and 2 after the sixth, so
            // the lock begins one attempt before the first alert.
            QCOMPARE(notifications(*rig_).size(), qsizetype(std::max(0, attempt - 4)));
            if (seconds == 0)
                continue;
            QCOMPARE(open.pad->lockSeconds(), seconds);
            // Keys are off while locked; the way out for a parent who forgot the PIN stays.
            open.pad->enterDigit(1);
            QCOMPARE(open.pad->typedCount(), 0);
            QVERIFY(forgot->isVisible());
            // The lock still holds when exactly its seconds have passed and ends a second later:
            // for 60 s the pad is locked at 60,000 ms and free at 61,000 ms.
            rig_->clock().advance(qint64(seconds) * 1000);
            QVERIFY(open.pad->isLocked());
            rig_->clock().advance(1000);
            QVERIFY(!open.pad->isLocked());
            QVERIFY(forgot->isVisible());
            // Once the lock-out is over no old "Incorrect PIN" is left beside the boxes.
            QVERIFY(!open.pad->warning());
            QVERIFY(!rig_->window->find<WarningLabel>(QStringLiteral("pin_warning")));
        }
        // The loop ends after the sixth attempt, so this looks at the later of two alerts. It must
        // name the PC on which the PIN was typed.
        const DocumentMap alert = notifications(*rig_).last();
        QCOMPARE(alert.value("deviceId").toText(), PinFamily::pc);
        QCOMPARE(alert.value("status").toText(), QStringLiteral("asap"));
    }

    void theCountSurvivesClosingReopeningAndRestarting()
    {
        OpenPad first = openPad(*rig_, kidPad());
        for (int i = 0; i < 3; ++i)
            typeAndConfirm(first.pad, QStringLiteral("0000"));
        QVERIFY(!first.pad->isLocked());
        BlurredPopup::close(first.pad);
        testing::WidgetTestWindow::settle();

        // Reopened: the count goes on, so the next wrong PIN locks.
        OpenPad second = openPad(*rig_, kidPad());
        QCOMPARE(second.pad->wrongAttempts(), 3);
        typeAndConfirm(second.pad, QStringLiteral("0000"));
        QVERIFY(second.pad->isLocked());
        QCOMPARE(second.pad->lockSeconds(), 60);
        BlurredPopup::close(second.pad);
        testing::WidgetTestWindow::settle();

        rig_->clock().advance(20'000);
        OpenPad third = openPad(*rig_, kidPad());
        QVERIFY(third.pad->isLocked());
        // The lock goes by the clock and not by how long a pad was open: 60 s less the 20 s that
        // passed with no pad shown leaves 40. Reopening does not add an attempt either.
        QCOMPARE(third.pad->lockSeconds(), 40);
        QCOMPARE(third.pad->wrongAttempts(), 4);
        BlurredPopup::close(third.pad);
        testing::WidgetTestWindow::settle();

        // After a restart the preferences are read from the file again.
        QVERIFY(StoreFixture::await(rig_->preferences().cachedPrefs().flushed()));
        // A second preferences object over the same folder, with nothing cached from the first. It
        // sees the record only because the pending writes were flushed to the file just before.
        AppSharedPreferences restarted;
        restarted.initialize(rig_->hub.clocked.dir.path());
        PinServices services = *rig_->services;
        // The same services as before apart from the preferences, so the clock runs on and the
        // remaining lock time can be compared.
        PinServices afterRestart { services.holder, services.hub, services.time, restarted, services.log,
            services.notifications, services.users, services.auth, services.unlockPins, services.quitCodes };
        rig_->clock().advance(10'000);
        auto* pad = new MobilePinVerifyView(kidPad(), &afterRestart, rig_->window->page());
        QVERIFY(pad->isLocked());
        // 40 s were left and 10 more have passed, so 30 remain.
        QCOMPARE(pad->lockSeconds(), 30);
        QCOMPARE(pad->wrongAttempts(), 4);
        // The pad was given a pointer to afterRestart, a local, while its parent, the page, lives
        // on. Deleting the pad here ends it before the services it was given.
        delete pad;
    }

    void aRightPinRemovesTheRecordAndCloses()
    {
        OpenPad open = openPad(*rig_, kidPad());
        typeAndConfirm(open.pad, QStringLiteral("0000"));
        typeAndConfirm(open.pad, QStringLiteral("9999"));
        // Two wrong PINs lie below the lock threshold but are already on record. That makes the
        // later check for no record mean that the right PIN removed it.
        QVERIFY(rig_->preferences().getPinWrongAttemptTime());
        typeAndConfirm(open.pad, PinFamily::kidPin);
        QTRY_VERIFY(open.closedWithTrue());
        QVERIFY(!rig_->preferences().getPinWrongAttemptTime());
    }

    // The pad checks the stored forms side by side: a right PIN passes wherever its form
    // stands among four, a wrong one is refused (after every form was checked) and counted once.
    void aPinIsCheckedAgainstEveryStoredForm_data()
    {
        // The index at which the right form is inserted among three others: 0 puts it first and 3
        // puts it last.
        QTest::addColumn<int>("rightAt");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("passes");
        QTest::newRow("the first of four") << 0 << PinFamily::kidPin << true;
        QTest::newRow("the last of four") << 3 << PinFamily::kidPin << true;
        QTest::newRow("none of four") << 2 << QStringLiteral("0000") << false;
    }
    void aPinIsCheckedAgainstEveryStoredForm()
    {
        QFETCH(int, rightAt);
        QFETCH(QString, typed);
        QFETCH(bool, passes);
        MobilePinVerifyView::Params params = kidPad();
        // Two forms of other PINs and one text that is no stored form at all. The unreadable one
        // must neither match nor keep the right form beside it from being found.
        params.pins = { SlowDigest::hashNow(QStringLiteral("1111")),
            SlowDigest::hashNow(QStringLiteral("2222")), QStringLiteral("not a stored form") };
        params.pins.insert(rightAt, kidVerifier_);
        OpenPad open = openPad(*rig_, params);
        // Matches none of the four forms, yet the count goes from 0 to 1: it goes up once per
        // confirmed PIN and not once per form. It also leaves a record for the right PIN to
        // remove.
        typeAndConfirm(open.pad, QStringLiteral("9999"));
        QCOMPARE(open.pad->wrongAttempts(), 1);
        typeAndConfirm(open.pad, typed);
        if (passes) {
            QTRY_VERIFY(open.closedWithTrue());
            QVERIFY(!rig_->preferences().getPinWrongAttemptTime());
            return;
        }
        QVERIFY(!open.closed());
        QCOMPARE(open.pad->wrongAttempts(), 2);
        QCOMPARE(open.pad->errorText(), pinPadText("incorrect_pin"));
    }

    // The digests run on the worker pool: while they do, the window answers a click.
    void thePadAnswersClicksWhileChecking()
    {
        waitForFamily();
        // One stored form at five times the program's count: the check outlasts the click's
        // answer however the machine is loaded, as the two share its cores alike. The form is
        // readable but matches nothing, so nothing needs deriving to make it.
        MobilePinVerifyView::Params params = parentPad();
        params.pins = QStringList { QStringLiteral("pbkdf2-sha256$%1$AAAAAAAAAAAAAAAAAAAAAA==$"
                                                   "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=")
                                        .arg(5 * SlowDigest::defaultIterations) };
        OpenPad open = openPad(*rig_, params);
        auto* forgot = rig_->window->find<TextButtonT>(QStringLiteral("mobile_pin_verify::forgot_pin"));
        QVERIFY(forgot && forgot->isVisible());
        typeDigits(open.pad, QStringLiteral("0000"));
        open.pad->ok();
        // Busy straight after ok() shows that the check was started and not finished within the
        // call.
        QVERIFY(open.pad->isBusy());
        // The timer can fire only while the event loop turns, which happens in the wait below. If
        // the digest blocked the main thread, the click would come after the check had ended and
        // the second isBusy() test would fail.
        QTimer::singleShot(1, forgot, [forgot] { testing::WidgetTestWindow::click(forgot); });
        QTRY_VERIFY(open.pad->forgotPinView());
        QVERIFY(open.pad->isBusy());
        // The enlarged digest can outlast the usual five seconds of a QTRY macro, so this wait
        // gets thirty.
        QTRY_VERIFY_WITH_TIMEOUT(!open.pad->isBusy(), 30'000);
        QCOMPARE(open.pad->wrongAttempts(), 1);
    }

    void aRightPinAfterARestoredLockEndsTheCount()
    {
        // The entry holds the time at which the lock ends and the number of wrong attempts. It is
        // written before the pad is opened, so the pad starts out locked for 30 s with five
        // attempts behind it.
        PinWrongAttemptRecord::instance().write(
            rig_->preferences(), PinWrongAttemptRecord::Entry { rig_->time().dateTimeNow().addSecs(30), 5 });
        OpenPad open = openPad(*rig_, kidPad());
        QVERIFY(open.pad->isLocked());
        // 32 s take the clock past the 30 s lock and the extra second for which a lock still
        // holds.
        rig_->clock().advance(32'000);
        QVERIFY(!open.pad->isLocked());
        typeAndConfirm(open.pad, PinFamily::kidPin);
        QTRY_VERIFY(open.closedWithTrue());
        QVERIFY(!rig_->preferences().getPinWrongAttemptTime());
    }

    void wrongPinsOfTheParentBypassLockTheAskingPad()
    {
        waitForFamily();
        OpenPad asking = openPad(*rig_, kidPad());
        for (int i = 0; i < 3; ++i)
            typeAndConfirm(asking.pad, QStringLiteral("0000"));
        auto* bypass
            = rig_->window->find<TextButtonT>(QStringLiteral("mobile_pin_verify::bypass_with_admin_pin"));
        QVERIFY(bypass);
        testing::WidgetTestWindow::click(bypass);
        MobilePinVerifyView* parentPad = otherPad(*rig_, asking.pad);
        QVERIFY(parentPad);
        QCOMPARE(parentPad->title(),
            LocKey(QStringLiteral("global"), QStringLiteral("help_enter_parent_pin")).text());
        // The parent's pad takes up the asking pad's count, so switching to the bypass gives no
        // new set of tries. The next wrong PIN is the fourth and locks both pads, the asking one
        // for the same 60 s.
        QCOMPARE(parentPad->wrongAttempts(), 3);
        typeAndConfirm(parentPad, QStringLiteral("0000"));
        QVERIFY(parentPad->isLocked());
        QVERIFY(asking.pad->isLocked());
        QCOMPARE(asking.pad->lockSeconds(), 60);
        QVERIFY(!asking.closed());
    }

    void theParentBypassLetsTheChildPass()
    {
        waitForFamily();
        bool succeeded = false;
        MobilePinVerifyView::Params params = kidPad();
        // Holds a reference to a local of the test, which therefore has to outlive the pad's use
        // of the callback.
        params.onSuccess = [&succeeded] { succeeded = true; };
        OpenPad asking = openPad(*rig_, params);
        testing::WidgetTestWindow::click(
            rig_->window->find<TextButtonT>(QStringLiteral("mobile_pin_verify::bypass_with_admin_pin")));
        MobilePinVerifyView* parentPad = otherPad(*rig_, asking.pad);
        QVERIFY(parentPad);
        typeAndConfirm(parentPad, PinFamily::parentPin);
        QTRY_VERIFY(succeeded);
        // With the parent's PIN accepted, the asking pad reports through onSuccess and stays open.
        // Closing it is left to whoever set the callback.
        QVERIFY(!asking.closed());
    }

    void theAlertNamesWhoTypedAndWhosePin_data()
    {
        QTest::addColumn<std::optional<Avatar>>("atKeyboard");
        QTest::addColumn<std::optional<Avatar>>("asked");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("whose");
        const Avatar kid = PinFamily::kidAvatar();
        const Avatar parent = PinFamily::parentAvatar();
        // The last two columns are the names expected in the message: "Somebody" stands in for an
        // unnamed person at the keyboard and "unknown" for a PIN that belongs to nobody in
        // particular.
        QTest::newRow("nobody named, nobody asked")
            << std::optional<Avatar>() << std::optional<Avatar>() << "Somebody"
            << "unknown";
        QTest::newRow("nobody named, the child asked")
            << std::optional<Avatar>() << std::optional<Avatar>(kid) << "Somebody" << kid.name();
        // The child's name is known here, yet "Somebody" is expected: the person at the keyboard
        // is named only when the PIN asked for is not their own.
        QTest::newRow("the child for itself")
            << std::optional<Avatar>(kid) << std::optional<Avatar>(kid) << "Somebody" << kid.name();
        QTest::newRow("the child for a parent")
            << std::optional<Avatar>(kid) << std::optional<Avatar>(parent) << kid.name() << parent.name();
        QTest::newRow("the child, nobody asked")
            << std::optional<Avatar>(kid) << std::optional<Avatar>() << kid.name() << "unknown";
    }

    void theAlertNamesWhoTypedAndWhosePin()
    {
        QFETCH(std::optional<Avatar>, atKeyboard);
        QFETCH(std::optional<Avatar>, asked);
        QFETCH(QString, who);
        QFETCH(QString, whose);
        // Four wrong attempts whose lock ended a second ago. The pad opens unlocked and one wrong
        // PIN is the fifth, the first that sends an alert, so the test needs neither four digests
        // nor a wait.
        PinWrongAttemptRecord::instance().write(
            rig_->preferences(), PinWrongAttemptRecord::Entry { rig_->time().dateTimeNow().addSecs(-1), 4 });
        OpenPad open = openPad(*rig_,
            MobilePinVerifyView::Params {
                .pins = { kidVerifier_ }, .currentAvatar = atKeyboard, .avatar = asked });
        typeAndConfirm(open.pad, QStringLiteral("0000"));
        QCOMPARE(open.pad->wrongAttempts(), 5);
        QTRY_COMPARE(notifications(*rig_).size(), qsizetype(1));
        // The order matters: the inner call puts in who typed, and the outer one puts whose PIN it
        // was into the text that results.
        const QString expected = StringExtensions::inject(
            StringExtensions::inject(pinPadText("wrong_pin_code_attempt_message"), who), whose);
        QCOMPARE(notifications(*rig_).first().value("message").toText(), expected);
    }

    void noAlertWithoutADeviceId()
    {
        // Takes the device id away before the pad opens. The attempt below is the fifth and would
        // otherwise send an alert.
        rig_->holder().publishDeviceId(std::nullopt);
        PinWrongAttemptRecord::instance().write(
            rig_->preferences(), PinWrongAttemptRecord::Entry { rig_->time().dateTimeNow().addSecs(-1), 4 });
        OpenPad open = openPad(*rig_, kidPad());
        typeAndConfirm(open.pad, QStringLiteral("0000"));
        typeAndConfirm(open.pad, QStringLiteral("0000"));
        // Something that must not happen cannot be waited for, so pending work is run to its end
        // before the store is looked at.
        rig_->hub.pump();
        QVERIFY(notifications(*rig_).isEmpty());
    }

    void aNewPinMustBeTypedTheSameTwice()
    {
        QStringList created;
        // A pad given onPinCreated and no stored forms asks for a new PIN. The callback is a
        // coroutine whose outcome decides whether the pad closes.
        OpenPad open = openPad(*rig_,
            MobilePinVerifyView::Params {
                .onPinCreated = [&created](QString pin) -> QCoro::Task<Outcome<void>> {
                    created.append(pin);
                    co_return Outcome<void>::success();
                },
            });
        QCOMPARE(open.pad->title(), pinPadText("enter_new_pin"));
        typeAndConfirm(open.pad, QStringLiteral("1111"));
        QVERIFY(open.pad->isConfirmStep());
        QCOMPARE(open.pad->title(), pinPadText("confirm_new_pin"));
        typeAndConfirm(open.pad, QStringLiteral("2222"));
        // A mismatch throws both entries away and goes back to the first step, so the PIN has to
        // be typed twice more.
        QVERIFY(!open.pad->isConfirmStep());
        QVERIFY(toastTexts(*rig_).contains(pinPadText("confirm_pin_wrong")));
        QVERIFY(created.isEmpty());
        typeAndConfirm(open.pad, QStringLiteral("1111"));
        typeAndConfirm(open.pad, QStringLiteral("1111"));
        QTRY_VERIFY(open.closedWithTrue());
        // One entry shows that the callback ran once, after the matching pair, and got the PIN as
        // typed.
        QCOMPARE(created, QStringList { QStringLiteral("1111") });
    }

    void aForgottenPinIsResetByTheMailedCode_data()
    {
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("written") << false;
        QTest::newRow("the write fails") << true;
    }

    void aForgottenPinIsResetByTheMailedCode()
    {
        QFETCH(bool, writeFails);
        waitForFamily();
        // Filled by the handler through a reference, and empty until the request arrives, which is
        // what the wait below looks for.
        QString sentNumbers;
        rig_->hub.http.respond("POST", rig_->functionUrl(QStringLiteral("sendPinVerificationCode")),
            [&sentNumbers](const HttpRequest& request) -> Outcome<HttpReply> {
                sentNumbers = JsonCodec::parse(request.body).toMap().value("verificationCode").toText();
                return HttpReply { 200, {}, {} };
            });
        OpenPad asking = openPad(*rig_, parentPad());
        testing::WidgetTestWindow::click(
            rig_->window->find<TextButtonT>(QStringLiteral("mobile_pin_verify::forgot_pin")));
        QVERIFY(asking.pad->isForgotPinShown());
        testing::WidgetTestWindow::click(
            rig_->window->find<ProgressButton>(QStringLiteral("mobile_pin_verify::send_verification_code")));
        QTRY_VERIFY(!sentNumbers.isEmpty());
        // The request being caught does not mean that the view has dealt with the reply. The code
        // field is looked up only once the view says the code was sent.
        QTRY_VERIFY(asking.pad->forgotPinView()->codeSent());
        auto* code
            = rig_->window->find<InputField>(QStringLiteral("mobile_pin_verify::enter_verification_code"));
        QVERIFY(code);
        QTest::keyClicks(code->lineEdit(), PinVerificationCode::letters(sentNumbers));
        testing::WidgetTestWindow::click(
            rig_->window->find<ProgressButton>(QStringLiteral("mobile_pin_verify::verify_code")));
        // A right code closes the forgot-PIN view, and a second pad then opens to create the new
        // PIN, with the asking pad still beneath it.
        QTRY_VERIFY(!asking.pad->isForgotPinShown());

        QTRY_VERIFY(otherPad(*rig_, asking.pad));
        MobilePinVerifyView* create = otherPad(*rig_, asking.pad);
        QVERIFY(create->isCreateMode());
        // The fault is set just before the new PIN is typed and is tied to the parent's user
        // document, so it strikes the write that saves the PIN and not an earlier one.
        if (writeFails)
            rig_->hub.store.store->faults().failNext(FaultInjector::Operation::Write,
                QStringLiteral("users/") + PinFamily::parentUser, "unavailable");
        typeAndConfirm(create, QStringLiteral("9876"));
        typeAndConfirm(create, QStringLiteral("9876"));
        if (writeFails) {
            QTRY_VERIFY(toastTexts(*rig_).contains(pinPadText("new_pin_not_saved")));
            // Runs what is still pending, so that a pad about to close would have done so. After a
            // failed write both pads must stay open.
            rig_->hub.pump();
            QVERIFY(!asking.closed());
            QVERIFY(rig_->window->window()->findChildren<MobilePinVerifyView*>().contains(create));
            return;
        }
        // Saving a new PIN counts as passing: the asking pad closes with true and the old PIN is
        // not asked for.
        QTRY_VERIFY(asking.closedWithTrue());
        QVERIFY(toastTexts(*rig_).contains(pinPadText("new_pin_set")));
        const std::optional<DocumentMap> user
            = rig_->hub.store.read(QStringLiteral("users"), PinFamily::parentUser);
        QVERIFY(user);
        // What is stored must be a digest: it differs from the typed digits but verifies against
        // them.
        const QString stored = user->value("pin").toText();
        QVERIFY(stored != QStringLiteral("9876"));
        QVERIFY(SlowDigest::verifyNow(QStringLiteral("9876"), stored));
    }

    // The keyboard stays with the pad whichever way a step was confirmed: after a wrong PIN,
    // and at the new PIN's second entry, digits typed on the keyboard go on into the boxes.
    void theKeyboardStaysWithThePadThroughEveryStep_data()
    {
        QTest::addColumn<bool>("createMode");
        QTest::addColumn<QString>("first");
        QTest::newRow("after an incorrect PIN") << false << QStringLiteral("0000");
        QTest::newRow("the new PIN typed again") << true << QStringLiteral("1357");
    }

    void theKeyboardStaysWithThePadThroughEveryStep()
    {
        QFETCH(bool, createMode);
        QFETCH(QString, first);
        MobilePinVerifyView::Params params = kidPad();
        if (createMode) {
            // Replaces the whole set of parameters, since the child's stored forms would have no
            // place in a pad that creates a PIN.
            params = MobilePinVerifyView::Params {
                .onPinCreated
                = [](QString) -> QCoro::Task<Outcome<void>> { co_return Outcome<void>::success(); },
            };
        }
        OpenPad open = openPad(*rig_, params);
        // Keys go to the native window, and Qt passes them to whichever widget has the focus. Sent
        // to the pad itself, they would arrive even if it had lost the keyboard.
        QWindow* window = rig_->window->window()->windowHandle();
        QVERIFY(window);
        const auto typeOnKeyboard = [window](const QString& digits) {
            for (const QChar digit : digits)
                QTest::keyClick(window, Qt::Key(Qt::Key_0 + digit.digitValue()));
        };
        typeOnKeyboard(first);
        QCOMPARE(open.pad->typedCount(), 4);
        // Confirmed with the pop-up's Next, as a person reaching for the mouse does.
        testing::WidgetTestWindow::click(
            rig_->window->find<ProgressButton>(QStringLiteral("global::tid_next")));
        QTRY_VERIFY(!open.pad->isBusy());
        testing::WidgetTestWindow::settle();
        // After a wrong PIN the pad stays at its single step, while a new PIN moves on to its
        // second entry. In both cases the boxes are empty again, so the two digits typed next give
        // a count of 2.
        QCOMPARE(open.pad->isConfirmStep(), createMode);
        if (!createMode)
            QCOMPARE(open.pad->errorText(), pinPadText("incorrect_pin"));
        typeOnKeyboard(QStringLiteral("12"));
        QCOMPARE(open.pad->typedCount(), 2);
        QWidget* focus = QApplication::focusWidget();
        // The focus may lie on the pad itself or on a child of it; either way the keys reach the
        // pad.
        QVERIFY(focus == open.pad || open.pad->isAncestorOf(focus));
    }

    // A message coming or going beside the boxes moves nothing under the pointer: the keys
    // stay where they were after "Incorrect PIN" and after the next digit takes it away.
    void theKeysKeepTheirPlaceWhenAMessageComesAndGoes()
    {
        MobilePinVerifyView::Params params = kidPad();
        params.viewType = PinViewType::EMBEDDED;
        auto* pad = new MobilePinVerifyView(params, rig_->services.get(), rig_->window->page());
        // Room to spare below, as on the page the pad is placed in.
        pad->resize(pad->sizeHint() + QSize(0, 80));
        pad->show();
        testing::WidgetTestWindow::settle();
        auto* key = rig_->window->find<PinKey>(QStringLiteral("tid_pin_btn_5"));
        QVERIFY(key);
        // Measured relative to the pad, so a move of the whole pad in the page would not count,
        // but a shift of the keys within it does.
        const QPoint before = key->mapTo(pad, QPoint(0, 0));
        typeAndConfirm(pad, QStringLiteral("0000"));
        QVERIFY(pad->warning());
        QCOMPARE(key->mapTo(pad, QPoint(0, 0)), before);
        // The click does two things: it types a digit, which takes the message away, and it hits
        // the key at the place where it stood before.
        testing::WidgetTestWindow::click(key);
        QVERIFY(!pad->warning());
        testing::WidgetTestWindow::settle();
        QCOMPARE(key->mapTo(pad, QPoint(0, 0)), before);
    }

    // The proof by mail ends a lock-out: it is open to a locked-out parent, and a verified
    // code clears the wrong PINs counted before it.
    void aVerifiedCodeEndsTheLockOut()
    {
        waitForFamily();
        QString sentNumbers;
        rig_->hub.http.respond("POST", rig_->functionUrl(QStringLiteral("sendPinVerificationCode")),
            [&sentNumbers](const HttpRequest& request) -> Outcome<HttpReply> {
                sentNumbers = JsonCodec::parse(request.body).toMap().value("verificationCode").toText();
                return HttpReply { 200, {}, {} };
            });
        MobilePinVerifyView::Params params = parentPad();
        params.viewType = PinViewType::EMBEDDED;
        bool reset = false;
        // With this callback set, the embedded pad reports a verified code to its owner. The test
        // waits for that call and not for a second pad.
        params.onPinReset = [&reset] { reset = true; };
        auto* pad = new MobilePinVerifyView(params, rig_->services.get(), rig_->window->page());
        pad->resize(pad->sizeHint() + QSize(0, 200));
        pad->show();
        testing::WidgetTestWindow::settle();
        // Four wrong PINs bring the 60 s lock. The clock is not advanced after this, so the lock
        // cannot simply run out and its end must come from the verified code.
        for (int i = 0; i < 4; ++i)
            typeAndConfirm(pad, QStringLiteral("0000"));
        QVERIFY(pad->isLocked());
        testing::WidgetTestWindow::click(
            rig_->window->find<TextButtonT>(QStringLiteral("mobile_pin_verify::forgot_pin")));
        QVERIFY(pad->isForgotPinShown());
        testing::WidgetTestWindow::click(
            rig_->window->find<ProgressButton>(QStringLiteral("mobile_pin_verify::send_verification_code")));
        // The view pointer is tested first because it can still be null while this polls.
        QTRY_VERIFY(pad->forgotPinView() && pad->forgotPinView()->codeSent());
        auto* code
            = rig_->window->find<InputField>(QStringLiteral("mobile_pin_verify::enter_verification_code"));
        QVERIFY(code);
        QTest::keyClicks(code->lineEdit(), PinVerificationCode::letters(sentNumbers));
        testing::WidgetTestWindow::click(
            rig_->window->find<ProgressButton>(QStringLiteral("mobile_pin_verify::verify_code")));
        QTRY_VERIFY(reset);
        QVERIFY(!pad->isLocked());
        QCOMPARE(pad->wrongAttempts(), 0);
        // The stored record must go as well as the pad's own count; otherwise the next pad to open
        // would read the old attempts and lock again.
        QVERIFY(!PinWrongAttemptRecord::instance().read(rig_->preferences(), LogService::instance()));
    }
};

QTEST_MAIN(TestMobilePinVerifyView)
#include "test_mobile_pin_verify_view.moc"
