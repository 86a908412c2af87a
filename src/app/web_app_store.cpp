/*
 * Keeps the current page and passes newly arrived users to the sign-in service. The page comes
 * from the holder's stream through setPage(); users come from the authentication stream through
 * onUser(), which consults that page to decide whether to act. Both subscriptions capture this
 * store, so dispose() has to end them while the holder is still alive.
 */
#include "app/web_app_store.h"

#include "hub/global_data_holder.h"
#include "widgets/navigation/web_router.h"

namespace zentavo {

WebAppStore::WebAppStore(GlobalDataHolder& globalDataHolder, Auth auth, QObject* parent)
    : BaseStore(globalDataHolder, parent)
    , auth_(std::move(auth))
{
    subscribeUserChanges();
    pageListener_ = globalDataHolder.webPage().listen(
        this, [this](const std::optional<QString>& page) { setPage(page); });
}

WebAppStore::~WebAppStore()
{
    // Named with its class because a virtual call in a destructor would not reach a derived
    // override anyway.
    if (!disposed_)
        WebAppStore::dispose();
}

void WebAppStore::setPage(std::optional<QString> page)
{
    // An unchanged page sends no signal; a new one is stored before the signal, so listeners read
    // the new value.
    if (page_ == page)
        return;
    page_ = std::move(page);
    Q_EMIT changed(pageName);
}

void WebAppStore::subscribeUserChanges()
{
    // Cancelled even when there is no source to follow, so the old stream cannot go on reporting.
    userSubscription_.cancel();
    if (!auth_.userChanges)
        return;
    userSubscription_
        = auth_.userChanges().listen([this](const std::optional<AuthUser>& user) { onUser(user); });
}

void WebAppStore::onUser(const std::optional<AuthUser>& user)
{
    if (!user)
        return;
    // The hand-off pages sign a user in only to pass the sign-in on to the desktop program.
    if (page_ == WebRouter::desktopAppleLoginRoute || page_ == WebRouter::desktopGoogleLoginRoute)
        return;
    // The user stream can report the same user again; a matching uid keeps sign-in from running
    // twice.
    if (globalDataHolder().authUid().currentValue() == user->uid)
        return;
    if (!auth_.handleUser)
        return;
    // Failures are the sign-in service's to log; changes are not serialised.
    auth_.handleUser(*user).then([](const std::optional<AuthUser>&) {});
}

void WebAppStore::dispose()
{
    if (disposed_)
        return;
    // Set before the teardown, so a repeated call returns at once.
    disposed_ = true;
    userSubscription_.cancel();
    globalDataHolder().webPage().removeListener(pageListener_);
    BaseStore::dispose();
}

QString WebAppStore::toString() const
{
    return QStringLiteral("page: ") + page_.value_or(QStringLiteral("null"));
}

} // namespace zentavo

#include "moc_web_app_store.cpp"
