#include "hub/today_agenda_subscription.h"

#include "foundation/time_service.h"
#include "hub/agenda_builder.h"
#include "hub/hub_streams.h"
#include "services/activity_service.h"
#include "services/selected_ids_source.h"

namespace zentavo {

TodayAgendaSubscription::TodayAgendaSubscription(
    HubStreams& streams, SelectedIdsSource& ids, ActivityService& activities, TimeService& time)
    : streams_(streams)
    , ids_(ids)
    , activities_(activities)
    , time_(time)
    , alive_(std::make_shared<int>(0))
{
}

TodayAgendaSubscription::~TodayAgendaSubscription() = default;

void TodayAgendaSubscription::subscribe(const QList<Avatar>& avatars)
{
    cancel();
    const QString accountId = ids_.accountId().currentValue().value_or(QString());
    subscription_ = activities_.todayAgenda(std::nullopt, accountId, true)
                        .listen([this, avatars](const QList<Activity>& activities) {
                            setTodaysAvatarsAgenda(activities, avatars);
                        });
}

void TodayAgendaSubscription::cancel()
{
    subscription_.cancel();
}

void TodayAgendaSubscription::setTodaysAvatarsAgenda(
    const QList<Activity>& activities, const QList<Avatar>& avatars)
{
    streams_.todaysActivities.add(activities);
    const QString today = time_.dateTimeNow().toString(QStringLiteral("yyyy-MM-dd"));
    streams_.todaysAvatarsAgenda.add(AgendaBuilder::build(activities, avatars, today));
}

Stream<QList<Activity>> TodayAgendaSubscription::outstandingActivities()
{
    auto& source = streams_.todaysActivities;
    const std::weak_ptr<int> alive = alive_;
    return Stream<QList<Activity>>([&source, alive](Stream<QList<Activity>>::Listener listener) {
        auto link = std::make_shared<StreamSubscription::Link>();
        const std::weak_ptr<StreamSubscription::Link> weakLink = link;
        const auto handle
            = source.listen([listener, weakLink](const std::optional<QList<Activity>>& activities) {
                  const auto held = weakLink.lock();
                  if (activities && held && held->active)
                      listener.data(AgendaBuilder::outstanding(*activities));
              });
        link->canceller = [&source, alive, handle] {
            if (!alive.expired())
                source.removeListener(handle);
        };
        return StreamSubscription(link);
    });
}

} // namespace zentavo
