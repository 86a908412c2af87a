#include "widgets/navigation/page_screen_openers.h"

#include "foundation/log_service.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/pin/mobile_pin_verify_view.h"
#include "widgets/pin/pin_services.h"

#include <QPointer>

namespace zentavo {

namespace {
enum class ScreenPresentation { modalSheet, popup };

QCoro::Task<void> presentScreen(
    QWidget* context, std::unique_ptr<QWidget> page, ScreenPresentation presentation, QString view)
{
    if (!page || !context) {
        LogService::instance().warnN(QStringLiteral("Cannot open ") + view
            + (page ? QStringLiteral(": no window to open it in") : QStringLiteral(": no page for it")));
        co_return;
    }
    QWidget* content = page.release();
    // The task is named first: GCC 12 mishandles a co_await inside a conditional.
    auto showing = presentation == ScreenPresentation::modalSheet
        ? WidgetExtension::showInModalBottomSheet(context, content)
        : WidgetExtension::showInPopup(context, content);
    co_await std::move(showing);
}
} // namespace

PageScreenOpeners::PageScreenOpeners(ScreenPages pages)
    : pages_(std::move(pages))
{
}

QCoro::Task<void> PageScreenOpeners::openMobileAvatarSettingsView(
    QWidget* context, MobileAvatarSettingsArgs args)
{
    std::unique_ptr<QWidget> page
        = pages_.mobileAvatarSettingsView ? pages_.mobileAvatarSettingsView(args) : nullptr;
    co_await presentScreen(
        context, std::move(page), ScreenPresentation::modalSheet, QStringLiteral("MobileAvatarSettingsView"));
}

QCoro::Task<void> PageScreenOpeners::openMobileModeView(QWidget* context, MobileModeViewArguments args)
{
    std::unique_ptr<QWidget> page = pages_.mobileModeView ? pages_.mobileModeView(args) : nullptr;
    co_await presentScreen(
        context, std::move(page), ScreenPresentation::modalSheet, QStringLiteral("MobileModeView"));
}

QCoro::Task<void> PageScreenOpeners::openMobileDeviceDetailScreen(
    QWidget* context, QString deviceId, bool flag)
{
    std::unique_ptr<QWidget> page
        = pages_.mobileDeviceDetailScreen ? pages_.mobileDeviceDetailScreen(deviceId, flag) : nullptr;
    co_await presentScreen(
        context, std::move(page), ScreenPresentation::popup, QStringLiteral("MobileDeviceDetailScreen"));
}

QCoro::Task<void> PageScreenOpeners::openMobileAvatarSessionsOverlay(QWidget* context, QString avatarId)
{
    std::unique_ptr<QWidget> page
        = pages_.mobileAvatarSessionsOverlay ? pages_.mobileAvatarSessionsOverlay(avatarId) : nullptr;
    co_await presentScreen(context, std::move(page), ScreenPresentation::modalSheet,
        QStringLiteral("MobileAvatarSessionsOverlay"));
}

QCoro::Task<void> PageScreenOpeners::openSwitchProfileView(QWidget* context, MobileSwitchProfileArgs args)
{
    std::unique_ptr<QWidget> page = pages_.switchProfileView ? pages_.switchProfileView(args) : nullptr;
    co_await presentScreen(
        context, std::move(page), ScreenPresentation::modalSheet, QStringLiteral("SwitchProfileView"));
}

QCoro::Task<void> PageScreenOpeners::openSessionDetailDialog(QWidget* context, QString sessionId)
{
    std::unique_ptr<QWidget> page
        = pages_.sessionDetailDialog ? pages_.sessionDetailDialog(sessionId) : nullptr;
    co_await presentScreen(
        context, std::move(page), ScreenPresentation::popup, QStringLiteral("SessionDetailDialog"));
}

QCoro::Task<bool> PageScreenOpeners::openMobilePinVerifyView(
    QWidget* context, QStringList pins, std::optional<Avatar> avatar)
{
    if (!context || !PinServices::shared()) {
        LogService::instance().warnN(QStringLiteral("Cannot open MobilePinVerifyView: ")
            + (context ? QStringLiteral("no PIN services") : QStringLiteral("no window to open it in")));
        co_return false;
    }
    auto* pad = new MobilePinVerifyView(MobilePinVerifyView::Params {
        .pins = std::move(pins),
        .avatar = std::move(avatar),
        .viewType = PinViewType::POPUP,
    });
    const std::optional<QVariant> result = co_await WidgetExtension::showInPopup(context, pad);
    co_return result && result->toBool();
}

QCoro::Task<void> PageScreenOpeners::openAvatarHistoryMapView(QWidget* context, QString avatarId, bool flag)
{
    std::unique_ptr<QWidget> page
        = pages_.avatarHistoryMapView ? pages_.avatarHistoryMapView(avatarId, flag) : nullptr;
    co_await presentScreen(
        context, std::move(page), ScreenPresentation::popup, QStringLiteral("AvatarHistoryMapView"));
}

QCoro::Task<void> PageScreenOpeners::openBlockUserDialog(
    QWidget* context, Avatar avatar, std::optional<ModeRule> rule)
{
    std::unique_ptr<QWidget> page = pages_.blockUserDialog ? pages_.blockUserDialog(avatar, rule) : nullptr;
    co_await presentScreen(
        context, std::move(page), ScreenPresentation::popup, QStringLiteral("BlockUserDialog"));
}

QCoro::Task<void> PageScreenOpeners::openAccessPassUserDialog(
    QWidget* context, Avatar avatar, std::optional<ModeRule> rule)
{
    std::unique_ptr<QWidget> page
        = pages_.accessPassUserDialog ? pages_.accessPassUserDialog(avatar, rule) : nullptr;
    co_await presentScreen(
        context, std::move(page), ScreenPresentation::popup, QStringLiteral("AccessPassUserDialog"));
}

QCoro::Task<void> PageScreenOpeners::openMobileSwitchUserView(QWidget* context)
{
    std::unique_ptr<QWidget> page = pages_.mobileSwitchUserView ? pages_.mobileSwitchUserView() : nullptr;
    co_await presentScreen(
        context, std::move(page), ScreenPresentation::modalSheet, QStringLiteral("MobileSwitchUserView"));
}

QCoro::Task<std::optional<QVariant>> PageScreenOpeners::openView(
    QWidget* context, QString view, QVariantMap arguments, Presentation presentation)
{
    std::unique_ptr<QWidget> page = makeView(view, arguments);
    if (!page || !context) {
        LogService::instance().warnN(QStringLiteral("Cannot open ") + view
            + (page ? QStringLiteral(": no window to open it in") : QStringLiteral(": no page for it")));
        co_return std::nullopt;
    }
    QWidget* content = page.release();
    // The task is named first: GCC 12 mishandles a co_await inside a conditional.
    auto showing = presentation == Presentation::modalSheet
        ? WidgetExtension::showInModalBottomSheet(context, content)
        : WidgetExtension::showInPopup(context, content);
    std::optional<QVariant> result = co_await std::move(showing);
    co_return result;
}

std::unique_ptr<QWidget> PageScreenOpeners::makeView(const QString& view, const QVariantMap& arguments)
{
    const auto maker = pages_.namedViews.constFind(view);
    return maker != pages_.namedViews.constEnd() && *maker ? (*maker)(arguments) : nullptr;
}

void PageScreenOpeners::setNamedView(const QString& view, ScreenPages::Maker<const QVariantMap&> maker)
{
    pages_.namedViews.insert(view, std::move(maker));
}

} // namespace zentavo
