#pragma once

#include "foundation/timer_handle.h"

#include <QMetaObject>
#include <QtGlobal>

#include <memory>

namespace zentavo {

class ClockSource;

// What a TimerHandle and its scheduled action share.
struct TimerHandle::State {
    std::weak_ptr<ClockSource*> source;
    quint64 id = 0;
    // An id of the source's aligned timers rather than of its own.
    bool aligned = false;
    bool active = true;
    QMetaObject::Connection contextConnection;

    // Marks the timer finished and drops the watch on its context.
    void finish();
    // finish() and cancels the timer at its source, if the source still exists.
    void stop();
};

} // namespace zentavo
