#pragma once

#include "support/host/fake_native_host.h"
#include "support/widgets/pin_services_rig.h"
#include "ui/setup_device/setup_device_services.h"
#include "ui/splash/splash_services.h"
#include "widgets/navigation/desktop_pages.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/web_pages.h"

#include <memory>

namespace zentavo {

class DesktopRouter;
class DesktopService;
class DeviceIdService;
class DeviceService;
class LocalisationServiceNew;
class WebRouter;

// The screens before the main screen, on the PIN services' family store: the texts service,
// this PC's services over a fake native host (its id "host-pc"), the screens' service sets, and
// a navigator in the test window over the desktop or the web route table, on which the
// navigation service is mounted. The screens under test are real; every other route shows a
// page named after it.
struct ScreenRig {
    static inline const QString hostDeviceId = QStringLiteral("host-pc");

    // `language`: the language stored before the texts service starts.
    explicit ScreenRig(std::optional<QString> language = std::nullopt);
    ~ScreenRig();
    ScreenRig(const ScreenRig&) = delete;
    ScreenRig& operator=(const ScreenRig&) = delete;

    // A navigator on the desktop routes, starting at `route` (with its arguments). Nothing has
    // run yet: the screen's first steps wait for the event loop.
    Navigator& startDesktop(const QString& route, const QVariant& arguments = {});
    // A navigator on the web routes, starting at the web splash; `adjust` may put real pages in
    // place of the named ones.
    Navigator& startWeb(const std::function<void(WebPages&)>& adjust = {});

    // The top route's name, "" without one.
    QString topRoute() const;
    QWidget* topPage() const;
    // This machine's record as the registration sees it.
    Device localDevice() const;
    // Moves the fake clock until the condition holds (see PinServicesRig::advanceUntil).
    bool advanceUntil(const std::function<bool()>& condition, qint64 stepMs = 50, int steps = 2000)
    {
        return pins.advanceUntil(condition, stepMs, steps);
    }

    // Puts a navigator over these routes in the test window and mounts it.
    void mountNavigator(Navigator::RouteFactory routes);

    PinServicesRig pins;
    FakeNativeHost host;
    std::unique_ptr<DesktopService> desktop;
    std::unique_ptr<DeviceIdService> deviceIds;
    std::unique_ptr<DeviceService> devices;
    std::unique_ptr<LocalisationServiceNew> localisation;
    std::unique_ptr<SplashServices> splash;
    std::unique_ptr<SetupDeviceServices> setup;
    std::unique_ptr<DesktopRouter> desktopRouter;
    std::unique_ptr<WebRouter> webRouter;
    Navigator* navigator = nullptr;
};

} // namespace zentavo
