#include "support/host/fake_native_host.h"

#include "foundation/clock_source.h"
#include "foundation/json_codec.h"
#include "host/native_names.h"

namespace zentavo {

FakeNativeHost::FakeNativeHost(QObject* parent)
    : NativeHost(parent)
{
}

QStringList FakeNativeHost::methods(const QString& channel) const
{
    QStringList names;
    for (const auto& call : calls_) {
        if (channel.isEmpty() || call.channel == channel) {
            names.append(call.method);
        }
    }
    return names;
}

qsizetype FakeNativeHost::count(const QString& method) const
{
    return methods().count(method);
}

void FakeNativeHost::releaseHeld()
{
    auto waiting = std::exchange(waiting_, {});
    for (auto& [responder, reply] : waiting) {
        responder.answer(std::move(reply));
    }
}

void FakeNativeHost::handle(const Call& call, Responder responder)
{
    calls_.append(RecordedCall { ClockSource::instance().nowMs(), call.channel, call.method, call.argument });
    NativeReply reply = answerFor(call);
    if (held_) {
        waiting_.emplace_back(responder, std::move(reply));
        return;
    }
    responder.answer(std::move(reply));
}

NativeReply FakeNativeHost::answerFor(const Call& call)
{
    auto queued = oneOff_.find(call.method);
    if (queued != oneOff_.end() && !queued->empty()) {
        NativeReply reply = std::move(queued->front());
        queued->pop_front();
        return reply;
    }
    if (auto standing = standing_.constFind(call.method); standing != standing_.constEnd()) {
        return *standing;
    }
    if (call.method == NativeNames::getRunningApps) {
        DocumentList names;
        for (const QString& name : running_) {
            names.append(name);
        }
        return NativeReply::value(QString::fromUtf8(JsonCodec::serialize(DocumentValue(names))));
    }
    if (call.method == NativeNames::terminateApps && call.argument.isList()) {
        for (const auto& name : call.argument.toList()) {
            if (name.isText()) {
                running_.removeAll(name.toText());
            }
        }
        return NativeReply::value(true);
    }
    return NativeReply::value(DocumentValue());
}

} // namespace zentavo
