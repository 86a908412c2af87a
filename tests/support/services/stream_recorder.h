#pragma once

#include "foundation/error.h"
#include "foundation/stream.h"
#include "support/foundation/wait_until.h"

#include <QCoreApplication>
#include <QList>

#include <memory>

namespace zentavo {

// Listens to a stream for a test and keeps every value and error it delivers.
template <class T> class StreamRecorder {
public:
    explicit StreamRecorder(const Stream<T>& stream)
        : state_(std::make_shared<State>())
        , subscription_(stream.listen([state = state_](const T& value) { state->values.append(value); },
              [state = state_](const Error& error) { state->errors.append(error); },
              [state = state_] { state->done = true; }))
    {
    }

    const QList<T>& values() const { return state_->values; }
    const QList<Error>& errors() const { return state_->errors; }
    bool isDone() const { return state_->done; }
    const T& last() const { return state_->values.last(); }

    // Runs the event loop until `count` values have come, at most timeoutMs; whether they came.
    bool waitForValues(qsizetype count, int timeoutMs = 5000) const
    {
        return waitUntil([this, count] { return state_->values.size() >= count; }, timeoutMs);
    }

    // Runs the event loop a little, for checks that nothing more arrives.
    static void settle()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
        }
    }

    void cancel() { subscription_.cancel(); }

private:
    struct State {
        QList<T> values;
        QList<Error> errors;
        bool done = false;
    };

    std::shared_ptr<State> state_;
    StreamSubscription subscription_;
};

} // namespace zentavo
