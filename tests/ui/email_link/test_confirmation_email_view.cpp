#include "cloud/auth_error_codes.h"
#include "foundation/loc_key.h"
#include "support/services/fake_auth_server.h"
#include "support/ui/web_pages_rig.h"
#include "ui/email_link/confirmation_email_view.h"

#include <QTest>

using namespace zentavo;

namespace {

const QString handoffId = QStringLiteral("7f1c2a9e-3b4d-4e5f-8a6b-0c1d2e3f4a5b");

QString linkWith(const QString& code, bool encoded = false)
{
    const QString query = QStringLiteral("mode=signIn&oobCode=") + code + QStringLiteral("&apiKey=k");
    return QStringLiteral("http://127.0.0.1:8780/#/confirm_email_route?uuid=") + handoffId
        + QStringLiteral("&link=") + (encoded ? QString::fromLatin1(QUrl::toPercentEncoding(query)) : query);
}

QString text(const char* key)
{
    return LocKey(QStringLiteral("page_confirm_email"), QString::fromLatin1(key)).text();
}

} // namespace

// The page a mailed sign-in link opens, both modes, over the fake sign-in endpoint.
class TestConfirmationEmailView : public QObject {
    Q_OBJECT

    std::unique_ptr<WebPagesRig> rig_;

    void answerCodes(const QString& good)
    {
        FakeAuthServer& server = rig_->screen.pins.authServer;
        rig_->screen.pins.hub.http.respond("POST", server.operationUrl("checkActionCode"),
            [good](const HttpRequest& request) -> Outcome<HttpReply> {
                if (!request.body.contains(good.toUtf8()))
                    return FakeAuthServer::refusal(auth_error::invalidActionCode);
                return FakeAuthServer::jsonReply(
                    200, { { "mode", "signIn" }, { "email", "ann@example.com" } });
            });
        rig_->screen.pins.hub.http.respond("POST", server.operationUrl("signInWithEmailLink"),
            [good, &server](const HttpRequest& request) -> Outcome<HttpReply> {
                if (!request.body.contains(good.toUtf8()))
                    return FakeAuthServer::refusal(auth_error::invalidActionCode);
                return server.session();
            });
    }

    ConfirmationEmailView* open(std::optional<QString> innerVerify)
    {
        auto* view = rig_->show(new ConfirmationEmailView(*rig_->links, handoffId, std::move(innerVerify)));
        rig_->advanceUntil([view] { return !view->busy(); });
        return view;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<WebPagesRig>();
        ConfirmationEmailView::initialUrls().clear();
    }

    void cleanup()
    {
        rig_.reset();
        ConfirmationEmailView::initialUrls().clear();
    }

    void theHandOverPlacesTheLinkOnce_data()
    {
        QTest::addColumn<bool>("encoded");
        QTest::newRow("plain") << false;
        QTest::newRow("percent-encoded") << true;
    }
    void theHandOverPlacesTheLinkOnce()
    {
        QFETCH(bool, encoded);
        answerCodes(QStringLiteral("code-1"));
        rig_->screen.pins.hub.put(
            QStringLiteral("authentication/") + handoffId, DocumentMap { { "email", "ann@example.com" } });
        const QString link = linkWith(QStringLiteral("code-1"), encoded);
        ConfirmationEmailView::initialUrls() = { QStringLiteral("http://127.0.0.1:8780/"), link };
        ConfirmationEmailView* view = open(std::nullopt);
        QVERIFY(!view->error());
        QCOMPARE(view->shownTitle(), text("page_title"));
        const std::optional<DocumentMap> handoff = rig_->handoff(handoffId);
        QCOMPARE(handoff->value(QStringLiteral("href")).toText(), link);
        QCOMPARE(handoff->value(QStringLiteral("email")).toText(), QStringLiteral("ann@example.com"));
        // The list was used up: a second opening finds no link.
        ConfirmationEmailView* again = open(std::nullopt);
        QCOMPARE(again->error(), std::optional<QString>(ConfirmationEmailView::linkIssueText));
        QCOMPARE(again->shownTitle(), ConfirmationEmailView::problemTitle);
    }

    void expiredLinks_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("code");
        QTest::newRow("hand-over, used code") << false << "email"
                                              << "code-old";
        QTest::newRow("hand-over, no document") << false << "none"
                                                << "code-1";
        QTest::newRow("direct, no e-mail in the document") << true << "no email"
                                                           << "code-1";
    }
    void expiredLinks()
    {
        QFETCH(bool, direct);
        QFETCH(QString, document);
        QFETCH(QString, code);
        answerCodes(QStringLiteral("code-1"));
        if (document == QLatin1String("email"))
            rig_->screen.pins.hub.put(QStringLiteral("authentication/") + handoffId,
                DocumentMap { { "email", "ann@example.com" } });
        if (document == QLatin1String("no email"))
            rig_->screen.pins.hub.put(
                QStringLiteral("authentication/") + handoffId, DocumentMap { { "deviceName", "PC" } });
        ConfirmationEmailView::initialUrls() = { linkWith(code) };
        ConfirmationEmailView* view
            = open(direct ? std::optional<QString>(QStringLiteral("true")) : std::nullopt);
        QCOMPARE(view->error(), std::optional<QString>(ConfirmationEmailView::expiredText));
        const std::optional<DocumentMap> handoff = rig_->handoff(handoffId);
        QVERIFY(!handoff || !handoff->contains(QStringLiteral("href")));
    }

    void theDirectSignInReportsItsOutcome_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("good link") << "code-1" << true;
        QTest::newRow("refused link") << "code-old" << false;
    }
    void theDirectSignInReportsItsOutcome()
    {
        QFETCH(QString, code);
        QFETCH(bool, signedIn);
        answerCodes(QStringLiteral("code-1"));
        rig_->screen.pins.hub.put(
            QStringLiteral("authentication/") + handoffId, DocumentMap { { "email", "ann@example.com" } });
        ConfirmationEmailView::initialUrls() = { linkWith(code) };
        ConfirmationEmailView* view = open(QStringLiteral("true"));
        QCOMPARE(!view->error().has_value(), signedIn);
        QCOMPARE(view->shownTitle(), signedIn ? text("page_title") : ConfirmationEmailView::problemTitle);
        QCOMPARE(rig_->screen.pins.auth.currentUser().has_value(), signedIn);
        // The hand-off goes only after a sign-in.
        QVERIFY(rig_->advanceUntil([&] { return rig_->handoff(handoffId).has_value() != signedIn; }));
    }
};

QTEST_MAIN(TestConfirmationEmailView)
#include "test_confirmation_email_view.moc"
