/*
 * Creates toasts, places them along the window's top edge and ties their removal to a timer and to
 * the overlay host. The other entry points only fill in options and pass them to
 * showTopStyledToast. The reduced-motion choice is shared by the whole process and decides whether
 * an error toast shakes.
 */
#include "widgets/overlay/toast_presenter.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/document_value.h"
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/overlay/overlay_host.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace zentavo {

namespace {
std::optional<bool>& reducedMotionFlag()
{
    // Empty means not decided yet, which differs from a stored false: only an empty value makes
    // reducedMotion read the settings.
    static std::optional<bool> reduced;
    return reduced;
}

// The "reducedMotion" flag of the settings map; absent means off.
bool reducedMotionSetting()
{
    const DocumentValue* value = AppSharedPreferences::env().find(QStringLiteral("reducedMotion"));
    return value && value->isBool() && value->toBool();
}

constexpr int edge = 16;
} // namespace

void ToastPresenter::setReducedMotion(bool reduced)
{
    reducedMotionFlag() = reduced;
}

bool ToastPresenter::reducedMotion()
{
    if (!reducedMotionFlag())
        reducedMotionFlag() = reducedMotionSetting();
    return *reducedMotionFlag();
}

DismissibleToast* ToastPresenter::showTopStyledToast(const Options& options)
{
    OverlayHost* host = OverlayHost::toastHost();
    if (!host) {
        // No toast will take over the body here, so it is deleted; the caller must not use it
        // after either outcome.
        delete options.body;
        return nullptr;
    }
    const bool shake = options.type == ToastType::ERROR && !reducedMotion();
    auto* toast = new DismissibleToast(
        options.text.value_or(QString()), options.body, options.type, options.onTap, shake);
    host->add(toast, OverlayHost::Layer::Toast);
    QWidget* window = host->window();
    // A window 800 wide gives a toast of 768; one narrower than 32 gives 0, not a negative width.
    const int width = std::max(0, window->width() - 2 * edge);
    // A widget whose height does not depend on its width reports -1 here, and the size hint is
    // used then.
    toast->place(QRect(edge, edge, width,
        toast->heightForWidth(width) > 0 ? toast->heightForWidth(width) : toast->sizeHint().height()));
    QPointer<DismissibleToast> guard(toast);
    // With the host as context, the connection ends when the host is destroyed.
    QObject::connect(toast, &DismissibleToast::removed, host, [host, toast] { host->remove(toast); });
    toast->keepTimer(ClockSource::singleShot(
        options.durationMs.value_or(defaultToastDurationMs(options.type)), toast, [guard] {
            if (guard)
                guard->removeNow();
        }));
    return toast;
}

DismissibleToast* ToastPresenter::showToastNew(const std::optional<QString>& text)
{
    // Only a missing text is refused; an empty string still makes a toast.
    if (!text)
        return nullptr;
    // Off the desktop host the platform's own short toast would show; this build is a desktop.
    return showTopStyledToast(Options { .text = text, .type = ToastType::INFO });
}

void ToastPresenter::showToast(const QString& text, ToastType type, std::optional<qint64> durationMs)
{
    showTopStyledToast(Options { .text = text, .type = type, .durationMs = durationMs });
}

} // namespace zentavo
