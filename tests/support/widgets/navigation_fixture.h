#pragma once

#include "foundation/app_shared_preferences.h"
#include "foundation/time_service.h"
#include "hub/global_data_holder.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"

#include <QTemporaryDir>

#include <memory>

namespace zentavo {

// The desktop route table over pages that only say what they are (their object name: the
// page and what it was given), a navigator on it, and the selection it works with, on
// preferences in a temporary folder. The navigation service is mounted on it while it lives.
class NavigationFixture {
public:
    NavigationFixture();
    ~NavigationFixture();

    // "mainScreen", "auth signUp=false handoff=none", "avatarDetails a1", ...
    static DesktopPages namedPages();
    // The object name of the navigator's top page, or "" without one.
    QString topPage() const;
    // The section on the stream: "<route> <arguments as text>", or "none".
    QString section();
    int builds() const { return *builds_; }

    QTemporaryDir folder;
    std::unique_ptr<AppSharedPreferences> preferences;
    std::unique_ptr<TimeService> timeService;
    std::unique_ptr<GlobalDataHolder> holder;
    std::unique_ptr<DesktopRouter> router;
    std::unique_ptr<Navigator> navigator;

private:
    std::shared_ptr<int> builds_ = std::make_shared<int>(0);
};

} // namespace zentavo
