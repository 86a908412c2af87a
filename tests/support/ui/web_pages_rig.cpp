/*
 * Wires a sign-in service and the two service bundles of the web pages onto one screen rig, so
 * that they all share its holder, store and fake backend. The sign-in service is built first
 * because both bundles refer to it, and pages are then placed in the rig's window.
 */
#include "support/ui/web_pages_rig.h"

#include "foundation/log_service.h"
#include "services/auth_service.h"
#include "services/uuid_service.h"

#include <QVBoxLayout>

namespace zentavo {

WebPagesRig::WebPagesRig(bool withPopup)
{
    PinServicesRig& pins = screen.pins;
    authService = std::make_unique<AuthService>(AuthService::Dependencies {
        .database = pins.hub.store.admin,
        .auth = pins.auth,
        .ids = pins.holder(),
        .writer = pins.holder(),
        .log = LogService::instance(),
        .time = pins.time(),
        .preferences = pins.preferences(),
        .uuids = UUIDService::instance(),
        .urls = pins.urls,
        .functions = pins.hub.functions,
        .users = *pins.hub.users,
        .accounts = *pins.hub.accounts,
        .networkSwitch = [](bool) -> QCoro::Task<Outcome<void>> { co_return Outcome<void>::success(); },
        .popup = withPopup ? &popup : nullptr,
    });
    getStarted = std::make_unique<WebGetStartedServices>(WebGetStartedServices {
        .authService = *authService,
        .localisation = *screen.localisation,
        .auth = pins.auth,
        .holder = pins.holder(),
        .hub = *pins.hub.hub,
        .preferences = pins.preferences(),
        .time = pins.time(),
        .urls = pins.urls,
        .log = LogService::instance(),
    });
    links = std::make_unique<EmailLinkServices>(EmailLinkServices {
        .authService = *authService,
        .auth = pins.auth,
        .functions = pins.hub.functions,
        .localisation = *screen.localisation,
        .log = LogService::instance(),
    });
}

WebPagesRig::~WebPagesRig() = default;

void WebPagesRig::showPage(QWidget* page)
{
    QWidget* host = screen.pins.window->page();
    auto* layout = qobject_cast<QVBoxLayout*>(host->layout());
    // The layout is made on the first call and reused later, so pages shown earlier and still
    // alive stay in it above the new one.
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(page);
    page->show();
}

std::optional<DocumentMap> WebPagesRig::handoff(const QString& id) const
{
    return screen.pins.hub.store.read(QStringLiteral("authentication"), id);
}

} // namespace zentavo
