/*
 * Tests which sign-ins the store acts on, and how it follows the holder's page until it is
 * disposed. The fixture supplies both inputs, the holder and a stream of users, and records each
 * user handed to the handler and each subscription made. A test sets the holder's state first and
 * sends the user afterwards, because the store weighs the user against the page and the signed-in
 * id it already knows.
 */
#include "app/web_app_store.h"
#include "foundation/stream_controller.h"
#include "support/widgets/navigation_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

AuthUser userOf(const QString& uid)
{
    return AuthUser { uid, uid + QStringLiteral("@example.com"), { QStringLiteral("password") } };
}

// The store over a holder on temporary preferences, fed by a user-change source the test
// drives; handled users are written down.
struct StoreFixture {
    // The store subscribes while it is being constructed, and the callbacks reach back into this
    // fixture. The store must therefore stay the last member, after the stream, the list and the
    // counter.
    StoreFixture()
        : store(*nav.holder, auth())
    {
    }

    WebAppStore::Auth auth()
    {
        return WebAppStore::Auth {
            [this] {
                ++subscriptions;
                return users.stream();
            },
            [this](AuthUser user) -> QCoro::Task<std::optional<AuthUser>> {
                // A QCoro task runs as soon as it is called, so the uid is already noted when the
                // test compares right after sending the user.
                handled.append(user.uid);
                co_return user;
            },
        };
    }

    NavigationFixture nav;
    StreamController<std::optional<AuthUser>> users;
    QStringList handled;
    int subscriptions = 0;
    WebAppStore store;
};

} // namespace

class TestWebAppStore : public QObject {
    Q_OBJECT

private slots:
    void userChangeHandledOnlyForANewUser_data();
    void userChangeHandledOnlyForANewUser();
    void pageFollowsTheHolder();
    void resubscribingReplacesTheSubscription();
    void disposeStopsFollowingBoth();
};

void TestWebAppStore::userChangeHandledOnlyForANewUser_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("authUid");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("handled");
    QTest::newRow("new user") << "/main"
                              << "" << true << true;
    QTest::newRow("another user than the signed-in one") << "/main"
                                                         << "uid0" << true << true;
    QTest::newRow("the same user again") << "/main"
                                         << "uid1" << true << false;
    // On the two hand-off pages a new user is left alone, although nobody is signed in yet.
    QTest::newRow("google hand-off page") << "/desktop_google_login"
                                          << "" << true << false;
    QTest::newRow("apple hand-off page") << "/desktop_apple_login"
                                         << "" << true << false;
    QTest::newRow("signed out") << "/main"
                                << "" << false << false;
}

void TestWebAppStore::userChangeHandledOnlyForANewUser()
{
    QFETCH(QString, page);
    QFETCH(QString, authUid);
    QFETCH(bool, signedIn);
    QFETCH(bool, handled);
    StoreFixture f;
    f.nav.holder->webPage().add(page);
    // An empty id in the table means nobody is signed in, so nothing is published.
    if (!authUid.isEmpty())
        f.nav.holder->publishAuthUid(authUid);
    // Each signed-in row sends uid1, so a known uid0 makes it a new user and a known uid1 a
    // repeat.
    f.users.add(signedIn ? std::optional<AuthUser>(userOf(QStringLiteral("uid1"))) : std::nullopt);
    QCOMPARE(f.handled, handled ? QStringList { QStringLiteral("uid1") } : QStringList {});
}

void TestWebAppStore::pageFollowsTheHolder()
{
    StoreFixture f;
    QSignalSpy changes(&f.store, &BaseStore::changed);
    f.nav.holder->webPage().add(QStringLiteral("/devices"));
    f.nav.holder->webPage().add(QStringLiteral("/devices"));
    f.nav.holder->webPage().add(QStringLiteral("/goals"));
    QCOMPARE(f.store.page(), QStringLiteral("/goals"));
    QCOMPARE(f.store.toString(), QStringLiteral("page: /goals"));
    // Three pages were sent but two changes told, since the second /devices equals the first.
    QCOMPARE(changes.count(), 2);
    // The signal's first argument names the property that changed.
    for (const QList<QVariant>& change : changes)
        QCOMPARE(change.at(0).toString(), WebAppStore::pageName);
}

void TestWebAppStore::resubscribingReplacesTheSubscription()
{
    StoreFixture f;
    f.store.subscribeUserChanges();
    f.store.subscribeUserChanges();
    // One subscription from the constructor and two from the calls above.
    QCOMPARE(f.subscriptions, 3);
    f.users.add(userOf(QStringLiteral("uid1")));
    // Had the replaced subscriptions stayed alive, uid1 would be listed more than once.
    QCOMPARE(f.handled, QStringList { QStringLiteral("uid1") });
}

void TestWebAppStore::disposeStopsFollowingBoth()
{
    StoreFixture f;
    f.nav.holder->webPage().add(QStringLiteral("/main"));
    f.store.dispose();
    f.nav.holder->webPage().add(QStringLiteral("/goals"));
    f.users.add(userOf(QStringLiteral("uid1")));
    // A disposed store keeps the last page it saw.
    QCOMPARE(f.store.page(), QStringLiteral("/main"));
    QVERIFY(f.handled.isEmpty());
    // The base's mirrors stop too.
    f.nav.holder->publishAccountId(QStringLiteral("acc1"));
    QVERIFY(!f.store.accountId());
}

QTEST_MAIN(TestWebAppStore)
#include "test_web_app_store.moc"
