// The backend's answer to a pairing-code request, as PairingCodeService reads it inside its
// state (the code shown, its address, the hand-off watch). The input is the reply
// (fuzz/fuzz_http_replies.h).
//
// What must hold: never an exception; one request to "requestPairing" naming this PC; a code
// exactly when the reply is a 200 whose body is a JSON object with a text "pairingCode", and
// then that code is shown and watched, its address is the reply's text "url" if any, and the
// QR text is the address with "?code=" and the code (the bare code without one); any other
// reply shows the failure and watches nothing. Stopping ends the watch of the code shown.

#include "fuzz/fuzz_target.h"

#include "cloud/function_client.h"
#include "foundation/json_codec.h"
#include "model/device.h"
#include "services/pairing_code_service.h"

#include "fuzz/fuzz_http_replies.h"

#include <QCoreApplication>

using namespace zentavo;

namespace {

// The reply's code and address, as the backend means them.
std::pair<std::optional<QString>, std::optional<QString>> meant(const Outcome<HttpReply>& reply)
{
    if (!reply.ok() || reply.value().status != 200)
        return {};
    try {
        const DocumentValue parsed = JsonCodec::parse(reply.value().body);
        if (!parsed.isMap())
            return {};
        const DocumentValue code = parsed.toMap().value(QStringLiteral("pairingCode"));
        const DocumentValue url = parsed.toMap().value(QStringLiteral("url"));
        if (!code.isText())
            return {};
        return { code.toText(), url.isText() ? std::optional(url.toText()) : std::nullopt };
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(pairing_reply)
{
    fuzz::ensureApplication();
    const QByteArray reply = fuzz::bytes(data, size);
    fuzz::ScriptedServer server({ reply });
    FunctionClient functions(server, QUrl(QStringLiteral("http://functions.test")));
    QStringList watched;
    QStringList unwatched;
    PairingCodeService service(PairingCodeService::Dependencies {
        functions,
        [] {
            Device::Fields fields;
            fields.platform = QStringLiteral("Linux");
            return Device(QStringLiteral("pc-1"), QStringLiteral("KIDS-PC"), fields);
        },
        [&watched](const QString& code) { watched.append(code); },
        [&unwatched](const QString& code) { unwatched.append(code); },
    });

    try {
        service.generatePairingCode();
        for (int turn = 0; turn < 1000 && !service.pairingCode(); ++turn)
            QCoreApplication::processEvents();
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"the pairing request let an exception out");
    }
    ZENTAVO_FUZZ_CHECK(service.pairingCode().has_value());
    ZENTAVO_FUZZ_CHECK(server.requests.size() == 1);
    ZENTAVO_FUZZ_CHECK(server.requests.first().url.path().endsWith(QStringLiteral("/requestPairing")));
    ZENTAVO_FUZZ_CHECK(server.requests.first().body.contains("KIDS-PC"));

    const auto [code, url] = meant(fuzz::replyOf(reply));
    if (!code) {
        ZENTAVO_FUZZ_CHECK(service.pairingCode()->isNone());
        ZENTAVO_FUZZ_CHECK(!service.hasActiveCode() && watched.isEmpty());
        ZENTAVO_FUZZ_CHECK(service.getQrImageData().isEmpty());
    } else {
        ZENTAVO_FUZZ_CHECK(service.pairingCode()->isSome() && service.pairingCode()->value() == *code);
        ZENTAVO_FUZZ_CHECK(service.hasActiveCode() && watched == QStringList { *code });
        ZENTAVO_FUZZ_CHECK(service.url() == url);
        ZENTAVO_FUZZ_CHECK(
            service.getQrImageData() == (url ? *url + QStringLiteral("?code=") + *code : *code));
        ZENTAVO_FUZZ_CHECK(service.countdownSeconds() == PairingCodeService::countdownLength);
    }
    service.stop();
    ZENTAVO_FUZZ_CHECK(unwatched == (code ? QStringList { *code } : QStringList {}));
    ZENTAVO_FUZZ_CHECK(!service.pairingCode() && !service.hasActiveCode());
    return 0;
}
