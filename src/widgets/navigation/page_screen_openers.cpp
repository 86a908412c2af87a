#include "widgets/navigation/page_screen_openers.h"

#include "foundation/log_service.h"
#include "widgets/overlay/widget_extension.h"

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
    const std::optional<QVariant> result = presentation == ScreenPresentation::modalSheet
        ? co_await WidgetExtension::showInModalBottomSheet(context, content)
        : co_await WidgetExtension::showInPopup(context, content);
    Q_UNUSED(result);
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
    co_return presentation == Presentation::modalSheet
        ? co_await WidgetExtension::showInModalBottomSheet(context, content)
        : co_await WidgetExtension::showInPopup(context, content);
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
