/*
 * Drives ForgotPinView with real clicks and key presses, while a handler on the fake HTTP client
 * plays the cloud function that sends the code. The handler, installed afresh before each test,
 * either refuses with the text in failure_ or notes the code's numbers in sentNumbers_. A test
 * opens a view, has a code sent, turns the noted numbers into letters and types them back. Waits
 * are passed by advancing the rig's clock, and the sending times kept in the preferences are what
 * a later view finds of an earlier one.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "foundation/pin_verification_code.h"
#include "support/cloud/fake_http_client.h"
#include "support/widgets/pin_services_rig.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/pin/forgot_pin_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

// Looks the text up by key in the view's own group, so the comparisons hold whatever language the
// texts are in.
QString forgotText(const char* key)
{
    return LocKey(QStringLiteral("mobile_pin_verify"), QString::fromLatin1(key)).text();
}

} // namespace

// The forgot-PIN view over the rig's services; the backend's function answers on the fake
// client and the test reads the numbers it was sent (the mail would carry their letters).
class TestForgotPinView : public QObject {
    Q_OBJECT

    std::unique_ptr<PinServicesRig> rig_;
    // Gets one entry for each accepted request, in order: first() is the first code and last() the
    // newest. Refused requests add nothing.
    QStringList sentNumbers_;
    // While this is not empty the handler answers 429 with it as the body. It is read at each
    // request, so a test may set it after init() has run.
    QByteArray failure_;

    // The page is the view's parent and so owns it. A test that opens a second view deletes the
    // first, which leaves the stored preferences as the link between the two.
    ForgotPinView* open(PinViewType type = PinViewType::POPUP)
    {
        auto* view
            = new ForgotPinView(PinFamily::parentEmail, type, rig_->services.get(), rig_->window->page());
        view->resize(400, 600);
        view->show();
        testing::WidgetTestWindow::settle();
        return view;
    }

    // Asks for a code through whichever button is in use: the send button before the first code,
    // the resend button after it. A failed check returns from this helper alone, and the calling
    // test goes on.
    void send(ForgotPinView* view)
    {
        const qsizetype before = sentNumbers_.size();
        ProgressButton* button = view->codeSent() ? view->resendButton() : view->sendButton();
        QVERIFY(button->isEnabled());
        testing::WidgetTestWindow::click(button);
        QTRY_COMPARE(sentNumbers_.size(), before + 1);
        // The handler notes the numbers before the view has dealt with the reply, so the button's
        // loading state is waited for too. Without that, a caller could read codeSent() or
        // resendSeconds() too early.
        QTRY_VERIFY(!button->isLoadingShown());
    }

    bool verify(ForgotPinView* view, const QString& typed)
    {
        // The spy is new for each call, so a signal from an earlier attempt is not counted in this
        // one.
        QSignalSpy finished(view, &ForgotPinView::finished);
        // Key clicks add to what the field holds, so the letters of an earlier attempt must go
        // first.
        view->codeField()->setText(QString());
        QTest::keyClicks(view->codeField()->lineEdit(), typed);
        testing::WidgetTestWindow::click(view->verifyButton());
        // A timeout gives false here, and the function then returns false just as it does for a
        // refused code; errorText() tells the two apart.
        const bool checked = QTest::qWaitFor([view] { return !view->verifyButton()->isLoadingShown(); });
        return checked && finished.size() == 1 && finished.first().first().toBool();
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<PinServicesRig>();
        rig_->startWithChildOnPc();
        sentNumbers_.clear();
        failure_.clear();
        rig_->hub.http.respond("POST", rig_->functionUrl(QStringLiteral("sendPinVerificationCode")),
            [this](const HttpRequest& request) -> Outcome<HttpReply> {
                if (!failure_.isEmpty())
                    return HttpReply { 429, {}, failure_ };
                const DocumentMap body = JsonCodec::parse(request.body).toMap();
                sentNumbers_.append(body.value("verificationCode").toText());
                return HttpReply { 200, {}, {} };
            });
    }

    void cleanup() { rig_.reset(); }

    void theMailedLettersPassAndOthersAreInvalid()
    {
        ForgotPinView* view = open();
        QVERIFY(view->sendButton()->isVisible());
        QVERIFY(!view->codeField()->isVisible());
        send(view);
        const QString numbers = sentNumbers_.first();
        QCOMPARE(numbers.split(QLatin1Char(',')).size(), 4);
        QVERIFY(view->codeField()->isVisible());
        QVERIFY(!view->sendButton()->isVisible());
        const QString letters = PinVerificationCode::letters(numbers);
        // Picks a code that is certain to be wrong: "AAAA", or "BBBB" in the rare case that the
        // letters sent are "AAAA".
        QVERIFY(!verify(
            view, letters == QStringLiteral("AAAA") ? QStringLiteral("BBBB") : QStringLiteral("AAAA")));
        QCOMPARE(view->errorText(), forgotText("invalid_code"));
        // Typing clears the message.
        QTest::keyClick(view->codeField()->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!view->errorText());
        QVERIFY(verify(view, letters));
        // The record is gone: the next opening starts afresh.
        QVERIFY(!rig_->preferences().getForgotPinEmailSentTimes(
            PinFamily::parentEmail, rig_->time().dateTimeNow()));
    }

    // Enter in the code field checks the code, as the button does.
    void enterChecksTheCode()
    {
        ForgotPinView* view = open();
        send(view);
        QSignalSpy finished(view, &ForgotPinView::finished);
        QTest::keyClicks(view->codeField()->lineEdit(), PinVerificationCode::letters(sentNumbers_.first()));
        QTest::keyClick(view->codeField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(finished.first().first().toBool());
    }

    void resendsWaitOneThenTwoMinutesThenStopForAnHour()
    {
        ForgotPinView* view = open();
        send(view);
        QCOMPARE(view->resendSeconds(), 60);
        QVERIFY(!view->resendButton()->isEnabled());
        // 59 s and then 1 s more reach the 60 s wait exactly: the button is still off at 59 and on
        // at 60.
        rig_->clock().advance(59'000);
        QVERIFY(!view->resendButton()->isEnabled());
        rig_->clock().advance(1'000);
        QVERIFY(view->resendButton()->isEnabled());
        send(view);
        QCOMPARE(view->resendSeconds(), 120);
        // One second beyond the 120 s wait. The sending that follows is the third, and it reaches
        // the limit.
        rig_->clock().advance(121'000);
        send(view);
        QVERIFY(view->limitReached());
        QVERIFY(!view->resendButton()->isVisible());
        QVERIFY(rig_->window->find<QLabel>(QStringLiteral("forgot_pin_limit")));
        // The last code still works.
        QVERIFY(verify(view, PinVerificationCode::letters(sentNumbers_.last())));
    }

    void reopeningWithinTheWaitStartsItAgain()
    {
        ForgotPinView* first = open();
        send(first);
        delete first;
        rig_->clock().advance(30'000);
        ForgotPinView* second = open();
        QVERIFY(second->codeSent());
        // 30 s of the first wait have passed, yet the new view counts from 60 and not from 30.
        // That a code was sent comes from the preferences, but the wait restarts on opening.
        QCOMPARE(second->resendSeconds(), 60);
        QVERIFY(!second->resendButton()->isEnabled());
    }

    void anHourLaterTheViewStartsOver()
    {
        ForgotPinView* first = open();
        send(first);
        delete first;
        // 3,601,000 ms is an hour and one second, just past the time for which the sendings are
        // remembered.
        rig_->clock().advance(3'601'000);
        ForgotPinView* second = open();
        QVERIFY(!second->codeSent());
        QVERIFY(second->sendButton()->isVisible());
        QVERIFY(!rig_->preferences().getForgotPinEmailSentTimes(
            PinFamily::parentEmail, rig_->time().dateTimeNow()));
    }

    void aRefusedSendingShowsItsTextAndWritesNothing()
    {
        failure_ = "Too many codes were sent; try again later";
        ForgotPinView* view = open();
        testing::WidgetTestWindow::click(view->sendButton());
        QTRY_VERIFY(!view->sendButton()->isLoadingShown());
        // Toasts are looked for from the top-level window down, so they are found wherever in it
        // they were placed.
        QStringList toasts;
        for (DismissibleToast* toast : rig_->window->window()->findChildren<DismissibleToast*>())
            toasts.append(toast->text());
        QVERIFY(toasts.contains(QString::fromUtf8(failure_)));
        QVERIFY(!view->codeSent());
        QVERIFY(!rig_->preferences().getForgotPinEmailSentTimes(
            PinFamily::parentEmail, rig_->time().dateTimeNow()));
    }

    void theEmbeddedFieldTypesCapitalsThePopupTakesTheLettersAsTyped()
    {
        ForgotPinView* embedded = open(PinViewType::EMBEDDED);
        send(embedded);
        const QString letters = PinVerificationCode::letters(sentNumbers_.last());
        // Six characters are typed and four stay, in capitals: "abcd" followed by "xy" would leave
        // "ABCD".
        QTest::keyClicks(embedded->codeField()->lineEdit(), letters.toLower() + QStringLiteral("xy"));
        QCOMPARE(embedded->codeField()->text(), letters);
        delete embedded;

        // Nothing is sent from this view: it finds the earlier sending in the preferences, shows
        // the code field at once and accepts the letters of that code.
        ForgotPinView* popup = open(PinViewType::POPUP);
        QVERIFY(!verify(popup, letters.toLower()));
        QCOMPARE(popup->codeField()->text(), letters.toLower());
        QVERIFY(verify(popup, letters));
    }
};

// The class is declared in a source file, so its generated moc code has to be included below it
// for the signals and slots to link.
QTEST_MAIN(TestForgotPinView)
#include "test_forgot_pin_view.moc"
