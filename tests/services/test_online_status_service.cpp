#include "services/online_status_service.h"
#include "support/cloud/store_fixture.h"
#include "support/services/fake_connectivity.h"

#include <QTest>

using namespace zentavo;

namespace {

using C = ConnectionType;

// The service on a fake facility, its store on a temporary file, and what it published.
struct Fixture {
    Fixture()
    {
        auto owned = std::make_unique<FakeConnectivity>();
        facility = owned.get();
        service = std::make_unique<OnlineStatusService>(std::move(owned));
        service->setDatabase(store.admin);
        service->networkStatus().listen([this](const std::optional<NetworkStatusEnum>& status) {
            published.append(status.value_or(NetworkStatusEnum::unknown));
        });
    }

    bool storeOnline() const { return store.store->networkEnabled(); }
    // Waits until the store's switch (a task) has run.
    void settle() { QCoreApplication::processEvents(); }

    StoreFixture store;
    FakeConnectivity* facility = nullptr;
    std::unique_ptr<OnlineStatusService> service;
    QList<NetworkStatusEnum> published;
};

} // namespace

Q_DECLARE_METATYPE(ConnectionTypes)

class TestOnlineStatusService : public QObject {
    Q_OBJECT

private slots:
    void statusFromLinks_data();
    void statusFromLinks();
    void asksOnceAtCreationAndStartsEmpty();
    void sameReportTwicePublishesAndSwitchesOnce();
    void linkBackSwitchesTheStoreOnAgain();
    void firstAnswerAndFirstChangeInEitherOrder();
    void storeAttachedLaterFollowsTheKnownStatus();
};

void TestOnlineStatusService::statusFromLinks_data()
{
    QTest::addColumn<ConnectionTypes>("links");
    QTest::addColumn<bool>("online");
    QTest::newRow("wifi") << ConnectionTypes { C::wifi } << true;
    QTest::newRow("ethernet") << ConnectionTypes { C::ethernet } << true;
    QTest::newRow("mobile") << ConnectionTypes { C::mobile } << true;
    QTest::newRow("wifi and vpn") << ConnectionTypes { C::wifi, C::vpn } << true;
    QTest::newRow("vpn only") << ConnectionTypes { C::vpn } << false;
    QTest::newRow("bluetooth") << ConnectionTypes { C::bluetooth } << false;
    QTest::newRow("other") << ConnectionTypes { C::other } << false;
    QTest::newRow("none") << ConnectionTypes { C::none } << false;
    QTest::newRow("empty list") << ConnectionTypes {} << false;
}

void TestOnlineStatusService::statusFromLinks()
{
    QFETCH(ConnectionTypes, links);
    QFETCH(bool, online);
    Fixture f;
    f.facility->answer(links);
    f.settle();
    QCOMPARE(f.service->isOnline(), online);
    QCOMPARE(f.published,
        QList<NetworkStatusEnum> { online ? NetworkStatusEnum::active : NetworkStatusEnum::inactive });
    QCOMPARE(f.storeOnline(), online);
}

void TestOnlineStatusService::asksOnceAtCreationAndStartsEmpty()
{
    Fixture f;
    QCOMPARE(f.facility->pendingChecks(), 1);
    QVERIFY(!f.service->networkStatus().currentValue());
    QVERIFY(!f.service->isOnline());
    QVERIFY(f.published.isEmpty());
    QVERIFY(f.storeOnline());
}

void TestOnlineStatusService::sameReportTwicePublishesAndSwitchesOnce()
{
    Fixture f;
    f.facility->answer({ C::none });
    f.settle();
    QVERIFY(!f.storeOnline());
    // Turned back by hand: a second switch off would show.
    f.store.store->setNetworkEnabled(true);
    f.facility->report({ C::none });
    f.facility->report({ C::vpn });
    f.settle();
    QCOMPARE(f.published, QList<NetworkStatusEnum> { NetworkStatusEnum::inactive });
    QVERIFY(f.storeOnline());
}

void TestOnlineStatusService::linkBackSwitchesTheStoreOnAgain()
{
    Fixture f;
    f.facility->answer({ C::none });
    f.settle();
    f.facility->report({ C::wifi });
    f.settle();
    QCOMPARE(
        f.published, (QList<NetworkStatusEnum> { NetworkStatusEnum::inactive, NetworkStatusEnum::active }));
    QVERIFY(f.service->isOnline());
    QVERIFY(f.storeOnline());
    QVERIFY(!f.published.contains(NetworkStatusEnum::unknown));
}

void TestOnlineStatusService::firstAnswerAndFirstChangeInEitherOrder()
{
    Fixture f;
    f.facility->report({ C::ethernet });
    f.facility->answer({ C::ethernet });
    f.settle();
    QCOMPARE(f.published, QList<NetworkStatusEnum> { NetworkStatusEnum::active });
    f.facility->report({ C::none });
    f.settle();
    QCOMPARE(f.published.last(), NetworkStatusEnum::inactive);
    QVERIFY(!f.storeOnline());
}

void TestOnlineStatusService::storeAttachedLaterFollowsTheKnownStatus()
{
    StoreFixture store;
    auto owned = std::make_unique<FakeConnectivity>();
    FakeConnectivity* facility = owned.get();
    OnlineStatusService service(std::move(owned));
    facility->answer({ C::none });
    service.setDatabase(store.admin);
    QCoreApplication::processEvents();
    QVERIFY(!store.store->networkEnabled());
}

QTEST_GUILESS_MAIN(TestOnlineStatusService)
#include "test_online_status_service.moc"
