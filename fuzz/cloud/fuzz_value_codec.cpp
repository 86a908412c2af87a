// The store's encoded document form on any bytes (a damaged or hostile row): a document or
// a FormatError, never another exception; a document read encodes to bytes that read as the
// same document, fields in the same order, and encode again to the same bytes.

#include "fuzz/fuzz_target.h"

#include "cloud/value_codec.h"
#include "foundation/format_error.h"

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(value_codec)
{
    DocumentMap document;
    try {
        document = ValueCodec::decodeDocument(QByteArrayView(data, static_cast<qsizetype>(size)));
    } catch (const FormatError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
        return 0;
    }
    const QByteArray encoded = ValueCodec::encodeDocument(document);
    const DocumentMap again = ValueCodec::decodeDocument(encoded);
    ZENTAVO_FUZZ_CHECK(again.identical(document));
    ZENTAVO_FUZZ_CHECK(ValueCodec::encodeDocument(again) == encoded);
    return 0;
}
