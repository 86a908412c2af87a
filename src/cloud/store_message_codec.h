#pragma once

#include "cloud/store_message.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace zentavo {

// The binary form of the store protocol's messages: one message per WebSocket frame, a map
// in the store's own value encoding (ValueCodec), so that values cross exactly as they are
// stored (3 and 3.0, null and missing, bytes and text stay apart). "t" names the type.
//
// decode reads input from outside the program: any bytes give a message or an error, never
// a crash, and no count in the input makes it allocate more than the frame's own size.
class StoreMessageCodec {
public:
    static QByteArray encode(const StoreMessage& message);

    // A frame over StoreProtocol::maxMessageBytes: resource-exhausted. Bytes that are not a
    // message of a known type with the fields its type needs, of their kinds and within the
    // protocol's bounds: invalid-argument, its message saying what was wrong. requestId,
    // when given, receives the message's "rid" whenever it could be read, also when the rest
    // could not, so the answer can name the request it refuses.
    static Outcome<StoreMessage> decode(QByteArrayView frame, std::optional<qint64>* requestId = nullptr);
};

} // namespace zentavo
