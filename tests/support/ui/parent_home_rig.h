#pragma once

#include "foundation/toast_sink.h"
#include "support/widgets/pin_services_rig.h"
#include "support/widgets/recording_screen_openers.h"
#include "ui/child_dashboard/child_goals_services.h"
#include "ui/child_details/child_details_services.h"
#include "ui/parent_home/parent_home_services.h"

#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"
#include <QStringList>
#include <memory>

namespace zentavo {
class MobileAppRatingService;
}

namespace zentavo {

// Toasts written down as "<TYPE> <text>" while it lives; the previous sink comes back after.
class RecordingToasts final : public ToastSink {
public:
    RecordingToasts();
    ~RecordingToasts() override;
    void showToast(const QString& text, ToastType type, std::optional<qint64> durationMs) override;

    QStringList shown;

private:
    ToastSink* previous_;
};

// The parent's side of the family of the PIN rig (PinFamily) on this PC: the family's
// documents, the hub following the parent selected on the PC, the services of the parent home
// and of the child details screen, and recording screen openers and toasts. The desktop
// routes show named pages, but "/avatar-details" shows the real child details screen.
struct ParentHomeRig {
    explicit ParentHomeRig(qint64 nowMs = PinServicesRig::defaultNowMs);
    ~ParentHomeRig();

    // Starts the hub with the parent selected on the PC and waits for its lists.
    SelectedDependenciesService& start();
    // Puts a document under the family's account ("avatars/c2", …).
    void putInAccount(const QString& path, const DocumentMap& data);
    bool settle(const std::function<bool()>& condition) { return pins.hub.settle(condition); }
    QString accountPath(const QString& path) const;
    // The section on the holder's stream: "<route> <arguments as text>", or "none".
    QString section() const;
    // Puts the navigator in the test window and shows it (screens start when first shown).
    void showNavigator();
    // The object name of the navigator's top page ("avatarDetails c1", …).
    QString topPage() const;

    PinServicesRig pins;
    RecordingScreenOpeners openers;
    RecordingToasts toasts;
    std::unique_ptr<ParentHomeServices> services;
    std::unique_ptr<MobileAppRatingService> rating;
    std::unique_ptr<ChildDetailsServices> childDetails;
    std::unique_ptr<ChildGoalsServices> childGoals;
    // The desktop routes over named pages, mounted on the navigation service, with the main
    // screen showing its section "/main".
    std::unique_ptr<DesktopRouter> router;
    std::unique_ptr<Navigator> navigator;
};

} // namespace zentavo
