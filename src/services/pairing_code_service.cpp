#include "services/pairing_code_service.h"

#include "cloud/function_client.h"
#include "foundation/clock_source.h"
#include "foundation/json_codec.h"
#include "model/device.h"
#include "services/auth_service.h"
#include "services/device_service.h"

#include <unordered_map>

namespace zentavo {

struct PairingCodeService::State : std::enable_shared_from_this<State> {
    explicit State(Dependencies dependencies)
        : d(std::move(dependencies))
    {
    }

    Dependencies d;
    Code pairingCode;
    std::optional<QString> url;
    bool hasActiveCode = false;
    int countdownSeconds = countdownLength;
    TimerHandle refreshTimer;
    TimerHandle countdownTimer;
    quint64 requestGeneration = 0;
    std::unordered_map<const void*, StreamSubscription> subscriptions;
    StreamController<Code> codes;
    StreamController<int> countdown;

    void publishCountdown(int seconds)
    {
        countdownSeconds = seconds;
        countdown.add(seconds);
    }

    void generate()
    {
        const quint64 generation = ++requestGeneration;
        pairingCode.reset();
        url.reset();
        hasActiveCode = false;
        codes.add(pairingCode);
        countdownTimer.cancel();
        static_cast<void>(request(shared_from_this(), generation));
    }

    // Holds the state while the reply is on its way.
    static QCoro::Task<void> request(std::shared_ptr<State> self, quint64 generation)
    {
        const Device device = self->d.localDevice();
        DocumentMap body;
        body.insert(QStringLiteral("deviceName"), device.name());
        body.insert(QStringLiteral("platform"), device.platform());
        const Outcome<HttpReply> reply = co_await self->d.functions.callPlain(functionName, body);
        if (generation != self->requestGeneration)
            co_return;
        std::optional<QString> code;
        std::optional<QString> link;
        if (reply.ok() && reply.value().status == 200) {
            DocumentValue parsed;
            try {
                parsed = JsonCodec::parse(reply.value().body);
            } catch (const std::exception&) {
                // A body that is not JSON is a failed request like any other.
            }
            if (parsed.isMap()) {
                const DocumentMap& map = parsed.toMap();
                const DocumentValue* codeValue = map.find(QStringLiteral("pairingCode"));
                const DocumentValue* urlValue = map.find(QStringLiteral("url"));
                if (codeValue && codeValue->isText())
                    code = codeValue->toText();
                if (urlValue && urlValue->isText())
                    link = urlValue->toText();
            }
        }
        if (!code) {
            self->pairingCode = Option<QString>();
            self->codes.add(self->pairingCode);
            co_return;
        }
        self->pairingCode = Option<QString>(*code);
        self->url = link;
        self->hasActiveCode = true;
        self->d.watch(*code);
        self->startRenewals();
        self->startCountdown();
        self->codes.add(self->pairingCode);
    }

    // The visible seconds tick on the clock's shared grid of whole seconds, so that the
    // program's other cadences (the 5 s and 10 s passes, the minute's) wake it in the same
    // wake-ups instead of their own; the first second is the rest of the one under way. The
    // renewal runs as the count reaches 0 and its 60 s restart from there, so the code is
    // renewed as its countdown ends.
    void startCountdown()
    {
        countdownTimer.cancel();
        publishCountdown(countdownLength);
        countdownTimer = ClockSource::aligned(1000, nullptr, [this] {
            publishCountdown(countdownSeconds - 1);
            if (countdownSeconds >= 1)
                return;
            countdownTimer.cancel();
            startRenewals();
            generate();
        });
    }

    void startRenewals()
    {
        refreshTimer = ClockSource::periodic(renewalMs, nullptr, [this] { generate(); });
    }

    void stop()
    {
        refreshTimer.cancel();
        countdownTimer.cancel();
        if (pairingCode && pairingCode->isSome())
            d.unwatch(pairingCode->value());
        pairingCode.reset();
        url.reset();
        hasActiveCode = false;
        ++requestGeneration;
        codes.add(pairingCode);
        publishCountdown(countdownLength);
    }
};

PairingCodeService::PairingCodeService(Dependencies dependencies)
    : state_(std::make_shared<State>(std::move(dependencies)))
{
}

PairingCodeService::PairingCodeService(AuthService& auth, DeviceService& devices, FunctionClient& functions)
    : PairingCodeService(Dependencies {
        functions,
        [&devices] { return devices.getLocalDevice(); },
        [&auth](const QString& code) { static_cast<void>(auth.subscribeToAuthentication(code, {}, false)); },
        [&auth](const QString& code) { auth.cancelAuthenticationSubscription(code); },
    })
{
}

PairingCodeService::~PairingCodeService()
{
    state_->refreshTimer.cancel();
    state_->countdownTimer.cancel();
    // A reply still on its way finds itself outdated.
    ++state_->requestGeneration;
}

void PairingCodeService::subscribe(const void* key, std::function<void()> onChanged)
{
    auto existing = state_->subscriptions.find(key);
    const bool known = existing != state_->subscriptions.end();
    if (known)
        existing->second.cancel();
    const std::size_t count = state_->subscriptions.size() + (known ? 0 : 1);
    // The request starts before the subscription: the new view shows its spinner anyway.
    if (count == 1 && !state_->hasActiveCode)
        state_->generate();
    state_->subscriptions.insert_or_assign(
        key, state_->codes.stream().listen([onChanged = std::move(onChanged)](const Code&) { onChanged(); }));
}

void PairingCodeService::unsubscribe(const void* key)
{
    auto existing = state_->subscriptions.find(key);
    if (existing == state_->subscriptions.end())
        return;
    existing->second.cancel();
    state_->subscriptions.erase(existing);
    if (state_->subscriptions.empty())
        state_->stop();
}

const PairingCodeService::Code& PairingCodeService::pairingCode() const
{
    return state_->pairingCode;
}
const std::optional<QString>& PairingCodeService::url() const
{
    return state_->url;
}
bool PairingCodeService::hasActiveCode() const
{
    return state_->hasActiveCode;
}
int PairingCodeService::countdownSeconds() const
{
    return state_->countdownSeconds;
}
int PairingCodeService::subscriberCount() const
{
    return static_cast<int>(state_->subscriptions.size());
}
Stream<int> PairingCodeService::countdownStream() const
{
    return state_->countdown.stream();
}
Stream<PairingCodeService::Code> PairingCodeService::codeStream() const
{
    return state_->codes.stream();
}

void PairingCodeService::generatePairingCode()
{
    state_->generate();
}

QString PairingCodeService::getQrImageData() const
{
    if (!state_->pairingCode || state_->pairingCode->isNone())
        return {};
    const QString& code = state_->pairingCode->value();
    return state_->url ? *state_->url + QStringLiteral("?code=") + code : code;
}

void PairingCodeService::stop()
{
    state_->stop();
}

} // namespace zentavo
