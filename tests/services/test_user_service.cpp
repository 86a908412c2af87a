/*
 * Checks how UserService reads users, streams the users of an account, calls the two cloud
 * functions and takes part in writes started by other services. init() joins a test store and a
 * fake HTTP client to the service, so a test decides beforehand what the store holds, which
 * operation fails and what the server answers. Planned store failures are used up by the first
 * matching operation, and several tests depend on that: they call once to see the failure and
 * again to see the normal result. The last test also brings in the avatar and account services to
 * show that all three can share a single batch.
 */
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/fault_injector.h"
#include "cloud/field_value.h"
#include "cloud/function_client.h"
#include "cloud/write_batch.h"
#include "foundation/log_service.h"
#include "services/account_service.h"
#include "services/avatar_service.h"
#include "services/mobile_app_rating_service.h"
#include "services/user_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/fake_selected_ids.h"

#include <QTest>

using namespace zentavo;

namespace {
// Base address for the function client. The replies planned below spell out this address plus the
// function name, so both have to change together.
const QUrl kFunctions(QStringLiteral("http://functions.test"));

// A user with the given account entries. Only accountsMap varies, since it decides to which
// accounts a user belongs.
DocumentMap userDocument(const DocumentMap& accounts)
{
    return DocumentMap { { "accountsMap", accounts }, { "avatarsMap", DocumentMap {} }, { "name", "Ann" } };
}
} // namespace

class TestUserService : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<StoreFixture> store_;
    std::unique_ptr<FakeHttpClient> http_;
    std::unique_ptr<FunctionClient> functions_;
    std::unique_ptr<UserService> users_;

    void put(const QString& path, const DocumentMap& data)
    {
        QVERIFY(finish(store_->admin->doc(path).set(data)).ok());
    }
    bool exists(const QString& path) { return finish(store_->admin->doc(path).get()).value().exists(); }

private Q_SLOTS:
    // The function client refers to the HTTP client, and the user service to the function client,
    // so they are built in this order and released in reverse.
    void init()
    {
        clock_ = std::make_unique<FakeClock>();
        store_ = std::make_unique<StoreFixture>();
        http_ = std::make_unique<FakeHttpClient>();
        functions_ = std::make_unique<FunctionClient>(*http_, kFunctions);
        users_ = std::make_unique<UserService>(store_->admin, LogService::instance(), *functions_);
    }
    void cleanup()
    {
        users_.reset();
        functions_.reset();
        http_.reset();
        store_.reset();
        clock_.reset();
    }

    // Absent and blank ids must not reach the store, while the other two do; only u1 exists there.
    void userFutureReadsOnlyRealIds_data()
    {
        QTest::addColumn<std::optional<QString>>("id");
        QTest::addColumn<bool>("found");
        QTest::newRow("none") << std::optional<QString>() << false;
        QTest::newRow("blank") << std::optional<QString>("  ") << false;
        QTest::newRow("missing") << std::optional<QString>("u-missing") << false;
        QTest::newRow("present") << std::optional<QString>("u1") << true;
    }
    void userFutureReadsOnlyRealIds()
    {
        QFETCH(std::optional<QString>, id);
        QFETCH(bool, found);
        put("users/u1", userDocument({ { "acc-1", "Family" } }));
        // A blank id must not read at all: a planned failure would be used up otherwise.
        store_->store->faults().failNext(FaultInjector::Operation::Get, "users", "unavailable");
        const auto user = finish(users_->userFuture(id));
        // If the planned failure can still be taken, no read used it up. An empty result alone
        // would not prove that, because a failed read gives one as well.
        if (!id || id->trimmed().isEmpty()) {
            QVERIFY(!user);
            QVERIFY(store_->store->faults().take(FaultInjector::Operation::Get, "users/u1").has_value());
            return;
        }
        QVERIFY(!user); // the planned failure gives none
        // The failure is spent now, so this second read reaches the store and tells a missing user
        // from a present one.
        QCOMPARE(finish(users_->userFuture(id)).has_value(), found);
    }

    // Three users probe the match: one has acc-1 with a text value, one has another account, and
    // one has acc-1 with the number 5. Only the first belongs in the list.
    void usersStreamMatchesTextEntriesOnly()
    {
        put("users/text", userDocument({ { "acc-1", "Family" } }));
        put("users/other", userDocument({ { "acc-2", "Family" } }));
        put("users/number", userDocument({ { "acc-1", 5 } }));
        QVERIFY(!users_->usersStream(QString()));
        // An empty id or one with a dot gives no stream at all, not an empty one. A dot separates
        // the keys in a field path, as in usersMap.u1 further down.
        QVERIFY(!users_->usersStream("acc.1"));
        QStringList ids;
        auto subscription = users_->usersStream("acc-1")->listen([&](const QList<User>& users) {
            // Each delivery is the full list, so the old ids are dropped first. Without that,
            // repeated deliveries would pile up duplicates.
            ids.clear();
            for (const User& user : users)
                ids.append(user.id());
        });
        // Keeps the event loop running until the list arrives or the wait times out, as the stream
        // delivers later.
        QTRY_COMPARE(ids, QStringList { "text" });
    }

    // A status of 0 means that no reply is planned, which plays the part of a server that cannot
    // be reached.
    void unlinkReportsTheAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("unlinked");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("500") << 500 << false;
        QTest::newRow("unreachable") << 0 << false;
    }
    void unlinkReportsTheAnswer()
    {
        QFETCH(int, status);
        QFETCH(bool, unlinked);
        testing::CapturedLog log;
        // The body is not JSON on purpose: with 200 the call still has to succeed, so the status
        // alone decides.
        if (status)
            http_->reply("POST", QUrl("http://functions.test/unlinkUser"), status, "not json");
        QCOMPARE(finish(users_->unlinkUser("u1")), unlinked);
    }

    // The answer has three values, so a failed check is not mistaken for a free address. Text
    // "TRUE" counts as true, while a 403, an unreadable body and no reply all give unknown.
    void emailUse_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The enum travels as an int, which QTest can already store and print without a metatype
        // declaration.
        QTest::addColumn<int>("use");
        QTest::newRow("used") << 200 << QByteArray(R"({"result":"TRUE"})")
                              << int(UserService::EmailUse::used);
        QTest::newRow("free") << 200 << QByteArray(R"({"result":false})")
                              << int(UserService::EmailUse::notUsed);
        QTest::newRow("status") << 403 << QByteArray("no") << int(UserService::EmailUse::unknown);
        QTest::newRow("unreadable") << 200 << QByteArray("<html>") << int(UserService::EmailUse::unknown);
        QTest::newRow("unreachable") << 0 << QByteArray() << int(UserService::EmailUse::unknown);
    }
    void emailUse()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, use);
        testing::CapturedLog log;
        if (status)
            http_->reply("POST", QUrl("http://functions.test/isEmailAlreadyUsed"), status, body);
        QCOMPARE(int(finish(users_->isEmailAlreadyUsed("a@example.com", "u1"))), use);
    }

    void ratingCountersGoThroughTheUserStore()
    {
        put("users/u1", userDocument({ { "acc-1", "Family" } }));
        ClockedPreferences clocked(1'767'225'600'000);
        // Stays without a value: both rating calls below get their user as an argument.
        ValueStreamController<User> selected;
        MobileAppRatingService rating(selected, *users_, clocked.time, {});
        const User user = User::fromDocumentSnapshot("u1", userDocument({ { "acc-1", "Family" } }));
        QVERIFY(finish(rating.markUserLeftAppStoreReview(user)).ok());
        const DocumentMap stored = finish(store_->admin->doc("users/u1").get()).value().data();
        QCOMPARE(stored.value("appRatingData").toMap().value("leftAppStoreReview"), DocumentValue(true));
        // The name is still there, so the rating data was merged into the document instead of
        // replacing it.
        QCOMPARE(stored.value("name"), DocumentValue("Ann"));
        // A failed write comes back and the user store logs it.
        testing::CapturedLog log;
        store_->store->faults().failNext(FaultInjector::Operation::Write, "users/u1", "unavailable");
        QVERIFY(!finish(rating.saveInitialPromptRating(user, 5)).ok());
        // Exactly one line names UserService, so the failure is logged there once even though the
        // rating service also hands it back to the caller.
        QCOMPARE(log.count("className: UserService"), 1);
    }

    void writesJoinACallersBatch()
    {
        FakeSelectedIds ids;
        // The avatar service takes its account from here, while the account service is given the
        // id with each call.
        ids.accountId().add("acc-1");
        AvatarService avatars(store_->admin, ids, LogService::instance());
        AccountService accounts(store_->admin, LogService::instance());
        put("users/u1", userDocument({ { "acc-1", "Family" } }));
        put("accounts/acc-1/avatars/av-1", { { "name", "Kid" } });
        put("accounts/acc-1", { { "usersMap", DocumentMap { { "u1", "Ann" } } } });

        // Deleting a user removes its avatar and updates the account in one commit: a failure
        // leaves all three as they were.
        const auto deleteUser = [&]() -> Outcome<void> {
            // The three services only add to the batch; nothing reaches the store before commit().
            // If the avatar service has no account, the lambda returns early and the batch is
            // dropped unsent.
            WriteBatch batch(store_->admin);
            users_->remove(batch, "u1");
            if (!avatars.remove(batch, "av-1"))
                return Error("test", "no account");
            // The dotted path removes the single entry u1 and leaves the rest of usersMap alone.
            accounts.update(batch, "acc-1", { { "usersMap.u1", FieldValue::deleteField() } });
            return finish(batch.commit());
        };
        // The failure is aimed at the last of the three writes. The user and the avatar, added
        // before it, must still exist afterwards. It is used up by this attempt, so the same
        // lambda succeeds the second time.
        store_->store->faults().failNext(FaultInjector::Operation::Write, "accounts/acc-1", "aborted");
        QVERIFY(!deleteUser().ok());
        QVERIFY(exists("users/u1"));
        QVERIFY(exists("accounts/acc-1/avatars/av-1"));
        QVERIFY(deleteUser().ok());
        QVERIFY(!exists("users/u1"));
        QVERIFY(!exists("accounts/acc-1/avatars/av-1"));
        QVERIFY(!finish(store_->admin->doc("accounts/acc-1").get())
                     .value()
                     .data()
                     .value("usersMap")
                     .toMap()
                     .contains("u1"));

        // Without an account the avatar store writes nothing.
        ids.accountId().add(std::nullopt);
        // With no account selected the update comes back as a failure, and asking for the stream
        // gives none.
        QVERIFY(!finish(avatars.update("av-1", { { "name", "X" } })).ok());
        QVERIFY(!avatars.avatarsStream());
    }
};

QTEST_GUILESS_MAIN(TestUserService)
#include "test_user_service.moc"
