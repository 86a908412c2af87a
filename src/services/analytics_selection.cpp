/*
 * Supplies analytics with the current selection and switches its sandbox mode on. The getters read
 * the streams' current values at each call and cache nothing. Changes of user and account both
 * lead to checkSandbox, which reads the two values afresh, so either may arrive first. Router
 * events take a separate path and are only logged.
 */
#include "services/analytics_selection.h"

#include "foundation/firebase_analytics_service.h"
#include "foundation/log_service.h"
#include "services/selected_ids_source.h"

namespace zentavo {

AnalyticsSelection::AnalyticsSelection(SelectedIdsSource& ids, Records records)
    : ids_(ids)
    , records_(records)
{
}

AnalyticsSelection::~AnalyticsSelection()
{
    // The user and account listeners hold a pointer to this object, so they must be removed before
    // it goes.
    stopWatching();
    if (events_)
        events_->removeListener(eventsHandle_);
}

std::optional<QString> AnalyticsSelection::selectedAccountId() const
{
    // An empty id counts as no selection, just like a missing one.
    const std::optional<QString>& id = ids_.accountId().currentValue();
    if (!id || id->isEmpty())
        return std::nullopt;
    return id;
}

std::optional<QString> AnalyticsSelection::selectedAvatarId() const
{
    const std::optional<Avatar>& avatar = records_.avatar.currentValue();
    return avatar ? std::optional<QString>(avatar->id()) : std::nullopt;
}

std::optional<UserType> AnalyticsSelection::selectedUserType() const
{
    const std::optional<Avatar>& avatar = records_.avatar.currentValue();
    return avatar ? std::optional<UserType>(avatar->userType()) : std::nullopt;
}

// Also runs before anything was listened to, and then passes default handles to removeListener.
void AnalyticsSelection::stopWatching()
{
    records_.user.removeListener(userHandle_);
    records_.account.removeListener(accountHandle_);
    userHandle_ = {};
    accountHandle_ = {};
}

void AnalyticsSelection::watchSandbox(FirebaseAnalyticsService& service)
{
    stopWatching();
    // Set before listening, because checkSandbox does nothing without it and a listener may be
    // called during listen.
    service_ = &service;
    userHandle_ = records_.user.listen([this](const std::optional<User>&) { checkSandbox(); });
    accountHandle_ = records_.account.listen([this](const std::optional<Account>&) { checkSandbox(); });
}

void AnalyticsSelection::checkSandbox()
{
    const std::optional<Account>& account = records_.account.currentValue();
    if (!service_ || !account || account->id().isEmpty())
        return;
    const std::optional<User>& user = records_.user.currentValue();
    // Only a sandbox account of the person's own latches; nothing ever clears the latch.
    if (user && user->accountsMap().contains(account->id()) && account->sandBox().value_or(false))
        service_->enterSandboxMode();
}

// Without an event the text is "null with parameter: null"; an event without a parameter keeps its
// name and ends in "null".
QString AnalyticsSelection::describe(const std::optional<RouterAnalyticsEvent>& event)
{
    const QString none = QStringLiteral("null");
    return (event ? valueName(event->event) : none) + QStringLiteral(" with parameter: ")
        + (event ? event->parameter.value_or(none) : none);
}

void AnalyticsSelection::listenToRouterEvents(ValueStreamController<RouterAnalyticsEvent>& events)
{
    // The handle belongs to the earlier stream, so it is removed there before events_ points to
    // the new one.
    if (events_)
        events_->removeListener(eventsHandle_);
    LogService::instance().info(
        QStringLiteral("FirebaseAnalyticsService init, adding listener to GA events stream controller"));
    events_ = &events;
    eventsHandle_ = events.listen([](const std::optional<RouterAnalyticsEvent>& event) {
        LogService::instance().info(
            QStringLiteral("FirebaseAnalyticsService received GA event from web router: ") + describe(event));
    });
}

} // namespace zentavo
