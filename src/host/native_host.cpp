#include "host/native_host.h"

#include <QMetaObject>

#include <coroutine>
#include <deque>
#include <exception>
#include <optional>
#include <utility>

namespace zentavo {

namespace {

// One open call: its answer once given, and the coroutine waiting for it.
struct OpenCall {
    std::optional<NativeReply> reply;
    bool delivered = false;
    std::coroutine_handle<> waiter;
};

struct DeliveryAwaiter {
    OpenCall* call;
    bool await_ready() const noexcept { return call->delivered; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { call->waiter = handle; }
    void await_resume() const noexcept { }
};

void deliver(const std::shared_ptr<OpenCall>& call, NativeReply fallback)
{
    if (!call->reply) {
        call->reply = std::move(fallback);
    }
    call->delivered = true;
    if (auto waiter = std::exchange(call->waiter, nullptr)) {
        waiter.resume();
    }
}

} // namespace

struct NativeHost::Core {
    NativeHost* host = nullptr;
    std::deque<std::shared_ptr<OpenCall>> calls;
    bool releasePosted = false;

    void postRelease(const std::shared_ptr<Core>& self)
    {
        if (releasePosted || host == nullptr) {
            return;
        }
        releasePosted = true;
        QMetaObject::invokeMethod(
            host, [self] { self->release(); }, Qt::QueuedConnection);
    }

    // Delivers the answered calls at the head of the queue; a call still open holds back
    // every later one.
    void release()
    {
        releasePosted = false;
        while (host != nullptr && !calls.empty() && calls.front()->reply) {
            auto call = calls.front();
            calls.pop_front();
            deliver(call, {});
        }
    }
};

struct NativeHost::Responder::State {
    std::weak_ptr<Core> core;
    std::shared_ptr<OpenCall> call;
};

NativeHost::Responder::Responder(std::shared_ptr<State> state)
    : state_(std::move(state))
{
}

void NativeHost::Responder::answer(NativeReply reply) const
{
    if (state_->call->reply) {
        return;
    }
    auto core = state_->core.lock();
    if (!core || core->host == nullptr) {
        return;
    }
    state_->call->reply = std::move(reply);
    core->postRelease(core);
}

NativeHost::NativeHost(QObject* parent)
    : QObject(parent)
    , core_(std::make_shared<Core>())
{
    core_->host = this;
}

NativeHost::~NativeHost()
{
    core_->host = nullptr;
    const auto calls = std::exchange(core_->calls, {});
    for (const auto& call : calls) {
        deliver(call, NativeReply::otherFailure(QStringLiteral("The native host is gone")));
    }
}

QCoro::Task<NativeReply> NativeHost::invoke(QString channel, QString method, DocumentValue argument)
{
    auto call = std::make_shared<OpenCall>();
    auto core = core_;
    if (core->host == nullptr) {
        // Called while the host is being destroyed.
        co_return NativeReply::otherFailure(QStringLiteral("The native host is gone"));
    }
    core->calls.push_back(call);
    const Responder responder(std::make_shared<Responder::State>(Responder::State { core, call }));
    try {
        handle(Call { std::move(channel), std::move(method), std::move(argument) }, responder);
    } catch (const std::exception& error) {
        responder.answer(NativeReply::otherFailure(QString::fromUtf8(error.what())));
    } catch (...) {
        responder.answer(NativeReply::otherFailure(QStringLiteral("The host call failed")));
    }
    co_await DeliveryAwaiter { call.get() };
    co_return *call->reply;
}

} // namespace zentavo

#include "moc_native_host.cpp"
