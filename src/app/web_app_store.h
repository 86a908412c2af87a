#pragma once

#include "cloud/auth_user.h"
#include "foundation/stream.h"
#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "widgets/state/base_store.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace zentavo {

// The observable state of the web root: the path of the page last routed to, followed from
// the holder's web page stream, and the sign-in of a user who arrives in this browser, which
// goes through the sign-in service unless the page is a desktop sign-in hand-off or the user
// is the one already signed in.
class WebAppStore : public BaseStore {
    Q_OBJECT
public:
    static inline const QString pageName = QStringLiteral("_WebAppStore.page");

    // The two parts of sign-in the store uses: the cloud authentication's user changes and
    // the sign-in service's handling of a user.
    struct Auth {
        std::function<Stream<std::optional<AuthUser>>()> userChanges;
        std::function<QCoro::Task<std::optional<AuthUser>>(AuthUser user)> handleUser;
    };

    WebAppStore(GlobalDataHolder& globalDataHolder, Auth auth, QObject* parent = nullptr);
    ~WebAppStore() override;

    const std::optional<QString>& page() const { return page_; }
    void setPage(std::optional<QString> page);

    // Follows the user changes anew; an earlier subscription is cancelled first.
    void subscribeUserChanges();
    void dispose() override;

    // "page: " and the page.
    QString toString() const;

private:
    void onUser(const std::optional<AuthUser>& user);

    Auth auth_;
    std::optional<QString> page_;
    StreamSubscription userSubscription_;
    ValueStreamController<QString>::Handle pageListener_;
    bool disposed_ = false;
};

} // namespace zentavo
