/*
 * Passes messages to one process-wide sink through a pointer that is not owned, so a sink must be
 * uninstalled before it is destroyed.
 */
#include "foundation/toast_sink.h"

namespace zentavo {

namespace {
ToastSink*& installed()
{
    static ToastSink* sink = nullptr;
    return sink;
}
} // namespace

ToastSink* ToastSink::instance()
{
    return installed();
}

void ToastSink::install(ToastSink* sink)
{
    installed() = sink;
}

void ToastSink::show(const QString& text, ToastType type, std::optional<qint64> durationMs)
{
    if (ToastSink* sink = installed())
        sink->showToast(text, type, durationMs);
}

} // namespace zentavo
