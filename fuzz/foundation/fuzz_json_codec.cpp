// The JSON codec on any bytes: a value or a FormatError with a message, never another
// exception; what it reads writes back to text that reads as the same value, members in the
// same order, and writing that again gives the same text.

#include "fuzz/fuzz_target.h"

#include "foundation/document_map.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"

using namespace zentavo;

namespace {

// Equal, and maps with their members in the same order all the way down.
bool identical(const DocumentValue& a, const DocumentValue& b)
{
    if (!(a == b))
        return false;
    if (a.isMap())
        return a.toMap().identical(b.toMap());
    if (a.isList()) {
        for (qsizetype i = 0; i < a.toList().size(); ++i) {
            if (!identical(a.toList().at(i), b.toList().at(i)))
                return false;
        }
    }
    return true;
}

} // namespace

ZENTAVO_FUZZ_TARGET(json_codec)
{
    DocumentValue value;
    try {
        value = JsonCodec::parse(fuzz::bytes(data, size));
    } catch (const FormatError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
        return 0;
    }
    for (const bool indented : { false, true }) {
        const QByteArray written = JsonCodec::serialize(value, indented);
        const DocumentValue again = JsonCodec::parse(written);
        ZENTAVO_FUZZ_CHECK(identical(value, again));
        ZENTAVO_FUZZ_CHECK(JsonCodec::serialize(again, indented) == written);
    }
    return 0;
}
