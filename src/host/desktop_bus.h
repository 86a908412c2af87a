#pragma once

#include <QDBusConnection>
#include <QDBusMessage>

#include <functional>

class QObject;

namespace zentavo {

// Calls on the desktop's message buses without blocking: the reply comes to a handler on the
// event loop, or never when the context is gone first.
class DesktopBus {
public:
    DesktopBus() = delete;

    using ReplyHandler = std::function<void(const QDBusMessage& reply)>;

    static void call(
        const QDBusConnection& bus, const QDBusMessage& message, QObject* context, ReplyHandler handler);
    // A method of the login manager on the system bus.
    static QDBusMessage loginManagerCall(const QString& method);
    static bool isReply(const QDBusMessage& reply)
    {
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
    }
};

} // namespace zentavo
