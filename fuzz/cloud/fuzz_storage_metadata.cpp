// An uploaded file's metadata as the storage keeps it (JSON beside the object, from any
// client): mistyped fields read as their defaults, and what is read writes back to a map
// that reads the same.

#include "fuzz/fuzz_target.h"

#include "cloud/storage_object_metadata.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(storage_metadata)
{
    DocumentValue input;
    try {
        input = JsonCodec::parse(fuzz::bytes(data, size));
    } catch (const FormatError&) {
        return 0;
    }
    if (!input.isMap())
        return 0;
    const StorageObjectMetadata read = StorageObjectMetadata::fromMap(input.toMap());
    const DocumentMap written = read.toMap();
    ZENTAVO_FUZZ_CHECK(StorageObjectMetadata::fromMap(written).toMap().identical(written));
    return 0;
}
