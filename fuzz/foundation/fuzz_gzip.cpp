// Compressed bytes from outside (a downloaded export, a log bundle) through the inflater with
// a size limit: the bytes within the limit or an error, never both; what it gives deflates
// and inflates back to itself.

#include "fuzz/fuzz_target.h"

#include "foundation/gzip_codec.h"

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(gzip)
{
    constexpr qint64 limit = 1 << 20;
    const Outcome<QByteArray> inflated = GzipCodec::inflate(fuzz::bytes(data, size), limit);
    if (!inflated.ok()) {
        ZENTAVO_FUZZ_CHECK(!inflated.error().code().isEmpty());
        return 0;
    }
    ZENTAVO_FUZZ_CHECK(inflated.value().size() <= limit);
    const Outcome<QByteArray> again = GzipCodec::inflate(GzipCodec::deflate(inflated.value()), limit);
    ZENTAVO_FUZZ_CHECK(again.ok() && again.value() == inflated.value());
    return 0;
}
