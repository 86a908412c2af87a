#pragma once

#include "foundation/toast_sink.h"

#include <QStringList>

namespace zentavo {

// Toasts written down as "<TYPE> <text>" while it lives; the previous sink comes back after.
class RecordingToasts final : public ToastSink {
public:
    RecordingToasts();
    ~RecordingToasts() override;
    RecordingToasts(const RecordingToasts&) = delete;
    RecordingToasts& operator=(const RecordingToasts&) = delete;

    void showToast(const QString& text, ToastType type, std::optional<qint64> durationMs) override;

    QStringList shown;

private:
    ToastSink* previous_;
};

} // namespace zentavo
