/*
 * Appends toasts to a list of strings; the sink found at construction is remembered and goes back
 * at destruction if this one is still installed.
 */
#include "support/widgets/recording_toasts.h"

#include "foundation/enum_traits.h"

namespace zentavo {

RecordingToasts::RecordingToasts()
    : previous_(ToastSink::instance())
{
    ToastSink::install(this);
}

RecordingToasts::~RecordingToasts()
{
    if (ToastSink::instance() == this)
        ToastSink::install(previous_);
}

void RecordingToasts::showToast(const QString& text, ToastType type, std::optional<qint64>)
{
    shown.append(valueName(type) + QLatin1Char(' ') + text);
}

} // namespace zentavo
