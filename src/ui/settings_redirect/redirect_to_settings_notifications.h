#pragma once

#include "widgets/state/base_state.h"

namespace zentavo {

struct SettingsRedirectServices;

// The page of "/open-settings-notifications", where links asking a parent to review the
// notification settings lead: it shows the waiting screen and forwards to the signed-in
// parent's avatar details, or, signed out, remembers the route and goes to the splash, whose
// sign-in comes back here once.
class RedirectToSettingsNotifications : public BaseState {
    Q_OBJECT

public:
    static inline const QString missingIdsWarning
        = QStringLiteral("AccountId or avatarId is null, cannot navigate to settings notifications");

    explicit RedirectToSettingsNotifications(
        const SettingsRedirectServices& services, QWidget* parent = nullptr);

protected:
    QCoro::Task<void> postInit() override;

private:
    void forward();

    const SettingsRedirectServices& services_;
};

} // namespace zentavo
