#include "foundation/app_shared_preferences.h"
#include "foundation/cached_preferences.h"
#include "foundation/time_service.h"
#include "hub/global_data_holder.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zentavo;

namespace {

const QStringList kIdKeys { QStringLiteral("logged_account_id"), QStringLiteral("account_id"),
    QStringLiteral("user_id"), QStringLiteral("avatar_id"), QStringLiteral("profile_id"),
    QStringLiteral("device_id") };

} // namespace

class TestGlobalDataHolder : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<TimeService> time_;

    CachedPreferences& cached() { return prefs_->cachedPrefs(); }

    std::unique_ptr<GlobalDataHolder> makeHolder()
    {
        return std::make_unique<GlobalDataHolder>(*time_, *prefs_);
    }

    // Reopens the preferences from their file, as a restarted program does.
    void reopen()
    {
        time_.reset();
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_->path());
        time_ = std::make_unique<TimeService>(*prefs_);
    }

    void storeAllSix()
    {
        for (const QString& key : kIdKeys)
            cached().setString(key, QStringLiteral("stored-") + key);
    }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        reopen();
    }
    void cleanup()
    {
        time_.reset();
        prefs_.reset();
    }

    void restoresTheSixStoredIdsBeforeAnyListener()
    {
        storeAllSix();
        auto holder = makeHolder();

        QCOMPARE(holder->loggedAccountId().currentValue(), QStringLiteral("stored-logged_account_id"));
        QCOMPARE(holder->accountId().currentValue(), QStringLiteral("stored-account_id"));
        QCOMPARE(holder->userId().currentValue(), QStringLiteral("stored-user_id"));
        QCOMPARE(holder->avatarId().currentValue(), QStringLiteral("stored-avatar_id"));
        QCOMPARE(holder->profileId().currentValue(), QStringLiteral("stored-profile_id"));
        QCOMPARE(holder->deviceId().currentValue(), QStringLiteral("stored-device_id"));
        // The first outside listener hears the stored value at once.
        std::optional<QString> heard;
        holder->accountId().listen([&](const std::optional<QString>& id) { heard = id; });
        QCOMPARE(heard, QStringLiteral("stored-account_id"));
        // Written back, so the keys stay.
        for (const QString& key : kIdKeys)
            QCOMPARE(cached().getString(key), QStringLiteral("stored-") + key);
        // The rest start empty, the manager flag false.
        QVERIFY(!holder->authUid().currentValue());
        QVERIFY(!holder->isSuperAdmin().currentValue());
        QCOMPARE(holder->isManager().currentValue(), false);
        QVERIFY(holder->drawerState().value().isEmpty());
    }

    void nothingStoredStartsWithoutIds()
    {
        auto holder = makeHolder();
        QVERIFY(!holder->accountId().currentValue());
        QVERIFY(!holder->deviceId().currentValue());
        for (const QString& key : kIdKeys)
            QVERIFY(!cached().containsKey(key));
    }

    void aNewIdIsStoredAndSurvivesARestart()
    {
        {
            auto holder = makeHolder();
            holder->profileId().add(QStringLiteral("mode-1"));
            holder->publishDeviceId(QStringLiteral("pc-1"));
            QCOMPARE(cached().getString(QStringLiteral("profile_id")), QStringLiteral("mode-1"));
        }
        QVERIFY(QCoro::waitFor(cached().flushed()));
        reopen();
        auto holder = makeHolder();
        QCOMPARE(holder->profileId().currentValue(), QStringLiteral("mode-1"));
        QCOMPARE(holder->deviceId().currentValue(), QStringLiteral("pc-1"));
    }

    void theSameIdAgainStoresNothingAndTellsNobody()
    {
        auto holder = makeHolder();
        holder->userId().add(QStringLiteral("u1"));
        int calls = 0;
        holder->userId().listen([&](const std::optional<QString>&) { ++calls; });
        QCOMPARE(calls, 1);
        // A value put behind the holder's back shows whether the holder wrote again.
        cached().setString(QStringLiteral("user_id"), QStringLiteral("elsewhere"));
        holder->userId().add(QStringLiteral("u1"));
        QCOMPARE(calls, 1);
        QCOMPARE(cached().getString(QStringLiteral("user_id")), QStringLiteral("elsewhere"));
    }

    void noneRemovesTheKey()
    {
        storeAllSix();
        auto holder = makeHolder();
        holder->avatarId().add(std::nullopt);
        QVERIFY(!cached().containsKey(QStringLiteral("avatar_id")));
        QVERIFY(cached().containsKey(QStringLiteral("user_id")));
    }

    void clearIdsCachePublishesInOrderAndKeepsSectionAndPage()
    {
        storeAllSix();
        auto holder = makeHolder();
        holder->publishAuthUid(QStringLiteral("uid"));
        holder->publishIsSuperAdmin(true);
        holder->isManager().add(true);
        holder->publishSuspendedAccountId(QStringLiteral("a1"));
        holder->webPage().add(QStringLiteral("/web/home"));
        holder->desktopSection().add(
            GlobalDataHolder::DesktopSection(QStringLiteral("rules"), DocumentMap()));
        holder->drawerState().setValue({ { QStringLiteral("main_drawer"), true } });

        QStringList order;
        auto follow = [&](auto& stream, const QString& name) {
            stream.listen(nullptr, [&order, name](const auto&) { order.append(name); });
        };
        follow(holder->loggedAccountId(), QStringLiteral("loggedAccountId"));
        follow(holder->accountId(), QStringLiteral("accountId"));
        follow(holder->authUid(), QStringLiteral("authUid"));
        follow(holder->profileId(), QStringLiteral("profileId"));
        follow(holder->userId(), QStringLiteral("userId"));
        follow(holder->deviceId(), QStringLiteral("deviceId"));
        follow(holder->avatarId(), QStringLiteral("avatarId"));
        follow(holder->isSuperAdmin(), QStringLiteral("isSuperAdmin"));
        follow(holder->isManager(), QStringLiteral("isManager"));
        follow(holder->suspendedAccountId(), QStringLiteral("suspendedAccountId"));
        follow(holder->webPage(), QStringLiteral("webPage"));
        follow(holder->desktopSection(), QStringLiteral("desktopSection"));
        holder->drawerState().addListener(
            [&](const DrawerState::Map&) { order.append(QStringLiteral("drawerState")); });
        // Each publication's listeners run before the next: the key is gone when it is heard.
        bool keyGoneWhenAccountHeard = false;
        holder->accountId().listen(nullptr, [&](const std::optional<QString>& id) {
            if (!id)
                keyGoneWhenAccountHeard = !cached().containsKey(QStringLiteral("account_id"));
        });
        order.clear();

        holder->clearIdsCache();

        QCOMPARE(order,
            QStringList({ "loggedAccountId", "accountId", "authUid", "profileId", "userId", "deviceId",
                "avatarId", "isSuperAdmin", "isManager", "suspendedAccountId", "drawerState" }));
        QVERIFY(keyGoneWhenAccountHeard);
        for (const QString& key : kIdKeys)
            QVERIFY2(!cached().containsKey(key), qPrintable(key));
        QCOMPARE(holder->isSuperAdmin().currentValue(), false);
        QCOMPARE(holder->isManager().currentValue(), false);
        QVERIFY(holder->drawerState().value().isEmpty());
        QCOMPARE(holder->webPage().currentValue(), QStringLiteral("/web/home"));
        QCOMPARE(holder->desktopSection().currentValue()->first(), QStringLiteral("rules"));
    }

    void drawerStateTellsEveryAssignment()
    {
        auto holder = makeHolder();
        int calls = 0;
        holder->drawerState().addListener([&](const DrawerState::Map&) { ++calls; });
        const DrawerState::Map open { { QStringLiteral("main_drawer"), true } };
        holder->drawerState().setValue(open);
        holder->drawerState().setValue(open);
        QCOMPARE(calls, 2);
    }

    void writerSeamPublishesIntoTheSelection()
    {
        auto holder = makeHolder();
        SelectedIdsWriter& writer = *holder;
        SelectedIdsSource& source = *holder;
        writer.publishAuthUid(QStringLiteral("uid"));
        writer.publishAccountId(QStringLiteral("acc"));
        writer.publishIsSuperAdmin(true);
        writer.publishDeviceId(QStringLiteral("pc"));
        QCOMPARE(source.authUid().currentValue(), QStringLiteral("uid"));
        QCOMPARE(source.accountId().currentValue(), QStringLiteral("acc"));
        QCOMPARE(source.isSuperAdmin().currentValue(), true);
        QCOMPARE(source.deviceId().currentValue(), QStringLiteral("pc"));
        QCOMPARE(cached().getString(QStringLiteral("account_id")), QStringLiteral("acc"));
    }
};

QTEST_GUILESS_MAIN(TestGlobalDataHolder)
#include "test_global_data_holder.moc"
