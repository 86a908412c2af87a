#include "ui/main/desktop_main_screen.h"

#include "foundation/secure_platform.h"
#include "hub/desktop_native_bridge.h"
#include "hub/desktop_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "hub/windows_apps_blocker_service.h"
#include "ui/main/main_screen_services.h"
#include "widgets/waiting/waiting_screen.h"

#include <QVBoxLayout>

namespace zentavo {

DesktopMainScreen::DesktopMainScreen(const MainScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("DesktopMainScreen"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    if (SecurePlatform::isDesktopHost() && services_.appsBlocker)
        services_.appsBlocker->startAppsBlocker();
    if (services_.tracking && services_.desktop) {
        // The engine keeps this after the screen is gone, so it holds only the bridge, which
        // lives as long as the program; the next main screen replaces it.
        DesktopNativeBridge* bridge = &services_.desktop->desktopNativeBridge();
        services_.tracking->setLockCallback([bridge](bool lock) {
            if (lock)
                bridge->forceLock();
            else
                bridge->forceUnlock();
        });
    }
    listenForAvatar();
    build();
}

void DesktopMainScreen::listenForAvatar()
{
    const ValueStreamController<Avatar>::Handle handle = services_.hub.streams().selectedAvatar.oneTimeListen(
        this, [this](const std::optional<Avatar>& avatar) { setAvatar(avatar); });
    // Called at once with a selected avatar: the listener is already gone.
    if (!avatar_)
        avatarListener_ = handle;
}

DesktopMainScreen::~DesktopMainScreen()
{
    services_.hub.streams().selectedAvatar.removeOneTimeListener(avatarListener_);
}

void DesktopMainScreen::setAvatar(const std::optional<Avatar>& avatar)
{
    // Only the first avatar counts; the one-time listener is spent with it. A selection
    // cleared before any avatar came spends it too, so it waits again for the next one.
    avatarListener_ = {};
    if (avatar_)
        return;
    if (!avatar) {
        listenForAvatar();
        return;
    }
    avatar_ = avatar;
    if (content_)
        build();
}

void DesktopMainScreen::build()
{
    std::unique_ptr<QWidget> next;
    if (!avatar_) {
        next = std::make_unique<WaitingScreen>(QStringLiteral("_DesktopMainScreenState"),
            QList<WaitingScreen::AwaitedValue> {
                WaitingScreen::AwaitedValue::of(QStringLiteral("Avatar"), avatar_) },
            DesktopBackgroundType::SOLID_WHITE);
    } else {
        const MainScreenServices::AvatarPage& maker
            = avatar_->isAdmin() ? services_.parentDashboard : services_.childDashboard;
        if (maker)
            next = maker(avatar_->id());
        if (!next)
            next = std::make_unique<QWidget>();
    }
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = next.release();
    content_->setParent(this);
    layout_->addWidget(content_);
    content_->show();
}

} // namespace zentavo

#include "moc_desktop_main_screen.cpp"
