#include "cloud/http_request.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "support/ui/web_pages_rig.h"
#include "ui/email_link/one_off_action_view.h"

#include <QTest>

using namespace zentavo;

namespace {

WebPages::OneOffAction actionOf(const QString& act)
{
    return WebPages::OneOffAction { .email = QStringLiteral("ann@example.com"),
        .deviceId = QStringLiteral("pc"),
        .timestamp = QStringLiteral("1767358245000"),
        .action = act,
        .hash = QStringLiteral("h-1") };
}

QString text(const char* key)
{
    return LocKey(QStringLiteral("page_one_off_actions"), QString::fromLatin1(key)).text();
}

} // namespace

// The page a one-off action link opens, against the backend function on the fake HTTP client.
class TestOneOffActionView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theReplyIsShown_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("snooze1") << "snooze1" << QByteArray(R"({"success":true})")
                                 << text("message_snooze_for_1h");
        QTest::newRow("dnd2") << "dnd2" << QByteArray(R"({"success":true})") << text("message_dnd_5h");
        QTest::newRow("pause") << "pause" << QByteArray(R"({"success":true})")
                               << text("message_action_unknown");
        QTest::newRow("refused") << "snooze2" << QByteArray(R"({"success":false,"error":"Link expired"})")
                                 << QStringLiteral("Link expired");
    }
    void theReplyIsShown()
    {
        QFETCH(QString, act);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        WebPagesRig rig;
        rig.screen.pins.hub.http.reply(
            "POST", rig.screen.pins.functionUrl(OneOffActionView::functionName), 200, reply);
        auto* view = rig.show(new OneOffActionView(*rig.links, actionOf(act)));
        QVERIFY(
            rig.advanceUntil([view] { return view->message() != QLatin1String("...") && !view->busy(); }));
        QCOMPARE(view->message(), message);
        const DocumentMap body = JsonCodec::parse(rig.screen.pins.hub.http.lastRequest().body).toMap();
        QCOMPARE(body.value(QStringLiteral("action")).toText(), act);
        QCOMPARE(body.value(QStringLiteral("hash")).toText(), QStringLiteral("h-1"));
        QCOMPARE(body.value(QStringLiteral("content")).toMap().value(QStringLiteral("deviceId")).toText(),
            QStringLiteral("pc"));
    }

    void anUnreadableReplyIsAnError()
    {
        WebPagesRig rig;
        rig.screen.pins.hub.http.reply(
            "POST", rig.screen.pins.functionUrl(OneOffActionView::functionName), 200, "not json");
        auto* view = rig.show(new OneOffActionView(*rig.links, actionOf(QStringLiteral("snooze1"))));
        QVERIFY(rig.advanceUntil([view] { return view->message().startsWith(QLatin1String("Error: ")); }));
    }

    void aLinkWithoutItsHashAsksNothing()
    {
        WebPagesRig rig;
        WebPages::OneOffAction action = actionOf(QStringLiteral("snooze1"));
        action.hash.reset();
        const qsizetype before = rig.screen.pins.hub.http.requests().size();
        auto* view = rig.show(new OneOffActionView(*rig.links, action));
        QVERIFY(
            rig.advanceUntil([view] { return view->message() == OneOffActionView::invalidParametersText; }));
        rig.advanceUntil([] { return false; }, 50, 10);
        for (qsizetype i = before; i < rig.screen.pins.hub.http.requests().size(); ++i)
            QVERIFY(!rig.screen.pins.hub.http.requests().at(i).url.toString().contains(
                OneOffActionView::functionName));
    }
};

QTEST_MAIN(TestOneOffActionView)
#include "test_one_off_action_view.moc"
