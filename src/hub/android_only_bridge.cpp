#include "hub/android_only_bridge.h"

#include "host/native_host.h"
#include "host/native_reply.h"

namespace zentavo {

QCoro::Task<Outcome<bool>> AndroidOnlyBridge::isOrvaneInstalled(NativeHost& host)
{
    const QString method = QStringLiteral("isOrvaneInstalled");
    const NativeReply reply = co_await host.invoke(channel, method);
    if (reply.isHostError())
        co_return false;
    if (reply.isFailure())
        co_return reply.toError();
    co_return reply.result().isBool() && reply.result().toBool();
}

QCoro::Task<Outcome<void>> AndroidOnlyBridge::openWiFiSettings(NativeHost& host)
{
    const QString method = QStringLiteral("openWiFiSettings");
    const NativeReply reply = co_await host.invoke(channel, method);
    if (reply.isFailure())
        co_return reply.toError();
    co_return Outcome<void>();
}

} // namespace zentavo
