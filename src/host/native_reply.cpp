#include "host/native_reply.h"

#include <utility>

namespace zentavo {

NativeReply NativeReply::value(DocumentValue value)
{
    NativeReply reply;
    reply.value_ = std::move(value);
    return reply;
}

NativeReply NativeReply::notImplemented(const QString& channel, const QString& method)
{
    NativeReply reply;
    reply.kind_ = Kind::NotImplemented;
    reply.code_ = notImplementedCode;
    reply.message_
        = QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel);
    return reply;
}

NativeReply NativeReply::hostError(QString code, QString message)
{
    NativeReply reply;
    reply.kind_ = Kind::HostError;
    reply.code_ = std::move(code);
    reply.message_ = std::move(message);
    return reply;
}

NativeReply NativeReply::otherFailure(QString message)
{
    NativeReply reply;
    reply.kind_ = Kind::OtherFailure;
    reply.code_ = otherFailureCode;
    reply.message_ = std::move(message);
    return reply;
}

Error NativeReply::toError() const
{
    return Error(code_, message_);
}

} // namespace zentavo
