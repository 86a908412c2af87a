#pragma once

#include "foundation/analytics_context.h"
#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/user.h"
#include "services/router_analytics_event.h"

namespace zentavo {

class FirebaseAnalyticsService;
class SelectedIdsSource;

// What the analytics service knows of the selection: the common parameters come from the
// selected account id and the selected avatar; the sandbox latch is set once the selected user
// selects one of its accounts that is a sandbox account; the web router's events are logged.
// The streams and the service must outlive it.
class AnalyticsSelection : public AnalyticsContext {
public:
    // The selected records, as the shared state hub keeps them.
    struct Records {
        ValueStreamController<User>& user;
        ValueStreamController<Account>& account;
        ValueStreamController<Avatar>& avatar;
    };

    AnalyticsSelection(SelectedIdsSource& ids, Records records);
    ~AnalyticsSelection() override;
    AnalyticsSelection(const AnalyticsSelection&) = delete;
    AnalyticsSelection& operator=(const AnalyticsSelection&) = delete;

    std::optional<QString> selectedAccountId() const override;
    std::optional<QString> selectedAvatarId() const override;
    std::optional<UserType> selectedUserType() const override;

    // Runs the sandbox check now and whenever the selected user or account changes. A second
    // call replaces the first.
    void watchSandbox(FirebaseAnalyticsService& service);
    // Logs every event the router hands over. A second call replaces the first.
    void listenToRouterEvents(ValueStreamController<RouterAnalyticsEvent>& events);

    static QString describe(const std::optional<RouterAnalyticsEvent>& event);

private:
    void checkSandbox();
    void stopWatching();

    SelectedIdsSource& ids_;
    Records records_;
    FirebaseAnalyticsService* service_ = nullptr;
    ValueStreamController<User>::Handle userHandle_;
    ValueStreamController<Account>::Handle accountHandle_;
    ValueStreamController<RouterAnalyticsEvent>* events_ = nullptr;
    ValueStreamController<RouterAnalyticsEvent>::Handle eventsHandle_;
};

} // namespace zentavo
