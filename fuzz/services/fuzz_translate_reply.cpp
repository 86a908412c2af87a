// The translation server's reply as TranslateService::translate reads it. The input's first
// line is the text to translate, the rest is the reply (fuzz/fuzz_http_replies.h).
//
// What must hold: one POST to "/translate" whose JSON carries the trimmed text; a translation
// exactly when the server answered, the reply is not an empty 200, and its body is a JSON
// object whose "translatedText" is text (that text, whatever the status); none otherwise,
// never an exception.

#include "fuzz/fuzz_target.h"

#include "foundation/json_codec.h"
#include "services/translate_service.h"

#include "fuzz/fuzz_finish.h"
#include "fuzz/fuzz_http_replies.h"

using namespace zentavo;

namespace {

// The "translatedText" of a body, when it is an object's text.
std::optional<QString> translatedText(const QByteArray& body)
{
    try {
        const DocumentValue decoded = JsonCodec::parse(body);
        const DocumentValue* text
            = decoded.isMap() ? decoded.toMap().find(QStringLiteral("translatedText")) : nullptr;
        if (text && text->isText())
            return text->toText();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace

ZENTAVO_FUZZ_TARGET(translate_reply)
{
    fuzz::ensureApplication();
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype lineEnd = input.indexOf('\n');
    const QString text = QString::fromUtf8(lineEnd < 0 ? input : input.left(lineEnd));
    const QByteArray reply = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);

    fuzz::ScriptedServer server({ reply });
    const TranslateService service(
        server, QUrl(QStringLiteral("https://translate.test/base")), QStringLiteral("k"));
    std::optional<QString> translated;
    try {
        translated = fuzz::finish(service.translate(text));
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"translate let an exception out");
    }

    ZENTAVO_FUZZ_CHECK(server.requests.size() == 1);
    const HttpRequest& request = server.requests.first();
    ZENTAVO_FUZZ_CHECK(request.method == "POST");
    ZENTAVO_FUZZ_CHECK(request.url.path() == QStringLiteral("/base/translate"));
    const DocumentValue sent = JsonCodec::parse(request.body);
    ZENTAVO_FUZZ_CHECK(
        sent.isMap() && sent.toMap().value(QStringLiteral("q")) == DocumentValue(text.trimmed()));

    const Outcome<HttpReply> answered = fuzz::replyOf(reply);
    std::optional<QString> expected;
    if (answered.ok() && !(answered.value().status == 200 && answered.value().body.isEmpty()))
        expected = translatedText(answered.value().body);
    ZENTAVO_FUZZ_CHECK(translated == expected);
    return 0;
}
