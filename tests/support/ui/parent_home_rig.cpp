#include "support/ui/parent_home_rig.h"

#include "foundation/enum_traits.h"
#include "foundation/log_service.h"
#include "hub/selected_dependencies_service.h"
#include "services/activity_service.h"
#include "services/mobile_app_rating_service.h"
#include "services/user_service.h"
#include "support/widgets/navigation_fixture.h"
#include "ui/child_details/avatar_details_tabs.h"

#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include <QVBoxLayout>

namespace zentavo {

RecordingToasts::RecordingToasts()
    : previous_(ToastSink::instance())
{
    ToastSink::install(this);
}

RecordingToasts::~RecordingToasts()
{
    if (ToastSink::instance() == this)
        ToastSink::install(previous_);
}

void RecordingToasts::showToast(const QString& text, ToastType type, std::optional<qint64>)
{
    shown.append(valueName(type) + QLatin1Char(' ') + text);
}

ParentHomeRig::ParentHomeRig(qint64 nowMs)
    : pins(nowMs)
{
}

ParentHomeRig::~ParentHomeRig()
{
    NavigationService::instance().mount(nullptr, {});
    // The window does not own the navigator: take it out before either goes.
    if (navigator)
        navigator->setParent(nullptr);
}

QString ParentHomeRig::section() const
{
    const std::optional<GlobalDataHolder::DesktopSection>& current
        = pins.hub.holder->desktopSection().currentValue();
    if (!current)
        return QStringLiteral("none");
    return current->first() + QLatin1Char(' ') + DocumentValue(current->last()).toString();
}

void ParentHomeRig::showNavigator()
{
    QWidget* page = pins.window->page();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator.get());
    pins.window->window()->show();
}

QString ParentHomeRig::topPage() const
{
    const QWidget* page = navigator ? navigator->currentPage() : nullptr;
    return page ? page->objectName() : QString();
}

QString ParentHomeRig::accountPath(const QString& path) const
{
    return QStringLiteral("accounts/") + PinFamily::account + QLatin1Char('/') + path;
}

void ParentHomeRig::putInAccount(const QString& path, const DocumentMap& data)
{
    pins.hub.put(accountPath(path), data);
}

SelectedDependenciesService& ParentHomeRig::start()
{
    pins.putFamily();
    SelectedDependenciesService& hub = pins.startHub();
    services = std::make_unique<ParentHomeServices>(ParentHomeServices {
        .hub = hub,
        .holder = pins.holder(),
        .time = pins.time(),
        .users = *pins.hub.users,
        .activities = *pins.hub.activities,
        .log = LogService::instance(),
        .pins = pins.services.get(),
    });
    rating = std::make_unique<MobileAppRatingService>(
        hub.streams().selectedUser, *pins.hub.users, pins.time(), MobileAppRatingService::Facilities {});
    childDetails = std::make_unique<ChildDetailsServices>(ChildDetailsServices {
        .hub = hub,
        .holder = pins.holder(),
        .time = pins.time(),
        .modeRules = *pins.hub.modeRules,
        .calendars = pins.hub.calendars,
        .actions = *pins.hub.actions,
        .activities = *pins.hub.activities,
        .sessions = *pins.hub.sessions,
        .log = LogService::instance(),
        .rating = rating.get(),
    });
    childGoals = std::make_unique<ChildGoalsServices>(ChildGoalsServices {
        .hub = hub, .holder = pins.holder(), .unlockedGoals = *pins.hub.unlockedGoals, .time = pins.time() });
    GlobalDataHolder& ids = pins.holder();
    ids.publishAccountId(PinFamily::account);
    ids.userId().add(PinFamily::parentUser);
    ids.avatarId().add(PinFamily::parent);
    ids.profileId().add(PinFamily::mode);
    ids.publishDeviceId(PinFamily::pc);
    const bool ready = settle([&hub] {
        const HubStreams& streams = hub.streams();
        return streams.listOfAvatars.currentValue().has_value()
            && streams.selectedAvatar.currentValue().has_value()
            && streams.selectedUser.currentValue().has_value()
            && streams.listOfDevices.currentValue().has_value();
    });
    if (!ready)
        qFatal("the hub did not deliver the family");
    DesktopPages pages = NavigationFixture::namedPages();
    const ChildDetailsServices* details = childDetails.get();
    pages.avatarDetails = [details](const QString& avatarId) {
        return std::make_unique<AvatarDetailsTabs>(*details, avatarId, AvatarDetailsTabs::Variant::desktop);
    };
    router = std::make_unique<DesktopRouter>(ids, std::move(pages));
    navigator = std::make_unique<Navigator>(
        [this](const RouteSettings& settings) { return router->generateRoute(settings); });
    GlobalDataHolder* const held = &ids;
    NavigationService::instance().mount(navigator.get(), [held] { return held; });
    ids.desktopSection().add(GlobalDataHolder::DesktopSection(DesktopRouter::mainRoute, DocumentMap()));
    return hub;
}

} // namespace zentavo
