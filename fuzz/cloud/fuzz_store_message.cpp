// The store protocol's message reader on any bytes (a frame from any client, or from a
// server): a message, or invalid-argument (resource-exhausted for a frame over the limit),
// never an exception; a message read writes to a frame that reads back to the same frame; a
// query read is one the store can run (its order total over a document or two).

#include "fuzz/fuzz_target.h"

#include "cloud/store_error.h"
#include "cloud/store_message_codec.h"

using namespace zentavo;

namespace {

void checkQuery(const QuerySpec& query)
{
    const DocumentMap a { { "a", 1 }, { "b", DocumentList { "x", 2.5 } } };
    const DocumentMap b { { "a", "text" }, { "c", DocumentMap { { "d", nullptr } } } };
    (void)query.matches(QStringLiteral("one"), a);
    (void)query.matches(QStringLiteral("two"), b);
    const int ab = query.compare(QStringLiteral("one"), a, QStringLiteral("two"), b);
    const int ba = query.compare(QStringLiteral("two"), b, QStringLiteral("one"), a);
    ZENTAVO_FUZZ_CHECK((ab < 0) == (ba > 0) && (ab == 0) == (ba == 0));
}

} // namespace

ZENTAVO_FUZZ_TARGET(store_message)
{
    std::optional<qint64> requestId;
    const Outcome<StoreMessage> read
        = StoreMessageCodec::decode(QByteArrayView(data, static_cast<qsizetype>(size)), &requestId);
    if (!read.ok()) {
        const QString& code = read.error().code();
        ZENTAVO_FUZZ_CHECK(code == QLatin1String(StoreErrorCode::invalidArgument)
            || code == QLatin1String(StoreErrorCode::resourceExhausted));
        ZENTAVO_FUZZ_CHECK(!read.error().message().isEmpty());
        return 0;
    }
    const StoreMessage& message = read.value();
    ZENTAVO_FUZZ_CHECK(requestId == message.requestId);
    checkQuery(message.query);
    for (const QueryRead& queryRead : message.queryReads) {
        checkQuery(queryRead.query);
    }
    const QByteArray frame = StoreMessageCodec::encode(message);
    const Outcome<StoreMessage> again = StoreMessageCodec::decode(frame);
    ZENTAVO_FUZZ_CHECK(again.ok());
    ZENTAVO_FUZZ_CHECK(StoreMessageCodec::encode(again.value()) == frame);
    return 0;
}
