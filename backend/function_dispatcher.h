#pragma once

#include "backend/function_call.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <functional>

namespace zentavo {

// Gives each function request to the handler registered under its name. The
// same dispatcher serves the in-process route and the loopback server, so both
// see the same bytes.
class FunctionDispatcher {
public:
    using Handler = std::function<QCoro::Task<HttpReply>(FunctionCall)>;

    void add(const QString& name, Handler handler);
    bool has(const QString& name) const { return m_handlers.contains(name); }
    QStringList names() const { return m_handlers.keys(); }

    // The one path segment of the address below the path of functionsBase (the host
    // is not compared: the loopback server names its own); none when the address
    // lies elsewhere. Also names the operations of other endpoints.
    static std::optional<QString> functionName(const QUrl& functionsBase, const QUrl& url);

    // 404 for an unknown name, 405 for anything but POST, 400 for a body that is
    // not a JSON object, 500 when the handler throws.
    [[nodiscard]] QCoro::Task<HttpReply> dispatch(QString name, HttpRequest request) const;

private:
    QHash<QString, Handler> m_handlers;
};

} // namespace zentavo
