#pragma once

#include "foundation/toast_sink.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zentavo {

class DismissibleToast;

// Shows the program's toasts in the toast host's window (OverlayHost::toastHost). Installed
// as the ToastSink, it also carries the toasts of the layers below the widget kit.
class ToastPresenter : public ToastSink {
public:
    struct Options {
        std::optional<QString> text {};
        // Shown after the text; the toast takes ownership.
        QWidget* body = nullptr;
        ToastType type = ToastType::SUCCESS;
        std::optional<qint64> durationMs {};
        std::function<void()> onTap {};
    };

    // Adds a toast above everything in the window and removes it, without the fade, after the
    // duration (the kind's default when none is given). Nothing without a toast host; returns
    // the toast shown, or nullptr.
    static DismissibleToast* showTopStyledToast(const Options& options);
    // An INFO toast on the desktop host; nothing for no text.
    static DismissibleToast* showToastNew(const std::optional<QString>& text);

    // Reduced motion: error toasts do not shake. Read once from the settings map's
    // "reducedMotion" flag (off when absent) unless set here first.
    static void setReducedMotion(bool reduced);
    static bool reducedMotion();

    void showToast(const QString& text, ToastType type, std::optional<qint64> durationMs) override;
};

} // namespace zentavo
