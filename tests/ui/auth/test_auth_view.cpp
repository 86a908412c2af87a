/*
 * Drives the sign-in screen with typed keys and clicks, then checks what it shows, where it
 * navigates and what ends up stored. A test builds its own AuthRig, prepares the fake server,
 * store and HTTP replies through rig.screen.pins, calls open() and loaded(), and then looks at the
 * AuthView. Preparation has to come before the step that consumes it, because the screen acts once
 * it is opened or clicked. Time is the rig's fake clock: advanceUntil() moves on until a condition
 * holds, while clock().advance() followed by settle() jumps past a timer. QtTest runs a slot once
 * for each row supplied by the slot of the same name ending in _data.
 */
#include "cloud/claim_names.h"
#include "cloud/fault_injector.h"
#include "cloud/function_client.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "foundation/localisation_payload.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/auth_service.h"
#include "services/desktop_crisp_bridge.h"
#include "services/pairing_code_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/finish_task.h"
#include "support/foundation/scoped_localisations.h"
#include "support/hub/call_journal.h"
#include "support/hub/fake_desktop_native_methods.h"
#include "support/ui/auth_rig.h"
#include "ui/auth/auth_view.h"
#include "ui/auth/sign_up_panel.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/web_router.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/waiting_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>

using namespace zentavo;

namespace {

// Resolves the key through the localisation tables in force at the moment of the call, so an
// expected text is in the same language as the screen's and no wording is fixed in the tests.
QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Replaces the field's content through key events rather than setText(), because QLineEdit emits
// textEdited only for user edits. Selecting all and pressing Delete first matters when the field
// already holds text: typing alone would add to it.
void type(InputField* field, const QString& value)
{
    field->lineEdit()->selectAll();
    QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(field->lineEdit(), value);
}

// Searches from the top-level window, so a dialog is found wherever it hangs below that window.
// The result is null while none exists, which lets callers poll it inside advanceUntil().
MobileConfirmDialog* dialogOf(AuthRig& rig)
{
    return rig.screen.pins.window->window()->findChild<MobileConfirmDialog*>();
}

// The hand-off id of the browser page the opener was asked to open.
QString openedHandoffId(AuthRig& rig)
{
    // An empty result means "not yet": callers poll until it is non-empty, so last() must not be
    // reached on an empty list.
    if (rig.screen.pins.urls.opened.isEmpty())
        return {};
    const QUrl opened = rig.screen.pins.urls.opened.last();
    // The query sits inside the fragment, after the '#', so QUrl's own query() would not see it.
    // For a fragment "/page?uuid=abc" the part after '?' is "uuid=abc" and the result is "abc".
    // Without a '?', indexOf gives -1, mid(0) keeps the whole fragment, and the lookup comes back
    // empty unless that text is itself a uuid pair.
    const QString fragment = opened.fragment();
    return QUrlQuery(fragment.mid(fragment.indexOf(QLatin1Char('?')) + 1))
        .queryItemValue(QStringLiteral("uuid"));
}

} // namespace

// The sign-in screen over one family's store, its sign-in on the fake endpoint, its functions
// on the fake HTTP client and the fake clock.
class TestAuthView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sign-in page at the program's first window size shows its whole form, down to the
    // pairing code under the QR code, in a language whose lines are taller (Japanese in its own
    // face) or longer as in English: nothing is pushed under the panel's lower edge.
    void theSignInFormFitsItsPanelInEveryLanguage_data()
    {
        QTest::addColumn<LangEnum>("language");
        // Rows are named by language code, so a failure report says which language overflowed.
        for (const LangEnum language : { LangEnum::EN, LangEnum::FR, LangEnum::UK, LangEnum::JA })
            QTest::newRow(qPrintable(code(language))) << language;
    }
    void theSignInFormFitsItsPanelInEveryLanguage()
    {
        QFETCH(LangEnum, language);
        // The fonts have to be in place before the form is laid out, since the test measures the
        // height its lines really take.
        Theme::installFallbackFamilies();
        testing::ScopedLocalisations texts({}, {}, language);
        const std::optional<LocalisationTable> english
            = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN);
        const std::optional<LocalisationTable> shown
            = LocalisationPayload::parse(LocalisationPayload::bundledPayload(language), language);
        // A failed QVERIFY returns from the test, so neither optional is dereferenced below unless
        // both payloads parsed.
        QVERIFY(english && shown);
        LanguageState::replaceDefaultLocalisations(*english);
        LanguageState::replaceSelectedLocalisations(*shown);
        // The client, the function client and the pairing service are declared before the rig
        // because the rig keeps a pointer to the service. Locals are destroyed in reverse order,
        // so the screen is gone before the things it uses.
        FakeHttpClient http;
        http.reply("POST", QUrl(QStringLiteral("http://functions.test/requestPairing")), 200,
            "{\"pairingCode\":\"AB12C\",\"url\":\"https://pair.test/p\"}");
        FunctionClient functions(http, QUrl(QStringLiteral("http://functions.test")));
        PairingCodeService pairing(PairingCodeService::Dependencies {
            functions,
            [] { return Device(QStringLiteral("pc-1"), QStringLiteral("KIDS-PC"), Device::Fields {}); },
            [](const QString&) {},
            [](const QString&) {},
        });
        AuthRig rig;
        rig.services->pairing = &pairing;
        // The size is set before open(), so the form is laid out for 1280 by 800 from the start.
        rig.screen.pins.window->window()->resize(1280, 800);
        rig.open();
        QVERIFY(rig.loaded());
        auto* scroll = rig.find<QScrollArea>(QStringLiteral("auth_form_scroll"));
        QVERIFY(scroll);
        // The pairing code arrives through an HTTP reply, after the form itself. Measuring before
        // its label is filled would leave out the lowest part of the form. The "A" looked for is
        // the first letter of the replied code AB12C.
        QVERIFY(rig.advanceUntil([&] {
            const auto* code = rig.find<QLabel>(QStringLiteral("qr_code_text"));
            return code && code->text().contains(QStringLiteral("A"));
        }));
        testing::WidgetTestWindow::settle();
        // A scroll area's vertical maximum is the content height minus the viewport height, never
        // below 0. Content 20 pixels too tall would give 20 here, so 0 means the whole form is
        // visible without scrolling.
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    }

    void onlyTheWaitingScreenUntilTheTextsAreLoaded()
    {
        AuthRig rig;
        AuthView* view = rig.open();
        QVERIFY(view);
        QVERIFY(!view->textsLoaded());
        auto* waiting = view->findChild<WaitingScreen*>();
        // Being found as a child is not enough, because a stacked widget keeps its hidden pages as
        // children too. The waiting screen has to be the current page of the stack that holds it.
        QCOMPARE(qobject_cast<QStackedWidget*>(waiting->parentWidget())->currentWidget(), waiting);
        // Before the texts are there the sign-in button cannot be found; the same lookup succeeds
        // after loaded(), so the form appears only with its texts.
        QVERIFY(!rig.find(QStringLiteral("mobile_tutorial::sign_in")));
        QVERIFY(rig.loaded());
        // The desktop always opens on the sign-in side.
        QVERIFY(!view->signUpShown());
        QVERIFY(rig.find(QStringLiteral("mobile_tutorial::sign_in")));
        QVERIFY(!view->findChild<WaitingScreen*>()->isVisible());
    }

    // Most starts show only the sign-in form: the password-reset forms and the sign-up panel are
    // built the first time they are shown, and kept when left.
    void theOtherFormsAreBuiltWhenFirstShown()
    {
        AuthRig rig;
        AuthView* view = rig.open();
        QVERIFY(rig.loaded());
        // Null accessors show that the forms do not exist yet, which is a stronger check than
        // their being hidden.
        QVERIFY(!view->resetEmailField());
        QVERIFY(!view->signUpPanel());
        QVERIFY(!rig.find(QStringLiteral("page_login::go_back_to_login")));

        testing::WidgetTestWindow::click(rig.find(QStringLiteral("page_login::forgot_your_password")));
        QVERIFY(view->resetEmailField() && view->resetEmailField()->isVisible());
        // The pointer is kept to compare identities after going back: the same address means the
        // form was kept, where a rebuilt one would have lost what was typed in it.
        InputField* resetField = view->resetEmailField();
        testing::WidgetTestWindow::click(rig.find(QStringLiteral("tid_auth_back")));
        QCOMPARE(view->pageState(), AuthView::PageState::SIGN_IN);
        QCOMPARE(view->resetEmailField(), resetField);
        QVERIFY(!view->signUpPanel());

        testing::WidgetTestWindow::click(rig.find(QStringLiteral("tid_switch_to_sign_up")));
        QVERIFY(view->signUpPanel() && view->signUpPanel()->isVisible());
        // Opening the sign-up panel hides the reset form without destroying it, so the saved
        // pointer can still be asked.
        QVERIFY(!resetField->isVisible());
    }

    void aRefusedSignInLocksThePcAndSaysWhy_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused") << true;
        QTest::newRow("signed out by a person") << false;
    }
    void aRefusedSignInLocksThePcAndSaysWhy()
    {
        QFETCH(bool, refused);
        AuthRig rig;
        CallJournal journal;
        FakeDesktopNativeMethods native { journal };
        // Bound before open(), so that a lock requested while the screen starts up reaches the
        // journal.
        rig.screen.pins.holder().signOutSequences().bindNativeMethods(&native);
        // The stored reason is the only difference between the two rows. It is written, and
        // finish() waits for the write, before the screen opens and decides whether to lock and
        // show the notice.
        if (refused)
            QVERIFY(
                finish(rig.screen.pins.preferences().setSignInRevoked(QStringLiteral("auth/user-disabled"))));
        rig.open();
        QVERIFY(rig.loaded());
        auto* notice = rig.find(QStringLiteral("sign_in_revoked_notice"));
        // One comparison covers both rows: the notice must exist after a refusal and must be
        // absent after an ordinary sign-out.
        QCOMPARE(notice != nullptr, refused);
        if (notice)
            QCOMPARE(qobject_cast<QLabel*>(notice)->text(), text("page_login", "sign_in_revoked_notice"));
        // The prefix also catches other calls beginning with native.force, and the lists are
        // compared whole. A second lock or another forced action therefore fails the refused row,
        // and any forced action at all fails the other one.
        QCOMPARE(journal.withPrefix(QStringLiteral("native.force")),
            refused ? QStringList { QStringLiteral("native.forceLock") } : QStringList {});
        // The fake is declared after the rig and so is destroyed before it. Unbinding keeps the
        // sign-out sequences from holding a dangling pointer while the rig is torn down.
        rig.screen.pins.holder().signOutSequences().bindNativeMethods(nullptr);
    }

    void theWebSignUpFlagIsTheExactTextTrue_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("signUp");
        // QtTest stores a string literal streamed into a row as a QString, which is why it fits
        // the QString column. The "True" row pins down that the comparison is case-sensitive.
        QTest::newRow("true") << "/auth?signup=true" << true;
        QTest::newRow("True") << "/auth?signup=True" << false;
        QTest::newRow("absent") << "/auth" << false;
    }
    void theWebSignUpFlagIsTheExactTextTrue()
    {
        QFETCH(QString, route);
        QFETCH(bool, signUp);
        // The tests of web behaviour pass true here; those of the desktop leave it out.
        AuthRig rig(true);
        rig.open(route);
        QVERIFY(rig.loaded());
        QCOMPARE(rig.view()->signUpShown(), signUp);
        // The link back to sign-in belongs to the sign-up side, so its presence has to agree with
        // signUpShown() in each row.
        QCOMPARE(rig.find(QStringLiteral("tid_switch_to_sign_in")) != nullptr, signUp);
    }

    void aWrongPasswordShowsTheMessageUnderThePassword()
    {
        AuthRig rig;
        AuthView* view = rig.open();
        QVERIFY(rig.loaded());
        type(view->emailField(), PinFamily::parentEmail);
        type(view->passwordField(), QStringLiteral("wrong-pw"));
        testing::WidgetTestWindow::click(rig.find(QStringLiteral("mobile_tutorial::sign_in")));
        // The refusal comes back asynchronously, so the error is awaited rather than read straight
        // after the click.
        QVERIFY(rig.advanceUntil([&] { return view->signInError().has_value(); }));
        // The busy flag has to be down by the time the error shows, otherwise the person could not
        // try again.
        QVERIFY(!view->emailBusy());
        QCOMPARE(view->passwordField()->shownError(), view->signInError());
        QVERIFY(!view->signInError()->isEmpty());
        // Typing again clears it.
        QTest::keyClicks(view->passwordField()->lineEdit(), QStringLiteral("x"));
        QVERIFY(!view->signInError());
    }

    // Without the support chat's settings (this build's) there is no chat: Help says so
    // rather than doing nothing.
    void helpWithoutTheChatSaysSo()
    {
        AuthRig rig;
        rig.open();
        QVERIFY(rig.loaded());
        // Checks the precondition first: with the chat enabled, the rest of the test would be
        // about something else.
        QVERIFY(!DesktopCrispBridge::isEnabled());
        // The floating help button comes with the page's layer, a little after the form.
        QWidget* help = nullptr;
        // The lambda stores the button in help as it polls, so the widget that ended the wait is
        // the one clicked below.
        QVERIFY(
            rig.advanceUntil([&] { return (help = rig.find(QStringLiteral("fab_ai_help"))) != nullptr; }));
        testing::WidgetTestWindow::click(help);
        const QString unavailable
            = LocKey(QStringLiteral("global"), QStringLiteral("help_chat_unavailable")).text();
        QVERIFY(rig.advanceUntil([&] { return rig.toastTexts().contains(unavailable); }));
        QVERIFY(!DesktopCrispBridge::isChatShown());
    }

    void busyFlagsLockFieldsAndProviders()
    {
        AuthRig rig;
        AuthView* view = rig.open();
        QVERIFY(rig.loaded());
        // Google busy: the fields are read-only, the e-mail sign-in still offered.
        testing::WidgetTestWindow::click(rig.find(QStringLiteral("page_login::btn_google_login_new")));
        // The flag goes up within the click itself, with no time passed on the fake clock, so a
        // second click cannot slip in before the lock.
        QVERIFY(view->googleBusy());
        QVERIFY(view->emailField()->lineEdit()->isReadOnly());
        QVERIFY(view->passwordField()->lineEdit()->isReadOnly());
        QVERIFY(rig.find(QStringLiteral("mobile_tutorial::sign_in"))->isEnabled());
        // The spinner stops after 10 s whatever the browser does.
        rig.screen.pins.clock().advance(AuthView::providerBusyMs);
        // Advancing the clock makes the timer due; settle() lets the window work through the
        // resulting events before the flags are read.
        testing::WidgetTestWindow::settle();
        QVERIFY(!view->googleBusy());
        QVERIFY(!view->emailField()->lineEdit()->isReadOnly());

        // E-mail busy: the providers do nothing.
        // A sign-in that takes its time.
        rig.screen.pins.hub.http.clearRoutes();
        // The answer is delayed by 60'000 ms of fake time and the clock is not moved afterwards,
        // so the sign-in stays pending for the rest of the test. An immediate answer could clear
        // the busy flag before the checks.
        rig.screen.pins.hub.http.respond(
            "POST", rig.screen.pins.authServer.operationUrl("signInWithPassword"),
            [&](const HttpRequest&) { return rig.screen.pins.authServer.session(); }, 60'000);
        type(view->emailField(), PinFamily::parentEmail);
        type(view->passwordField(), QStringLiteral("any-pw"));
        testing::WidgetTestWindow::click(rig.find(QStringLiteral("mobile_tutorial::sign_in")));
        QVERIFY(view->emailBusy());
        QVERIFY(!rig.find<ProgressButton>(QStringLiteral("page_login::btn_apple_login_new"))->isEnabled());
        // A disabled button ignores clicks, so clicking it would prove nothing about the code
        // behind it. The sign-in is called directly instead, and the unchanged count of opened
        // pages shows that it stops before reaching the browser.
        const int opened = rig.screen.pins.urls.opened.size();
        (void)view->appleSignIn();
        QVERIFY(!view->appleBusy());
        QCOMPARE(rig.screen.pins.urls.opened.size(), opened);
    }

    void googleHandsOffToTheBrowser_data()
    {
        QTest::addColumn<bool>("autoGenerated");
        QTest::addColumn<QString>("route");
        // Where the sign-in leads depends on the account: an ordinary one goes to the splash
        // route, one generated at sign-up still has the onboarding to go through.
        QTest::newRow("plain account") << false << DesktopRouter::splashRoute;
        QTest::newRow("made at sign-up") << true << DesktopRouter::onboardingRoute;
    }
    void googleHandsOffToTheBrowser()
    {
        QFETCH(bool, autoGenerated);
        QFETCH(QString, route);
        AuthRig rig;
        rig.screen.pins.putFamily(false);
        rig.screen.pins.putAccount(autoGenerated);
        // The tests here that expect a sign-in to lead to a route call this before opening the
        // screen.
        rig.followSignIns();
        AuthView* view = rig.open();
        QVERIFY(rig.loaded());
        testing::WidgetTestWindow::click(rig.find(QStringLiteral("page_login::btn_google_login_new")));
        QVERIFY(rig.advanceUntil([&] { return !openedHandoffId(rig).isEmpty(); }));
        const QString id = openedHandoffId(rig);
        // The id names the document that will receive the token, so it has to be a random (version
        // 4) UUID. Text that is no UUID parses to the null one, whose version is not Random, so
        // this check rejects it as well.
        QCOMPARE(QUuid::fromString(id).version(), QUuid::Random);
        QVERIFY(
            rig.screen.pins.urls.opened.last().toString().contains(QStringLiteral("desktop_google_login")));
        QVERIFY(view->googleBusy());

        // The browser page writes the token.
        rig.screen.pins.hub.put(QStringLiteral("authentication/") + id,
            DocumentMap { { "accessToken", "at-good" }, { "createdAt", nullptr } });
        // The view follows authentication/<id>; the write above is what sets off the sign-in and
        // then the change of route.
        QVERIFY(rig.advanceUntil([&] { return rig.screen.topRoute() == route; }));
        QVERIFY(rig.screen.pins.auth.currentUser());
        // The document carrying the token has to disappear once it has been used. This is awaited
        // separately because the removal may finish after the route has changed.
        QVERIFY(rig.advanceUntil(
            [&] { return !rig.screen.pins.hub.store.read(QStringLiteral("authentication"), id); }));
        // A depth of 1 means the sign-in screen was replaced. Had the new route been pushed on
        // top, the depth would be 2 and Back would return to the form.
        QCOMPARE(rig.screen.navigator->depth(), 1);
    }

    void aCheckAfterTheScreenWasReplacedDoesNothing()
    {
        AuthRig rig;
        rig.screen.pins.putFamily(false);
        rig.followSignIns();
        rig.open();
        QVERIFY(rig.loaded());
        // Another route now covers the sign-in screen, which stays below it in the navigator. The
        // sign-in that follows completes while the screen is no longer on top.
        rig.screen.navigator->pushNamed(DesktopRouter::selectUserRoute);
        rig.screen.pins.signIn();
        QVERIFY(rig.advanceUntil(
            [&] { return rig.screen.pins.holder().loggedUser().currentValue().has_value(); }));
        // The condition is never true, so this simply lets time pass, 100 times 50 or 5000 ms, to
        // give a late navigation the chance to happen. The result is ignored on purpose.
        rig.advanceUntil([] { return false; }, 100, 50);
        QCOMPARE(rig.screen.topRoute(), DesktopRouter::selectUserRoute);
        // Two entries are the sign-in screen and the route pushed above; a navigation by the
        // covered screen would change the depth or the top route.
        QCOMPARE(rig.screen.navigator->depth(), 2);
    }

    void aResetMailIsConfirmedThenSent()
    {
        AuthRig rig;
        AuthView* view = rig.open();
        QVERIFY(rig.loaded());
        type(view->emailField(), QStringLiteral("ann@example.com"));
        testing::WidgetTestWindow::click(rig.find(QStringLiteral("page_login::forgot_your_password")));
        QCOMPARE(view->pageState(), AuthView::PageState::FORGOT_PASSWORD_REQUEST);
        QVERIFY(rig.find(QStringLiteral("tid_auth_back")));
        // One address for both pages.
        QCOMPARE(view->resetEmailField()->text(), QStringLiteral("ann@example.com"));
        // The reply is registered before the button is clicked, so it is ready whenever the
        // confirmed request goes out.
        rig.screen.pins.hub.http.reply("POST", rig.screen.pins.functionUrl("sendResetPassword"), 200);

        testing::WidgetTestWindow::click(rig.find(QStringLiteral("page_login::send_recovery_email")));
        MobileConfirmDialog* dialog = nullptr;
        QVERIFY(rig.advanceUntil([&] { return (dialog = dialogOf(rig)) != nullptr; }));
        // The confirm button starts disabled and opens only after a delay. It must still be shut
        // at 4 s, and the wait below allows 100 times 30, or 3 s, more, so it has to open between
        // about 4 and 7 s.
        QVERIFY(!dialog->confirmButton()->isEnabled());
        rig.screen.pins.clock().advance(4'000);
        testing::WidgetTestWindow::settle();
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QVERIFY(rig.advanceUntil([&] { return dialog->confirmButton()->isEnabled(); }, 100, 30));
        testing::WidgetTestWindow::click(dialog->confirmButton());
        // The page changes only after the confirmation has been clicked and the request answered,
        // so this wait covers the whole round trip.
        QVERIFY(
            rig.advanceUntil([&] { return view->pageState() == AuthView::PageState::FORGOT_PASSWORD_SENT; }));
        QVERIFY(rig.find(QStringLiteral("page_login::forgot_password_check_email_description")));
        // The body is parsed and written out again before the search, so the address is found at
        // whatever depth it sits and the test does not fix the shape of the request.
        const DocumentMap body = JsonCodec::parse(rig.screen.pins.hub.http.lastRequest().body).toMap();
        QVERIFY(JsonCodec::serialize(DocumentValue(body)).contains("ann@example.com"));
        testing::WidgetTestWindow::click(rig.find(QStringLiteral("page_login::go_back_to_login")));
        QCOMPARE(view->pageState(), AuthView::PageState::SIGN_IN);
    }

    void aSuspendedFamilyIsOfferedReactivation_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("reactivated") << "confirm";
        QTest::newRow("refused") << "cancel";
        QTest::newRow("reactivation failed") << "failure";
    }
    void aSuspendedFamilyIsOfferedReactivation()
    {
        QFETCH(QString, answer);
        AuthRig rig;
        rig.screen.pins.putFamily(false);
        // The suspension reaches the app as a claim of the signed-in user, dated 60'000 ms before
        // the rig's starting time. It is inserted before signing in so that the session already
        // carries it.
        rig.screen.pins.authServer.claims.insert(
            ClaimNames::suspended, PinServicesRig::defaultNowMs - 60'000);
        rig.followSignIns();
        AuthView* view = rig.open();
        QVERIFY(rig.loaded());
        type(view->emailField(), PinFamily::parentEmail);
        type(view->passwordField(), FakeAuthServer::password);
        testing::WidgetTestWindow::click(rig.find(QStringLiteral("mobile_tutorial::sign_in")));
        MobileConfirmDialog* dialog = nullptr;
        QVERIFY(rig.advanceUntil([&] { return (dialog = dialogOf(rig)) != nullptr; }));
        // Unlike the dialog for the reset mail, this one can be confirmed at once.
        QVERIFY(dialog->confirmButton()->isEnabled());
        // Shared by the three answers, since each of them ends signed out; they differ in whether
        // the toast appears first and how long it takes.
        const auto signedOut = [&] { return !rig.screen.pins.auth.currentUser(); };
        if (answer == QLatin1String("cancel")) {
            testing::WidgetTestWindow::click(dialog->cancelButton());
            // Refusing leaves nobody signed in: the sign-out has to come within 50 times 40, or
            // 2000 ms.
            QVERIFY(rig.advanceUntil(signedOut, 50, 40));
            return;
        }
        // Arms one failure for the next write to this account's document. It has to be set before
        // the confirm click, because that click starts the write.
        if (answer == QLatin1String("failure"))
            rig.screen.pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
                QStringLiteral("accounts/") + PinFamily::account, "unavailable");
        testing::WidgetTestWindow::click(dialog->confirmButton());
        const QString reactivated = text("suspended_dialog", "account_reactivated_toast");
        if (answer == QLatin1String("failure")) {
            // A failed reactivation ends like a refusal, with a sign-out, and must not claim
            // success on the way.
            QVERIFY(rig.advanceUntil(signedOut, 50, 40));
            QVERIFY(!rig.toastTexts().contains(reactivated));
            return;
        }
        // Four seconds for the claims, the toast, and the sign-out three seconds later.
        rig.advanceUntil([] { return false; }, 100, 35);
        // At 3.5 s the toast must not be there yet. The next wait runs up to 2 s longer, so the
        // toast has to come between 3.5 and 5.5 s, around the four seconds expected.
        QVERIFY(!rig.toastTexts().contains(reactivated));
        QVERIFY(rig.advanceUntil([&] { return rig.toastTexts().contains(reactivated); }, 100, 20));
        // The person is still signed in when the toast appears, so the message can be read before
        // the sign-out, for which the next line allows 4 s.
        QVERIFY(rig.screen.pins.auth.currentUser());
        QVERIFY(rig.advanceUntil(signedOut, 100, 40));
        // The store is checked as well as the screen: the account's record itself must no longer
        // carry a suspension date.
        QVERIFY(rig.screen.pins.hub.store.read(QStringLiteral("accounts"), PinFamily::account)
                    ->value(QStringLiteral("suspendedAt"))
                    .isNull());
    }

    void aHandOffFromAnotherDeviceSignsInAndKeepsItsAnswers()
    {
        AuthRig rig(true);
        rig.screen.pins.putFamily(false);
        // Without braces the id can go into the route and the document path in the same form,
        // which has to match for the view to follow the right document.
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        AuthView* view = rig.open(QStringLiteral("/auth?uuid=") + id);
        QVERIFY(rig.loaded());
        QVERIFY(view->handoffWaiting());
        QVERIFY(rig.find(QStringLiteral("tid_signing_you_in")));
        // The answers given on the other device travel in the same document as the token, so
        // signing in and taking them over both come from one write.
        const OnboardingEntity answers(
            QStringLiteral("Ann"), QStringLiteral("Lee"), PinFamily::parentEmail, true);
        rig.screen.pins.hub.put(QStringLiteral("authentication/") + id,
            DocumentMap { { "customToken", "ct-good" }, { "onboarding", answers.toJson() } });
        QVERIFY(rig.advanceUntil([&] { return rig.screen.pins.auth.currentUser().has_value(); }));
        std::optional<DocumentMap> stored;
        // Reading the preferences is asynchronous too. Each pass starts a new read whose callback
        // fills stored, and the wait ends once a read has found the answers; a read made too early
        // just leaves it empty. The variable lives outside the lambda because the callback writes
        // to it by reference.
        QVERIFY(rig.advanceUntil([&] {
            rig.screen.pins.preferences().getOnboard().then(
                [&](const std::optional<DocumentMap>& m) { stored = m; });
            return stored.has_value();
        }));
        QCOMPARE(OnboardingEntity::fromJson(*stored).nickname(), std::optional<QString>("Ann"));
        // Whatever happened, the normal form is back after 15 s.
        rig.screen.pins.clock().advance(AuthView::handoffWaitMs);
        testing::WidgetTestWindow::settle();
        QVERIFY(!view->handoffWaiting());
    }

    void theWebGoesOnThroughItsFirstRoute_data()
    {
        QTest::addColumn<bool>("autoGenerated");
        QTest::addColumn<QString>("route");
        // On the web an ordinary account goes on to the router's initial route, where the desktop
        // goes to its splash; onboarding is the same route on both.
        QTest::newRow("plain account") << false << WebRouter::initialRoute;
        QTest::newRow("made at sign-up") << true << DesktopRouter::onboardingRoute;
    }
    void theWebGoesOnThroughItsFirstRoute()
    {
        QFETCH(bool, autoGenerated);
        QFETCH(QString, route);
        AuthRig rig(true);
        rig.screen.pins.putFamily(false);
        rig.screen.pins.putAccount(autoGenerated);
        rig.followSignIns();
        AuthView* view = rig.open();
        QVERIFY(rig.loaded());
        type(view->emailField(), PinFamily::parentEmail);
        type(view->passwordField(), FakeAuthServer::password);
        // Return in the password field has to submit the form just as the button does, so no click
        // is made here.
        QTest::keyClick(view->passwordField()->lineEdit(), Qt::Key_Return);
        QVERIFY(rig.advanceUntil([&] { return rig.screen.topRoute() == route; }));
        QCOMPARE(rig.screen.navigator->depth(), 1);
    }
};

// The Q_OBJECT class is defined in this .cpp, so the generated moc code has to be included after
// it; without that include the program does not link.
QTEST_MAIN(TestAuthView)
#include "test_auth_view.moc"
