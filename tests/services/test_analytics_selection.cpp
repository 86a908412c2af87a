/*
 * Drives an AnalyticsSelection wired to a FirebaseAnalyticsService and checks what arrives at a
 * recording sink. The tests push an account id, users, accounts and avatars into streams; the
 * selection turns them into common event parameters and into a sandbox latch on the service, and
 * logEvent then either reaches the sink or is held back. Router events take a separate path that
 * ends in the log. Each test gets fresh objects from init, and cleanup takes them down from the
 * service towards the sources.
 */
#include "services/analytics_selection.h"

#include "foundation/analytics_sink.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/firebase_analytics_service.h"
#include "support/model/captured_log.h"
#include "support/services/fake_selected_ids.h"

#include <QTest>

using namespace zentavo;

namespace {

// Keeps the parameters of each event that arrives and drops its name, so the length of sent is the
// number of events the service let through.
class CountingSink : public AnalyticsSink {
public:
    QList<DocumentMap> sent;
    void sendEvent(const QString&, const DocumentMap& parameters) override { sent.append(parameters); }
};

Account account(const QString& id, bool sandBox)
{
    Account::Fields fields;
    fields.sandBox = sandBox;
    return Account(id, fields);
}

// The keys of accountsMap are the account ids the user belongs to, which decide whether a sandbox
// account counts as the user's own. The other fields keep what getInstance gives.
User userOf(const QStringList& accountIds)
{
    User::Fields fields = User::getInstance(QStringLiteral("u-1"), UserType::ACCOUNT_MANAGER).fields();
    for (const QString& id : accountIds)
        fields.accountsMap.insert(id, QStringLiteral("Family"));
    return User(QStringLiteral("u-1"), fields);
}

} // namespace

class TestAnalyticsSelection : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeSelectedIds> ids_;
    std::unique_ptr<ValueStreamController<User>> user_;
    std::unique_ptr<ValueStreamController<Account>> account_;
    std::unique_ptr<ValueStreamController<Avatar>> avatar_;
    std::shared_ptr<AnalyticsSelection> selection_;
    std::shared_ptr<CountingSink> sink_;
    std::unique_ptr<FirebaseAnalyticsService> service_;

private Q_SLOTS:
    void init()
    {
        // Set before the service is built; cleanup passes nullopt so that the override does not
        // reach another test.
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") } });
        ids_ = std::make_unique<FakeSelectedIds>();
        user_ = std::make_unique<ValueStreamController<User>>();
        account_ = std::make_unique<ValueStreamController<Account>>();
        avatar_ = std::make_unique<ValueStreamController<Avatar>>();
        selection_ = std::make_shared<AnalyticsSelection>(
            *ids_, AnalyticsSelection::Records { *user_, *account_, *avatar_ });
        sink_ = std::make_shared<CountingSink>();
        service_ = std::make_unique<FirebaseAnalyticsService>(selection_, sink_);
        // Links the selection to the service's latch, so that a user and an account added later
        // can turn isSandboxed on.
        selection_->watchSandbox(*service_);
    }

    void cleanup()
    {
        // The service goes before the selection it was given, and the selection before the
        // controllers and ids it was built over.
        service_.reset();
        selection_.reset();
        avatar_.reset();
        account_.reset();
        user_.reset();
        ids_.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    void commonParametersFollowTheSelection()
    {
        ids_->accountId().add(QStringLiteral("acc-1"));
        service_->logEvent(GaEvents::UI_ELEMENT_CLICK);
        // No avatar has been added yet, so both keys must be missing altogether, not present with
        // a null value.
        QVERIFY(!sink_->sent.last().contains(QStringLiteral("avatar_id")));
        QVERIFY(!sink_->sent.last().contains(QStringLiteral("user_type")));
        QCOMPARE(
            sink_->sent.last().value(QStringLiteral("account_id")), DocumentValue(QStringLiteral("acc-1")));

        Avatar::Fields fields;
        fields.userType = UserType::TRUSTED_CHILD;
        avatar_->add(Avatar(QStringLiteral("av-1"), fields));
        service_->logEvent(GaEvents::UI_ELEMENT_CLICK);
        QCOMPARE(
            sink_->sent.last().value(QStringLiteral("avatar_id")), DocumentValue(QStringLiteral("av-1")));
        QCOMPARE(sink_->sent.last().value(QStringLiteral("user_type")),
            DocumentValue(QStringLiteral("TRUSTED_CHILD")));
    }

    void sandboxLatch_data()
    {
        QTest::addColumn<QStringList>("usersAccounts");
        QTest::addColumn<bool>("sandBox");
        QTest::addColumn<bool>("latched");
        // The latch needs two things at once: acc-s is a sandbox account, and acc-s is in the
        // user's map. The next two rows each take one of them away.
        QTest::newRow("own sandbox account") << QStringList { QStringLiteral("acc-s") } << true << true;
        QTest::newRow("sandbox account not the user's")
            << QStringList { QStringLiteral("acc-x") } << true << false;
        QTest::newRow("own ordinary account") << QStringList { QStringLiteral("acc-s") } << false << false;
    }

    void sandboxLatch()
    {
        QFETCH(QStringList, usersAccounts);
        QFETCH(bool, sandBox);
        QFETCH(bool, latched);
        user_->add(userOf(usersAccounts));
        account_->add(account(QStringLiteral("acc-s"), sandBox));
        QCOMPARE(service_->isSandboxed(), latched);
        service_->logEvent(GaEvents::UI_ELEMENT_CLICK);
        QCOMPARE(sink_->sent.size(), latched ? 0 : 1);
    }

    void latchStaysAfterSwitchingToAnOrdinaryAccount()
    {
        user_->add(userOf({ QStringLiteral("acc-s"), QStringLiteral("acc-o") }));
        account_->add(account(QStringLiteral("acc-s"), true));
        // This account is the user's own too, so only its sandBox flag differs from the first; the
        // latch must outlive the switch.
        account_->add(account(QStringLiteral("acc-o"), false));
        QVERIFY(service_->isSandboxed());
        service_->logEvent(GaEvents::UI_ELEMENT_CLICK);
        QVERIFY(sink_->sent.isEmpty());
    }

    void routerEventsAreLogged()
    {
        ValueStreamController<RouterAnalyticsEvent> events;
        testing::CapturedLog log;
        selection_->listenToRouterEvents(events);
        events.add(RouterAnalyticsEvent { GaEvents::UI_ELEMENT_CLICK, QStringLiteral("menu") });
        events.add(RouterAnalyticsEvent { GaEvents::UI_ELEMENT_CLICK, std::nullopt });
        // An empty event is logged as well, with null in place of both the event and its
        // parameter.
        events.add(std::nullopt);
        const QString prefix = QStringLiteral("received GA event from web router: ");
        QCOMPARE(log.count(prefix + QStringLiteral("UI_ELEMENT_CLICK with parameter: menu")), 1);
        QCOMPARE(log.count(prefix + QStringLiteral("UI_ELEMENT_CLICK with parameter: null")), 1);
        QCOMPARE(log.count(prefix + QStringLiteral("null with parameter: null")), 1);
        QVERIFY(sink_->sent.isEmpty());
        // The selection lets go of the router's events before they end with this test.
        service_.reset();
        selection_.reset();
    }
};

// Runs the slots under a QCoreApplication, without a GUI. The .moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestAnalyticsSelection)
#include "test_analytics_selection.moc"
