#pragma once

#include "foundation/error.h"
#include "foundation/state_error.h"
#include "foundation/stream_subscription.h"
#include "foundation/uncaught_error_registry.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace zentavo {

// A source of data, error and done events that any number of listeners may listen to; each
// listener is cancelled through its StreamSubscription. Service streams are of this type.
//
// A Stream is a cheap, copyable handle around the function that starts one listener
// (StreamController<T>::stream() for a shared source; combineLatest and startWith for
// derived ones). Events are delivered synchronously, in the order they happen. Errors are
// values (Error) and do not end the stream; done ends it and nothing follows it.
//
// No exception leaves a delivery: a handler that throws, and an error event reaching a
// listener without an error handler, are reported to the UncaughtErrorRegistry and the
// stream goes on with the other listeners.
template <class T> class Stream {
public:
    using DataHandler = std::function<void(const T&)>;
    using ErrorHandler = std::function<void(const Error&)>;
    using DoneHandler = std::function<void()>;

    // The three handlers of one listener; any may be empty.
    struct Listener {
        DataHandler onData;
        ErrorHandler onError;
        DoneHandler onDone;

        void data(const T& value) const
        {
            if (onData) {
                UncaughtErrorRegistry::guard(QStringLiteral("stream data listener"), [&] { onData(value); });
            }
        }
        void error(const Error& error) const
        {
            if (onError) {
                UncaughtErrorRegistry::guard(
                    QStringLiteral("stream error listener"), [&] { onError(error); });
            } else {
                UncaughtErrorRegistry::report(std::make_exception_ptr(StateError(error.toString())),
                    QStringLiteral("unhandled stream error"));
            }
        }
        void done() const
        {
            if (onDone) {
                UncaughtErrorRegistry::guard(QStringLiteral("stream done listener"), [&] { onDone(); });
            }
        }
    };

    // Starts one listener and gives its handle; may deliver events before returning.
    using Subscribe = std::function<StreamSubscription(Listener)>;

    // The already-closed stream (see closed()).
    Stream() = default;
    explicit Stream(Subscribe subscribe)
        : m_subscribe(std::move(subscribe))
    {
    }

    // A stream that has ended: every listener gets done at once, inside listen(), and an
    // inactive handle.
    static Stream closed() { return Stream(); }

    StreamSubscription listen(DataHandler onData, ErrorHandler onError = {}, DoneHandler onDone = {}) const
    {
        return listen(Listener { std::move(onData), std::move(onError), std::move(onDone) });
    }

    StreamSubscription listen(Listener listener) const
    {
        if (!m_subscribe) {
            listener.done();
            return StreamSubscription();
        }
        return m_subscribe(std::move(listener));
    }

private:
    Subscribe m_subscribe;
};

} // namespace zentavo
