#include "services/desktop_crisp_bridge.h"

#include "cloud/clock_delay.h"
#include "cloud/http_client.h"
#include "cloud/http_reply.h"
#include "cloud/http_request.h"
#include "foundation/enum_traits.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/account.h"
#include "model/avatar.h"
#include "services/chat_overlay_window.h"
#include "services/unread_check_schedule.h"

#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace zentavo {

namespace {

const QString notAvailable = QStringLiteral("N/A");
const QString metaFailed = QStringLiteral("Crisp conversation meta update failed");

struct BridgeState {
    bool enabled = false;
    QString websiteId;
    QString identifier;
    QString key;
    DesktopCrispBridge::Services services;

    std::optional<QString> nickname;
    std::optional<QString> email;
    std::optional<QString> sessionId;
    bool resetSessionPending = false;
    std::unique_ptr<ChatOverlayWindow::Entry> overlay;
    UnreadCheckSchedule schedule { [] { DesktopCrispBridge::updateUnreadCrispMessages(); } };
    DocumentMap sessionStrings;
    std::unique_ptr<ValueStreamController<int>> unread = std::make_unique<ValueStreamController<int>>(0);
    // Replaced controllers stay alive: views built before a sign-out may still hold them.
    std::vector<std::unique_ptr<ValueStreamController<int>>> retired;
};

BridgeState& bridge()
{
    // Never destroyed: its timer must not outlive the clock at exit.
    static BridgeState* const state = new BridgeState();
    return *state;
}

std::optional<QString> textAt(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    if (!value || !value->isText() || value->toText().isEmpty())
        return std::nullopt;
    return value->toText();
}

// A value of the extra session data as staff read it.
QString asText(const DocumentValue& value)
{
    if (value.isNull())
        return {};
    if (value.isText())
        return value.toText();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isInteger())
        return QString::number(value.toInteger());
    if (value.isDouble())
        return QString::number(value.toDouble());
    return QString::fromUtf8(JsonCodec::serialize(value));
}

QString orNotAvailable(const QString& text)
{
    return text.isEmpty() ? notAvailable : text;
}

QUrl conversationUrl(const QString& suffix = {})
{
    const BridgeState& state = bridge();
    QString base = state.services.apiBase.toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/v1/website/")
            + QString::fromLatin1(QUrl::toPercentEncoding(state.websiteId)) + QStringLiteral("/conversation/")
            + QString::fromLatin1(QUrl::toPercentEncoding(*state.sessionId)) + suffix,
        QUrl::StrictMode);
}

HttpRequest restRequest(const QByteArray& method, const QUrl& url)
{
    const BridgeState& state = bridge();
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.headers.append(qMakePair(QByteArray("Authorization"),
        "Basic " + (state.identifier + QLatin1Char(':') + state.key).toUtf8().toBase64()));
    request.headers.append(qMakePair(QByteArray("X-Crisp-Tier"), QByteArray("plugin")));
    request.timeoutMs = DesktopCrispBridge::requestTimeoutMs;
    return request;
}

bool hasSession()
{
    const BridgeState& state = bridge();
    return state.enabled && state.sessionId && !state.sessionId->isEmpty();
}

void warn(const QString& message, const std::optional<DocumentMap>& extra = std::nullopt)
{
    if (LogService* log = bridge().services.log)
        log->warnN(message, extra);
}

void onSessionId(const QString& sessionId)
{
    if (!DesktopCrispBridge::isValidSessionId(sessionId)) {
        warn(QStringLiteral("Crisp chat reported an unusable session id; ignored"));
        return;
    }
    bridge().sessionId = sessionId;
    DesktopCrispBridge::updateUnreadCrispMessages();
    (void)DesktopCrispBridge::updateConversationMeta();
}

void clearUser()
{
    BridgeState& state = bridge();
    state.schedule.reset();
    state.overlay.reset();
    state.nickname.reset();
    state.email.reset();
    state.sessionId.reset();
    state.sessionStrings = DocumentMap();
    state.unread->cancel();
    state.retired.push_back(std::exchange(state.unread, std::make_unique<ValueStreamController<int>>(0)));
}

} // namespace

void DesktopCrispBridge::init(const DocumentMap& configuration, Services services)
{
    BridgeState& state = bridge();
    clearUser();
    state.resetSessionPending = false;
    state.services = std::move(services);
    const DocumentValue* crisp = configuration.find(QStringLiteral("crisp"));
    const DocumentMap entry = crisp && crisp->isMap() ? crisp->toMap() : DocumentMap();
    const std::optional<QString> websiteId = textAt(entry, QStringLiteral("websiteId"));
    const std::optional<QString> identifier = textAt(entry, QStringLiteral("identifier"));
    const std::optional<QString> key = textAt(entry, QStringLiteral("key"));
    state.enabled = websiteId && identifier && key;
    state.websiteId = websiteId.value_or(QString());
    state.identifier = identifier.value_or(QString());
    state.key = key.value_or(QString());
    if (!state.enabled)
        warn(QStringLiteral("Support chat is off: the \"crisp\" settings entry is missing or incomplete"));
}

bool DesktopCrispBridge::isEnabled()
{
    return bridge().enabled;
}

void DesktopCrispBridge::setChatUser(const std::optional<Account>& account,
    const std::optional<Avatar>& avatar, const DocumentMap& extraData, const std::optional<QString>& email)
{
    BridgeState& state = bridge();
    state.nickname = avatar ? std::optional(avatar->name()) : std::nullopt;
    state.email = email;
    DocumentMap& data = state.sessionStrings;
    for (const char* key : { "AccountUrl", "accountId", "joinDate", "userType", "avatarId" })
        data.remove(QString::fromLatin1(key));
    if (account) {
        data.insert(QStringLiteral("AccountUrl"),
            state.services.webBaseUrl + QStringLiteral("/#/main?a=") + account->id());
        data.insert(QStringLiteral("accountId"), account->id());
        data.insert(QStringLiteral("joinDate"),
            account->createdAt()
                ? TZDateTimeExtensions::toFriendlyDateTime(account->createdAt()->toDateTime())
                : notAvailable);
    }
    if (avatar) {
        data.insert(QStringLiteral("userType"), orNotAvailable(valueName(avatar->userType())));
        data.insert(QStringLiteral("avatarId"), orNotAvailable(avatar->id()));
    }
    for (const auto& [key, value] : extraData) {
        const QString text = asText(value);
        if (!key.isEmpty() && !text.isEmpty())
            data.insert(key, text);
    }
}

void DesktopCrispBridge::setSessionString(const QString& targetScreen)
{
    bridge().sessionStrings.insert(QStringLiteral("targetScreen"), targetScreen);
}

void DesktopCrispBridge::openChat(ChatOverlayWindow& window)
{
    BridgeState& state = bridge();
    if (!state.enabled || state.overlay)
        return;
    state.unread->add(0);
    state.schedule.restart();
    const QPoint position = overlayPosition(window.size());
    state.overlay = window.insert([position] {
        const BridgeState& now = bridge();
        return CrispChatOverlaySettings {
            .websiteId = now.websiteId,
            .nickname = now.nickname,
            .email = now.email,
            .sessionData = now.sessionStrings,
            .resetSession = now.resetSessionPending,
            .position = position,
            .onClose = [] { DesktopCrispBridge::closeChat(); },
            .onSessionReset = [] { bridge().resetSessionPending = false; },
            .onSessionId = [](const QString& id) { onSessionId(id); },
        };
    });
}

void DesktopCrispBridge::closeChat()
{
    // Taken out of the state first: the overlay may call this from its own close control.
    std::unique_ptr<ChatOverlayWindow::Entry> entry = std::move(bridge().overlay);
    entry.reset();
}

void DesktopCrispBridge::resetChat()
{
    bridge().resetSessionPending = true;
    clearUser();
}

QCoro::Task<std::optional<int>> DesktopCrispBridge::getUnreadMessagesCount()
{
    if (!hasSession() || !bridge().services.http)
        co_return std::nullopt;
    // Named before the await: GCC 12 destroys a temporary argument of an awaited call twice.
    QCoro::Task<Outcome<HttpReply>> sending
        = bridge().services.http->send(restRequest("GET", conversationUrl()));
    const Outcome<HttpReply> reply = co_await std::move(sending);
    if (!reply.ok() || reply.value().status != 200)
        co_return std::nullopt;
    try {
        const DocumentValue body = JsonCodec::parse(reply.value().body);
        if (!body.isMap())
            co_return std::nullopt;
        DocumentValue at = body;
        for (const char* key : { "data", "unread", "visitor" }) {
            const DocumentValue* next = at.isMap() ? at.toMap().find(QString::fromLatin1(key)) : nullptr;
            if (!next)
                co_return 0;
            at = *next;
        }
        if (!at.isInteger())
            co_return std::nullopt;
        co_return static_cast<int>(at.toInteger());
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

namespace {
QCoro::Task<void> desktopCrispBridgeRefreshUnread()
{
    const std::optional<int> count = co_await DesktopCrispBridge::getUnreadMessagesCount();
    if (count)
        bridge().unread->add(*count);
}
} // namespace

void DesktopCrispBridge::updateUnreadCrispMessages()
{
    (void)desktopCrispBridgeRefreshUnread();
}

QCoro::Task<void> DesktopCrispBridge::updateConversationMeta(int attempt)
{
    if (!hasSession() || !bridge().services.http)
        co_return;
    const BridgeState& state = bridge();
    DocumentMap body;
    if (state.nickname)
        body.insert(QStringLiteral("nickname"), *state.nickname);
    if (state.email)
        body.insert(QStringLiteral("email"), *state.email);
    if (!state.sessionStrings.isEmpty())
        body.insert(QStringLiteral("data"), state.sessionStrings);
    HttpRequest request = restRequest("PATCH", conversationUrl(QStringLiteral("/meta")));
    request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    request.body = JsonCodec::serialize(DocumentValue(body));

    QCoro::Task<Outcome<HttpReply>> sending = state.services.http->send(std::move(request));
    const Outcome<HttpReply> reply = co_await std::move(sending);
    if (!reply.ok()) {
        warn(metaFailed + QStringLiteral(": ") + reply.error().toString());
        co_return;
    }
    DocumentValue answer;
    try {
        answer = JsonCodec::parse(reply.value().body);
    } catch (const std::exception& e) {
        warn(metaFailed + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        co_return;
    }
    const int status = reply.value().status;
    if (status == 404 && attempt < metaAttempts) {
        co_await ClockDelay { metaRetryDelayMs };
        QCoro::Task<void> retry = updateConversationMeta(attempt + 1);
        co_await std::move(retry);
        co_return;
    }
    if (status != 200) {
        const DocumentValue* reason
            = answer.isMap() ? answer.toMap().find(QStringLiteral("reason")) : nullptr;
        warn(metaFailed,
            DocumentMap { { QStringLiteral("statusCode"), DocumentValue(qint64(status)) },
                { QStringLiteral("reason"), reason ? *reason : DocumentValue() } });
    }
}

ValueStreamController<int>& DesktopCrispBridge::crispUnreadMessagesStreamController()
{
    return *bridge().unread;
}

QPoint DesktopCrispBridge::overlayPosition(QSize window)
{
    const auto place = [](int extent, int panel) {
        return qBound(edgeGap, extent - panel - edgeGap, std::max(edgeGap, extent - edgeGap));
    };
    return QPoint(place(window.width(), panelWidth), place(window.height(), panelHeight + 2 * edgeGap));
}

bool DesktopCrispBridge::isValidSessionId(const QString& sessionId)
{
    return !sessionId.isEmpty() && std::all_of(sessionId.cbegin(), sessionId.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')
            || c == QLatin1Char('-');
    });
}

bool DesktopCrispBridge::isChatShown()
{
    return bridge().overlay != nullptr;
}

std::optional<QString> DesktopCrispBridge::sessionId()
{
    return bridge().sessionId;
}

const DocumentMap& DesktopCrispBridge::sessionStrings()
{
    return bridge().sessionStrings;
}

std::optional<QString> DesktopCrispBridge::nickname()
{
    return bridge().nickname;
}

std::optional<QString> DesktopCrispBridge::email()
{
    return bridge().email;
}

bool DesktopCrispBridge::resetSessionPending()
{
    return bridge().resetSessionPending;
}

int DesktopCrispBridge::unreadCheckStep()
{
    return bridge().schedule.step();
}

bool DesktopCrispBridge::unreadCheckPending()
{
    return bridge().schedule.isPending();
}

} // namespace zentavo
