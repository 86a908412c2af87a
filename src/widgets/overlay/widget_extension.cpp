#include "widgets/overlay/widget_extension.h"

#include "widgets/dialog_body.h"
#include "widgets/overlay/overlay_host.h"

#include <QCoro/QCoroSignal>
#include <QMargins>

namespace zentavo::WidgetExtension {

BlurredPopup* openPopup(QWidget* context, QWidget* content, BlurredPopup::Options options)
{
    auto* popup = new BlurredPopup(content, options);
    popup->open(OverlayHost::ensure(context));
    return popup;
}

QCoro::Task<std::optional<QVariant>> resultOf(BlurredPopup* popup)
{
    const std::optional<QVariant> result = co_await qCoro(popup, &BlurredPopup::closed);
    co_return result;
}

QCoro::Task<std::optional<QVariant>> showInPopup(
    QWidget* context, QWidget* content, BlurredPopup::Options options)
{
    return resultOf(openPopup(context, content, options));
}

QCoro::Task<std::optional<QVariant>> showInModalBottomSheet(QWidget* context, QWidget* content)
{
    auto* body = new DialogBody(content, QMargins(0, 16, 0, 0), context);
    return showInPopup(context, body);
}

} // namespace zentavo::WidgetExtension
