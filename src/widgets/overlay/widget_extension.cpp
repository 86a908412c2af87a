/*
 * Puts a widget into a BlurredPopup on the window's OverlayHost and returns its result as a task,
 * with opening and waiting as separate steps that showInPopup() chains.
 */
#include "widgets/overlay/widget_extension.h"

#include "widgets/dialogs/dialog_body.h"
#include "widgets/overlay/overlay_host.h"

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
    // The state outlives the popup, which deletes itself once finished.
    const std::shared_ptr<BlurredPopup::ResultState> state = popup->resultState();
    // The local shared pointer lives in the coroutine's frame, so the raw pointer given to the
    // awaiter stays valid during the wait.
    co_return co_await BlurredPopup::ResultAwaiter { state.get() };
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
