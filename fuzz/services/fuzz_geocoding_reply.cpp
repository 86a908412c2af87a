// The reverse-geocoding reply as GoogleGeocodingService reads it, with the family's shared
// answers in a store of its own. The input's first line is "<latitude>,<longitude>,<language>",
// the rest is the service's reply (fuzz/fuzz_http_replies.h).
//
// What must hold: never an exception; one request, carrying the key; an address exactly when
// the reply is a 200 whose body is a JSON object with status "OK" and a first result that is an
// object with a text "formatted_address" (that text); the address is shared under the
// position's key when the key can name a document (the store may refuse
// a key, the address is still given), and nothing is written for a reply without
// one; asking again at once makes no request and gives the same answer.

#include "fuzz/fuzz_target.h"

#include "cloud/document_database.h"
#include "cloud/principal.h"
#include "cloud/query_spec.h"
#include "cloud/sqlite_document_store.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "services/google_geocoding_service.h"

#include "fuzz/fuzz_finish.h"
#include "fuzz/fuzz_http_replies.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace zentavo;

namespace {

std::optional<QString> meantAddress(const Outcome<HttpReply>& reply)
{
    if (!reply.ok() || reply.value().status != 200)
        return std::nullopt;
    try {
        const DocumentValue parsed = JsonCodec::parse(reply.value().body);
        if (!parsed.isMap()
            || parsed.toMap().value(QStringLiteral("status")) != DocumentValue(QStringLiteral("OK")))
            return std::nullopt;
        const DocumentValue results = parsed.toMap().value(QStringLiteral("results"));
        if (!results.isList() || results.toList().isEmpty() || !results.toList().first().isMap())
            return std::nullopt;
        const DocumentValue address
            = results.toList().first().toMap().value(QStringLiteral("formatted_address"));
        return address.isText() ? std::optional(address.toText()) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(geocoding_reply)
{
    fuzz::ensureApplication();
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype lineEnd = input.indexOf('\n');
    const QStringList position
        = QString::fromUtf8(lineEnd < 0 ? input : input.left(lineEnd)).split(QLatin1Char(','));
    if (position.size() < 3)
        return 0;
    const double latitude = position.at(0).toDouble();
    const double longitude = position.at(1).toDouble();
    const QString language = position.mid(2).join(QLatin1Char(','));
    const QByteArray reply = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);

    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const auto opened = SqliteDocumentStore::open(folder.filePath(QStringLiteral("store.sqlite")));
    ZENTAVO_FUZZ_CHECK(opened.ok());
    const std::shared_ptr<SqliteDocumentStore>& store = opened.value();
    fuzz::ScriptedServer server({ reply });
    LogService log([] { return nullptr; });
    log.setSink([](const QString&) {});
    GoogleGeocodingService service(DocumentDatabase::create(store, Principal::admin()), server, log,
        QStringLiteral("https://geo.test"), QStringLiteral("GEO-KEY"));

    std::optional<QString> address;
    std::optional<QString> again;
    try {
        address = fuzz::finish(service.reverseGeocode(language, latitude, longitude));
        again = fuzz::finish(service.reverseGeocode(language, latitude, longitude));
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"reverseGeocode let an exception out");
    }

    ZENTAVO_FUZZ_CHECK(server.requests.size() == 1);
    ZENTAVO_FUZZ_CHECK(QUrlQuery(server.requests.first().url).queryItemValue(QStringLiteral("key"))
        == QStringLiteral("GEO-KEY"));
    ZENTAVO_FUZZ_CHECK(address == meantAddress(fuzz::replyOf(reply)));
    ZENTAVO_FUZZ_CHECK(again == address);

    const QString key = GoogleGeocodingService::bucketKey(language, latitude, longitude);
    const Outcome<QuerySnapshot> shared
        = store->runQuery(Principal::admin(), QuerySpec(GoogleGeocodingService::cacheCollection));
    ZENTAVO_FUZZ_CHECK(shared.ok());
    if (!address || key.contains(QLatin1Char('/'))) {
        ZENTAVO_FUZZ_CHECK(shared.value().size() == 0);
        return 0;
    }
    // A key of plain letters, figures and marks names a document for any store; the store may
    // refuse others, and the address is still given.
    static const QRegularExpression plainKey(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    if (plainKey.match(key).hasMatch())
        ZENTAVO_FUZZ_CHECK(shared.value().size() == 1);
    if (shared.value().size() == 0)
        return 0;
    ZENTAVO_FUZZ_CHECK(shared.value().size() == 1);
    const DocumentSnapshot& document = shared.value().documents().first();
    ZENTAVO_FUZZ_CHECK(document.id() == key);
    ZENTAVO_FUZZ_CHECK(document.data().value(QStringLiteral("formattedAddress")) == DocumentValue(*address));
    return 0;
}
