// The local backend's HTTP surface on any bytes a connection could send: the loopback
// server's request reader, then each request it reads through the backend's own handler
// (functions and their argument readers, the sign-in endpoint, storage addresses and the
// storage routes of a signed-in caller), as the server hands them over, without a socket.
//
// Each run has a backend of its own in a fresh folder, with a store, one signed-up user and
// the test-automation reset switched on (so that "resetAutomation" is reached past its
// switch); "@token@" in a header or body stands for that user's ID token, so that the inputs
// also reach the handlers behind the sign-in check. The seeds and dictionary name every
// function of the dispatcher, every operation of the sign-in endpoint and every storage route.
//
// What must hold: the reader takes a whole request, waits for more or refuses with 400, 413
// or 501, never two of these; a request it reads has the body its length names, every
// Content-Length it carries names that length, and it takes no more bytes than were sent; every
// request gets a reply with a real status that is no internal error (500: a handler that did
// not expect what it was given), and a reply that says it is JSON is JSON.

#include "fuzz/fuzz_target.h"

#include "backend/http_request_reader.h"
#include "backend/local_backend.h"
#include "cloud/document_database.h"
#include "cloud/principal.h"
#include "cloud/sqlite_document_store.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/slow_digest.h"

#include "fuzz/fuzz_finish.h"
#include <QTemporaryDir>

using namespace zentavo;

namespace {

const QUrl base(QStringLiteral("http://127.0.0.1:8780"));

struct Backend {
    QTemporaryDir folder;
    std::unique_ptr<LocalBackend> backend;
    QByteArray token;
};

std::unique_ptr<Backend> makeBackend()
{
    auto made = std::make_unique<Backend>();
    ZENTAVO_FUZZ_CHECK(made->folder.isValid());
    auto store = SqliteDocumentStore::open(made->folder.filePath(QStringLiteral("store.sqlite")));
    ZENTAVO_FUZZ_CHECK(store.ok());
    const StorageBuckets buckets = StorageBuckets::fromSettings(DocumentMap { { QStringLiteral("firebase"),
        DocumentMap { { QStringLiteral("storageBucket"), QStringLiteral("pictures") },
            { QStringLiteral("storageBucketLogs"), QStringLiteral("logs") },
            { QStringLiteral("storageBucketShareDrive"), QStringLiteral("share") } } } });
    auto opened = LocalBackend::open({ made->folder.filePath(QStringLiteral("backend")),
        QUrl(QStringLiteral("http://127.0.0.1:8780/functions")),
        QUrl(QStringLiteral("http://127.0.0.1:8780/web")), QUrl(QStringLiteral("http://127.0.0.1:8780/auth")),
        QUrl(QStringLiteral("http://127.0.0.1:8780/storage")), buckets, true });
    ZENTAVO_FUZZ_CHECK(opened.ok());
    made->backend = opened.takeValue();
    made->backend->attachStore(DocumentDatabase::create(store.takeValue(), Principal::admin()));
    auto user = fuzz::finish(made->backend->identities().create(
        QStringLiteral("parent@example.com"), QStringLiteral("secret-pw"), QStringLiteral("password")));
    ZENTAVO_FUZZ_CHECK(user.ok());
    made->token = made->backend->authority().mintIdToken(user.value()).toUtf8();
    return made;
}

void checkReply(const HttpReply& reply)
{
    ZENTAVO_FUZZ_CHECK(reply.status >= 100 && reply.status <= 599);
    // An internal error is a handler that did not expect what it was given.
    ZENTAVO_FUZZ_CHECK(reply.status != 500);
    if (reply.header("Content-Type").startsWith("application/json")) {
        try {
            (void)JsonCodec::parse(reply.body);
        } catch (const FormatError&) {
            ZENTAVO_FUZZ_CHECK(!"a JSON reply that is not JSON");
        }
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(http_request)
{
    static const bool once = [] {
        fuzz::ensureApplication();
        // Full-strength digests take half a second each; the readers do not depend on it.
        SlowDigest::setIterations(1000);
        return true;
    }();
    (void)once;
    QByteArray buffer = fuzz::bytes(data, size);
    std::unique_ptr<Backend> backend;
    // Pipelined requests, as one connection sends them; a few are enough.
    for (int requests = 0; requests < 4; ++requests) {
        HttpRequestReader::Read read = HttpRequestReader::read(buffer, base);
        if (read.state == HttpRequestReader::State::Incomplete) {
            ZENTAVO_FUZZ_CHECK(read.consumed == 0 && read.refusal == 0);
            break;
        }
        if (read.state == HttpRequestReader::State::Refused) {
            ZENTAVO_FUZZ_CHECK(read.refusal == 400 || read.refusal == 413 || read.refusal == 501);
            ZENTAVO_FUZZ_CHECK(read.consumed == 0);
            break;
        }
        ZENTAVO_FUZZ_CHECK(read.refusal == 0);
        ZENTAVO_FUZZ_CHECK(read.consumed > 0 && read.consumed <= buffer.size());
        ZENTAVO_FUZZ_CHECK(read.request.body.size() <= read.consumed);
        ZENTAVO_FUZZ_CHECK(buffer.left(read.consumed).endsWith(read.request.body));
        for (const auto& [name, value] : read.request.headers) {
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
                bool number = false;
                ZENTAVO_FUZZ_CHECK(!value.startsWith('+') && !value.startsWith('-')
                    && value.toLongLong(&number) == read.request.body.size() && number);
            }
        }
        buffer.remove(0, read.consumed);

        if (!backend)
            backend = makeBackend();
        HttpRequest request = std::move(read.request);
        for (auto& header : request.headers)
            header.second.replace("@token@", backend->token);
        request.body.replace("@token@", backend->token);
        const bool handled = backend->backend->handles(request.url);
        const HttpReply reply = fuzz::finish(backend->backend->serve(std::move(request)));
        checkReply(reply);
        if (!handled)
            ZENTAVO_FUZZ_CHECK(reply.status == 404);
        if (!read.keepAlive)
            break;
    }
    return 0;
}
