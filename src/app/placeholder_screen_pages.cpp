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
    pages.mobileModeView = [](const MobileModeViewArguments& args) {
        return closablePlaceholder(QStringLiteral("MobileModeView"),
            QStringLiteral("mode %1, tab %2").arg(args.modeId).arg(args.tabIndex));
    };
    pages.mobileDeviceDetailScreen = [](const QString& deviceId, bool flag) {
        return closablePlaceholder(QStringLiteral("MobileDeviceDetailScreen"),
            QStringLiteral("device %1, %2")
                .arg(deviceId, flag ? QStringLiteral("true") : QStringLiteral("false")));
    };
    return pages;
}

} // namespace zentavo
