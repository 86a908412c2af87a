#include "ui/splash/desktop_post_login.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "hub/desktop_native_methods.h"
#include "hub/device_id_service.h"
#include "hub/global_data_holder.h"
#include "hub/parent_proof.h"
#include "hub/selected_dependencies_service.h"
#include "services/device_service.h"
#include "ui/splash/splash_frame.h"
#include "ui/splash/splash_services.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"

#include <QVBoxLayout>

namespace zentavo {

namespace {

QString postLoginText(const char* key)
{
    return LocKey(QStringLiteral("page_post_login"), QString::fromLatin1(key)).text();
}

const Device* findById(const QList<Device>& devices, const QString& id)
{
    for (const Device& device : devices) {
        if (device.id() == id)
            return &device;
    }
    return nullptr;
}

bool isMissing(const std::optional<QString>& id)
{
    return !id || id->isEmpty();
}

} // namespace

DesktopPostLogin::DesktopPostLogin(const SplashServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
    , frame_(new SplashFrame)
    , check_(new SignInCheck(services, this))
{
    setObjectName(QStringLiteral("DesktopPostLogin"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    frame_->setStatus(postLoginText("title_checking_user_permissions"));
    connect(check_, &SignInCheck::finished, this, &DesktopPostLogin::afterSignIn);
}

std::optional<QString> DesktopPostLogin::status() const
{
    return frame_->status();
}

bool DesktopPostLogin::isShown() const
{
    return isMounted() && Navigator::isShown(this);
}

void DesktopPostLogin::replaceRoute(const QString& route, const QVariant& arguments)
{
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushReplacementNamed(route, arguments);
}

QCoro::Task<void> DesktopPostLogin::postInit()
{
    check_->start();
    co_return;
}

void DesktopPostLogin::afterSignIn(SignInCheck::Result result)
{
    if (!isShown())
        return;
    switch (result) {
    case SignInCheck::Result::notSignedIn:
        // The splash handles the suspension or the sign-in.
        NavigationService::instance().navigateToSplash();
        return;
    case SignInCheck::Result::toOnboard:
        replaceRoute(DesktopRouter::onboardingRoute);
        return;
    case SignInCheck::Result::onboarded:
        break;
    }
    updState([this] { frame_->setStatus(postLoginText("title_checking_device")); });
    // The first list delivered for this account; a list not delivered yet is not an empty one.
    services_.hub.streams().listOfDevices.oneTimeListen(
        this, [this](const std::optional<QList<Device>>& list) {
            devices_ = list;
            fetchAndUpdateDevice();
        });
}

void DesktopPostLogin::fetchAndUpdateDevice()
{
    if (!devices_ || !isShown())
        return;
    // Only the desktop host registers itself; elsewhere the screen stays on its line.
    if (!SecurePlatform::isDesktopHost() || !services_.devices)
        return;
    setDevice(*devices_, services_.devices->getLocalDevice());
}

void DesktopPostLogin::setDevice(const QList<Device>& devices, const Device& local)
{
    const Device* found = nullptr;
    const QString legacyId = local.fields().legacyId.value_or(QString());
    if (!legacyId.isEmpty()) {
        found = findById(devices, legacyId);
        // The host keeps the id the PC was registered under from now on.
        if (found && services_.deviceIds)
            services_.deviceIds->storeDeviceId(found->id()).then([] {});
    }
    if (!found)
        found = findById(devices, local.id());
    if (!found) {
        services_.log.info(deviceNotFoundLine);
        if (isShown())
            replaceRoute(DesktopRouter::setupDeviceRoute, QVariant::fromValue(local));
        updState();
        return;
    }
    onPostLoginEnd(*found);
}

void DesktopPostLogin::onPostLoginEnd(const Device& device)
{
    GlobalDataHolder& holder = services_.holder;
    holder.publishDeviceId(device.id());
    const Device::Fields& fields = device.fields();
    services_.hub.setupRestoringScript(fields.enableTimeTracking.value_or(fields.childDevice));
    if (isMissing(holder.userId().currentValue()) || isMissing(holder.avatarId().currentValue())
        || isMissing(holder.profileId().currentValue())) {
        services_.log.info(avatarNotSelectedLine);
        toChoiceOfUser();
        return;
    }
    awaitAvatars(device);
}

void DesktopPostLogin::awaitAvatars(const Device& device)
{
    // Whether the one kept is a parent shows once the family's avatars are there.
    services_.hub.streams().listOfAvatars.oneTimeListen(
        this, [this, device](const std::optional<QList<Avatar>>& avatars) { openKept(device, avatars); });
}

void DesktopPostLogin::openKept(const Device& device, const std::optional<QList<Avatar>>& avatars)
{
    if (!isShown())
        return;
    // A list taken back (a sign-out on its way) is no answer yet.
    if (!avatars) {
        awaitAvatars(device);
        return;
    }
    GlobalDataHolder& holder = services_.holder;
    const std::optional<QString> avatarId = holder.avatarId().currentValue();
    bool parent = false;
    for (const Avatar& avatar : avatars.value_or(QList<Avatar>())) {
        if (avatarId && avatar.id() == *avatarId)
            parent = avatar.isAdmin();
    }
    // A parent kept from the last run (the program closed without a PIN while the parent was
    // in use) would open a console without limits to whoever starts the PC next: where
    // children may sit, the PC asks who uses it, and the parent proves it is them there.
    if (parent && ParentProof::childrenUse(device, services_.hub.streams())) {
        services_.log.info(parentNotKeptLine);
        holder.userId().add(std::nullopt);
        holder.avatarId().add(std::nullopt);
        holder.profileId().add(std::nullopt);
        toChoiceOfUser();
        return;
    }
    NavigationService::instance().navigateToDashboard();
}

void DesktopPostLogin::toChoiceOfUser()
{
    if (services_.native)
        services_.native->forceLock();
    if (isShown())
        replaceRoute(DesktopRouter::selectUserRoute);
}

} // namespace zentavo

#include "moc_desktop_post_login.cpp"
