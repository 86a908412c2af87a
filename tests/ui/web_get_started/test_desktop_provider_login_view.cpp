#include "cloud/auth_error_codes.h"
#include "cloud/firebase_auth.h"
#include "foundation/loc_key.h"
#include "services/auth_service.h"
#include "support/ui/web_pages_rig.h"
#include "ui/web_get_started/desktop_apple_login_view.h"
#include "ui/web_get_started/desktop_google_login_view.h"
#include "widgets/buttons/progress_button.h"

#include <QLabel>
#include <QTest>
#include <QUuid>

using namespace zentavo;

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

// The browser pages of a desktop's Google and Apple sign-in, with a scripted pop-up.
class TestDesktopProviderLoginView : public QObject {
    Q_OBJECT

    bool press(WebPagesRig& rig, DesktopProviderLoginView* view)
    {
        if (!rig.advanceUntil([view] { return view->loaded(); }))
            return false;
        testing::WidgetTestWindow::click(view->button());
        return rig.advanceUntil([view] { return !view->busy(); });
    }

private Q_SLOTS:
    void withoutAPopupNothingIsWritten()
    {
        WebPagesRig rig(false);
        const QString id = newId();
        auto* view = rig.show(new DesktopGoogleLoginView(*rig.getStarted, id));
        QVERIFY(press(rig, view));
        QCOMPARE(view->error(), std::optional<QString>(AuthService::noPopupText));
        QCOMPARE(rig.screen.pins.window->find<QLabel>(QStringLiteral("tid_google_login_error"))->text(),
            AuthService::noPopupText);
        QVERIFY(!view->done());
        QVERIFY(!rig.handoff(id));
    }

    void aClosedPopUp_data()
    {
        QTest::addColumn<bool>("google");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Google shows it") << true << true;
        QTest::newRow("Apple does not") << false << false;
    }
    void aClosedPopUp()
    {
        QFETCH(bool, google);
        QFETCH(bool, shown);
        WebPagesRig rig;
        rig.popup.answer = Error(auth_error::popupClosedByUser, QStringLiteral("The pop-up was closed"));
        const QString id = newId();
        DesktopProviderLoginView* view = google ? static_cast<DesktopProviderLoginView*>(
                                             rig.show(new DesktopGoogleLoginView(*rig.getStarted, id)))
                                                : rig.show(new DesktopAppleLoginView(*rig.getStarted, id));
        QVERIFY(press(rig, view));
        QCOMPARE(view->error().has_value(), shown);
        QVERIFY(view->button()->isVisible());
        QVERIFY(!rig.handoff(id));
    }

    void theGoogleTokenIsHandedOverSignedOut()
    {
        WebPagesRig rig;
        bool signedInAtWrite = true;
        rig.popup.answer = ProviderSignInPopup::Result { .accessToken = QStringLiteral("at-good"),
            .idToken = std::nullopt };
        rig.popup.onSignIn = [&rig]() -> QCoro::Task<void> {
            (void)co_await rig.screen.pins.auth.signInWithEmailAndPassword(
                PinFamily::parentEmail, FakeAuthServer::password);
        };
        const QString id = newId();
        auto* view = rig.show(new DesktopGoogleLoginView(*rig.getStarted, id));
        QVERIFY(press(rig, view));
        QVERIFY(view->done());
        QVERIFY(!view->error());
        QVERIFY(!view->button()->isVisible());
        QCOMPARE(rig.screen.pins.window->find<QLabel>(QStringLiteral("tid_provider_login_line"))->text(),
            LocKey(QStringLiteral("app_constants"), QStringLiteral("welcome_description_desktop_login"))
                .text());
        signedInAtWrite = rig.screen.pins.auth.currentUser().has_value();
        QVERIFY(!signedInAtWrite);
        const std::optional<DocumentMap> handoff = rig.handoff(id);
        QVERIFY(handoff);
        QCOMPARE(handoff->value(QStringLiteral("accessToken")).toText(), QStringLiteral("at-good"));
        for (const char* key : { "customToken", "idToken", "href", "accountId", "onboarding" })
            QVERIFY2(handoff->value(QString::fromLatin1(key)).isNull(), key);
        const qint64 created
            = handoff->value(QStringLiteral("createdAt")).toTimestamp().toMillisecondsSinceEpoch();
        const qint64 ttl = handoff->value(QStringLiteral("ttl")).toTimestamp().toMillisecondsSinceEpoch();
        QCOMPARE(ttl - created, 600'000);
    }

    void appleWithoutATokenWritesNothing()
    {
        WebPagesRig rig;
        rig.popup.answer = ProviderSignInPopup::Result {};
        const QString id = newId();
        auto* view = rig.show(new DesktopAppleLoginView(*rig.getStarted, id));
        QVERIFY(press(rig, view));
        QCOMPARE(
            view->error(), std::optional<QString>(QStringLiteral("Unable to login. Error: idToken is null")));
        QVERIFY(!rig.handoff(id));
        QVERIFY(rig.screen.pins.window->find(QStringLiteral("page_login::proceed_with_apple")));
    }

    void withoutAnIdTheErrorShows()
    {
        WebPagesRig rig;
        rig.popup.answer = ProviderSignInPopup::Result { .accessToken = QStringLiteral("at-good"),
            .idToken = std::nullopt };
        auto* view = rig.show(new DesktopGoogleLoginView(*rig.getStarted, QString()));
        QVERIFY(press(rig, view));
        QCOMPARE(view->error(), std::optional<QString>(AuthService::invalidDocumentIdText));
        QVERIFY(rig.popup.requests.isEmpty());
    }
};

QTEST_MAIN(TestDesktopProviderLoginView)
#include "test_desktop_provider_login_view.moc"
