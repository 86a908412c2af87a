#pragma once

#include "foundation/toast_type.h"

#include <QString>
#include <optional>

namespace zentavo {

// Where code below the widget kit sends a short message for the user. The widget kit installs
// the one that draws toasts; without one, messages are dropped.
class ToastSink {
public:
    virtual ~ToastSink() = default;
    virtual void showToast(const QString& text, ToastType type, std::optional<qint64> durationMs) = 0;

    // The installed sink, or nullptr. The caller keeps ownership; nullptr uninstalls.
    static ToastSink* instance();
    static void install(ToastSink* sink);
    // Shows through the installed sink, or drops the message when there is none.
    static void show(const QString& text, ToastType type = ToastType::SUCCESS,
        std::optional<qint64> durationMs = std::nullopt);
};

} // namespace zentavo
