/*
 * Puts automation accounts back to their starting state when the "resetAutomation" function is
 * called. The handler reads all accounts, skips those that are no automation accounts, empties the
 * listed sub-collections of the others and then sets the balance of each avatar to zero. The steps
 * run one after another without a common transaction, and the first failure ends the call with a
 * 500. What was cleared by then stays cleared, and a repeated call goes through all the accounts
 * again.
 */
#include "backend/automation_reset_function_handler.h"

#include "backend/account_cascade.h"
#include "backend/function_dispatcher.h"
#include "cloud/account_path.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "model/account.h"
#include "model/activity_reward.h"

namespace zentavo {

namespace {

QCoro::Task<HttpReply> reset(AutomationResetFunctionHandler::Context context, FunctionCall)
{
    // Checked before the store is touched. The call itself has no name here because nothing in its
    // body is used.
    if (!context.enabled) {
        co_return FunctionCall::reply(403, "Automation reset is off");
    }
    const Outcome<QuerySnapshot> accounts
        = co_await context.store->collection(QStringLiteral("accounts")).get();
    if (!accounts.ok()) {
        co_return FunctionCall::reply(500, accounts.error().toString().toUtf8());
    }
    int count = 0;
    for (const DocumentSnapshot& snapshot : accounts.value().documents()) {
        const Account account = Account::fromDocumentSnapshot(snapshot.id(), snapshot.data());
        if (account.isPlaceholder() || !account.isAutomationAccount()) {
            continue;
        }
        for (const QString& name : AutomationResetFunctionHandler::clearedCollections()) {
            const Outcome<int> cleared = co_await AccountCascade::clearCollection(
                context.store, account_path::collection(account.id(), name));
            if (!cleared.ok()) {
                co_return FunctionCall::reply(500, cleared.error().toString().toUtf8());
            }
        }
        CollectionReference avatars
            = context.store->collection(account_path::collection(account.id(), QStringLiteral("avatars")));
        const Outcome<QuerySnapshot> children = co_await avatars.get();
        if (!children.ok()) {
            co_return FunctionCall::reply(500, children.error().toString().toUtf8());
        }
        // A default ActivityReward written in its request form serves as the zero balance. The
        // update names "pointsObj" alone.
        const DocumentMap zero { { QStringLiteral("pointsObj"), ActivityReward().forRequest() } };
        for (const DocumentSnapshot& avatar : children.value().documents()) {
            const Outcome<void> zeroed = co_await avatars.doc(avatar.id()).update(zero);
            if (!zeroed.ok()) {
                co_return FunctionCall::reply(500, zeroed.error().toString().toUtf8());
            }
        }
        // Reached only when the account's collections and all its avatars are done, so skipped
        // accounts are not counted.
        ++count;
    }
    co_return FunctionCall::json(200, DocumentMap { { QStringLiteral("accounts"), count } });
}

} // namespace

const QStringList& AutomationResetFunctionHandler::clearedCollections()
{
    // Static, because callers get a reference that has to stay valid after the call.
    static const QStringList names { QStringLiteral("sessions"), QStringLiteral("transactions"),
        QStringLiteral("activities"), QStringLiteral("unlocked_goals"), QStringLiteral("actions"),
        QStringLiteral("dailysummary"), QStringLiteral("avatar_location_breadcrumbs") };
    return names;
}

void AutomationResetFunctionHandler::registerWith(FunctionDispatcher& dispatcher, Context context)
{
    // The context is captured by value: the registered function shares ownership of the store, and
    // "enabled" stays as it was at registration.
    dispatcher.add(QStringLiteral("resetAutomation"),
        [context](FunctionCall call) { return reset(context, std::move(call)); });
}

} // namespace zentavo
