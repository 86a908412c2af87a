#include "app/placeholder_screen_pages.h"

#include "app/placeholder_page.h"
#include "foundation/loc_key.h"
#include "widgets/overlay/blurred_popup.h"

#include <QLayout>
#include <QPushButton>

namespace zentavo {

namespace {
std::unique_ptr<QWidget> closablePlaceholder(const QString& view, const QString& given)
{
    auto page = std::make_unique<PlaceholderPage>(view, given);
    page->setMinimumSize(420, 240);
    auto* close
        = new QPushButton(LocKey(QStringLiteral("global"), QStringLiteral("close")).text(), page.get());
    close->setObjectName(QStringLiteral("tid_placeholder_close"));
    close->setCursor(Qt::PointingHandCursor);
    QObject::connect(close, &QPushButton::clicked, close, [close] { BlurredPopup::close(close); });
    page->layout()->addWidget(close);
    page->layout()->setAlignment(close, Qt::AlignHCenter);
    return page;
}
} // namespace

ScreenPages placeholderScreenPages()
{
    ScreenPages pages;
    pages.mobileAvatarSettingsView = [](const MobileAvatarSettingsArgs& args) {
        return closablePlaceholder(QStringLiteral("MobileAvatarSettingsView"),
            QStringLiteral("avatar %1, tab %2").arg(args.avatarId).arg(args.index));
    };
    pages.mobileDeviceDetailScreen = [](const QString& deviceId, bool flag) {
        return closablePlaceholder(QStringLiteral("MobileDeviceDetailScreen"),
            QStringLiteral("device %1, %2")
                .arg(deviceId, flag ? QStringLiteral("true") : QStringLiteral("false")));
    };
    pages.mobileAvatarSessionsOverlay = [](const QString& avatarId) {
        return closablePlaceholder(
            QStringLiteral("MobileAvatarSessionsOverlay"), QStringLiteral("avatar %1").arg(avatarId));
    };
    pages.switchProfileView = [](const MobileSwitchProfileArgs& args) {
        return closablePlaceholder(QStringLiteral("SwitchProfileView"),
            QStringLiteral("avatar %1 on device %2, seen by %3 on %4%5")
                .arg(args.avatarId, args.deviceId.value_or(QStringLiteral("none")), args.currentAvatarId,
                    args.currentDeviceId, args.viewOnly ? QStringLiteral(", view only") : QString()));
    };
    pages.sessionDetailDialog = [](const QString& sessionId) {
        return closablePlaceholder(
            QStringLiteral("SessionDetailDialog"), QStringLiteral("session %1").arg(sessionId));
    };
    pages.avatarHistoryMapView = [](const QString& avatarId, bool flag) {
        return closablePlaceholder(QStringLiteral("AvatarHistoryMapView"),
            QStringLiteral("avatar %1, %2")
                .arg(avatarId, flag ? QStringLiteral("true") : QStringLiteral("false")));
    };
    return pages;
}

} // namespace zentavo
