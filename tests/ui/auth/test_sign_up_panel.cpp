/*
 * Checks the sign-up panel from the entered address or browser hand-off through the wait for the
 * account to its outcome: onboarding, a retry, or a move to the sign-in side. init() builds a new
 * AuthRig for each run, opens the panel from the sign-in side and clears the recorded analytics;
 * cleanup() drops the rig again. Tests therefore share rig_ and panel_ but no state from one to
 * the next. The panel's state(), the toasts and the recorded events are what they compare, while
 * the rig's fake clock decides when a wait runs out.
 */
#include "cloud/auth_error_codes.h"
#include "cloud/http_request.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "services/auth_service.h"
#include "support/ui/auth_rig.h"
#include "ui/auth/auth_view.h"
#include "ui/auth/sign_up_panel.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"

#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>

using namespace zentavo;

namespace {

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Reads the uuid from the query inside the fragment of the last opened page. It is empty until a
// page has been opened, so tests can poll it.
QString openedHandoffId(AuthRig& rig)
{
    if (rig.screen.pins.urls.opened.isEmpty())
        return {};
    const QString fragment = rig.screen.pins.urls.opened.last().fragment();
    return QUrlQuery(fragment.mid(fragment.indexOf(QLatin1Char('?')) + 1))
        .queryItemValue(QStringLiteral("uuid"));
}

} // namespace

// The sign-up side of the sign-in screen, opened from the sign-in side as a person would.
class TestSignUpPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<AuthRig> rig_;
    // Points into the widgets of rig_, so it is valid only from init() to cleanup(), and is
    // fetched again for each run.
    SignUpPanel* panel_ = nullptr;

    // Types at the end of whatever the field holds and does not clear it, so it relies on the
    // empty field of a newly opened panel.
    void signUpWith(const QString& address)
    {
        QTest::keyClicks(panel_->emailField()->lineEdit(), address);
        testing::WidgetTestWindow::click(rig_->find(QStringLiteral("mobile_tutorial::account_sign_up")));
    }

    // Keeps only the parameters of the timeout events, in the order they were logged: the size
    // tells how many waits ran out, and last() is the latest of them.
    QList<DocumentMap> timeouts() const
    {
        QList<DocumentMap> found;
        for (const RecordingAnalyticsSink::Event& event : rig_->sink->events) {
            if (event.name == QLatin1String("ACCOUNT_CREATION_TIMEOUT"))
                found.append(event.parameters);
        }
        return found;
    }

private Q_SLOTS:
    // QtTest calls this before each test and each data row. If a check in it fails, the test
    // function itself is skipped, so tests can use panel_ without checking it.
    void init()
    {
        rig_ = std::make_unique<AuthRig>();
        AuthView* view = rig_->open();
        QVERIFY(rig_->loaded());
        testing::WidgetTestWindow::click(rig_->find(QStringLiteral("tid_switch_to_sign_up")));
        QVERIFY(view->signUpShown());
        panel_ = view->signUpPanel();
        // Opening the screen and switching sides may log events of their own. Clearing them here
        // lets a test compare the full list of names, or its first entry, with what its own
        // actions caused.
        rig_->sink->events.clear();
    }

    void cleanup() { rig_.reset(); }

    void aBlankAddressIsRefusedAfterTheEventIsLogged()
    {
        // Three spaces count as empty, and no request is needed to find that out: the error is
        // there straight after the click and the state is still IDLE. The event is logged all the
        // same, so refused attempts are counted too.
        signUpWith(QStringLiteral("   "));
        QCOMPARE(panel_->emailField()->shownError(), text("app_constants", "error_message_email_empty"));
        QCOMPARE(rig_->sink->names(), QStringList { "GENERAL_SIGN_UP" });
        QCOMPARE(panel_->state(), SignUpPanel::SignUpState::IDLE);
    }

    void theAddressIsCreatedTrimmedAndTheMailToldOnlyOnceSent_data()
    {
        QTest::addColumn<bool>("mailSent");
        QTest::newRow("mail sent") << true;
        QTest::newRow("mail failed") << false;
    }
    void theAddressIsCreatedTrimmedAndTheMailToldOnlyOnceSent()
    {
        QFETCH(bool, mailSent);
        // The mail's answer is registered before signing up, because the request for it follows
        // the account's creation without another action by the person.
        if (mailSent)
            rig_->screen.pins.hub.http.reply(
                "POST", rig_->screen.pins.functionUrl("sendWelcomeSetPassword"), 200);
        else
            rig_->screen.pins.hub.http.reply(
                "POST", rig_->screen.pins.functionUrl("sendWelcomeSetPassword"), 500, "mail service down");
        signUpWith(QStringLiteral(" a@b.c "));
        QVERIFY(rig_->advanceUntil(
            [&] { return panel_->state() == SignUpPanel::SignUpState::ACCOUNT_CREATION; }));
        QString created;
        // The mail request is recorded in the same list, so the request that created the account
        // is picked out by the end of its path.
        for (const HttpRequest& request : rig_->screen.pins.hub.http.requests()) {
            if (request.url.path().endsWith(QLatin1String("signUp")))
                created = JsonCodec::parse(request.body).toMap().value(QStringLiteral("email")).toText();
        }
        QCOMPARE(created, QStringLiteral("a@b.c"));
        const QString sent = text("page_login", "welcome_set_password_email_sent");
        // Lets 50 times 10, or 500 ms, pass for the mail's answer and its toast. The failure row
        // needs this too: without it, a missing success toast could just mean that the answer had
        // not come.
        rig_->advanceUntil([] { return false; }, 50, 10);
        QCOMPARE(rig_->toastTexts().contains(sent), mailSent);
        // A failed mail must not pass in silence: some other toast has to be shown.
        if (!mailSent)
            QVERIFY(!rig_->toastTexts().isEmpty());
        // The wait for the account goes on either way.
        QCOMPARE(panel_->state(), SignUpPanel::SignUpState::ACCOUNT_CREATION);
    }

    // Enter in the address does what the button does.
    void enterInTheAddressSignsUp()
    {
        QTest::keyClicks(panel_->emailField()->lineEdit(), QStringLiteral("a@b.c"));
        QTest::keyClick(panel_->emailField()->lineEdit(), Qt::Key_Return);
        QVERIFY(rig_->advanceUntil(
            [&] { return panel_->state() == SignUpPanel::SignUpState::ACCOUNT_CREATION; }));
        QCOMPARE(rig_->sink->names().first(), QStringLiteral("GENERAL_SIGN_UP"));
    }

    void aRegisteredAddressMovesToTheSignInSide()
    {
        rig_->screen.pins.authServer.signUpError = auth_error::emailAlreadyInUse;
        // The error is set first and install() called after it, so that the fake endpoints answer
        // with it.
        rig_->screen.pins.authServer.install();
        signUpWith(QStringLiteral("parent@example.com"));
        QVERIFY(rig_->advanceUntil([&] { return !rig_->view()->signUpShown(); }));
        // The address is carried over, so the person only has to add the password.
        QCOMPARE(rig_->view()->emailField()->text(), QStringLiteral("parent@example.com"));
        QCOMPARE(panel_->state(), SignUpPanel::SignUpState::IDLE);
        QVERIFY(rig_->toastTexts().contains(text("page_login", "account_already_exists_sign_in")));
    }

    void aCancelledBrowserWaitFollowsNothing()
    {
        testing::WidgetTestWindow::click(rig_->find(QStringLiteral("page_login::btn_apple_sign_up")));
        QVERIFY(rig_->advanceUntil([&] { return !openedHandoffId(*rig_).isEmpty(); }));
        // Kept for later, to write into the same document after the wait has been cancelled.
        const QString id = openedHandoffId(*rig_);
        QCOMPARE(panel_->state(), SignUpPanel::SignUpState::WAITING_BROWSER_LOGIN);
        // The browser wait has no time limit of its own.
        rig_->screen.pins.clock().advance(60'000);
        testing::WidgetTestWindow::settle();
        QCOMPARE(panel_->state(), SignUpPanel::SignUpState::WAITING_BROWSER_LOGIN);
        testing::WidgetTestWindow::click(rig_->find(QStringLiteral("waiting_browser_login_cancel_btn")));
        QCOMPARE(panel_->state(), SignUpPanel::SignUpState::IDLE);
        // Cancelling has to forget the id and also end the subscription. With either left in
        // place, a page completed later could still sign the person in.
        QVERIFY(!panel_->pendingHandoffId());
        QVERIFY(!rig_->screen.pins.authService->hasAuthenticationSubscription());
        // A page that completes later writes into a document nobody follows.
        rig_->screen.pins.hub.put(
            QStringLiteral("authentication/") + id, DocumentMap { { "customToken", "ct-good" } });
        // Gives a reaction 50 times 20, or 1000 ms, to show itself before the test concludes that
        // there was none.
        rig_->advanceUntil([] { return false; }, 50, 20);
        QCOMPARE(panel_->state(), SignUpPanel::SignUpState::IDLE);
        QVERIFY(!rig_->screen.pins.auth.currentUser());
    }

    void noAccountInTimeOffersARetry()
    {
        testing::WidgetTestWindow::click(rig_->find(QStringLiteral("page_login::btn_google_sign_up")));
        QVERIFY(rig_->advanceUntil([&] { return !openedHandoffId(*rig_).isEmpty(); }));
        // A record without a usable token: nobody signs in.
        rig_->screen.pins.hub.put(QStringLiteral("authentication/") + openedHandoffId(*rig_),
            DocumentMap { { "accessToken", "at-bad" } });
        QVERIFY(rig_->advanceUntil(
            [&] { return panel_->state() == SignUpPanel::SignUpState::ACCOUNT_CREATION; }));
        // Jumps to the exact end of the wait, with no account having appeared.
        rig_->screen.pins.clock().advance(SignUpPanel::accountCreationWaitMs);
        testing::WidgetTestWindow::settle();
        QCOMPARE(panel_->state(), SignUpPanel::SignUpState::ACCOUNT_CREATION_FAILED);
        QCOMPARE(timeouts().size(), 1);
        QCOMPARE(
            timeouts().first().value(QStringLiteral("sign_up_method")).toText(), QStringLiteral("google"));

        testing::WidgetTestWindow::click(
            rig_->find(QStringLiteral("page_login::account_creation_retry_btn")));
        // Retrying asks once for the sign-in state to be followed again, and goes back to waiting
        // without opening the browser a second time.
        QCOMPARE(rig_->authStateFollows, 1);
        QCOMPARE(panel_->state(), SignUpPanel::SignUpState::ACCOUNT_CREATION);
        // The retry gets a full wait of its own, and its end is logged as a second timeout. That
        // one has no sign_up_method, since no method was chosen for the retry.
        rig_->screen.pins.clock().advance(SignUpPanel::accountCreationWaitMs);
        testing::WidgetTestWindow::settle();
        QCOMPARE(panel_->state(), SignUpPanel::SignUpState::ACCOUNT_CREATION_FAILED);
        QCOMPARE(timeouts().size(), 2);
        QVERIFY(!timeouts().last().contains(QStringLiteral("sign_up_method")));
        QVERIFY(rig_->sink->names().contains(QStringLiteral("ACCOUNT_CREATION_RETRY")));
    }

    void theAccountInTimeOpensTheWizard()
    {
        rig_->screen.pins.putFamily(false);
        // The account exists before the sign-up starts and is marked as generated, which is what
        // leads to onboarding instead of the splash route.
        rig_->screen.pins.putAccount(true);
        rig_->followSignIns();
        rig_->screen.pins.hub.http.reply(
            "POST", rig_->screen.pins.functionUrl("sendWelcomeSetPassword"), 200);
        signUpWith(QStringLiteral("parent@example.com"));
        QVERIFY(
            rig_->advanceUntil([&] { return rig_->screen.topRoute() == DesktopRouter::onboardingRoute; }));
        // An account found in time must also stop the timeout from being logged.
        QVERIFY(timeouts().isEmpty());
    }
};

QTEST_MAIN(TestSignUpPanel)
#include "test_sign_up_panel.moc"
