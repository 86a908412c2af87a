/*
 * Runs one automation reset on a rig whose HTTP calls are stubbed, once with a 403 reply and once
 * with a call that fails, and expects the same cleared state after both. The console callback and
 * the stubbed reply append to one list, so its order shows what was already cleared when the POST
 * went out. The closing checks read the preferences, the account, the journal and the recorded
 * request.
 */
#include "foundation/json_codec.h"
#include "support/ui/testing_rig.h"
#include "ui/automation/automation_reset.h"

#include <QTest>

using namespace zentavo;

// The reset before a UI test: its console line, the preferences cleared but the automation flag,
// the sign-out, the backend's plain call; an error never stops it.
class TestAutomationReset : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theStepsRunInOrder_data()
    {
        QTest::addColumn<bool>("callFails");
        QTest::newRow("the backend answers") << false;
        QTest::newRow("the backend cannot be reached") << true;
    }
    void theStepsRunInOrder()
    {
        QFETCH(bool, callFails);
        TestingRig rig;
        AppSharedPreferences& preferences = rig.screens.pins.preferences();
        // The flag, a route and an account are all present before the reset; otherwise the closing
        // checks for a missing route and account would hold even if nothing had been cleared.
        QVERIFY(finish(preferences.setAutomation(true)));
        preferences.setPostLoginRoute(QStringLiteral("/main"));
        GlobalDataHolder& holder = rig.screens.pins.holder();
        QVERIFY(holder.accountId().currentValue());
        QStringList seen;
        const QUrl url = rig.screens.pins.functionUrl(QStringLiteral("resetAutomation"));
        if (callFails) {
            rig.screens.pins.hub.http.fail("POST", url, QStringLiteral("unavailable"));
        } else {
            rig.screens.pins.hub.http.respond("POST", url, [&](const HttpRequest&) {
                // What the backend finds when the call arrives.
                seen.append(QStringLiteral("post flag=%1 route=%2 account=%3")
                                .arg(preferences.isAutomationEnabled())
                                .arg(preferences.getPostLoginRoute().value_or(QStringLiteral("none")))
                                .arg(holder.accountId().currentValue().value_or(QStringLiteral("none"))));
                // A 403 is still a successful Outcome that carries a reply, unlike the failure set
                // up in the other branch.
                return Outcome<HttpReply>(HttpReply { .status = 403, .body = "disabled" });
            });
        }
        AutomationReset reset(AutomationReset::Dependencies {
            .preferences = preferences,
            .holder = holder,
            .functions = rig.screens.pins.hub.functions,
            .console = [&seen](const QString& line) { seen.append(line); },
        });
        bool done = false;
        // The pointers are parameters, not captures: parameters are kept in the coroutine's frame,
        // while this temporary lambda and its captures would be gone after the first suspension.
        auto running = [](AutomationReset* resetting, bool* finished) -> QCoro::Task<void> {
            QCoro::Task<void> run = resetting->run(QStringLiteral("Login"));
            co_await std::move(run);
            *finished = true;
        }(&reset, &done);
        QVERIFY(rig.screens.advanceUntil([&done] { return done; }));

        QCOMPARE(seen.first(), QStringLiteral(">>>>> Reset. Suite Name: Login"));
        if (callFails) {
            // The stubbed reply never runs here, so the list holds just the console line and the
            // error line.
            QCOMPARE(seen.size(), qsizetype(2));
            QVERIFY(seen.last().startsWith(QStringLiteral("Some error in reset: ")));
        } else {
            // A refusal is not read: only a call that could not be made is an error.
            QCOMPARE(seen,
                (QStringList { ">>>>> Reset. Suite Name: Login", "post flag=1 route=none account=none" }));
        }
        QVERIFY(preferences.isAutomationEnabled());
        QVERIFY(!preferences.getPostLoginRoute());
        QVERIFY(!holder.accountId().currentValue());
        QVERIFY(rig.screens.pins.hub.journal.entries().contains(QStringLiteral("shell.splash")));
        const HttpRequest& request = rig.screens.pins.hub.http.lastRequest();
        QCOMPARE(request.url, url);
        // Checked for both rows: the request carries no credentials even though an account was
        // signed in when the reset began.
        QVERIFY(request.header("Authorization").isNull());
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
        QCOMPARE(JsonCodec::parse(request.body), JsonCodec::parse(R"({"suite": "Login"})"));
    }
};

QTEST_MAIN(TestAutomationReset)
#include "test_automation_reset.moc"
