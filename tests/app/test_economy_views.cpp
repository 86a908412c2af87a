/*
 * Starts the program once without a window, asks it for economy views by name and checks what each
 * view took from its argument map. A view is turned into a short line of text, so one table of
 * expected strings covers widgets of different classes. The start in initTestCase serves all the
 * tests, and the services are reachable only until cleanupTestCase drops it. The last test gets
 * its views from the child dashboard's own page makers instead of by name.
 */
#include "app/app_startup.h"
#include "app/globals_provider.h"
#include "app/service_registry.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/secure_platform.h"
#include "support/foundation/finish_task.h"
#include "support/host/fake_native_host.h"
#include "ui/child_dashboard/child_dashboard_services.h"
#include "ui/economy/mobile_change_balance.h"
#include "ui/economy/mobile_child_style_exchange.h"
#include "ui/economy/mobile_child_style_transactions.h"
#include "ui/economy/mobile_exchange.h"
#include "ui/economy/mobile_new_top_bar_balance.h"
#include "ui/economy/transactions_screen_mobile_web.h"
#include "widgets/navigation/page_screen_openers.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zentavo;

// The balance header and dialogs as the program makes them by name, from the arguments each
// host passes.
class TestEconomyViews : public QObject {
    Q_OBJECT

    SecurePlatform::ScopedOverride platform_ { SecurePlatform::Kind::Linux };
    // The startup is given this folder's path and a pointer to the host, so both are declared
    // before it. Members are destroyed in reverse order, which keeps them alive longer than the
    // program using them.
    QTemporaryDir dir_;
    FakeNativeHost host_;
    std::unique_ptr<AppStartup> startup_;

    // Usable only between initTestCase and cleanupTestCase, since it goes through startup_ without
    // a check.
    ServiceRegistry& services() { return startup_->root()->services(); }

    // "<class> <what it shows>": the header's style and child, a dialog's child and type.
    static QString described(const QWidget* view)
    {
        // Each cast gives null for another class, and for a null view too, so the chain falls
        // through to the first match or to the last line. The header and the child-style exchange
        // have a plain child id; the others may have none.
        if (const auto* header = qobject_cast<const MobileNewTopBarBalance*>(view))
            return QStringLiteral("MobileNewTopBarBalance ") + header->avatarId() + QLatin1Char(' ')
                + valueName(header->style());
        if (const auto* exchange = qobject_cast<const MobileExchange*>(view))
            return QStringLiteral("MobileExchange ") + exchange->avatarId().value_or(QStringLiteral("none"));
        if (const auto* change = qobject_cast<const MobileChangeBalance*>(view))
            return QStringLiteral("MobileChangeBalance ")
                + change->avatarId().value_or(QStringLiteral("none")) + QLatin1Char(' ')
                + valueName(change->type());
        if (const auto* child = qobject_cast<const MobileChildStyleExchange*>(view))
            return QStringLiteral("MobileChildStyleExchange ") + child->avatarId();
        if (const auto* ledger = qobject_cast<const TransactionsScreenMobileWeb*>(view)) {
            // The filter is optional, and so is the child inside it. No filter reads "all", a
            // filter without a child reads "none" and its type, and c1 with DB reads "c1 DB".
            const auto& filter = ledger->avatarFilter();
            return QStringLiteral("TransactionsScreenMobileWeb ")
                + (filter ? filter->first.value_or(QStringLiteral("none")) + QLatin1Char(' ')
                            + valueName(filter->second)
                          : QStringLiteral("all"));
        }
        // Here a missing child is written "all" and not "none": the history is then not limited to
        // one child.
        if (const auto* history = qobject_cast<const MobileChildStyleTransactions*>(view))
            return QStringLiteral("MobileChildStyleTransactions ")
                + history->avatarId().value_or(QStringLiteral("all"));
        // A widget of an unexpected class is shown by its class name and a null one as "nothing",
        // so a failed comparison tells what was made instead.
        return view ? QString::fromLatin1(view->metaObject()->className()) : QStringLiteral("nothing");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The environment in force is set as the override before the program starts, so it stays
        // fixed for the whole run.
        AppSharedPreferences::setEnvForTesting(AppSharedPreferences::env());
        // Data goes to the temporary folder and native calls to the fake host, with no loopback
        // server and no window, so the run leaves the user's own data folder alone.
        startup_ = std::make_unique<AppStartup>(AppStartup::Options {
            .dataFolder = dir_.path(), .host = &host_, .serveLoopback = false, .showWindow = false });
        QVERIFY(finish(startup_->run(), 30'000).ok());
        // Every later call of services() goes through root(). When this check fails, Qt Test does
        // not run the test functions.
        QVERIFY(startup_->root());
    }
    void cleanupTestCase()
    {
        // The program is taken down first, so it still sees the pinned environment while it stops;
        // only then is the override cleared.
        startup_.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    // Each host's arguments, exactly as it passes them.
    void namedViewsReadTheirHostsArguments_data()
    {
        // The values of a row must follow the order of these columns. The plain literals become
        // QString because the columns have that type.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("made");
        QTest::newRow("parent's bar")
            << "MobileNewTopBarBalance" << QVariantMap { { "avatarId", "p1" }, { "style", "PARENT" } }
            << "MobileNewTopBarBalance p1 PARENT";
        QTest::newRow("child details' bar")
            << "MobileNewTopBarBalance" << QVariantMap { { "avatarId", "c1" }, { "style", "USER_DETAIL" } }
            << "MobileNewTopBarBalance c1 USER_DETAIL";
        QTest::newRow("child's goals")
            << "MobileNewTopBarBalance" << QVariantMap { { "avatarId", "c1" }, { "style", "DESKTOP_CHILD" } }
            << "MobileNewTopBarBalance c1 DESKTOP_CHILD";
        // An empty map is valid: the parent's exchange opens with no child chosen, hence "none".
        QTest::newRow("parent's exchange") << "MobileExchange" << QVariantMap {} << "MobileExchange none";
        QTest::newRow("child details' exchange")
            << "MobileExchange" << QVariantMap { { "avatarId", "c1" } } << "MobileExchange c1";
        QTest::newRow("parent's withdrawal")
            << "MobileChangeBalance" << QVariantMap { { "type", "WITHDRAW" } }
            << "MobileChangeBalance none WITHDRAW";
        QTest::newRow("child details' deposit")
            << "MobileChangeBalance" << QVariantMap { { "avatarId", "c1" }, { "type", "DEPOSIT" } }
            << "MobileChangeBalance c1 DEPOSIT";
        // Without a type the dialog must still be made, and it falls back to DEFAULT.
        QTest::newRow("no type") << "MobileChangeBalance" << QVariantMap { { "avatarId", "c1" } }
                                 << "MobileChangeBalance c1 DEFAULT";
        QTest::newRow("child's goals' exchange")
            << "MobileChildStyleExchange" << QVariantMap { { "avatarId", "c1" } }
            << "MobileChildStyleExchange c1";
        // With no arguments the section has no filter at all, which differs from a filter without
        // a child.
        QTest::newRow("the transactions section")
            << "TransactionsScreenMobileWeb" << QVariantMap {} << "TransactionsScreenMobileWeb all";
        QTest::newRow("child details' transactions tab")
            << "TransactionsScreenMobileWeb"
            << QVariantMap { { "avatarId", "c1" }, { "filterType", "DATA_GRID" } }
            << "TransactionsScreenMobileWeb c1 DATA_GRID";
        // Differs from the row above only in filterType, so the pair shows that the type is read
        // from the argument and not fixed.
        QTest::newRow("transactions of one child in the queries")
            << "TransactionsScreenMobileWeb" << QVariantMap { { "avatarId", "c1" }, { "filterType", "DB" } }
            << "TransactionsScreenMobileWeb c1 DB";
        QTest::newRow("child's history from its exchange")
            << "MobileChildStyleTransactions" << QVariantMap { { "avatarId", "c1" } }
            << "MobileChildStyleTransactions c1";
    }
    void namedViewsReadTheirHostsArguments()
    {
        QFETCH(QString, name);
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, made);
        // The test owns the view, which is destroyed at the end of each row, so no widget is
        // carried over to the next.
        std::unique_ptr<QWidget> view = services().get<PageScreenOpeners>().makeView(name, arguments);
        QCOMPARE(described(view.get()), made);
    }

    // The child's dashboard places the real header in the child's look and opens the real
    // exchange.
    void theChildsDashboardMakesTheRealViews()
    {
        // The dashboard's makers take only the child's id. The look DESKTOP_CHILD is therefore
        // added by the program's own wiring, and that is what the header check covers.
        const ChildDashboardPages& pages = services().get<ChildDashboardServices>().pages;
        std::unique_ptr<QWidget> header = pages.topBarBalance(QStringLiteral("c1"));
        QCOMPARE(described(header.get()), QStringLiteral("MobileNewTopBarBalance c1 DESKTOP_CHILD"));
        std::unique_ptr<QWidget> exchange = pages.childStyleExchange(QStringLiteral("c1"));
        QCOMPARE(described(exchange.get()), QStringLiteral("MobileChildStyleExchange c1"));
    }
};

QTEST_MAIN(TestEconomyViews)
#include "test_economy_views.moc"
