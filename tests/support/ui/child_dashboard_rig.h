#pragma once

#include "hub/local_notification_service.h"
#include "model/activity.h"
#include "services/app_lifecycle_state_service.h"
#include "services/online_status_service.h"
#include "services/screen_lock_service.h"
#include "services/time_bar_service.h"
#include "support/host/fake_native_host.h"
#include "support/widgets/pin_services_rig.h"
#include "ui/child_dashboard/child_dashboard_services.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace zentavo {

class DesktopService;
class MobileChildStyleDashboard;
class TrackingService;

// The child's dashboard on the PIN services' family (the child "av-kid" selected on the PC
// "pc" in the mode "m1"): the hub on the embedded store, the real session engine over a fake
// native host, and the views of other features recorded as "<view> <arguments>" in `opened`,
// each shown as an empty page of that name that the test closes.
struct ChildDashboardRig {
    static constexpr qint64 defaultNow = PinServicesRig::defaultNowMs;

    explicit ChildDashboardRig(qint64 nowMs = defaultNow);
    ~ChildDashboardRig();
    ChildDashboardRig(const ChildDashboardRig&) = delete;
    ChildDashboardRig& operator=(const ChildDashboardRig&) = delete;

    ChildDashboardServices services();
    // Writes the family, starts the hub and selects the child on the PC. With `sessionsAllowed`
    // the family's mode is one the session engine starts a session in (linked to the child and
    // open all day, the child with two hours a day); without, the engine refuses every start.
    void startFamily(bool sessionsAllowed = false);
    // The dashboard in the test window, shown; nothing has been delivered yet.
    MobileChildStyleDashboard* open(const QString& avatarId = PinFamily::kid);
    // Writes an activity document of the family as the backend would.
    void putActivity(const Activity& activity);
    // Today's activity of the child, made an hour ago, due at `slotEnd` (seconds of the day).
    Activity activity(const QString& id, const QString& name, ActivityStatusEnum status,
        std::optional<qint64> slotEnd = std::nullopt) const;
    bool settle(const std::function<bool()>& condition) { return pins.hub.settle(condition); }
    // The toasts shown in the window, as their texts.
    QStringList toasts() const;
    // Closes the last page opened with `result`; whether it was open.
    bool closeLast(std::optional<QVariant> result = std::nullopt);

    PinServicesRig pins;
    FakeNativeHost host;
    std::unique_ptr<DesktopService> desktop;
    LocalNotificationService notifications;
    OnlineStatusService online;
    ScreenLockService screenLock;
    AppLifecycleStateService lifecycle;
    TimeBarService timeBar;
    std::unique_ptr<TrackingService> engine;
    QStringList opened;
    QList<QPointer<QWidget>> openedPages;
};

} // namespace zentavo
