// Whether a typed address can receive mail, as EmailService::validateEmail decides it from the
// address and the resolver's JSON answer about its domain's mail exchangers. The input's first
// line is the address, the rest is the resolver's reply (fuzz/fuzz_http_replies.h).
//
// What must hold: never an exception; an empty address passes without a request; a domain
// that is not a host name and a listed throwaway domain are refused without a request; any
// other address makes one MX question about its domain in lower-case ASCII (which reads as
// itself again), and is refused only on a definite "no mail exchanger": a 200 reply whose
// body is a JSON object with no "Answer", a null one, or an empty list.

#include "fuzz/fuzz_target.h"

#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "services/email_service.h"

#include "fuzz/fuzz_finish.h"
#include "fuzz/fuzz_http_replies.h"

#include <QUrlQuery>

using namespace zentavo;

namespace {

bool definitelyNoExchanger(const Outcome<HttpReply>& reply)
{
    if (!reply.ok() || reply.value().status != 200)
        return false;
    try {
        const DocumentValue parsed = JsonCodec::parse(reply.value().body);
        if (!parsed.isMap())
            return false;
        const DocumentValue records = parsed.toMap().value(QStringLiteral("Answer"));
        return records.isNull() || (records.isList() && records.toList().isEmpty());
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(email_check_reply)
{
    fuzz::ensureApplication();
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype lineEnd = input.indexOf('\n');
    const QString address = QString::fromUtf8(lineEnd < 0 ? input : input.left(lineEnd));
    const QByteArray reply = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);

    fuzz::ScriptedServer server({ reply });
    LogService log([] { return nullptr; });
    log.setSink([](const QString&) {});
    EmailService service(server, QUrl(QStringLiteral("https://dns.test")), log);
    bool accepted = false;
    try {
        accepted = fuzz::finish(service.validateEmail(address));
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"validateEmail let an exception out");
    }

    if (address.isEmpty()) {
        ZENTAVO_FUZZ_CHECK(accepted && server.requests.isEmpty());
        return 0;
    }
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    const std::optional<QString> domain = EmailService::asciiDomain(at < 0 ? address : address.mid(at + 1));
    if (!domain || EmailService::disposableDomains().contains(*domain)) {
        ZENTAVO_FUZZ_CHECK(!accepted && server.requests.isEmpty());
        return 0;
    }
    ZENTAVO_FUZZ_CHECK(*domain == domain->toLower() && domain->size() <= 253);
    ZENTAVO_FUZZ_CHECK(EmailService::asciiDomain(*domain) == domain);
    ZENTAVO_FUZZ_CHECK(server.requests.size() == 1);
    const QUrlQuery question(server.requests.first().url);
    ZENTAVO_FUZZ_CHECK(question.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded) == *domain);
    ZENTAVO_FUZZ_CHECK(question.queryItemValue(QStringLiteral("type")) == QStringLiteral("MX"));
    ZENTAVO_FUZZ_CHECK(accepted == !definitelyNoExchanger(fuzz::replyOf(reply)));
    return 0;
}
