#pragma once

#include "foundation/document_value.h"
#include "host/native_reply.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

namespace zentavo {

// The boundary to everything the desktop program needs from the operating system: calls by
// channel and method name with one argument, and a stream of event texts.
//
// Every answer arrives on a later turn of the event loop, never inside invoke(), and answers
// arrive in the order the calls were made: an implementation that answers a later call first
// has that answer held back until the earlier ones are delivered. A host that is destroyed
// answers its open calls with a failure.
class NativeHost : public QObject {
    Q_OBJECT
public:
    // One call as an implementation receives it.
    struct Call {
        QString channel;
        QString method;
        DocumentValue argument;
    };

    // How an implementation answers one call, at once or later. The first answer counts; an
    // answer after the host is gone is dropped. Copies answer the same call.
    class Responder {
    public:
        void answer(NativeReply reply) const;
        void operator()(NativeReply reply) const { answer(std::move(reply)); }

    private:
        friend class NativeHost;
        struct State;
        explicit Responder(std::shared_ptr<State> state);
        std::shared_ptr<State> state_;
    };

    explicit NativeHost(QObject* parent = nullptr);
    ~NativeHost() override;

    // Sends one call; the null argument stands for "no argument".
    [[nodiscard]] QCoro::Task<NativeReply> invoke(
        QString channel, QString method, DocumentValue argument = {});

Q_SIGNALS:
    // One text of the event channel, as the host reports it.
    void nativeEvent(const QString& event);

protected:
    // Carries out one call and answers it through the responder. An exception thrown here
    // answers the call with a failure.
    virtual void handle(const Call& call, Responder responder) = 0;

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

} // namespace zentavo
