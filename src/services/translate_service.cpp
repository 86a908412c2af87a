/*
 * Posts a text as JSON to the translation server and picks "translatedText" out of the reply,
 * giving none when the request, the parsing or the shape of the reply fails.
 */
#include "services/translate_service.h"

#include "cloud/http_client.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/document_map.h"
#include "foundation/json_codec.h"

#include <exception>

namespace zentavo {

TranslateService::TranslateService(HttpClient& http, QUrl serverUrl, QString apiKey)
    : http_(http)
    , serverUrl_(std::move(serverUrl))
    , apiKey_(std::move(apiKey))
{
}

TranslateService TranslateService::fromEnvironment(HttpClient& http)
{
    const DocumentValue url = AppSharedPreferences::env().value(QStringLiteral("ztTranslateUrl"));
    // A setting that is missing or not text gives an empty address, not an error at this point.
    return TranslateService(
        http, QUrl(url.isText() ? url.toText() : QString()), AppSharedPreferences::ztTranslateApiKey());
}

// The texts are taken by value because the coroutine may still need them after the caller's own
// are gone.
QCoro::Task<std::optional<QString>> TranslateService::translate(
    QString text, QString initialLang, QString targetLang) const
{
    QUrl address = serverUrl_;
    // Appended, not replaced, so a base path of "/api" becomes "/api/translate".
    address.setPath(address.path() + QStringLiteral("/translate"));
    const DocumentMap body {
        { QStringLiteral("q"), text.trimmed() },
        { QStringLiteral("source"), initialLang },
        { QStringLiteral("target"), targetLang },
        { QStringLiteral("format"), QStringLiteral("text") },
        { QStringLiteral("alternatives"), 0 },
        { QStringLiteral("api_key"), apiKey_ },
    };
    const Outcome<HttpReply> reply
        = co_await http_.postJson(address, JsonCodec::serialize(DocumentValue(body)), {}, timeoutMs);
    if (!reply)
        co_return std::nullopt;
    // Other statuses are not singled out: their bodies are parsed too, and count only if they hold
    // the translated text.
    if (reply.value().status == 200 && reply.value().body.isEmpty())
        co_return std::nullopt;
    // Keeps a malformed body from throwing into the awaiting caller.
    try {
        const DocumentValue decoded = JsonCodec::parse(reply.value().body);
        if (!decoded.isMap())
            co_return std::nullopt;
        const DocumentValue* translated = decoded.toMap().find(QStringLiteral("translatedText"));
        if (!translated || !translated->isText())
            co_return std::nullopt;
        co_return translated->toText();
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

} // namespace zentavo
